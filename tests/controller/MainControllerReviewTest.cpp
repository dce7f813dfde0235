// Second look at the controller and its table surface: the call beat's rhythm, refusals that name no call and
// an account added while others are logged in.
#include "controller/ControllerFixture.h"

namespace {

class MainControllerReviewTest : public ControllerFixture {
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        startOfficeAndHome();
        ASSERT_TRUE(waitLoginsComplete());
    }
};

TEST_F(MainControllerReviewTest, TheCallBeatLeavesEverySixtyTicksFromTheCardsSetUp)
{
    const CtiCall call = server().newCall(QStringLiteral("1001"), QStringLiteral("5557001"));
    server().callStart(call);
    ASSERT_TRUE(waitUntil([&] { return surface()->card(call.messagingRefNum) != nullptr; }));
    const auto data = surface()->card(call.messagingRefNum)->data;
    const QString beat =
        QStringLiteral("^send1\\|%1\\|3\\|%2\\|CTI\\|0\\|CTIBEAT\\|").arg(call.messagingRefNum, call.pID);

    advance(59'000);
    settle();
    EXPECT_EQ(received(beat), 0);
    EXPECT_EQ(data->length, 60);

    advance(1'000);
    ASSERT_TRUE(waitReceived(beat));
    EXPECT_EQ(data->length, 61);

    advance(59'000);
    settle();
    EXPECT_EQ(received(beat), 1);
    advance(1'000);
    ASSERT_TRUE(waitReceived(beat, 2));
    EXPECT_EQ(data->length, 121);
}

TEST_F(MainControllerReviewTest, ARefusalTooShortToNameACallEndsNoneEvenACallWithoutANumber)
{
    // A start whose reference number is empty still gets its card.
    server().sendText(QStringLiteral("CALLSTART|5557002||3|40001|1001|Ann Lee|D7002|"));
    ASSERT_TRUE(waitUntil([&] { return surface()->card(QString()) != nullptr; }));

    server().sendText(QStringLiteral("SEND|NAK|ERR|1001||"));
    server().sendText(QStringLiteral("SEND|NAK|ERR|1001|send1 refused-0000000000|"));
    server().sendUpdate(QStringLiteral("2.0")); // in order after the refusals
    ASSERT_TRUE(waitUntil([&] { return count(MainEvent::UPDATE_APP) == 1; }));
    EXPECT_NE(surface()->card(QString()), nullptr);
    EXPECT_EQ(MainData::ACTIVE_CALLS, 1);
    EXPECT_EQ(count(MainEvent::CALLS_ENDED), 0);
    EXPECT_TRUE(store()->dataCallLog().isEmpty());

    // Its own end still ends it.
    server().sendText(QStringLiteral("CALLEND|5557002||3|40001|1001|"));
    ASSERT_TRUE(waitUntil([&] { return surface()->card(QString()) == nullptr; }));
    EXPECT_EQ(store()->dataCallLog().size(), 1);
}

class MainControllerReviewLoginTest : public ControllerFixture {};

TEST_F(MainControllerReviewLoginTest, AnAccountAddedWhileOthersAreLoggedInIsLoggedIn)
{
    // Stored accounts, none selected: the first-run setup shows while the stored ones log in.
    CtiScenario s;
    s.fallback.login = QStringLiteral("PASS");
    startServer(s);
    seedSettings({{"1001", "Office"}, {"1002", "Home"}});
    startApp();
    ASSERT_TRUE(surface()->activation().value("isNew").toBool());
    ASSERT_TRUE(waitLoginsComplete());

    MainDispatcher::dispatchEvent(
        MainEvent(MainEvent::ACCOUNT_ADD, nullptr, {{"username", "1003"}, {"password", "pw3"}}));
    ASSERT_TRUE(waitLoginsComplete(2));
    const auto added = store()->getAccountFromUsername(QStringLiteral("1003"));
    ASSERT_TRUE(added);
    EXPECT_TRUE(added->loggedIn());
    EXPECT_EQ(received("^LOGI[12]\\|1003\\|"), 1);
    // The ones already in are not logged in twice.
    EXPECT_EQ(received("^LOGI[12]\\|1001\\|"), 1);
    EXPECT_EQ(received("^LOGI[12]\\|1002\\|"), 1);
    EXPECT_EQ(server().acceptedCount(), 1);
}

} // namespace
