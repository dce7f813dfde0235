/*
 * Drives one tab button, which shows its state by sliding its inside part and fading an overlay
 * over it. A click is announced as an event and then handed to the action; hovering and selecting
 * both end in over() and out(). The selected flag ties them together: while it is set, out() does
 * nothing, so the tab stays extended. The parts are looked up in initialize(), so that has to run
 * before the other methods can have a visible effect.
 */
#include "view/main/MainContentTabView.h"

#include "assets/style/MainContentStyle.h"
#include "data/MainData.h"
#include "dispatcher/MainDispatcher.h"
#include "event/MainEvent.h"
#include "platform/anim/Tween.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/display/TextNode.h"
#include "view/widget/SymbolView.h"

namespace {
// With ANIMATE off each duration passed through here becomes 0; a style value of 300 would give
// 300 or 0.
qint64 ms(int duration)
{
    return MainData::ANIMATE ? duration : 0;
}
} // namespace

MainContentTabView::MainContentTabView(DisplayNode *parent) : ControlView(QString(), parent)
{
    setLookTarget(nullptr); // the tab shows its state by sliding, not by a tint
}

MainContentTabView *MainContentTabView::create()
{
    auto *tab = SymbolView::create<MainContentTabView>(SYMBOL);
    if (!tab)
        return nullptr;
    // The overlay is created without a parent and the tab keeps only a QPointer to it. Whoever
    // takes the tab must place the overlay and delete it.
    tab->_selectedTab = SymbolLibrary::getInstance().create(SYMBOL_SELECT);
    return tab;
}

void MainContentTabView::initialize(const QString &label, Action action)
{
    const MainContentStyle &st = mainContentStyle();
    _strLabel = label;
    _action = std::move(action);
    mcInside = part(QStringLiteral("mcInside"));
    mcIcon = part(QStringLiteral("mcInside.mcIcon"));
    mcBG = part(QStringLiteral("mcInside.mcBG"));
    txtLabel = partAs<TextNode>(QStringLiteral("mcInside.txtLabel"));
    if (mcInside) {
        mcInside->setX(st.insideRestX);
        mcInside->setCacheAsBitmap(true);
    }
    placeText(txtLabel);
    if (mcIcon)
        mcIcon->gotoFrame(label);
    if (mcBG)
        mcBG->gotoFrame(QStringLiteral("normal"));
    if (_selectedTab) {
        placeText(_selectedTab->partAs<TextNode>(QStringLiteral("txtLabel")));
        if (DisplayNode *icon = _selectedTab->part(QStringLiteral("mcIcon")))
            icon->gotoFrame(label);
        if (DisplayNode *bg = _selectedTab->part(QStringLiteral("mcBG")))
            bg->gotoFrame(QStringLiteral("normal"));
        // The overlay lies over the tab, so it must let the mouse through or the selected tab
        // could not be reached.
        _selectedTab->setMouseEnabled(false);
        _selectedTab->setMouseChildren(false);
        _selectedTab->setAutoAlpha(0);
    }
    // Only the part left of the panel answers; the rest lies under it.
    control()->setPressArea([this] {
        // Reads the position inside the lambda, so the area can follow the slide. The right edge
        // is fixed at 0: with a width of 100 and insideX of 20 the area starts at -80 and is 80
        // wide; at insideX 0 it is 100 wide.
        const MainContentStyle &s = mainContentStyle();
        const qreal insideX = mcInside ? mcInside->x() : s.insideRestX;
        const qreal w = _bolMini ? s.tabWidthMini : s.tabWidth;
        return QRectF(insideX - w, 0, w - insideX, s.tabHeight);
    });
    setAction([this] { clicked(); });
    _bolTabEnabled = true;
    enableControl();
}

void MainContentTabView::placeText(TextNode *text)
{
    if (!text)
        return;
    const MainContentStyle &st = mainContentStyle();
    text->setText(_strLabel.toUpper());
    // The line count is read after the text is set, because the upper-case label decides whether
    // it wraps.
    text->setY(text->numLines() > 1 ? st.textYTwoLines : st.textYOneLine);
}

void MainContentTabView::clicked()
{
    // Sent first: the frame takes the label as the start section before the switch runs.
    QPointer<MainContentTabView> self(this);
    MainDispatcher::dispatchEvent(MainEvent(MainEvent::TAB_CLICKED, this));
    // A listener may have deleted the tab during the dispatch; the QPointer is then null and no
    // member may be touched.
    if (self && _action)
        _action(this);
}

void MainContentTabView::select()
{
    const MainContentStyle &st = mainContentStyle();
    if (_selectedTab) {
        // Stops a fade-out still running from deselect(), whose completion would call out().
        Tween::killOf(_selectedTab);
        Tween::to(_selectedTab, ms(st.selectInMs), {{"autoAlpha", 1}});
    }
    // Zero is a real duration here, so the tab extends at once; only a negative value picks the
    // style's time.
    over(0);
    _bolSelected = true;
}

void MainContentTabView::deselect()
{
    const MainContentStyle &st = mainContentStyle();
    // Cleared before out() can run, since out() returns early for a selected tab.
    _bolSelected = false;
    if (!_selectedTab) {
        out();
        return;
    }
    // The slide back waits for the fade to finish. The callback holds a bare pointer to the tab,
    // so the overlay's tween must be killed before the tab is deleted, as MainContentView::clear()
    // does.
    Tween::to(_selectedTab, ms(st.selectOutMs), {{"autoAlpha", 0}}, {.onComplete = [this] { out(); }});
}

void MainContentTabView::over(int durationMs)
{
    const MainContentStyle &st = mainContentStyle();
    if (!mcInside)
        return;
    const int d = durationMs < 0 ? st.overMs : durationMs;
    Tween::to(mcInside, ms(d), {{"x", st.insideOverX}}, {.ease = Ease::strongOut(), .round = true});
}

void MainContentTabView::out()
{
    const MainContentStyle &st = mainContentStyle();
    if (_bolSelected || !mcInside)
        return;
    Tween::to(mcInside, ms(st.outMs), {{"x", st.insideRestX}}, {.ease = Ease::strongOut(), .round = true});
}

void MainContentTabView::highlightChanged(bool on)
{
    if (on)
        over();
    else
        out();
}

void MainContentTabView::tabDisable()
{
    const MainContentStyle &st = mainContentStyle();
    _bolTabEnabled = false;
    Tween::to(this, ms(st.disableMs), {{"alpha", st.disabledAlpha}});
    disableControl();
}

void MainContentTabView::tabEnable()
{
    const MainContentStyle &st = mainContentStyle();
    _bolTabEnabled = true;
    Tween::to(this, ms(st.disableMs), {{"alpha", 1}});
    enableControl();
}

void MainContentTabView::buttonEnable()
{
    enableControl();
}

// Switches off the control only. Unlike tabDisable() it neither dims the tab nor changes what
// isTabEnabled() reports.
void MainContentTabView::buttonDisable()
{
    disableControl();
}

void MainContentTabView::clear()
{
    buttonDisable();
}

// Call it after initialize(), which finds the parts and puts the backgrounds on the "normal" frame
// whatever the mode. The overlay gets the same changes, so both look alike when one fades over the
// other.
void MainContentTabView::setIsMini(bool on)
{
    const MainContentStyle &st = mainContentStyle();
    _bolMini = on;
    const QString frame = on ? QStringLiteral("mini") : QStringLiteral("normal");
    const qreal iconX = on ? st.iconXMini : st.iconX;
    auto apply = [&](DisplayNode *icon, DisplayNode *bg, DisplayNode *text) {
        if (icon)
            icon->setX(iconX);
        if (bg)
            bg->gotoFrame(frame);
        if (text)
            text->setVisible(!on);
    };
    apply(mcIcon, mcBG, txtLabel);
    if (_selectedTab)
        apply(_selectedTab->part(QStringLiteral("mcIcon")), _selectedTab->part(QStringLiteral("mcBG")),
              _selectedTab->part(QStringLiteral("txtLabel")));
    // The inside part is cached as a bitmap, so the cached picture has to be redrawn after its
    // children change.
    if (mcInside)
        mcInside->redrawCaches();
}
