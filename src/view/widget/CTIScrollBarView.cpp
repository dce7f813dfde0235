/*
 * Fits a drawn scroll bar to a height and connects it to a QBScrollbar, which gets the updater,
 * the track and the arrows. findParts fills the part pointers that layout and the hover code use,
 * and a part that is not found is skipped. The cover holds the enabled state: scrollEnable hides
 * it, scrollDisable shows it, and isScrollEnabled reads its visibility. initialize begins with
 * clear, so it can run again on the same bar.
 */
#include "view/widget/CTIScrollBarView.h"

#include "assets/style/ScrollBarStyle.h"
#include "platform/anim/Tween.h"
#include "quobits/scroll/QBScrollbar.h"
#include "view/widget/SymbolView.h"

CTIScrollBarView::CTIScrollBarView(DisplayNode *parent)
    : DisplayNode({}, parent), _numHeight(scrollBarStyle().defaultHeight),
      _numOverSpeed(scrollBarStyle().overMs / 1000.0), _numArrowHeight(scrollBarStyle().arrowHeight)
{
}

CTIScrollBarView *CTIScrollBarView::create()
{
    return SymbolView::create<CTIScrollBarView>(SYMBOL);
}

CTIScrollBarView *CTIScrollBarView::adopt(DisplayNode *placed)
{
    return SymbolView::adopt<CTIScrollBarView>(placed);
}

void CTIScrollBarView::findParts()
{
    mcInside = part(QStringLiteral("mcInside"));
    mcUpLeft = part(QStringLiteral("mcUpLeft"));
    mcDownRight = part(QStringLiteral("mcDownRight"));
    mcTray = part(QStringLiteral("mcTray"));
    mcCover = part(QStringLiteral("mcCover"));
    _mcBG = part(QStringLiteral("mcInside.mcBG"));
    _mcBGInside = part(QStringLiteral("mcInside.mcBG.mcInside"));
    _mcDrag = part(QStringLiteral("mcInside.mcDrag"));
    _mcScrollDragOver = part(QStringLiteral("mcInside.mcDrag.mcOver"));
    _mcUpOver = part(QStringLiteral("mcUpLeft.mcOver"));
    _mcDownOver = part(QStringLiteral("mcDownRight.mcOver"));
    _mcTrayTop = part(QStringLiteral("mcTray.mcTop"));
    _mcTrayStretch = part(QStringLiteral("mcTray.mcStretch"));
    _mcTrayBot = part(QStringLiteral("mcTray.mcBot"));
}

void CTIScrollBarView::initialize(std::function<void(qreal)> updater, qreal height)
{
    // Without this a second call would leave the earlier engine and its hover handlers at work
    // beside the new ones.
    clear();
    _numHeight = height;
    findParts();
    layout(height);

    for (DisplayNode *overlay : {_mcScrollDragOver.data(), _mcUpOver.data(), _mcDownOver.data()})
        if (overlay)
            overlay->setAlpha(0);
    // Alpha 0 makes the cover unseen, while visible keeps it there to take the pointer.
    if (mcCover) {
        mcCover->setAlpha(0);
        mcCover->setVisible(true);
    }
    setAlpha(scrollBarStyle().disabledAlpha);

    hover(_mcDrag, _mcScrollDragOver);
    hover(mcUpLeft, _mcUpOver);
    hover(mcDownRight, _mcDownOver);

    _scrollbar = new QBScrollbar(this);
    // May still be null here, as the bar can be set up before it is on a surface.
    _scrollbar->setStage(stage());
    _scrollbar->setMcTrack(mcInside);
    _scrollbar->setMcUpLeft(mcUpLeft);
    _scrollbar->setMcDownRight(mcDownRight);
    _scrollbar->initialize(std::move(updater), true, true, scrollBarStyle().arrowStep);
}

void CTIScrollBarView::layout(qreal h)
{
    // With h 200 and caps 10 high, the stretch starts at 10 and is 180 high. The bottom cap sits
    // at y = h, which fits a cap drawn upward from its origin. The lower limit of 0 keeps a height
    // smaller than both caps from turning negative.
    if (_mcTrayTop && _mcTrayStretch && _mcTrayBot) {
        const qreal top = _mcTrayTop->height();
        _mcTrayStretch->setY(top);
        _mcTrayStretch->setHeight(std::max<qreal>(0, h - top - _mcTrayBot->height()));
        _mcTrayBot->setY(h);
    }
    if (mcInside)
        mcInside->setY(_numArrowHeight);
    if (mcDownRight)
        mcDownRight->setY(h);
    if (_mcBGInside && mcUpLeft && mcDownRight)
        _mcBGInside->setHeight(std::max<qreal>(0, h - mcUpLeft->height() - mcDownRight->height() +
                                                      scrollBarStyle().trackOverlap));
    if (mcCover)
        mcCover->setHeight(h);
}

void CTIScrollBarView::setCurHeight(qreal height)
{
    _numHeight = height;
    // The height may be set before initialize has looked up the parts.
    if (!mcInside)
        findParts();
    layout(height);
}

void CTIScrollBarView::scrollEnable()
{
    if (mcCover)
        mcCover->setVisible(false);
    setAlpha(scrollBarStyle().enabledAlpha);
}

void CTIScrollBarView::scrollDisable()
{
    if (mcCover)
        mcCover->setVisible(true);
    setAlpha(scrollBarStyle().disabledAlpha);
}

void CTIScrollBarView::hover(DisplayNode *part, DisplayNode *overlay)
{
    if (!part || !overlay)
        return;
    // The handlers live with the part, so they must notice when the overlay is deleted first.
    QPointer<DisplayNode> over(overlay);
    part->on(PointerType::Over, this, [this, over](PointerEvent &) { fade(over, 1); });
    part->on(PointerType::Out, this, [this, over](PointerEvent &) { fade(over, 0); });
}

void CTIScrollBarView::fade(DisplayNode *overlay, qreal to)
{
    if (overlay)
        Tween::to(overlay, std::llround(_numOverSpeed * 1000), {{"alpha", to}},
                  {.ease = scrollBarStyle().overEase});
}

void CTIScrollBarView::hoverOff()
{
    for (DisplayNode *part : {_mcDrag.data(), mcUpLeft.data(), mcDownRight.data()})
        if (part)
            part->offAll(this);
    // Stops a fade half way; the overlay keeps that alpha until initialize sets it to 0.
    for (DisplayNode *overlay : {_mcScrollDragOver.data(), _mcUpOver.data(), _mcDownOver.data()})
        if (overlay)
            Tween::killOf(overlay);
}

void CTIScrollBarView::clear()
{
    hoverOff();
    if (QBScrollbar *engine = _scrollbar.data()) {
        // Emptied first, so a call back into this bar during the engine's clear() finds no engine.
        _scrollbar = nullptr;
        engine->clear();
        engine->deleteLater(); // clear() may run inside one of the engine's own calls
    }
}
