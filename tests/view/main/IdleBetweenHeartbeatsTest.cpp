// The application as main() builds it, logged in and idle against the simulated server, on the manual clock:
// once the start has settled, the one clock's next wake-up is the heartbeat, the reachability probe goes
// along with it, and after it nothing is due before the next heartbeat (no frame ticks, no tween runs).
#include "ZDRVXMobile.h"
#include "controller/MainController.h"
#include "controller/socket/MainSocket.h"
#include "controller/stage/AIRController.h"
#include "data/AccountData.h"
#include "data/SaveData.h"
#include "platform/anim/Ticker.h"
#include "platform/anim/Tween.h"
#include "platform/time/Clock.h"
#include "support/RunningAppFixture.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

class IdleBetweenHeartbeatsTest : public RunningAppFixture {
protected:
    ReachabilityMonitor &reachability()
    {
        return dynamic_cast<AIRController *>(app->stageControl())->reachability();
    }
};

TEST_F(IdleBetweenHeartbeatsTest, LoggedInTheClockWakesForTheHeartbeatAlone)
{
    app = std::make_unique<ZDRVXMobile>();
    Clock &clock = Clock::instance();
    clock.runDue();
    ASSERT_TRUE(sim.waitForReceived(QStringLiteral("^LOGI1\\|1001\\|")));
    auto account = [] { return MainController::getInstance()->saveData()->classAccounts().value(0); };
    ASSERT_TRUE(waitUntil([&] { return account() && account()->loggedIn(); }));
    ASSERT_TRUE(waitUntil([&] { return reachability().available() == std::optional<bool>(true); }));
    // The slide-in, the start section (its instruction overlay plays for about 5 s) and whatever the start-up
    // set off.
    for (int step = 0; step < 70; ++step) {
        clock.advance(100);
        QTest::qWait(5);
    }
    ASSERT_EQ(Tween::activeCount(), 0);

    constexpr qint64 beatMs = MainSocket::HEARTBEAT_SECONDS * 1000;
    for (int beat = 0; beat < 2; ++beat) {
        SCOPED_TRACE(beat);
        const qint64 wake = clock.msToNextWake();
        ASSERT_GT(wake, 0);
        ASSERT_LE(wake, beatMs);
        const int from = int(sim.server().received().size());
        clock.advance(wake);
        EXPECT_TRUE(sim.waitForReceived(QStringLiteral("BEAT\\|%1\\|").arg(beat), 5000, from))
            << "the next wake-up, " << wake << " ms on, was not the heartbeat's";
        // The probe that went along answers; then the clock holds nothing due before the next heartbeat.
        EXPECT_TRUE(waitUntil([&] { return clock.msToNextWake() == beatMs; }))
            << "the next wake-up after the heartbeat is " << clock.msToNextWake() << " ms on";
        EXPECT_EQ(reachability().available(), std::optional<bool>(true));
        EXPECT_EQ(Ticker::getInstance().count(), 0);
        EXPECT_EQ(Tween::activeCount(), 0);
    }
}

} // namespace
