// The controller against the simulated server with the real mobile surface on its stage: a call from its
// start to its log entry, one Meet-Me moderator from the waiting card to the closed panel, and a connection
// loss in a running conference.
#include "controller/ControllerFixture.h"

#include "assets/symbols/AssetSymbols.h"
#include "data/ConferenceGroupItemData.h"
#include "platform/display/Stage.h"
#include "view/main/MobileWindow.h"

namespace {

class ControllerOnTheSurfaceTest : public ControllerFixture {
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        AssetSymbols::registerAll();
        stage = std::make_unique<Stage>(1024, 768);
        surfaceStage = stage.get();
        MainController::setSurfaceFactory([](Stage *s) {
            return std::make_unique<MobileWindow>(s, MainController::getInstance()->saveData());
        });
        startOfficeAndHome();
        ASSERT_TRUE(waitLoginsComplete());
        ASSERT_TRUE(mobile());
    }
    void TearDown() override
    {
        ControllerFixture::TearDown();
        MainController::setSurfaceFactory({});
        stage.reset();
    }
    MobileWindow *mobile() { return dynamic_cast<MobileWindow *>(controller()->surface()); }

    std::unique_ptr<Stage> stage;
};

TEST_F(ControllerOnTheSurfaceTest, ACallRunsOnItsCardFromStartToItsLogEntry)
{
    int restoreShows = 0;
    MainDispatcher::addEventListener(MainEvent::RESTORE_CALLS_SHOW,
                                     [&](const BasicEvent &) { ++restoreShows; });
    const CtiCall call = server().newCall(QStringLiteral("1001"), QStringLiteral("5551234"));
    server().callStart(call);
    ASSERT_TRUE(waitUntil([&] { return mobile()->callCard(call.messagingRefNum) != nullptr; }));
    auto *card = mobile()->callCard(call.messagingRefNum);
    EXPECT_EQ(card->pos(), QPointF(322, 278));
    EXPECT_EQ(card->account()->nickname(), "Office");
    EXPECT_EQ(MainData::ACTIVE_CALLS, 1);
    EXPECT_EQ(controller()->surface()->call(call.messagingRefNum), card->data());

    server().status(call, QStringLiteral("CONNECT"), QStringLiteral("desk"));
    ASSERT_TRUE(waitUntil([&] { return card->statusLabel() == "CONNECT"; }));
    advance(61'000);
    ASSERT_TRUE(waitReceived(
        QStringLiteral("^send1\\|%1\\|3\\|%2\\|CTI\\|0\\|CTIBEAT\\|").arg(call.messagingRefNum, call.pID)));

    // Hidden by its own button, back through the header's restore.
    card->hideCard();
    EXPECT_EQ(restoreShows, 1);
    MainDispatcher::dispatchEvent(BasicEvent(MainEvent::REACTIVATE_HIDDEN_CALLS));
    EXPECT_TRUE(card->isShowing());

    server().callEnd(call);
    ASSERT_TRUE(waitUntil([&] { return store()->dataCallLog().size() == 1; }));
    EXPECT_EQ(mobile()->callCard(call.messagingRefNum), nullptr);
    EXPECT_EQ(MainData::ACTIVE_CALLS, 0);
    EXPECT_EQ(count(MainEvent::RESTORE_CALLS_HIDE), 1);
    EXPECT_EQ(store()->dataCallLog()[0]->value("length").toString(), "62");
    EXPECT_EQ(mobile()->containerAbove()->numChildren(), 0);
}

TEST_F(ControllerOnTheSurfaceTest, OneModeratorFromTheWaitingCardToTheClosedPanel)
{
    // Reference 500, conference 77.
    CtiCall waiting = server().newCall(QStringLiteral("1001"), QStringLiteral("5552000"));
    waiting.messagingRefNum = QStringLiteral("500");
    server().meetMeStart(waiting);
    ASSERT_TRUE(waitUntil([&] { return mobile()->callCard("500") != nullptr; }));
    EXPECT_TRUE(mobile()->pendingConfMembers().contains("500"));
    EXPECT_EQ(mobile()->callCard("500")->pos(), QPointF(322, 278));
    EXPECT_EQ(MainData::ACTIVE_CALLS, 1);

    server().status(waiting, QStringLiteral("MEETMESTATUS"), QStringLiteral("77"), QStringLiteral("MOD"));
    ASSERT_TRUE(waitUntil([&] { return mobile()->panel("77") != nullptr; }));
    auto *panel = mobile()->panel("77");
    EXPECT_EQ(panel->pos(), QPointF(112, 109));
    EXPECT_EQ(mobile()->frontPanel(), panel);
    EXPECT_EQ(mobile()->callCard("500"), nullptr);
    EXPECT_TRUE(panel->isStarted());
    EXPECT_EQ(panel->nickname(), "Office");
    ASSERT_EQ(panel->members().size(), 1);
    EXPECT_EQ(panel->members()[0]->type, ConferenceGroupItemData::TYPE_MODERATOR);
    EXPECT_EQ(mobile()->allConfMembers(), panel->members());
    EXPECT_FALSE(mobile()->pendingConfMembers().contains("500"));

    server().status(waiting, QStringLiteral("RECSTART"), QStringLiteral("77"));
    ASSERT_TRUE(waitUntil([&] { return mobile()->panel("77")->recordLabel() == "STOP RECORDING"; }));

    server().callEnd(waiting);
    ASSERT_TRUE(waitUntil([&] { return mobile()->panel("77") == nullptr; }));
    EXPECT_TRUE(mobile()->allConfMembers().isEmpty());
    EXPECT_EQ(mobile()->containerConf()->numChildren(), 0);
    EXPECT_EQ(MainData::ACTIVE_CALLS, 0);
}

TEST_F(ControllerOnTheSurfaceTest, AConnectionLossLeavesNoPanelMemberOrPendingRecord)
{
    server().meetMe(QStringLiteral("90"), QStringLiteral("1001"), {{"5556003", "MOD"}});
    const CtiCall pending = server().newCall(QStringLiteral("1001"), QStringLiteral("5556004"));
    server().meetMeStart(pending);
    const CtiCall call = server().newCall(QStringLiteral("1002"), QStringLiteral("5556005"));
    server().callStart(call);
    ASSERT_TRUE(
        waitUntil([&] { return mobile()->allConfMembers().size() == 1 && mobile()->calls().size() == 2; }));
    // A panel opened by a status whose caller had no start record.
    const CtiCall stray = server().newCall(QStringLiteral("1001"), QStringLiteral("5556006"));
    server().status(stray, QStringLiteral("MEETMESTATUS"), QStringLiteral("91"), QStringLiteral("MEM"));
    ASSERT_TRUE(waitUntil([&] { return mobile()->panel("91") != nullptr; }));

    server().closeConnection();
    ASSERT_TRUE(waitUntil([&] { return count(MainEvent::RECONNECT_SHOW) == 1; }));
    EXPECT_TRUE(mobile()->calls().isEmpty());
    EXPECT_TRUE(mobile()->confs().isEmpty());
    EXPECT_TRUE(mobile()->allConfMembers().isEmpty());
    EXPECT_TRUE(mobile()->pendingConfMembers().isEmpty());
    EXPECT_EQ(mobile()->containerConf()->numChildren(), 0);
    EXPECT_EQ(mobile()->containerAbove()->numChildren(), 0);
    EXPECT_EQ(MainData::ACTIVE_CALLS, 0);
    EXPECT_TRUE(mobile()->overlay()->isShowing());

    advance(3000);
    ASSERT_TRUE(waitUntil([&] { return count(MainEvent::RECONNECT_HIDE) == 1; }));
    EXPECT_FALSE(mobile()->overlay()->isShowing());
    server().meetMe(QStringLiteral("90"), QStringLiteral("1001"), {{"5556007", "MOD"}});
    ASSERT_TRUE(waitUntil([&] { return mobile()->allConfMembers().size() == 1; }));
    EXPECT_TRUE(mobile()->panel("90")->isStarted());
}

} // namespace
