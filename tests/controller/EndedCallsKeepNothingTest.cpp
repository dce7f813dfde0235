// What an ended call leaves behind: nothing beyond the call log and the list of ended calls of stored
// accounts. A long run with many calls must not grow with every call it ever had.
#include "controller/ControllerFixture.h"

namespace {

class EndedCallsKeepNothingTest : public ControllerFixture {};

TEST_F(EndedCallsKeepNothingTest, CallsOfAnUnknownAccountLeaveNoTrace)
{
    startOfficeAndHome();
    ASSERT_TRUE(waitLoginsComplete());
    const int timers = Clock::instance().pendingCount();
    constexpr int kCalls = 250;
    for (int i = 0; i < kCalls; ++i) {
        const CtiCall call = server().newCall("9999", QStringLiteral("555%1").arg(1000 + i), "Ann");
        server().callStart(call);
        server().status(call, "CALLING", "10.1.2.3");
        server().status(call, "CONNECT");
        server().callEnd(call);
    }
    // A Meet-Me caller who hangs up while still waiting to join.
    const CtiCall waiting = server().newCall("9999", "5550999", "Bob");
    server().meetMeStart(waiting);
    ASSERT_TRUE(waitUntil([&] { return count(MainEvent::CALLS_STARTED) == kCalls + 1; }));
    ASSERT_TRUE(waitUntil([&] { return surface()->pendingConfMembers().contains(waiting.messagingRefNum); }));
    server().callEnd(waiting);
    ASSERT_TRUE(waitUntil([&] { return surface()->calls().isEmpty(); }));

    EXPECT_TRUE(surface()->pendingConfMembers().isEmpty());
    EXPECT_TRUE(surface()->allConfMembers().isEmpty());
    EXPECT_TRUE(controller()->endedCalls().isEmpty());
    EXPECT_TRUE(store()->dataCallLog().isEmpty());
    EXPECT_LE(Clock::instance().pendingCount(), timers) << "no card clock is left";
    // Every card went off its layer and out of the list, the waiting card the last.
    EXPECT_EQ(card(waiting.messagingRefNum), nullptr);
    EXPECT_TRUE(surface()->callCards().isEmpty());
    EXPECT_EQ(surface()->containerAbove()->numChildren(), 0);
    EXPECT_EQ(MainData::ACTIVE_CALLS, 0);
}

TEST_F(EndedCallsKeepNothingTest, AMeetMeCallerWhoJoinsStillFindsTheRecordWaiting)
{
    startOfficeAndHome();
    ASSERT_TRUE(waitLoginsComplete());
    const auto members = server().meetMe("77", "1001", {{"5550101", "MOD"}});
    ASSERT_EQ(members.size(), 1);
    ASSERT_TRUE(waitUntil([&] { return surface()->allConfMembers().size() == 1; }));
    EXPECT_TRUE(surface()->pendingConfMembers().isEmpty());
    server().callEnd(members[0]);
    ASSERT_TRUE(waitUntil([&] { return surface()->allConfMembers().isEmpty(); }));
    EXPECT_TRUE(surface()->confs().isEmpty());
    EXPECT_EQ(surface()->containerConf()->numChildren(), 0);
    EXPECT_TRUE(controller()->endedCalls().isEmpty()) << "a member's end makes no call-log entry";
}

} // namespace
