/*
 * Builds the content frame: a column of tabs, one view per section and the white panel the
 * sections share. A click on a tab first records its label as the start section and then runs
 * switchTo(), which retires the shown section and brings in the one stored under the same label.
 * The current tab, the shown section and the panel size are the state that switching and resizing
 * share. initialize() must come before intro(), because it creates the tabs and sections that
 * intro() looks up.
 */
#include "view/main/MainContentView.h"

#include "assets/style/MainContentStyle.h"
#include "data/MainData.h"
#include "data/SaveData.h"
#include "dispatcher/MainDispatcher.h"
#include "event/MainEvent.h"
#include "platform/anim/Tween.h"
#include "platform/display/GlowFilter.h"
#include "platform/display/SymbolLibrary.h"
#include "view/main/MainContentTabView.h"
#include "view/main/MessageStatusChange.h"
#include "view/main/SectionPlaceholderView.h"
#include "view/main/about/AboutView.h"
#include "view/main/mailbox/MailboxView.h"
#include "view/main/makeacall/MakeACallView.h"
#include "view/widget/SymbolView.h"

namespace {
// The name is the key that must equal a tab's label; the symbol is the drawing looked up for
// sections without a view class of their own.
struct SectionEntry {
    QString name;
    QString symbol;
};

// In the order they are built.
const QList<SectionEntry> &sectionEntries()
{
    // Filled on the first call instead of at program start, so it does not depend on MainData's
    // strings being constructed before this file's statics. The order here does not affect the
    // tabs, which follow MAIN_SECTIONS.
    static const QList<SectionEntry> entries{
        {MainData::MAIN_ACCOUNTS, QStringLiteral("Accounts")},
        {MainData::MAIN_ABOUT, QStringLiteral("About")},
        {MainData::MAIN_MAILBOX, QStringLiteral("Mailbox")},
        {MainData::MAIN_CALL_HISTORY, QStringLiteral("CallHistory")},
        {MainData::MAIN_FAX_HISTORY, QStringLiteral("FaxHistory")},
        {MainData::MAIN_MAKE_A_CALL, QStringLiteral("MakeACall")},
        {MainData::MAIN_SETTINGS, QStringLiteral("Settings")},
    };
    return entries;
}

void drawPanelShape(DisplayNode *node, qreal w, qreal h)
{
    const MainContentStyle &st = mainContentStyle();
    Graphics &g = node->graphics();
    // Clearing comes before the size check, so an empty or negative size removes the old shape
    // instead of leaving it behind.
    g.clear();
    if (w <= 0 || h <= 0)
        return;
    g.beginFill(st.panel);
    const qreal r = st.panelRadius;
    g.drawRoundRectComplex(0, 0, w, h, r, r, r, r);
    g.endFill();
}
} // namespace

MainContentView::MainContentView(DisplayNode *parent) : DisplayNode(QString(), parent)
{
    SymbolView::build(this, SYMBOL);
    mcShadowLeft = part(QStringLiteral("mcShadowLeft"));
    mcShadowRight = part(QStringLiteral("mcShadowRight"));
    mcFrontTabs = part(QStringLiteral("mcFrontTabs"));
    mcBG = part(QStringLiteral("mcBG"));
    mcBackTabs = part(QStringLiteral("mcBackTabs"));
    mcContainer = part(QStringLiteral("mcContainer"));
}

MainContentView::~MainContentView()
{
    // The sections release their parts, listeners and timers before the frame's tree goes.
    for (MainSectionView *section : std::as_const(_sections))
        section->clear();
    MainDispatcher::removeEventListeners(this);
}

void MainContentView::initialize(SaveData *saveData, const QVariantMap &extraData)
{
    const MainContentStyle &st = mainContentStyle();
    _saveData = saveData;
    _extraData = extraData;
    _numCurX = paddingLeft();
    _numCurY = st.paddingTop;
    // The start position is set directly, so a move still running must be stopped or it would pull
    // the frame away again. Filling the target fields first also lets setCurX() and setCurY()
    // ignore an unchanged position.
    Tween::killOf(this, {"x", "y"});
    setPos(_numCurX, _numCurY);

    if (mcBG) {
        _whiteBox = new DisplayNode(QStringLiteral("whiteBox"), mcBG);
        _whiteBox->addFilter(new GlowFilter(QColor::fromRgb(st.panelGlow), st.panelGlowAlpha,
                                            st.panelGlowBlur, st.panelGlowBlur, st.panelGlowStrength));
    }
    // Directly below the top-most part: above the sections, under the selected-tab overlays.
    _whiteCover = new DisplayNode(QStringLiteral("whiteCover"));
    // The cover lies above the sections and would otherwise catch their mouse input while it
    // fades.
    _whiteCover->setMouseEnabled(false);
    // With six children the index is 5, which pushes the last child up to 6; with none, max()
    // keeps the index at 0.
    addChildAt(_whiteCover, std::max(0, numChildren() - 1));
    _whiteCover->setVisible(false);

    MainDispatcher::addEventListener(MainEvent::TAB_CLICKED, this, &MainContentView::_recieveTabClicked);
    MainDispatcher::addEventListener(MainEvent::IMPORT_ALL_SETTINGS, this,
                                     &MainContentView::_recieveImportAllSettings);
    // The one frame answers every status change; it owns the handler.
    if (!findChild<MessageStatusChange *>(QString(), Qt::FindDirectChildrenOnly))
        new MessageStatusChange(this, _extraData);

    // The index also sets the place in the column, so a tab that cannot be created leaves its slot
    // empty and the others do not move up.
    for (int i = 0; i < MainData::MAIN_SECTIONS.size(); ++i) {
        MainContentTabView *tab = MainContentTabView::create();
        if (!tab)
            continue;
        tab->initialize(MainData::MAIN_SECTIONS.at(i), [this](MainContentTabView *t) { switchTo(t, {}); });
        _tabs.append(tab);
        tab->setIsMini(_bolMini);
        if (mcBackTabs)
            mcBackTabs->addChild(tab);
        tab->setPos(0, st.tabSpacing * i);
        // The overlay moves from the tab to the front layer, at the same height as its tab. From
        // here on, deleting the tab does not delete it.
        if (DisplayNode *overlay = tab->selectedTab()) {
            if (mcFrontTabs)
                mcFrontTabs->addChild(overlay);
            overlay->setPos(st.selectX, st.tabSpacing * i);
            // The first tab meets the panel's top edge: no fillet above it, and its corner filled instead.
            if (DisplayNode *shadow = overlay->part(QStringLiteral("mcShadow")))
                shadow->setVisible(i != 0);
            if (DisplayNode *corner = overlay->part(QStringLiteral("mcCorner")))
                corner->setVisible(i == 0);
        }
    }

    drawPanel();

    // Each section is built up front and kept, so switching only looks one up. The size passed
    // here may be outdated later; switchTo() sets it again.
    for (const SectionEntry &entry : sectionEntries()) {
        MainSectionView *section = makeSection(entry.name, entry.symbol);
        _sections.insert(entry.name, section);
        if (mcContainer)
            mcContainer->addChild(section);
        section->initialize({_numWhiteWidth, _numWhiteHeight, _saveData, _extraData});
    }
}

// Three names have their own view class and ignore the symbol. MAIN_SETTINGS, for example, falls
// through to the placeholder, which is built from "Settings" only if the library has that symbol.
MainSectionView *MainContentView::makeSection(const QString &name, const QString &symbol)
{
    if (name == MainData::MAIN_MAKE_A_CALL)
        return MakeACallView::create();
    if (name == MainData::MAIN_ABOUT)
        return AboutView::create();
    if (name == MainData::MAIN_MAILBOX)
        return MailboxView::create();
    // The sections are not built yet: each shows its name, drawn as its symbol once one exists.
    auto *section = new SectionPlaceholderView(name);
    if (SymbolLibrary::getInstance().has(symbol))
        SymbolView::build(section, symbol);
    return section;
}

// Redraws box and cover at the same size, so the cover hides exactly the panel. The shadows go to
// the bottom corners: for a panel of 600 by 400 they are at (0, 400) and (600, 400).
void MainContentView::drawPanel()
{
    if (_whiteBox)
        drawPanelShape(_whiteBox, _numWhiteWidth, _numWhiteHeight);
    if (_whiteCover)
        drawPanelShape(_whiteCover, _numWhiteWidth, _numWhiteHeight);
    if (mcShadowLeft)
        mcShadowLeft->setPos(0, _numWhiteHeight);
    if (mcShadowRight)
        mcShadowRight->setPos(_numWhiteWidth, _numWhiteHeight);
}

// A tab named in the activation wins. Without one, the start section is used as long as no section
// has been selected, with MAIN_ABOUT as the fallback. A later call without a tab finds no match
// for the empty label and leaves the shown section alone.
void MainContentView::intro(const QVariantMap &activation)
{
    QString wanted = activation.value(QStringLiteral("tab")).toString();
    if (!MainData::ANY_SECTION_SELECTED && wanted.isEmpty()) {
        if (MainData::MAIN_START_SECTION.isEmpty())
            MainData::MAIN_START_SECTION = MainData::MAIN_ABOUT;
        wanted = MainData::MAIN_START_SECTION;
    }
    if (MainContentTabView *t = tab(wanted)) {
        switchTo(t, activation.value(QStringLiteral("data")));
        // Set only after a real switch, so an unknown label leaves the start section available for
        // the next call.
        MainData::ANY_SECTION_SELECTED = true;
    }
}

MainContentTabView *MainContentView::tab(const QString &label) const
{
    if (label.isEmpty())
        return nullptr;
    for (MainContentTabView *t : _tabs)
        if (t->label() == label)
            return t;
    return nullptr;
}

void MainContentView::switchTo(MainContentTabView *tab, const QVariant &data)
{
    const MainContentStyle &st = mainContentStyle();
    // Deselecting comes first so that choosing the current tab again works: deselect() starts the
    // fade-out, then select() stops it and sets the flag again.
    if (_selectedTab)
        _selectedTab->deselect();
    _selectedTab = tab;
    tab->select();

    if (_shownSection)
        _shownSection->outro();
    // A label without a section gives null: the old section has left, and nothing takes its place.
    _shownSection = _sections.value(tab->label());
    if (_shownSection) {
        // resize() passes the size only to the shown section, so one that was hidden gets the
        // current size here, before its intro.
        _shownSection->setCurWidth(_numWhiteWidth);
        _shownSection->setCurHeight(_numWhiteHeight);
        _shownSection->intro(data);
    }

    if (!_whiteCover)
        return;
    // On a quick second switch the earlier fade must end first, or it would work against the cover
    // being made opaque again.
    Tween::killOf(_whiteCover);
    if (MainData::ANIMATE) {
        _whiteCover->setAutoAlpha(1);
        Tween::to(_whiteCover, st.coverFadeMs, {{"autoAlpha", 0}});
    } else {
        _whiteCover->setAutoAlpha(0);
    }
}

// The accounts tab is left out here and in tabsEnable(), so it stays usable while the others are
// disabled.
void MainContentView::tabsDisable()
{
    for (MainContentTabView *t : std::as_const(_tabs))
        if (t->label() != MainData::MAIN_ACCOUNTS)
            t->tabDisable();
}

void MainContentView::tabsEnable()
{
    for (MainContentTabView *t : std::as_const(_tabs))
        if (t->label() != MainData::MAIN_ACCOUNTS)
            t->tabEnable();
}

// Draws with the stored panel size, which must be up to date before the call. Hidden sections are
// not touched.
void MainContentView::resize()
{
    setCurX(paddingLeft());
    setCurY(paddingTop());
    drawPanel();
    if (_shownSection) {
        _shownSection->setCurWidth(_numWhiteWidth);
        _shownSection->setCurHeight(_numWhiteHeight);
    }
}

void MainContentView::refreshSize()
{
    if (_shownSection)
        _shownSection->refreshSize();
}

// Removes the tabs but not the sections, which the destructor clears.
void MainContentView::clear()
{
    for (MainContentTabView *t : std::as_const(_tabs)) {
        if (DisplayNode *overlay = t->selectedTab()) {
            // The overlay's fade may hold a callback into the tab, so it is killed before either
            // is deleted. The overlay needs its own delete because it sits in the front layer.
            Tween::killOf(overlay);
            delete overlay;
        }
        Tween::killTree(t);
        t->clear();
        delete t;
    }
    _tabs.clear();
    _selectedTab = nullptr;
}

void MainContentView::refreshSaveToContent()
{
    for (MainSectionView *section : std::as_const(_sections))
        section->refresh();
}

void MainContentView::setIsMini(bool on)
{
    if (on == _bolMini)
        return;
    // Set before the position is updated, because paddingLeft() reads it.
    _bolMini = on;
    for (MainContentTabView *t : std::as_const(_tabs))
        t->setIsMini(on);
    setCurX(paddingLeft());
    setCurY(paddingTop());
}

// Compares with the target, not with where the frame is now, so repeating a call during a move
// does not restart the tween.
void MainContentView::setCurX(qreal x)
{
    if (x == _numCurX)
        return;
    _numCurX = x;
    moveTo();
}

void MainContentView::setCurY(qreal y)
{
    if (y == _numCurY)
        return;
    _numCurY = y;
    moveTo();
}

void MainContentView::moveTo()
{
    const MainContentStyle &st = mainContentStyle();
    // Both targets go into each tween. When x and y change one after the other, the second call
    // still carries the new x.
    Tween::to(this, MainData::ANIMATE ? st.moveMs : 0, {{"x", _numCurX}, {"y", _numCurY}},
              {.ease = Ease::expoOut(), .round = true});
}

qreal MainContentView::paddingLeft() const
{
    const MainContentStyle &st = mainContentStyle();
    return _bolMini ? st.paddingLeftMini : st.paddingLeft;
}

qreal MainContentView::paddingRight() const
{
    return mainContentStyle().paddingRight;
}

qreal MainContentView::paddingTop() const
{
    return mainContentStyle().paddingTop;
}

qreal MainContentView::paddingBottom() const
{
    return mainContentStyle().paddingBottom;
}

void MainContentView::_recieveTabClicked(const BasicEvent &event)
{
    // An origin that is not a tab casts to null and leaves the start section as it was.
    if (auto *t = qobject_cast<MainContentTabView *>(event.origin()))
        MainData::MAIN_START_SECTION = t->label();
}

// An import can change the saved data under any section, so the hidden ones are refreshed too.
void MainContentView::_recieveImportAllSettings(const BasicEvent &)
{
    refreshSaveToContent();
}
