/*
 * Builds and drives the drop-down list of fixed replies. initialize() finds the parts, puts them
 * in the closed position, connects the scroll bar and the opener, and fills a masked strip with
 * rows. open() and close() slide the panel and its mask together, and the stage is watched for
 * presses only between the two. A picked row comes back through rowPicked(), which closes the list
 * before it passes the text on. clear() removes the rows, the strip and the window, and ends the
 * watching and the slides.
 */
#include "view/call/CallReplyDropView.h"

#include "assets/style/CallReplyDropStyle.h"
#include "assets/symbols/CallPanelSymbols.h"
#include "data/MainData.h"
#include "platform/anim/Tween.h"
#include "platform/display/Stage.h"
#include "platform/display/TextNode.h"
#include "quobits/scroll/QBScrollbar.h"
#include "util/ForceClass.h"
#include "view/call/CallReplyDropItemView.h"
#include "view/widget/ControlBinding.h"
#include "view/widget/SymbolView.h"

namespace {
// The measures that differ between the mobile and the desktop presentation: the row class, the
// distance between row tops, the visible window and the y of the opened panel.
struct Layout {
    QString itemClass;
    qreal spacing;
    QSizeF window;
    qreal openY;
};
Layout layoutNow()
{
    const CallReplyDropStyle &st = callReplyDropStyle();
    if (MainData::MOBILE)
        return {CallReplyDropItemView::CLASS_MOBILE, st.mobileSpacing, st.mobileWindow, st.mobileOpenY};
    return {CallReplyDropItemView::CLASS_DESKTOP, st.desktopSpacing, st.desktopWindow, st.desktopOpenY};
}
} // namespace

CallReplyDropView::CallReplyDropView(DisplayNode *parent) : DisplayNode({}, parent) {}

CallReplyDropView::~CallReplyDropView()
{
    // The stage can outlive the list, so its press listener, which captures this, has to go first.
    stopWatching();
}

CallReplyDropView *CallReplyDropView::create()
{
    return SymbolView::create<CallReplyDropView>(SYMBOL);
}

CallReplyDropView *CallReplyDropView::adopt(DisplayNode *placed)
{
    return SymbolView::adopt<CallReplyDropView>(placed);
}

const QStringList &CallReplyDropView::responses()
{
    static const QStringList texts{
        QStringLiteral("I'm on the phone, I will call you back."),
        QStringLiteral("I'm in a meeting, I will call you back."),
        QStringLiteral("I am busy, call me later."),
        QStringLiteral("I'll take it."),
        QStringLiteral("Go Away."),
        QStringLiteral("Yes"),
        QStringLiteral("No"),
    };
    return texts;
}

// Takes the presentation's measures once. The open position and window height are kept in fields
// because open() and scrollTo() need them later.
void CallReplyDropView::initialize(const QString &label, PickFn pick)
{
    const CallReplyDropStyle &st = callReplyDropStyle();
    const Layout lay = layoutNow();
    _funcPick = std::move(pick);
    _numOpenY = lay.openY;
    _numWindowHeight = lay.window.height();
    mcBack = part(QStringLiteral("mcBack"));
    txtLabel = partAs<TextNode>(QStringLiteral("txtLabel"));
    mcInside = part(QStringLiteral("mcInside"));
    mcMask = part(QStringLiteral("mcInside.mcMask"));
    mcBlack = part(QStringLiteral("mcInside.mcBlack"));
    mcContainer = part(QStringLiteral("mcInside.mcBlack.mcContainer"));
    mcBG = part(QStringLiteral("mcInside.mcBlack.mcBG"));
    mcScroll = part(QStringLiteral("mcInside.mcBlack.mcScroll"));
    CallPanelSymbols::layoutReplyDrop(this, lay.window);

    if (txtLabel) {
        txtLabel->setMouseEnabled(false);
        txtLabel->setText(label);
    }
    // The starting state is the closed one, set without a tween: the panel at closedY and the mask
    // squeezed to no height.
    if (mcInside)
        mcInside->setY(st.closedY);
    if (mcMask)
        mcMask->setScaleY(0);

    _scroll = new QBScrollbar(this);
    _scroll->setStage(stage());
    if (mcScroll) {
        _scroll->setMcTrack(mcScroll->part(QStringLiteral("mcInside")));
        _scroll->setMcUpLeft(mcScroll->part(QStringLiteral("mcUp")));
        _scroll->setMcDownRight(mcScroll->part(QStringLiteral("mcDown")));
    }
    // The bar gets its handler before the strip and the rows exist; scrollTo() returns early until
    // they do.
    _scroll->initialize([this](qreal p) { scrollTo(p); }, true, true, st.arrowStep);

    if (mcBack) {
        _openControl = new ControlBinding(mcBack);
        _openControl->setRule(ControlBinding::Rule::Desktop); // a click opens on both presentations
        _openControl->setAction([this] { open(); });
        _openControl->enable();
    }

    if (mcContainer) {
        _sprStrip = new DisplayNode(QStringLiteral("rowsStrip"), mcContainer);
        _sprWindow = new DisplayNode(QStringLiteral("rowsWindow"), mcContainer);
        // The window serves only to clip the strip, so it takes no mouse input that is meant for
        // the rows.
        _sprWindow->setMouseEnabled(false);
        Graphics &g = _sprWindow->graphics();
        g.beginFill(0);
        g.drawRect(0, 0, lay.window.width(), lay.window.height());
        g.endFill();
        _sprStrip->setMask(_sprWindow);
        const QStringList &texts = responses();
        for (int i = 0; i < texts.size(); ++i) {
            auto *row = ForceClass::createAs<CallReplyDropItemView>(lay.itemClass);
            // A class name that yields no row is skipped. The rows after it keep their own index
            // and place, as both come from i and not from the length of _arrItems.
            if (!row)
                continue;
            _sprStrip->addChild(row);
            // With a spacing of 30, row 0 sits at y = 0 and row 6 at y = 180.
            row->setY(i * lay.spacing);
            row->initialize(i, texts[i], [this](CallReplyDropItemView *r) { rowPicked(r); });
            _arrItems.append(row);
        }
    }
}

// Can be called again while open: the tweens head for the same end values, and the check on
// _pressWatch prevents a second listener.
void CallReplyDropView::open()
{
    const CallReplyDropStyle &st = callReplyDropStyle();
    const qint64 ms = MainData::ANIMATE ? st.slideMs : 0;
    _bolOpen = true;
    if (mcInside)
        Tween::to(mcInside, ms, {{"y", _numOpenY}}, {.ease = st.slideEase});
    if (mcMask)
        Tween::to(mcMask, ms, {{"scaleY", 1}}, {.ease = st.slideEase});
    Stage *s = stage();
    // The stage is remembered with the listener id, so that stopWatching() goes to the stage that
    // issued it, even if the list has moved since.
    if (s && !_pressWatch) {
        _watchStage = s;
        _pressWatch = s->onPress(this, [this](PointerEvent &ev) { pressedOnStage(ev); });
    }
}

void CallReplyDropView::close()
{
    const CallReplyDropStyle &st = callReplyDropStyle();
    // Also runs from inside the press listener, when an outside press closes the list.
    stopWatching();
    _bolOpen = false;
    const qint64 ms = MainData::ANIMATE ? st.slideMs : 0;
    if (mcInside)
        Tween::to(mcInside, ms, {{"y", st.closedY}}, {.ease = st.slideEase});
    if (mcMask)
        Tween::to(mcMask, ms, {{"scaleY", 0}}, {.ease = st.slideEase});
}

void CallReplyDropView::clear()
{
    // The list is emptied before the first row is deleted, so nothing called meanwhile can reach a
    // dead row through _arrItems. The rows go before the strip that is their parent.
    for (CallReplyDropItemView *row : std::exchange(_arrItems, {})) {
        row->clear();
        delete row;
    }
    // A scroll may still be moving the strip, so its tween ends before the strip is deleted.
    if (_sprStrip)
        Tween::killOf(_sprStrip);
    delete _sprStrip;
    delete _sprWindow;
    // scrollTo() tests the strip pointer, so it has to be null once the strip is gone.
    _sprStrip = nullptr;
    _sprWindow = nullptr;
    stopWatching();
    if (_openControl)
        _openControl->disable();
    if (_scroll)
        _scroll->clear();
    if (mcInside)
        Tween::killOf(mcInside);
    if (mcMask)
        Tween::killOf(mcMask);
}

// Maps p to the strip's position: 0 shows the top, 1 brings the end of the last row to the bottom
// of the window.
void CallReplyDropView::scrollTo(qreal p)
{
    if (!_sprStrip || _arrItems.isEmpty())
        return;
    const CallReplyDropStyle &st = callReplyDropStyle();
    const CallReplyDropItemView *last = _arrItems.back();
    // The strip ends where the last row's bar ends; without a bar the row's own height counts.
    const qreal stripHeight = last->y() + (last->mcBG ? last->mcBG->height() : last->height());
    // A strip 210 high in a window 90 high has 120 to travel, so p = 0.5 gives y = -60. When the
    // rows fit in the window the travel is 0 and the strip stays at the top.
    const qreal y = -std::round(std::max<qreal>(0, stripHeight - _numWindowHeight) * p);
    Tween::to(_sprStrip, MainData::ANIMATE ? st.scrollMs : 0, {{"y", y}}, {.ease = st.scrollEase});
}

void CallReplyDropView::pressedOnStage(PointerEvent &ev)
{
    if (!_bolOpen || !mcBG)
        return;
    // The press is compared in the background's own coordinates, so the position and scale of the
    // panel need no separate handling.
    const QPointF local = mcBG->globalToLocal(ev.stagePos);
    const QRectF own = mcBG->contentBounds();
    // The test area starts at the origin, not at the left and top of the content. Bounds from -2
    // to 202 across count as 0 to 202, so a press at -1 closes the list.
    if (!QRectF(0, 0, own.right(), own.bottom()).contains(local))
        close();
}

void CallReplyDropView::rowPicked(CallReplyDropItemView *row)
{
    // The text and the handler are held in locals because the handler may clear this list, which
    // deletes the row and may replace what the fields hold.
    const QString text = row->label();
    close();
    if (_funcPick) {
        auto pick = _funcPick;
        pick(text);
    }
}

void CallReplyDropView::stopWatching()
{
    if (_watchStage && _pressWatch)
        _watchStage->off(_pressWatch);
    // Resetting both makes a repeated call harmless and lets the next open() register again, since
    // an id of 0 means no listener.
    _watchStage = nullptr;
    _pressWatch = 0;
}
