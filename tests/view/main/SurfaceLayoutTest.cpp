// The fixed parts of the mobile surface: building, the start with and without the first-run wizard, the
// low and narrow layouts and the conference panels' placing and bookkeeping.
#include "view/main/SurfaceTestSupport.h"

#include "assets/Style.h"
#include "data/ConferenceGroupItemData.h"
#include "data/WindowData.h"
#include "event/MainEvent.h"
#include "platform/anim/Tween.h"

namespace {
// Checks the surface's layout, its start sequence and its conference handling by driving it
// directly and through dispatched events. A layout test usually calls build(), then intro(), then
// advances 1520 ms, because the content slides in for about a second and a half and the wizard is
// dropped at the end. Conference tests instead feed in calls, start records and status maps, then
// compare the surface's lists of calls, panels and members. watch() and count() record how often
// an event was dispatched, and a watch must be set before the step it observes.
class SurfaceLayoutTest : public SurfaceFixture {
protected:
    int count(const QString &type) { return int(std::count(seen.cbegin(), seen.cend(), type)); }
    void watch(const QString &type)
    {
        // The type is captured by value because the listener outlives this call and its reference
        // parameter.
        MainDispatcher::addEventListener(type, [this, type](const BasicEvent &) { seen.append(type); });
    }
    QStringList seen;
};
} // namespace

TEST_F(SurfaceLayoutTest, BuildingPublishesTheGeometryAndStacksTheMainLayer)
{
    build();
    ASSERT_TRUE(MainData::WINDOW_MAIN);
    EXPECT_EQ(MainData::WINDOW_MAIN, surface->data());
    EXPECT_EQ(surface->winWidth(), 1024);
    EXPECT_EQ(surface->winHeight(), 768);
    EXPECT_EQ(surface->contentWidth(), 1024);
    // The content gets the window height less the 120-pixel header: 768 - 120 = 648.
    EXPECT_EQ(surface->contentHeight(), 648);
    EXPECT_EQ(surface->data()->appWidth(), 1024);
    // Child order is stacking order: the header lies over the sliding content, the wizard over
    // both, and the reconnect overlay on top of everything.
    const auto &main = surface->containerMain()->children();
    ASSERT_EQ(main.size(), 5);
    EXPECT_EQ(main[0], surface->background());
    EXPECT_EQ(main[1], surface->contentHolder());
    EXPECT_EQ(main[2], surface->header());
    EXPECT_EQ(main[3], surface->wizard());
    EXPECT_EQ(main[4], surface->overlay());
    EXPECT_EQ(surface->overlay()->pos(), QPointF(0, 120));
    EXPECT_FALSE(surface->contentHolder()->isVisible());
    // Put beyond the right edge of the first content width, 915.
    EXPECT_EQ(surface->contentHolder()->pos(), QPointF(915 + 150, 120));
    // The white box loses the left padding of 190 and 28 more in width, and 56 in height, which
    // leaves 806 by 592.
    EXPECT_EQ(surface->contentFrame()->whiteWidth(), 1024 - 190 - 28);
    EXPECT_EQ(surface->contentFrame()->whiteHeight(), 648 - 56);
    EXPECT_EQ(surface->background()->curWidth(), 1024);
    EXPECT_EQ(surface->background()->curHeight(), 768);
    EXPECT_EQ(surface->containerBackground()->numChildren(), 0);
}

TEST_F(SurfaceLayoutTest, ANormalStartSlidesTheContentInAndDropsTheWizard)
{
    watch(MainEvent::SETUP_COMPLETE);
    MainData::ANIMATE = false; // the slide runs all the same
    build();
    // A guarded pointer, because the surface drops the wizard during the test and a raw pointer
    // could dangle by the time of the last check.
    QPointer<SetupView> wizard = surface->wizard();
    surface->intro({});
    EXPECT_EQ(count(MainEvent::SETUP_COMPLETE), 1);
    EXPECT_TRUE(surface->contentHolder()->isVisible());
    // The slide starts 150 beyond the actual right edge, 1024 + 150, and no longer at the 1065
    // that building left behind.
    EXPECT_EQ(surface->contentHolder()->x(), 1174);
    advance(750);
    const qreal mid = surface->contentHolder()->x();
    EXPECT_GT(mid, 0);
    EXPECT_LT(mid, 1174);
    // The wizard must outlive the first half of the slide; it goes when the content has arrived.
    EXPECT_TRUE(wizard);
    advance(760);
    EXPECT_EQ(surface->contentHolder()->x(), 0);
    EXPECT_EQ(surface->wizard(), nullptr);
    // Holds in both permitted outcomes: the wizard is already destroyed and the pointer null, or
    // it still exists but is detached from the tree.
    EXPECT_FALSE(wizard && wizard->parentNode());
    ASSERT_TRUE(surface->contentFrame()->shownSection());
    EXPECT_EQ(surface->contentFrame()->sections().key(surface->contentFrame()->shownSection()), "About");
    shot(QStringLiteral("surface-normal-1024x768"));
}

TEST_F(SurfaceLayoutTest, AFirstRunShowsTheWizardHalfASecondLaterAndTheContentWhenItIsDone)
{
    watch(MainEvent::SETUP_COMPLETE);
    build();
    // The isNew flag holds back both the content and SETUP_COMPLETE until the wizard completes.
    surface->intro({{"isNew", true}});
    EXPECT_FALSE(surface->wizard()->isIntroduced());
    // The steps of 499 and 1 ms pin the delay to exactly 500 ms.
    advance(499);
    EXPECT_FALSE(surface->wizard()->isIntroduced());
    advance(1);
    EXPECT_TRUE(surface->wizard()->isIntroduced());
    EXPECT_EQ(count(MainEvent::SETUP_COMPLETE), 0);
    EXPECT_FALSE(surface->contentHolder()->isVisible());

    // Completion dispatches the event at once and starts the same slide as a normal start. The
    // clock has not moved before the second call below, so the wizard still exists then.
    surface->wizard()->complete();
    EXPECT_EQ(count(MainEvent::SETUP_COMPLETE), 1);
    // A second completion shows nothing again.
    surface->wizard()->complete();
    EXPECT_EQ(count(MainEvent::SETUP_COMPLETE), 1);
    advance(1520);
    EXPECT_EQ(surface->contentHolder()->x(), 0);
    EXPECT_EQ(surface->wizard(), nullptr);
}

TEST_F(SurfaceLayoutTest, ANormalStartKeepsTheWizardsDecorationsOffTheSlidingContent)
{
    build();
    surface->intro({});
    // Stops inside the slide on purpose: the wizard is dropped at its end, and the last check
    // still needs it.
    advance(900);
    ASSERT_GT(surface->contentHolder()->x(), 0) << "still sliding";
    // The right part of the white box, where the wizard's back glow reaches into the stage.
    EXPECT_EQ(grabWindow().pixel(1000, 250) & 0xFFFFFF, Style::PanelWhite);
    EXPECT_FALSE(surface->wizard()->isVisible());
}

TEST_F(SurfaceLayoutTest, LowAndNarrowLayoutsStartJustBelowTheLimits)
{
    struct Case {
        int w, h;
        bool low, narrow;
    };
    // Without animation the holder takes its new place within setSize(), so the loop can check
    // positions without advancing the clock.
    MainData::ANIMATE = false;
    build();
    surface->intro({});
    advance(1520);
    // Each limit is tested from both sides: heights below 629 are low and widths below 915 are
    // narrow, independently of each other. Going from 628 to 629 and from 914 to 915 also proves
    // that the surface returns to the normal layout.
    for (const Case &k :
         {Case{1024, 628, true, false}, Case{1024, 629, false, false}, Case{914, 768, false, true},
          Case{915, 768, false, false}, Case{800, 600, true, true}}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(k.w).arg(k.h).toStdString());
        stage().setSize(k.w, k.h);
        const qreal top = k.low ? 58 : 120;
        EXPECT_EQ(surface->isLow(), k.low);
        EXPECT_EQ(surface->contentHolder()->y(), top);
        EXPECT_EQ(surface->overlay()->y(), top);
        EXPECT_EQ(surface->contentHeight(), k.h - top);
        EXPECT_EQ(surface->header()->isMini(), k.low);
        EXPECT_EQ(surface->contentFrame()->isMini(), k.narrow);
        const qreal padLeft = surface->contentFrame()->paddingLeft();
        EXPECT_EQ(padLeft, k.narrow ? 90 : 190);
        // Narrow trades padding for content: at width 914 the box is 914 - 90 - 28 = 796 wide, but
        // at 915 it is 915 - 190 - 28 = 697.
        EXPECT_EQ(surface->contentFrame()->whiteWidth(), k.w - padLeft - 28);
        EXPECT_EQ(surface->contentFrame()->whiteHeight(), k.h - top - 56);
        EXPECT_EQ(surface->background()->curWidth(), k.w);
        if (k.w == 800)
            shot(QStringLiteral("surface-low-narrow-800x600"));
        if (k.h == 628)
            shot(QStringLiteral("surface-low-1024x628"));
        if (k.w == 914)
            shot(QStringLiteral("surface-narrow-914x768"));
    }
}

TEST_F(SurfaceLayoutTest, WithAnimationTheHolderMovesOnWholePixels)
{
    MainData::ANIMATE = true;
    build();
    surface->intro({});
    advance(1520);
    // A height of 600 is below the low limit, so the content's top must go from 120 to 58.
    stage().setSize(1024, 600);
    EXPECT_EQ(surface->contentHolder()->y(), 120);
    EXPECT_EQ(surface->overlay()->y(), 58); // the overlay jumps
    advance(100);
    const qreal y = surface->contentHolder()->y();
    EXPECT_LT(y, 120);
    EXPECT_GT(y, 58);
    // Intermediate positions are rounded too, not just the final one.
    EXPECT_EQ(y, std::round(y));
    advance(650);
    EXPECT_EQ(surface->contentHolder()->y(), 58);
}

TEST_F(SurfaceLayoutTest, AccountEventsSwitchTheTabs)
{
    build();
    surface->intro({});
    advance(1520);
    // The tab must switch within the dispatch itself, as the clock is not advanced before the
    // check.
    MainDispatcher::dispatchEvent(BasicEvent(MainEvent::ACCOUNT_PREUNSELECTED));
    auto *mailbox = surface->contentFrame()->tab(QStringLiteral("Mailbox"));
    ASSERT_TRUE(mailbox);
    EXPECT_FALSE(mailbox->isControlEnabled());
    MainDispatcher::dispatchEvent(BasicEvent(MainEvent::ACCOUNT_CHANGED));
    EXPECT_TRUE(mailbox->isControlEnabled());
}

TEST_F(SurfaceLayoutTest, APanelWithoutAStartRecordIsClosedByItsKey)
{
    build();
    surface->addCall(call("600"), account());
    // The status names the conference in extra1, which becomes the panel's key. No start record
    // was put in pendingConfMembers() for "600", so there is nothing to make a member from.
    surface->conferenceStatus(
        {{"messagingRefNum", "600"}, {"status", "MEETMESTATUS"}, {"extra1", "88"}, {"extra2", "MOD"}},
        account());
    // The caller's card goes; the panel opens centred but holds nobody.
    EXPECT_EQ(removals, 1);
    EXPECT_TRUE(surface->calls().isEmpty());
    auto *panel = surface->panel("88");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->pos(), QPointF(112, 109));
    EXPECT_FALSE(panel->isStarted());
    EXPECT_TRUE(panel->members().isEmpty());
    EXPECT_EQ(surface->frontPanel(), panel);
    // An empty panel has no last member whose leaving would close it, so it has to be removed by
    // key.
    surface->deleteConfItemID("88");
    EXPECT_TRUE(surface->confs().isEmpty());
    EXPECT_EQ(surface->frontPanel(), nullptr);
    EXPECT_EQ(surface->containerConf()->numChildren(), 0);
}

TEST_F(SurfaceLayoutTest, TheRemovalFunctionMayCallBackIntoTheSurface)
{
    // A removal that also closes the panel the status is for, as a connection loss in between would.
    surface->init([this](const QString &id) {
        surface->deleteCall(id);
        surface->deleteConfItemID("77");
        surface->resetConfData();
        return surface->deleteCall(id);
    });
    surface->pendingConfMembers().insert("500", {{"messagingRefNum", "500"}, {"number", "5550500"}});
    surface->addCall(call("500"), account());
    surface->conferenceStatus(
        {{"messagingRefNum", "500"}, {"status", "MEETMESTATUS"}, {"extra1", "77"}, {"extra2", "MOD"}},
        account());
    EXPECT_TRUE(surface->confs().isEmpty());
    EXPECT_TRUE(surface->allConfMembers().isEmpty());
    EXPECT_TRUE(surface->calls().isEmpty());
    // The repeated deletion must not count the same call down twice.
    EXPECT_EQ(MainData::ACTIVE_CALLS, 0);
    flushDeletes();
}

TEST_F(SurfaceLayoutTest, APanelClosedDuringTheRemovalTakesNoMember)
{
    // The caller's removal closes the very panel the status is for; the start record is still kept.
    bool closing = true;
    // The flag is captured by reference, so clearing it later changes what the installed function
    // does.
    surface->init([this, &closing](const QString &id) {
        if (closing)
            surface->deleteConfItemID("77");
        return surface->deleteCall(id);
    });
    surface->pendingConfMembers().insert("500", {{"messagingRefNum", "500"}, {"number", "5550500"}});
    surface->addCall(call("500"), account());
    const QVariantMap join{
        {"messagingRefNum", "500"}, {"status", "MEETMESTATUS"}, {"extra1", "77"}, {"extra2", "MOD"}};
    surface->conferenceStatus(join, account());
    EXPECT_TRUE(surface->confs().isEmpty());
    EXPECT_TRUE(surface->allConfMembers().isEmpty());
    EXPECT_EQ(surface->containerConf()->numChildren(), 0);
    EXPECT_TRUE(surface->calls().isEmpty());
    flushDeletes();
    // The next status of that conference opens a new panel and the member joins it.
    closing = false;
    // The call's card is already gone, so the member can only come from the start record that the
    // earlier, failed join left in place.
    surface->conferenceStatus(join, account());
    ASSERT_TRUE(surface->panel("77"));
    EXPECT_EQ(surface->panel("77")->members().size(), 1);
    // The surface's overall list and the panel's own list must agree after a join.
    EXPECT_EQ(surface->allConfMembers(), surface->panel("77")->members());
}

TEST_F(SurfaceLayoutTest, MembersJoinAndTheirPanelClosesWithTheLast)
{
    build();
    for (const char *ref : {"500", "501"}) {
        // With a start record waiting for each caller, a join produces a member and starts the
        // panel, unlike in APanelWithoutAStartRecordIsClosedByItsKey.
        surface->pendingConfMembers().insert(ref,
                                             {{"messagingRefNum", ref}, {"number", QString("555") + ref}});
        surface->addCall(call(ref), account());
    }
    const QVariantMap join{{"status", "MEETMESTATUS"}, {"extra1", "77"}};
    auto joining = [&](const char *ref, const char *role) {
        QVariantMap r = join;
        r.insert("messagingRefNum", ref);
        r.insert("extra2", role);
        surface->conferenceStatus(r, account());
    };
    joining("500", "MOD");
    auto *panel = surface->panel("77");
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isStarted());
    EXPECT_EQ(panel->confID(), "77");
    // The same key in extra1 sends the second caller to the open panel instead of opening another.
    joining("501", "MEM");
    EXPECT_EQ(panel->members().size(), 2);
    EXPECT_EQ(surface->allConfMembers().size(), 2);
    // Joining uses up the start records and takes the callers' cards off the surface.
    EXPECT_TRUE(surface->pendingConfMembers().isEmpty());
    EXPECT_TRUE(surface->calls().isEmpty());
    // A status of an open panel goes to it.
    surface->conferenceStatus({{"messagingRefNum", "500"}, {"status", "RECSTART"}, {"extra1", "77"}},
                              account());
    EXPECT_EQ(panel->panel()->recordLabel(), "STOP RECORDING");
    // Hidden panels come back with the calls.
    panel->setShowing(false);
    surface->reactivateHiddenCalls();
    EXPECT_TRUE(panel->isShowing());
    // Resizing re-places it by its fractions.
    stage().setSize(900, 700);
    // The panel opened at (112, 109) on 1024 by 768 and keeps those proportions, rounded to whole
    // pixels: 900 * 112 / 1024 = 98.44 gives 98, and 700 * 109 / 768 = 99.35 gives 99.
    EXPECT_EQ(panel->pos(),
              QPointF(std::floor(900 * 112.0 / 1024 + 0.5), std::floor(700 * 109.0 / 768 + 0.5)));

    // A reference that belongs to no member must leave the panel as it is.
    surface->endConferenceItem({{"messagingRefNum", "999"}});
    EXPECT_EQ(panel->members().size(), 2);
    surface->endConferenceItem({{"messagingRefNum", "500"}});
    EXPECT_EQ(panel->members().size(), 1);
    // The last member leaving closes the panel without a call to deleteConfItemID().
    surface->endConferenceItem({{"messagingRefNum", "501"}});
    EXPECT_TRUE(surface->confs().isEmpty());
}
