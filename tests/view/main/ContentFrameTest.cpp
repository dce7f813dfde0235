// The content frame as a person uses it: the start section, tab clicks on the real window, dimmed tabs, the
// narrow layout, and what the frame's sections get (sizes, intro/outro, refresh, clear) on the manual clock.

#include "assets/style/MainContentStyle.h"
#include "data/MainData.h"
#include "data/SaveData.h"
#include "dispatcher/MainDispatcher.h"
#include "event/MainEvent.h"
#include "platform/anim/Tween.h"
#include "support/DisplayFixture.h"
#include "view/main/MainContentTabView.h"
#include "view/main/MainContentView.h"
#include "view/main/MainSectionView.h"

#include <memory>

namespace {
// A section that logs what the frame asks of it, and listens on the bus like a real section.
class LogSection : public MainSectionView {
public:
    // The log belongs to the test fixture and must outlive the section: destroying the frame
    // clears its sections, and each of those clears still writes a line here.
    LogSection(QString name, QStringList *log) : _name(std::move(name)), _log(log) {}
    void intro(const QVariant &data) override
    {
        // The base runs first, then the size and data are written as one line. An invalid QVariant
        // turns into an empty string, so an intro without data logs "Accounts intro 806x592 " with
        // a trailing blank, which the expected strings must keep.
        MainSectionView::intro(data);
        *_log << QStringLiteral("%1 intro %2x%3 %4")
                     .arg(_name)
                     .arg(curWidth())
                     .arg(curHeight())
                     .arg(data.toString());
        // Subscribing with `this` as owner lets clear() take the listener off again. The lambda
        // captures the section, so a listener that outlived it would write through a dead pointer.
        MainDispatcher::addEventListener(MainEvent::APP_ACTIVE, this, [this](const BasicEvent &) {
            *_log << _name + QStringLiteral(" heard");
        });
    }
    void outro() override
    {
        MainSectionView::outro();
        *_log << _name + QStringLiteral(" outro");
    }
    void refresh() override { *_log << _name + QStringLiteral(" refresh"); }
    void clear() override
    {
        // Removes what intro() subscribed under this owner. A section that was never opened has
        // nothing to remove, but still logs its clear.
        MainDispatcher::removeEventListeners(this);
        *_log << _name + QStringLiteral(" clear");
    }

private:
    QString _name;
    QStringList *_log;
};

// Swaps the real sections for logging ones through the frame's factory method and leaves tabs,
// layout and switching to the real MainContentView.
class LogFrame : public MainContentView {
public:
    explicit LogFrame(QStringList *log) : _log(log) {}

protected:
    // The second argument is ignored, since a LogSection needs only its name. The frame calls this
    // after construction, so `_log` is already set.
    MainSectionView *makeSection(const QString &name, const QString &) override
    {
        return new LogSection(name, _log);
    }

private:
    QStringList *_log;
};

// SetUp makes the store and an offset holder, but no frame. Each test calls build() itself, so it
// can first change the MainData switches or choose another content size.
class ContentFrameTest : public DisplayFixture {
protected:
    QSize stageSize() const override { return {1024, 768}; }

    void SetUp() override
    {
        DisplayFixture::SetUp();
        store = std::make_unique<SaveData>(SaveData::BaseData{});
        // The content area of a 1024 by 768 surface, under its 120 header.
        holder = new DisplayNode(QStringLiteral("holder"), root());
        // 768 less this 120 leaves 648, the default content height in build().
        holder->setY(120);
    }
    void TearDown() override
    {
        // The holder goes before the store, because the frame under it was given the store as a
        // raw pointer.
        delete holder;
        store.reset();
        DisplayFixture::TearDown();
    }

    // Makes a frame of the given outer size and returns it with an empty log. The white panel gets
    // what the paddings leave: 1024 - 190 - 28 = 806 wide and 648 - 56 = 592 high.
    MainContentView *build(int contentWidth = 1024, int contentHeight = 648, bool mini = false)
    {
        frame = new LogFrame(&log);
        holder->addChild(frame);
        // Must come before the widths, since the left padding depends on it: 190 in the normal
        // layout, 90 in the mini one.
        frame->setIsMini(mini);
        frame->setWhiteWidth(contentWidth - frame->paddingLeft() - frame->paddingRight());
        frame->setWhiteHeight(contentHeight - frame->paddingTop() - frame->paddingBottom());
        // The white size is set by now, so the sections start with it. Clearing the log afterwards
        // leaves only what the test itself causes.
        frame->initialize(store.get());
        log.clear();
        return frame;
    }
    MainContentTabView *tab(const QString &name) { return frame->tab(name); }
    // The middle of the part of a tab that shows left of the panel.
    QPointF tabPoint(const QString &name)
    {
        MainContentTabView *t = tab(name);
        const QRectF area = t->control()->pressArea();
        return t->mapToScene(area.center());
    }
    // Looks the shown section up by value in the name map. The result is a null string while
    // nothing is open.
    QString shown()
    {
        return frame->shownSection() ? frame->sections().key(frame->shownSection()) : QString();
    }

    std::unique_ptr<SaveData> store;
    DisplayNode *holder = nullptr;
    // Null until build() runs, which also makes a `delete frame` before the first build harmless.
    MainContentView *frame = nullptr;
    QStringList log;
};
} // namespace

// Fax History accounts for the difference between seven and six: it has a section but no tab, so
// tab() returns null for it.
TEST_F(ContentFrameTest, BuildsSevenHiddenSectionsAndSixTabsInOrder)
{
    build();
    EXPECT_EQ(frame->sections().size(), 7);
    // Sections already carry the panel's size while hidden; the halves follow from 806 and 592.
    for (MainSectionView *s : frame->sections()) {
        EXPECT_FALSE(s->isShowing());
        EXPECT_FALSE(s->isVisible());
        EXPECT_EQ(s->curWidth(), 806);
        EXPECT_EQ(s->curHeight(), 592);
        EXPECT_EQ(s->curWidthHalf(), 403);
        EXPECT_EQ(s->curHeightHalf(), 296);
        EXPECT_EQ(s->initData().saveData, store.get());
    }
    QStringList labels;
    for (MainContentTabView *t : frame->tabs())
        labels << t->label();
    EXPECT_EQ(labels, MainData::MAIN_SECTIONS);
    EXPECT_EQ(frame->tab(MainData::MAIN_FAX_HISTORY), nullptr);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(frame->tabs()[i]->pos(), QPointF(0, 64 * i));
        EXPECT_EQ(frame->tabs()[i]->selectedTab()->pos(), QPointF(24, 64 * i));
        // Asked relative to the overlay, because a child of a hidden overlay would count as
        // invisible whatever its own flag says. Only the first tab goes without this shadow.
        EXPECT_EQ(
            frame->tabs()[i]->selectedTab()->part("mcShadow")->isVisibleTo(frame->tabs()[i]->selectedTab()),
            i != 0);
        // 43 is the resting place of a tab's inside; a selected or hovered tab slides out to 23.
        EXPECT_EQ(frame->tabs()[i]->mcInside->x(), 43);
    }
    EXPECT_EQ(frame->pos(), QPointF(190, 28));
    // The cover lies above the sections and right under the selected-tab overlays.
    EXPECT_EQ(frame->childIndex(frame->whiteCover()), frame->childIndex(frame->mcFrontTabs) - 1);
    EXPECT_GT(frame->childIndex(frame->whiteCover()), frame->childIndex(frame->mcContainer));
    EXPECT_EQ(frame->mcShadowRight->pos(), QPointF(806, 592));
    EXPECT_EQ(mainContentStyle().panelRadius, 10);
    EXPECT_EQ(mainContentStyle().coverFadeMs, 750);
}

// A stored name opens a section only when a tab carries it. Fax History has no tab and Nowhere has
// no section, so both open nothing and the stored name is left as it was.
TEST_F(ContentFrameTest, StartSectionRules)
{
    struct Case {
        QString stored;
        QString opens;      // empty: nothing opens
        QString storedNext; // MAIN_START_SECTION afterwards
    };
    const Case cases[] = {
        {"", "About", "About"},
        {"Call History", "Call History", "Call History"},
        {"Fax History", "", "Fax History"},
        {"Nowhere", "", "Nowhere"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        // These values are static and survive from one case to the next, so they are reset before
        // the stored name is set and the next frame is built.
        MainData::reset();
        MainData::MAIN_START_SECTION = c.stored;
        // Does nothing in the first round; later it removes the frame of the case before. The
        // clears this logs are wiped by build().
        delete frame;
        build();
        frame->intro({});
        EXPECT_EQ(shown(), c.opens);
        EXPECT_EQ(MainData::MAIN_START_SECTION, c.storedNext);
        EXPECT_EQ(MainData::ANY_SECTION_SELECTED, !c.opens.isEmpty());
        // Where nothing opens, `opens` is empty and equals no label, so this also checks that no
        // tab is selected.
        for (MainContentTabView *t : frame->tabs())
            EXPECT_EQ(t->selected(), t->label() == c.opens);
    }
}

// Only the first intro falls back to the start section. A later one without a tab name neither
// closes nor reopens what is shown, hence the empty log.
TEST_F(ContentFrameTest, LaterIntroKeepsTheShownSectionAndANamedTabOpensWithItsData)
{
    build();
    frame->intro({});
    EXPECT_EQ(shown(), "About");
    log.clear();
    frame->intro({{"isNew", true}});
    EXPECT_EQ(shown(), "About");
    EXPECT_TRUE(log.isEmpty());
    frame->intro({{"tab", "Mailbox"}, {"data", "msg-7"}});
    // The old section's outro comes before the new one's intro, and the `data` entry reaches the
    // section unchanged.
    EXPECT_EQ(log, (QStringList{"About outro", "Mailbox intro 806x592 msg-7"}));
    frame->intro({{"tab", "Fax History"}}); // no tab opens it
    EXPECT_EQ(shown(), "Mailbox");
}

TEST_F(ContentFrameTest, TabClickSendsTabClickedAndSetsStartSectionBeforeTheSwitch)
{
    build();
    frame->intro({});
    log.clear();
    QStringList atClick;
    // The state is recorded inside the listener, because after the click the switch is already
    // done and the order could no longer be seen.
    MainDispatcher::addEventListener(MainEvent::TAB_CLICKED, [&](const BasicEvent &e) {
        auto *t = qobject_cast<MainContentTabView *>(e.origin());
        atClick << (t ? t->label() : "?") << MainData::MAIN_START_SECTION
                << (frame->sections().value("Call History")->isShowing() ? "shown" : "not shown");
    });
    click(tabPoint("Call History"));
    EXPECT_EQ(atClick, (QStringList{"Call History", "Call History", "not shown"}));
    EXPECT_EQ(log, (QStringList{"About outro", "Call History intro 806x592 "}));
    EXPECT_EQ(shown(), "Call History");
    EXPECT_FALSE(frame->sections().value("About")->isVisible());
    EXPECT_TRUE(frame->sections().value("Call History")->isVisible());
    EXPECT_TRUE(tab("Call History")->selected());
    EXPECT_FALSE(tab("About")->selected());

    // The cover fades out over 0.75 s; the overlays cross-fade; the old tab slides back.
    EXPECT_TRUE(frame->whiteCover()->isVisible());
    // The steps add up against the 750 ms cover fade: at 320 and 620 ms the cover still shows, at
    // 770 ms it is gone, and by 1070 ms the old tab is back at rest.
    advance(320);
    EXPECT_DOUBLE_EQ(tab("Call History")->selectedTab()->alpha(), 1);
    EXPECT_FALSE(tab("About")->selectedTab()->isVisible());
    EXPECT_EQ(tab("Call History")->mcInside->x(), 23);
    advance(300);
    EXPECT_TRUE(frame->whiteCover()->isVisible());
    advance(150);
    EXPECT_FALSE(frame->whiteCover()->isVisible());
    advance(300);
    EXPECT_EQ(tab("About")->mcInside->x(), 43);
    EXPECT_TRUE(windowMatchesRender());
    shot("ContentFrame-call-history");

    // The same tab again runs the section's outro and intro again, and fades the cover again.
    log.clear();
    click(tabPoint("Call History"));
    EXPECT_EQ(log, (QStringList{"Call History outro", "Call History intro 806x592 "}));
    EXPECT_TRUE(frame->whiteCover()->isVisible());
    EXPECT_TRUE(tab("Call History")->selected());
    advance(1000);
    EXPECT_DOUBLE_EQ(tab("Call History")->selectedTab()->alpha(), 1);
    EXPECT_EQ(tab("Call History")->mcInside->x(), 23);
}

TEST_F(ContentFrameTest, ClickOnThePanelInFrontOfATabOpensNothing)
{
    build();
    frame->intro({});
    log.clear();
    MainContentTabView *t = tab("Mailbox");
    click(t->mapToScene(QPointF(30, 27))); // the inside's right part, under the panel
    // A click that reached the tab would have logged an outro of About and an intro of Mailbox.
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(shown(), "About");
}

TEST_F(ContentFrameTest, HoverSlidesTheTabOutAndLeaveBack)
{
    // Set before build(), so the tabs are created with pointer hover in force.
    MainData::MOBILE = false;
    build();
    move(tabPoint("Accounts"));
    advance(300);
    EXPECT_EQ(tab("Accounts")->mcInside->x(), 23);
    move({600, 400});
    // The way back is checked in two steps: 100 ms after leaving the tab has started to move, and
    // at 300 ms it is at rest again.
    advance(100);
    EXPECT_GT(tab("Accounts")->mcInside->x(), 23);
    advance(200);
    EXPECT_EQ(tab("Accounts")->mcInside->x(), 43);
}

// Dimming concerns the tabs, not the open section: Mailbox stays shown, and Accounts keeps full
// alpha and can still be opened.
TEST_F(ContentFrameTest, TabsDisableLeavesAccountsAnswering)
{
    build();
    frame->intro({{"tab", "Mailbox"}});
    advance(1000);
    frame->tabsDisable();
    advance(520);
    for (MainContentTabView *t : frame->tabs())
        EXPECT_DOUBLE_EQ(t->alpha(), t->label() == "Accounts" ? 1 : 0.5) << t->label().toStdString();
    EXPECT_DOUBLE_EQ(tab("Mailbox")->selectedTab()->alpha(), 1); // the overlay is not dimmed
    EXPECT_EQ(shown(), "Mailbox");
    EXPECT_FALSE(tab("Call History")->handCursor());

    log.clear();
    click(tabPoint("Call History"));
    EXPECT_TRUE(log.isEmpty());
    click(tabPoint("Accounts"));
    EXPECT_EQ(log, (QStringList{"Mailbox outro", "Accounts intro 806x592 "}));
    shot("ContentFrame-tabs-disabled");

    // Enabling brings back both the alpha and the answer to a click, and leaves the shown section,
    // Accounts, open.
    frame->tabsEnable();
    advance(520);
    EXPECT_DOUBLE_EQ(tab("Call History")->alpha(), 1);
    log.clear();
    click(tabPoint("Call History"));
    EXPECT_EQ(log, (QStringList{"Accounts outro", "Call History intro 806x592 "}));
}

TEST_F(ContentFrameTest, AnimateOffSwitchesAtOnce)
{
    // Set before anything is built or shown. The clock is never advanced in this test, so the
    // final values must be there right after the click, with no tween left running.
    MainData::ANIMATE = false;
    build();
    frame->intro({});
    click(tabPoint("Mailbox"));
    EXPECT_FALSE(frame->whiteCover()->isVisible());
    EXPECT_DOUBLE_EQ(tab("Mailbox")->selectedTab()->alpha(), 1);
    EXPECT_FALSE(tab("About")->selectedTab()->isVisible());
    EXPECT_EQ(tab("About")->mcInside->x(), 43);
    EXPECT_EQ(Tween::activeCount(), 0);
}

TEST_F(ContentFrameTest, NarrowLayoutMovesTheFrameAndShowsMiniTabs)
{
    build(900, 648);
    frame->intro({{"tab", "Mailbox"}});
    // The padding and curX take their new values at once, while x travels from 190 to 90 over 750
    // ms. Code that needs the target must read curX, not x.
    frame->setIsMini(true);
    EXPECT_EQ(frame->paddingLeft(), 90);
    EXPECT_EQ(frame->curX(), 90);
    advance(375);
    EXPECT_LT(frame->x(), 190);
    EXPECT_GT(frame->x(), 90);
    // The moving frame stays on whole pixels, also halfway.
    EXPECT_EQ(frame->x(), std::round(frame->x()));
    advance(375);
    EXPECT_EQ(frame->pos(), QPointF(90, 28));
    for (MainContentTabView *t : frame->tabs()) {
        EXPECT_TRUE(t->isMini());
        // The icon moves left by 100, from -176 to -76 being its shift between the layouts,
        // matching the 100 the left padding loses.
        EXPECT_EQ(t->mcIcon->x(), -76);
        EXPECT_EQ(t->selectedTab()->part("mcIcon")->x(), -76);
        EXPECT_FALSE(t->txtLabel->isVisible());
        EXPECT_FALSE(t->selectedTab()->part("txtLabel")->isVisible());
        EXPECT_EQ(t->mcBG->currentFrameLabel(), "mini");
        EXPECT_EQ(t->selectedTab()->part("mcBG")->currentFrameLabel(), "mini");
    }
    // The mini switch does not widen the panel; the owner sets the width again from the new
    // padding, 900 - 90 - 28 = 782, and then calls resize().
    frame->setWhiteWidth(900 - frame->paddingLeft() - frame->paddingRight());
    frame->resize();
    EXPECT_EQ(frame->whiteWidth(), 782);
    EXPECT_EQ(frame->shownSection()->curWidth(), 782);
    EXPECT_EQ(frame->sections().value("About")->curWidth(), 682); // as built: 900 - 190 - 28
    advance(1000);
    // The mini tab still answers where it shows.
    log.clear();
    click(tabPoint("Accounts"));
    // Accounts was hidden during the resize and still had 682, so the 782 here shows that a
    // section is sized before its intro runs.
    EXPECT_EQ(log, (QStringList{"Mailbox outro", "Accounts intro 782x592 "}));
    advance(1000);
    EXPECT_TRUE(windowMatchesRender());
    shot("ContentFrame-mini");

    frame->setIsMini(false);
    advance(750);
    EXPECT_EQ(frame->pos(), QPointF(190, 28));
    EXPECT_EQ(tab("Mailbox")->mcIcon->x(), -176);
    EXPECT_TRUE(tab("Mailbox")->txtLabel->isVisible());
    EXPECT_EQ(tab("Mailbox")->mcBG->currentFrameLabel(), "normal");
}

// Hidden sections keep their old size through a resize and catch up when they are opened. About
// stays at 806 here until its tab is clicked, and its intro then already sees 600x400.
TEST_F(ContentFrameTest, ResizeSizesOnlyTheShownSection)
{
    build();
    frame->intro({{"tab", "Mailbox"}});
    frame->setWhiteWidth(600);
    frame->setWhiteHeight(400);
    frame->resize();
    EXPECT_EQ(frame->shownSection()->curWidth(), 600);
    EXPECT_EQ(frame->shownSection()->curHeightHalf(), 200);
    EXPECT_EQ(frame->sections().value("About")->curWidth(), 806);
    EXPECT_EQ(frame->whiteBox()->contentBounds().size(), QSizeF(600, 400));
    EXPECT_EQ(frame->mcShadowRight->pos(), QPointF(600, 400));
    log.clear();
    click(tabPoint("About"));
    EXPECT_EQ(log, (QStringList{"Mailbox outro", "About intro 600x400 "}));
}

// The refresh goes to hidden sections too, and to Fax History, which no tab can open. The log is
// empty after build(), so seven lines mean one refresh per section.
TEST_F(ContentFrameTest, SettingsImportRefreshesEverySection)
{
    build();
    MainDispatcher::dispatchEvent(MainEvent(MainEvent::IMPORT_ALL_SETTINGS));
    EXPECT_EQ(log.size(), 7);
    EXPECT_TRUE(log.contains("Accounts refresh"));
    EXPECT_TRUE(log.contains("Fax History refresh"));
}

// clear() on the frame is not its destruction: the tabs and their overlays go, but the sections
// stay in the map and do not get their own clear().
TEST_F(ContentFrameTest, ClearTakesTheTabsOffButKeepsTheSections)
{
    build();
    frame->intro({});
    frame->clear();
    EXPECT_TRUE(frame->tabs().isEmpty());
    EXPECT_EQ(frame->mcBackTabs->numChildren(), 0);
    EXPECT_EQ(frame->mcFrontTabs->numChildren(), 0);
    EXPECT_EQ(frame->sections().size(), 7);
    EXPECT_FALSE(log.join(',').contains("clear"));
    advance(2000); // nothing left running calls into a removed tab
}

TEST_F(ContentFrameTest, SectionsAreClearedWhenTheFrameGoesAndTheirSubscriptionsDie)
{
    build();
    frame->intro({{"tab", "Mailbox"}});
    MainDispatcher::dispatchEvent(MainEvent(MainEvent::APP_ACTIVE));
    EXPECT_TRUE(log.contains("Mailbox heard"));
    log.clear();
    // Destroying the frame is what clears the sections, all seven of them, including the six that
    // were never opened.
    delete frame;
    // The pointer would otherwise dangle for the helpers that read it.
    frame = nullptr;
    EXPECT_EQ(log.filter("clear").size(), 7);
    log.clear();
    // The first event would wake a section's leftover subscription, the second the frame's own, so
    // an empty log shows that both are gone.
    MainDispatcher::dispatchEvent(MainEvent(MainEvent::APP_ACTIVE));
    MainDispatcher::dispatchEvent(MainEvent(MainEvent::IMPORT_ALL_SETTINGS));
    EXPECT_TRUE(log.isEmpty());
    EXPECT_FALSE(MainDispatcher::hasEventListener(MainEvent::TAB_CLICKED));
    // Runs the clock past the animations the intro started, so a tween still aimed at a deleted
    // tab or section would show up here.
    advance(2000);
}
