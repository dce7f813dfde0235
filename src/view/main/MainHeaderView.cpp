/*
 * Runs the top band of the main window in two layouts, normal and mini, and ties it to the event
 * bus. initialize collects the drawn parts, binds the buttons, subscribes to the bus and the
 * store, and ends with a first resize. Store changes and user choices go through timers: a rebuild
 * fills the account list and announces whether an account is selected, and a choice goes out as
 * CHANGE_ACCOUNT. Bus events drive the selector, the message bar and the restore button. Window
 * buttons act on nothing directly but send window events. clear takes back the timers, tweens and
 * subscriptions.
 */
#include "view/main/MainHeaderView.h"

#include "assets/style/MainHeaderStyle.h"
#include "assets/symbols/HeaderSymbols.h"
#include "data/AccountData.h"
#include "data/MailboxMessageData.h"
#include "data/MainData.h"
#include "data/SaveData.h"
#include "data/WindowData.h"
#include "dispatcher/MainDispatcher.h"
#include "event/MainEvent.h"
#include "event/WindowEvent.h"
#include "model/AssetModel.h"
#include "platform/anim/Tween.h"
#include "platform/display/BitmapNode.h"
#include "view/main/header/MainAccountDropDownView.h"
#include "view/main/header/MainHeaderInstruView.h"
#include "view/main/header/MainHeaderMessageBarView.h"
#include "view/widget/ControlBinding.h"
#include "view/widget/SymbolView.h"

#include <cmath>

namespace {
// Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2, where std::round would give -3.
qreal roundHalfUp(qreal v)
{
    return std::floor(v + 0.5);
}

const MainHeaderStyle::Layout &layoutOf(bool mini)
{
    return mini ? mainHeaderStyle().mini : mainHeaderStyle().normal;
}

bool isMac()
{
    return MainData::OS_DESKTOP == MainData::OS_DESKTOP_MAC;
}

// Without a main window this answers false, so the buttons then show their unmaximized frame.
bool isMaximized()
{
    return MainData::WINDOW_MAIN && MainData::WINDOW_MAIN->isMaximized;
}
} // namespace

MainHeaderView::MainHeaderView(DisplayNode *parent) : DisplayNode(QStringLiteral("MainHeader"), parent) {}

// Gives 0 while there is no main window, so layout code can run early; everything placed from the
// right edge then needs a later resize.
qreal MainHeaderView::surfaceWidth() const
{
    return MainData::WINDOW_MAIN ? MainData::WINDOW_MAIN->appWidth() : 0;
}

void MainHeaderView::initialize(SaveData *saveData)
{
    // A second call is ignored, even with another store. clear leaves the flag set, so one header
    // object is built once in its life.
    if (_bolInitialized)
        return;
    _bolInitialized = true;
    const MainHeaderStyle &st = mainHeaderStyle();
    _saveData = saveData;
    // mcBG stands for the whole drawing: if it is already there, the parts are taken as they are
    // and not built twice.
    if (!part(QStringLiteral("mcBG")))
        SymbolView::build(this, SYMBOL);
    mcBG = part(QStringLiteral("mcBG"));
    mcLogo = part(QStringLiteral("mcLogo"));
    mcSwish = part(QStringLiteral("mcSwish"));
    mcLip = part(QStringLiteral("mcLip"));
    mcRestore = part(QStringLiteral("mcRestore"));
    mcRestoreMini = part(QStringLiteral("mcRestoreMini"));
    mcWinButs = part(QStringLiteral("mcWinButs"));
    mcOSXButs = part(QStringLiteral("mcOSXButs"));
    mcDropDown = SymbolView::adopt<MainAccountDropDownView>(part(QStringLiteral("mcDropDown")));
    mcMessageBar = SymbolView::adopt<MainHeaderMessageBarView>(part(QStringLiteral("mcMessageBar")));
    mcInstru = SymbolView::adopt<MainHeaderInstruView>(part(QStringLiteral("mcInstru")));

    // On mobile _mcButs stays null, which is what windowButtons reports there.
    if (!MainData::MOBILE)
        _mcButs = isMac() ? mcOSXButs : mcWinButs;

    if (mcInstru)
        mcInstru->initialize(); // finds its arrow

    // Defaults.
    _bmpBG = HeaderSymbols::bitmap(HeaderSymbols::HEADER_BG);
    _bmpBGMini = HeaderSymbols::bitmap(HeaderSymbols::HEADER_BG_MINI);
    const AssetModel &assets = AssetModel::getInstance();
    _bmpLogo = new BitmapNode(assets.getTheme(QStringLiteral("logo")), QStringLiteral("bmpLogo"));
    // The separate Mac picture is used on the desktop only; a mobile run takes the plain mini logo
    // whatever OS_DESKTOP says.
    _bmpLogoMini =
        new BitmapNode(assets.getTheme(!MainData::MOBILE && isMac() ? QStringLiteral("logo-mini-osx")
                                                                    : QStringLiteral("logo-mini")),
                       QStringLiteral("bmpLogoMini"));
    for (BitmapNode *logo : {_bmpLogo.data(), _bmpLogoMini.data()}) {
        logo->setSmoothing(true);
        logo->setMouseEnabled(false);
    }
    if (mcLogo) {
        mcLogo->setMouseEnabled(false);
        mcLogo->setMouseChildren(false);
        mcLogo->addChild(_bmpLogo);
        mcLogo->addChild(_bmpLogoMini);
        _bmpLogoMini->setVisible(false);
    } else {
        // With no mcLogo the bitmaps have no parent to own them, so they go here. The QPointers
        // turn null and showLogo then returns early.
        delete _bmpLogo;
        delete _bmpLogoMini;
    }
    if (mcInstru) {
        mcInstru->setVisible(false);
        mcInstru->setAlpha(0);
    }
    // Both layouts' buttons get their binding now, not yet enabled. bindRestoreButtons later
    // switches the two together, so a change of layout while the button is shown needs no new
    // binding.
    for (DisplayNode *button : {mcRestore.data(), mcRestoreMini.data()}) {
        if (!button)
            continue;
        button->setVisible(false);
        button->setAlpha(0);
        auto *control = new ControlBinding(button);
        // Press, then the next release anywhere acts when it lies over the button, on both presentations.
        control->setRule(ControlBinding::Rule::Mobile);
        control->setLookTarget(button->part(QStringLiteral("mcInside")));
        // The button hides itself right after the announcement, without waiting for
        // RESTORE_CALLS_HIDE. If that event comes as well, the hide simply runs again.
        control->setAction([this] {
            MainDispatcher::dispatchEvent(BasicEvent(MainEvent::REACTIVATE_HIDDEN_CALLS, this));
            restoreButtonHide();
        });
        _arrRestoreControls.append(control);
    }
    // The window may already be maximized when the header is built, so the first frame comes from
    // its state.
    showMaxFrame(isMaximized());
    bindWindowButtons();
    if (mcLip)
        mcLip->setVisible(false);
    // The ids are kept because clear needs them to take these actions back from the store.
    if (_saveData) {
        _saveAction = _saveData->addSaveAction(this, [this] { _updateDropDown(); });
        _loginAction = _saveData->addLoginAction(this, [this] { _updateDropDown(); });
    }
    MainDispatcher::addEventListener(MainEvent::SETUP_COMPLETE, this, &MainHeaderView::_recieveSetupComplete);
    MainDispatcher::addEventListener(MainEvent::RECONNECT_SHOW, this, &MainHeaderView::_recieveReconnectShow);
    MainDispatcher::addEventListener(MainEvent::RECONNECT_HIDE, this, &MainHeaderView::_recieveReconnectHide);
    MainDispatcher::addEventListener(MainEvent::RESTORE_CALLS_SHOW, this,
                                     &MainHeaderView::_recieveRestoreCallsShow);
    MainDispatcher::addEventListener(MainEvent::RESTORE_CALLS_HIDE, this,
                                     &MainHeaderView::_recieveRestoreCallsHide);
    MainDispatcher::addEventListener(MainEvent::MAILBOX_LOAD_COMPLETE, this,
                                     &MainHeaderView::_recieveMailboxLoadComplete);
    MainDispatcher::addEventListener(MainEvent::MAILBOX_RECOUNT, this,
                                     &MainHeaderView::_recieveMailboxRecount);
    // Both events mean the mailbox on show no longer fits the account. The second one is also sent
    // by _realUpdateDropDown, so the header hears its own announcement and closes the message bar.
    MainDispatcher::addEventListener(MainEvent::ACCOUNT_CHANGED, this, &MainHeaderView::_recieveAccountOut);
    MainDispatcher::addEventListener(MainEvent::ACCOUNT_PREUNSELECTED, this,
                                     &MainHeaderView::_recieveAccountOut);

    if (mcMessageBar) {
        mcMessageBar->initialize();
        mcMessageBar->setIsMini(_bolMini);
        // The bar is placed directly here, so it has a starting position before the resize below,
        // which may slide it.
        mcMessageBar->setPos(surfaceWidth(), layoutOf(_bolMini).barY);
    }

    if (mcDropDown) {
        mcDropDown->initialize([this](const DropDownItemData &item) { _dropDownItemSelect(item); },
                               st.selectorWidth, st.selectorItemHeight, st.selectorListTop,
                               st.selectorItemClass, st.selectorHit, st.selectorDefault);
        mcDropDown->setVisible(false);
        mcDropDown->setAlpha(0);
    }

    // The first fill takes the same delayed path as later ones, so the account list is not yet
    // filled when initialize returns.
    _updateDropDown();
    resize();
}

// --- layout

void MainHeaderView::drawBackground()
{
    if (!mcBG)
        return;
    // The radius follows the window's corners and is 0 without a window.
    const qreal w = surfaceWidth(), h = layoutOf(_bolMini).bgHeight;
    const qreal r = MainData::WINDOW_MAIN ? MainData::WINDOW_MAIN->cornerRad() : 0;
    Graphics &g = mcBG->graphics();
    g.clear();
    const QImage &tile = _bolMini ? _bmpBGMini : _bmpBG;
    // After clear both tiles are null. The old drawing is already wiped at this point, so a late
    // call leaves the band empty.
    if (tile.isNull())
        return;
    g.beginBitmapFill(tile, true);
    // Only the top corners are rounded; the lower edge stays square.
    g.drawRoundRectComplex(0, 0, w, h, r, r, 0, 0);
    g.endFill();
}

void MainHeaderView::placeSelector()
{
    const MainHeaderStyle::Layout &l = layoutOf(_bolMini);
    const qreal w = surfaceWidth();
    // The selector is measured from the right edge and the hint from the selector. With a width of
    // 1000, a selectorRight of 300 and a hintDX of 20, the selector stands at x 700 and the hint
    // at 720.
    const QPointF at(w - l.selectorRight, l.selectorY);
    if (mcDropDown)
        mcDropDown->setPos(at);
    if (mcInstru)
        mcInstru->setPos(at.x() + l.hintDX, at.y() + l.hintDY);
    // The lip is shown by setIsMini in the mini layout only, so its place matters only there;
    // setIsMini sets it again when it turns the layout on.
    if (mcLip && _bolMini)
        mcLip->setX(w);
}

void MainHeaderView::showLogo()
{
    if (!mcLogo || !_bmpLogo || !_bmpLogoMini)
        return;
    const MainHeaderStyle::Layout &l = layoutOf(_bolMini);
    _bmpLogo->setVisible(!_bolMini);
    _bmpLogoMini->setVisible(_bolMini);
    // In the mini layout on a desktop Mac the logo moves by macLogoShift to make room for the
    // window buttons, which resize leaves where they are drawn.
    const bool clearMacButtons = _bolMini && !MainData::MOBILE && isMac();
    mcLogo->setPos(l.logoX + (clearMacButtons ? mainHeaderStyle().macLogoShift : 0), l.logoY);
}

void MainHeaderView::resize()
{
    // Before initialize the parts are not yet looked up; initialize makes the first effective call
    // itself.
    if (!_bolInitialized)
        return;
    const MainHeaderStyle &st = mainHeaderStyle();
    const qreal w = surfaceWidth();
    drawBackground();
    placeSelector();
    showLogo();
    for (DisplayNode *button : {mcRestore.data(), mcRestoreMini.data()}) {
        if (!button)
            continue;
        // Measured on the drawing: a hidden button has no displayed size.
        DisplayNode *inside = button->part(QStringLiteral("mcInside"));
        const qreal bw = inside && inside->hasGraphics() ? inside->graphics().bounds().right() : 0;
        // Centres the button on a whole pixel: a width of 1001 and a drawing 200 wide give 400.5,
        // which becomes 401. Each button gets the height of its own layout, so both stand ready
        // and setIsMini only has to swap them.
        button->setPos(roundHalfUp(w / 2 - bw / 2),
                       button == mcRestoreMini ? st.mini.restoreY : st.normal.restoreY);
    }
    // The origin of the Windows group is pinned to the right edge.
    if (mcWinButs)
        mcWinButs->setX(w);
    if (mcMessageBar) {
        if (MainData::ANIMATE) {
            Tween::to(mcMessageBar, st.barSlideMs, {{"x", w}}, {.ease = st.barSlideEase});
        } else {
            // A slide begun while animation was still on would go on writing x and pull the bar to
            // the old width, so it is stopped before x is set.
            Tween::killOf(mcMessageBar, {"x"});
            mcMessageBar->setX(w);
        }
    }
}

void MainHeaderView::setIsMini(bool on)
{
    if (on == _bolMini)
        return;
    _bolMini = on;
    // Before initialize only the value is recorded; initialize then reads it for the bar, the logo
    // and the layout.
    if (!_bolInitialized)
        return;
    if (mcMessageBar) {
        mcMessageBar->setIsMini(on);
        // Only the height changes with the layout; x belongs to resize, so a slide in progress is
        // not disturbed.
        mcMessageBar->setY(layoutOf(on).barY);
    }
    showLogo();
    if (mcSwish)
        mcSwish->setVisible(!on);
    placeSelector();
    if (mcDropDown) {
        if (on)
            mcDropDown->hideInstru();
        else
            mcDropDown->showIntru();
    }
    if (mcLip) {
        mcLip->setVisible(on);
        if (on)
            mcLip->setX(surfaceWidth());
    }
    if (_bolRestoreShown) {
        // The button of the new layout stands there at once; the other one goes without a fade.
        DisplayNode *shown = on ? mcRestoreMini : mcRestore;
        DisplayNode *gone = on ? mcRestore : mcRestoreMini;
        for (DisplayNode *button : {shown, gone}) {
            if (!button)
                continue;
            // A fade from restoreButtonShow may still be running and would overwrite the opacity
            // set on the next line.
            Tween::killOf(button, {"alpha"});
            button->setAlpha(button == shown ? 1 : 0);
            button->setVisible(button == shown);
        }
    }
    // Tile and height of the band both depend on the layout, so it is drawn anew.
    drawBackground();
}

// --- restore-calls button

void MainHeaderView::bindRestoreButtons(bool on)
{
    // Both buttons are switched, not only the visible one, so the bindings stay right when the
    // layout changes. The pointers are weak, so an entry whose binding is gone is skipped.
    for (ControlBinding *control : std::as_const(_arrRestoreControls)) {
        if (!control)
            continue;
        if (on)
            control->enable();
        else
            control->disable();
    }
}

void MainHeaderView::restoreButtonShow()
{
    // The flag is set even when the current layout has no button; setIsMini reads it to decide
    // whether the other layout's button must appear.
    _bolRestoreShown = true;
    if (DisplayNode *button = restoreButton()) {
        // The tween moves only the opacity, so the button, hidden since initialize, has to be made
        // visible first.
        button->setVisible(true);
        Tween::to(button, mainHeaderStyle().restoreFadeMs, {{"alpha", 1}});
    }
    bindRestoreButtons(true);
}

void MainHeaderView::restoreButtonHide()
{
    _bolRestoreShown = false;
    if (DisplayNode *button = restoreButton())
        Tween::to(button, mainHeaderStyle().restoreFadeMs, {{"autoAlpha", 0}});
    // Input stops at once, while the fade is still running, so a button on its way out cannot be
    // pressed again.
    bindRestoreButtons(false);
}

// --- hint

void MainHeaderView::messageInstruShow()
{
    if (mcInstru)
        mcInstru->messageInstruShow();
}

void MainHeaderView::messageInstruHide()
{
    if (mcInstru)
        mcInstru->messageInstruHide();
}

// --- window buttons (desktop)

void MainHeaderView::windowEvent(const QString &type)
{
    // The header only asks: the detail names the main window, and whoever listens for the window
    // event carries it out.
    MainDispatcher::dispatchEvent(WindowEvent(type, this, {{QStringLiteral("type"), MainData::TYPE_MAIN}}));
}

void MainHeaderView::showMaxFrame(bool maximized)
{
    // Frame 2 is the picture for a maximized window and frame 1 the one for a normal window. Both
    // groups are set whatever the platform, and parts that are not drawn are skipped.
    const int frame = maximized ? 2 : 1;
    for (DisplayNode *group : {mcWinButs.data(), mcOSXButs.data()}) {
        if (!group)
            continue;
        if (DisplayNode *max = group->part(QStringLiteral("mcMax")))
            max->gotoFrame(frame);
    }
    if (mcWinButs)
        if (DisplayNode *back = mcWinButs->part(QStringLiteral("mcMaxBack")))
            back->gotoFrame(frame);
}

void MainHeaderView::maximizeOrRestore()
{
    // The state is read once, before the event goes out, because a listener may change it during
    // the dispatch. The picture is then set to match the request.
    if (isMaximized()) {
        windowEvent(WindowEvent::RESTORE);
        showMaxFrame(false);
    } else {
        windowEvent(WindowEvent::MAXIMIZE);
        showMaxFrame(true);
    }
}

void MainHeaderView::bindWindowButtons()
{
    if (MainData::MOBILE) {
        for (DisplayNode *group : {mcWinButs.data(), mcOSXButs.data()})
            if (group)
                group->setVisible(false);
        // Nothing drags the surface: a grip there would promise what no press does.
        if (DisplayNode *grip = mcLip ? mcLip->part(QStringLiteral("mcGrip")) : nullptr)
            grip->setVisible(false);
        return;
    }
    // Exactly one group belongs to the platform; the other is hidden so that two sets of buttons
    // never show together.
    DisplayNode *other = _mcButs == mcOSXButs ? mcWinButs : mcOSXButs;
    if (other)
        other->setVisible(false);
    if (_mcButs)
        _mcButs->setVisible(true);
    // Band and lip act alike: a press asks for a window move, and a double click minimizes on a
    // Mac and toggles maximizing elsewhere. The handlers are registered under this object, which
    // is how clear finds them again.
    for (DisplayNode *area : {mcBG.data(), mcLip.data()}) {
        if (!area)
            continue;
        area->on(PointerType::Press, this, [this](PointerEvent &) { windowEvent(WindowEvent::MOVE); });
        area->on(PointerType::DoubleClick, this, [this](PointerEvent &) {
            if (isMac())
                windowEvent(WindowEvent::MINIMIZE);
            else
                maximizeOrRestore();
        });
    }
    if (_mcButs == mcOSXButs)
        bindMacStyle();
    else
        bindWinStyle();
}

void MainHeaderView::bindWinStyle()
{
    if (!mcWinButs)
        return;
    // Names and actions stand side by side, so a new button needs a row here and its name in the
    // list that clear walks through.
    const std::pair<const char *, std::function<void()>> buttons[] = {
        {"mcMin", [this] { windowEvent(WindowEvent::MINIMIZE); }},
        {"mcMax", [this] { maximizeOrRestore(); }},
        {"mcClose", [this] { windowEvent(WindowEvent::HIDE); }},
    };
    for (const auto &[name, action] : buttons) {
        QPointer<DisplayNode> button = mcWinButs->part(QString::fromLatin1(name));
        DisplayNode *hit = button ? button->part(QStringLiteral("mcHit")) : nullptr;
        if (!hit)
            continue;
        // Invisible is the resting state: the drawing fades in under the pointer, while input goes
        // to its mcHit part.
        button->setAlpha(0);
        auto *control = new ControlBinding(hit);
        control->setRule(ControlBinding::Rule::Desktop);
        // No look target is set, because onHighlight below does the visual feedback.
        control->setLookTarget(nullptr);
        // The callback holds a weak pointer, since it may be called after the button is gone.
        control->onHighlight = [button](bool on) {
            if (!button)
                return;
            const MainHeaderStyle &st = mainHeaderStyle();
            // Fading in and out have their own times; with animation off both are 0.
            const qint64 ms = MainData::ANIMATE ? (on ? st.winFadeInMs : st.winFadeOutMs) : 0;
            Tween::to(button, ms, {{"alpha", on ? 1.0 : 0.0}});
        };
        control->setAction(action);
        control->enable();
        _arrWindowControls.append(control);
    }
}

void MainHeaderView::bindMacStyle()
{
    if (!mcOSXButs)
        return;
    const std::pair<const char *, std::function<void()>> buttons[] = {
        {"mcClose", [this] { windowEvent(WindowEvent::HIDE); }},
        {"mcMin", [this] { windowEvent(WindowEvent::MINIMIZE); }},
        {"mcMax", [this] { maximizeOrRestore(); }},
    };
    // All three buttons are collected before any is bound, because the pointer over one of them
    // shows the glyphs of all, as macOS does.
    QList<QPointer<DisplayNode>> glyphs;
    for (const auto &entry : buttons)
        glyphs.append(mcOSXButs->part(QString::fromLatin1(entry.first)));
    // The list is captured by value: the handlers keep using it after this method has returned.
    auto showGlyphs = [glyphs](bool on) {
        for (const QPointer<DisplayNode> &glyph : glyphs)
            if (glyph)
                glyph->setAlpha(on ? 1 : 0);
    };
    for (const auto &[name, action] : buttons) {
        DisplayNode *button = mcOSXButs->part(QString::fromLatin1(name));
        // The pressed picture is a sibling named after the button: mcClose goes with mcCloseDown.
        QPointer<DisplayNode> down = mcOSXButs->part(QString::fromLatin1(name) + QStringLiteral("Down"));
        DisplayNode *hit = button ? button->part(QStringLiteral("mcHit")) : nullptr;
        if (down) {
            down->setAlpha(0);
            // The pressed picture must not take the mouse, or it could catch the press meant for
            // the hit area.
            down->setMouseEnabled(false);
        }
        if (!hit)
            continue;
        button->setAlpha(0);
        hit->on(PointerType::Over, this, [showGlyphs](PointerEvent &) { showGlyphs(true); });
        hit->on(PointerType::Out, this, [showGlyphs](PointerEvent &) { showGlyphs(false); });
        auto *control = new ControlBinding(hit);
        control->setRule(ControlBinding::Rule::Mobile);
        control->setLookTarget(nullptr);
        control->onPressStart = [down] {
            if (down)
                down->setAlpha(1);
        };
        // The argument is ignored: the pressed picture goes however the press ended.
        control->onPressEnd = [down](bool) {
            if (down)
                down->setAlpha(0);
        };
        control->setAction(action);
        control->enable();
        _arrWindowControls.append(control);
    }
}

// --- account selector

void MainHeaderView::_updateDropDown()
{
    // The delay also breaks a loop: the rebuild may save, and a save may run the action that leads
    // back here. That gives a later rebuild instead of a nested one, and with an account then
    // marked it need not save again.
    _timerRebuild.start(this, mainHeaderStyle().rebuildDelayMs, [this] { _realUpdateDropDown(); });
}

void MainHeaderView::_realUpdateDropDown()
{
    if (!_saveData || !mcDropDown)
        return;
    // Marking, saving and populating can run foreign code that deletes this header, so self is
    // tested after each before a member is touched.
    QPointer<MainHeaderView> self(this);
    auto items = std::make_shared<QList<DropDownItemData>>();
    std::shared_ptr<AccountData> chosen, first;
    int chosenIndex = -1;
    // A copy: the saves below may run actions that change the list.
    const QList<SaveData::Account> accounts = _saveData->classAccounts();
    for (const SaveData::Account &account : accounts) {
        if (!account || !account->loggedIn())
            continue;
        if (!first)
            first = account;
        // The mark is a string, and only the exact text "true" counts. If several accounts carry
        // it, the last one wins.
        if (account->isSelected() == QLatin1String("true")) {
            chosen = account;
            // The index counts rows, not stored accounts, and is taken before the row is added.
            // With a logged-out account first, then B, then the marked C, the list holds one row
            // when C is reached, so its index is 1.
            chosenIndex = int(items->size());
        }
        // The nickname is the user's own text: the rows and the field show it as plain text.
        items->append({account->nickname(), QString::number(account->ID())});
    }
    // Logged-in accounts exist but none is marked: the first becomes the selection. Its row is 0
    // because it was the first one added.
    if (!chosen && first) {
        chosen = first;
        chosenIndex = 0;
        first->setIsSelected(QStringLiteral("true"));
        if (!self || !_saveData)
            return;
        _saveData->save(false);
        if (!self || !mcDropDown)
            return;
    }
    // With nothing to choose, a change still pending is for an account no longer listed: it would select
    // an account that is not logged in.
    if (!chosen)
        _timerChange.stop();
    // Also runs with an empty list and index -1, so accounts that have logged out disappear from
    // the selector.
    mcDropDown->populate(items, chosenIndex);
    if (!self)
        return;
    MainDispatcher::dispatchEvent(
        BasicEvent(chosen ? MainEvent::ACCOUNT_PRESELECTED : MainEvent::ACCOUNT_PREUNSELECTED, this));
}

void MainHeaderView::_dropDownItemSelect(const DropDownItemData &item)
{
    // The alias is the account ID as text, as set when the rows were built. The timer reads this
    // member when it fires, so of two quick choices the later one is sent.
    _strChoice = item.alias;
    _timerChange.start(this, mainHeaderStyle().choiceDelayMs, [this] { _realDropDownSelect(); });
}

void MainHeaderView::_realDropDownSelect()
{
    // Only announces the wanted account; the mark in the store is not touched here.
    MainDispatcher::dispatchEvent(
        BasicEvent(MainEvent::CHANGE_ACCOUNT, this, {{QStringLiteral("accountID"), _strChoice}}));
}

// --- bus

void MainHeaderView::_recieveSetupComplete(const BasicEvent &)
{
    // A reconnect before the first showing brings the hidden selector's opacity back to 1 unseen, so
    // hidden counts as not shown; during a reconnect it comes in dimmed.
    if (!mcDropDown)
        return;
    const qreal target = mcDropDown->shownAlpha();
    // Leaves a selector alone that already stands as it should, so a repeated SETUP_COMPLETE
    // starts no new fade.
    if (mcDropDown->isVisible() && mcDropDown->alpha() == target)
        return;
    mcDropDown->setVisible(true);
    Tween::to(mcDropDown, mainHeaderStyle().selectorFadeMs, {{"alpha", target}});
}

void MainHeaderView::_recieveReconnectShow(const BasicEvent &)
{
    if (mcDropDown)
        mcDropDown->disable();
}

void MainHeaderView::_recieveReconnectHide(const BasicEvent &)
{
    if (mcDropDown)
        mcDropDown->enable();
}

void MainHeaderView::_recieveRestoreCallsShow(const BasicEvent &)
{
    restoreButtonShow();
}

void MainHeaderView::_recieveRestoreCallsHide(const BasicEvent &)
{
    restoreButtonHide();
}

void MainHeaderView::_recieveMailboxLoadComplete(const BasicEvent &event)
{
    const QVariant info = event.detail(QStringLiteral("msg_info"));
    // An answer without its counts changes nothing.
    if (!mcMessageBar || info.typeId() != QMetaType::QVariantMap)
        return;
    mcMessageBar->populate(info.toMap());
    if (!_bolInstruOnce)
        return;
    // Dropped at the first answer with counts and never set again, so the hint comes once per
    // header.
    _bolInstruOnce = false;
    _timerHint.start(this, mainHeaderStyle().hintDelayMs, [this] { messageInstruShow(); });
}

void MainHeaderView::_recieveMailboxRecount(const BasicEvent &event)
{
    if (!mcMessageBar)
        return;
    const QString action = event.detail(QStringLiteral("action")).toString();
    // An action other than these three skips countShow, but the details still reach countUpdate
    // below.
    if (action == MailboxMessageData::ACTION_UNREAD)
        mcMessageBar->countShow(0);
    else if (action == MailboxMessageData::ACTION_READ)
        mcMessageBar->countShow(1);
    else if (action == MailboxMessageData::ACTION_DELETE)
        mcMessageBar->countShow(2);
    mcMessageBar->countUpdate(event.details());
}

void MainHeaderView::_recieveAccountOut(const BasicEvent &)
{
    if (mcMessageBar)
        mcMessageBar->outro();
}

// --- lifecycle

void MainHeaderView::clear()
{
    // Tweens and timers stop first, so no delayed step runs on a header that is half taken down.
    Tween::killTree(this);
    _timerRebuild.stop();
    _timerChange.stop();
    _timerHint.stop();
    Clock::instance().cancelOf(this);
    MainDispatcher::removeEventListeners(this);
    // The store is held weakly and may be gone before the header; then there is nothing to take
    // back.
    if (_saveData) {
        _saveData->removeSaveAction(_saveAction);
        _saveData->removeLoginAction(_loginAction);
    }
    _saveAction = _loginAction = 0;
    // The list is emptied before the loop, so a second or nested clear finds no binding to handle
    // twice.
    for (ControlBinding *control : std::exchange(_arrWindowControls, {})) {
        if (!control)
            continue;
        control->disable();
        // Deleted later, because a button's own action may have led here and its binding would
        // still be running.
        control->deleteLater();
    }
    for (DisplayNode *area : {mcBG.data(), mcLip.data()})
        if (area)
            area->offAll(this);
    // The Mac-style hits carry the over and out handlers that show the glyphs.
    for (DisplayNode *group : {mcWinButs.data(), mcOSXButs.data()}) {
        if (!group)
            continue;
        for (const char *name : {"mcMin", "mcMax", "mcClose"}) {
            DisplayNode *button = group->part(QString::fromLatin1(name));
            if (DisplayNode *hit = button ? button->part(QStringLiteral("mcHit")) : nullptr)
                hit->offAll(this);
        }
    }
    // Unlike the window buttons' bindings, these are only disabled and stay in their list.
    bindRestoreButtons(false);
    if (mcBG)
        mcBG->graphics().clear();
    if (mcDropDown)
        mcDropDown->clear();
    if (mcMessageBar)
        mcMessageBar->clear();
    if (mcInstru)
        mcInstru->clear();
    // Null tiles make any later drawBackground leave the band empty.
    _bmpBG = QImage();
    _bmpBGMini = QImage();
}
