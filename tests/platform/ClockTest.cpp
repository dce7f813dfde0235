/*
 * Tests timed calls against a manual clock, where time moves just when a test calls advance() and
 * due callbacks run inside that call, so minutes pass without waiting. The fixture switches the
 * shared clock to manual before each of its tests and back to real afterwards. The last test uses
 * the real clock and has to run the Qt event loop for its call to come.
 */
#include "platform/time/Clock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <vector>

class ClockTest : public ::testing::Test {
protected:
    void SetUp() override { clock = &Clock::useManual(); }
    void TearDown() override { Clock::useReal(); }
    Clock *clock = nullptr;
};

TEST_F(ClockTest, RunsCallsInDueOrderWithNowAtEachDueTime)
{
    std::vector<std::pair<int, qint64>> seen;
    // Registered out of order on purpose. Calls run by due time, and the two due at 100 run in the
    // order they were registered.
    clock->callLater(300, nullptr, [&] { seen.push_back({3, clock->nowMs()}); });
    clock->callLater(100, nullptr, [&] { seen.push_back({1, clock->nowMs()}); });
    clock->callLater(100, nullptr, [&] { seen.push_back({2, clock->nowMs()}); });
    clock->advance(99);
    EXPECT_TRUE(seen.empty());
    // Moves from 99 to 599 in one step, yet each callback reads its own due time as now, not the
    // target of 599.
    clock->advance(500);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], std::make_pair(1, qint64(100)));
    EXPECT_EQ(seen[1], std::make_pair(2, qint64(100)));
    EXPECT_EQ(seen[2], std::make_pair(3, qint64(300)));
    EXPECT_EQ(clock->nowMs(), 599);
    EXPECT_EQ(clock->pendingCount(), 0);
}

TEST_F(ClockTest, RepeatingCallsAndCancelInsideCallback)
{
    int beats = 0;
    // Declared before the callback, which captures it by reference: callEvery returns the id after
    // the lambda is made, and the third beat needs it to cancel.
    Clock::TimerId id = 0;
    id = clock->callEvery(45000, nullptr, [&] {
        if (++beats == 3)
            clock->cancel(id);
    });
    clock->advance(44999);
    EXPECT_EQ(beats, 0);
    clock->advance(1);
    EXPECT_EQ(beats, 1);
    // Room for ten more beats, but the cancel on the third stops the other eight within this same
    // advance.
    clock->advance(10 * 45000);
    EXPECT_EQ(beats, 3);
    EXPECT_FALSE(clock->isPending(id));
}

TEST_F(ClockTest, CallOfDestroyedOwnerNeverRuns)
{
    bool ran = false;
    auto *owner = new QObject;
    clock->callLater(10, owner, [&] { ran = true; });
    // Deleting the owner removes its waiting call, which is then no longer counted as pending
    // either.
    delete owner;
    clock->advance(20);
    EXPECT_FALSE(ran);
    EXPECT_EQ(clock->pendingCount(), 0);
}

TEST_F(ClockTest, ClockTimerReArmsAndDiesWithItsOwner)
{
    int fired = 0;
    {
        ClockTimer t;
        t.start(3000, [&] { ++fired; });
        clock->advance(2000);
        // Armed at 2000, so it is due at 5000 and the first due time of 3000 no longer counts. The
        // next advance reaches 4000 and nothing fires; the one after reaches 5000 and it does.
        t.start(3000, [&] { ++fired; }); // re-armed: only the last one runs
        clock->advance(2000);
        EXPECT_EQ(fired, 0);
        EXPECT_TRUE(t.isActive());
        clock->advance(1000);
        EXPECT_EQ(fired, 1);
        EXPECT_FALSE(t.isActive());
        // Still waiting when the scope ends; the timer's destructor must drop the call, or it
        // would run in the next advance.
        t.start(10, [&] { ++fired; });
    }
    clock->advance(100);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(clock->pendingCount(), 0);
}

TEST_F(ClockTest, ACallWithAToleranceRunsAtAnotherCallsWakeUpOrAtTheEndOfIt)
{
    std::vector<std::pair<QString, qint64>> seen;
    // The text is copied into the callback because the argument is gone by the time the call runs.
    auto note = [&](const QString &what) { return [&, what] { seen.push_back({what, clock->nowMs()}); }; };
    // Due at 15000 and may wait until 60000. The beat at 45000 falls in that span, so the probe
    // shares its wake-up and runs before it, having the earlier due time.
    clock->callWithin(15000, 45000, nullptr, note("probe"));
    clock->callLater(10000, nullptr, note("early")); // before the probe is due: runs alone
    clock->callLater(45000, nullptr, note("beat"));  // after it: takes the probe along
    EXPECT_EQ(clock->msToNext(), 10000);
    EXPECT_EQ(clock->msToNextWake(), 10000);
    clock->advance(44999);
    EXPECT_EQ(seen, (std::vector<std::pair<QString, qint64>>{{"early", 10000}}));
    clock->advance(1);
    EXPECT_EQ(seen,
              (std::vector<std::pair<QString, qint64>>{{"early", 10000}, {"probe", 45000}, {"beat", 45000}}));

    // Nothing else wakes the clock: at the end of the tolerance, not before; a ClockTimer alike.
    seen.clear();
    ClockTimer t;
    t.startWithin(nullptr, 15000, 45000, note("alone"));
    // The two answers differ when a call has a tolerance: it is due in 15000, but the clock need
    // not wake before 15000 + 45000 = 60000. Now is 45000, so it runs at 105000.
    EXPECT_EQ(clock->msToNext(), 15000);
    EXPECT_EQ(clock->msToNextWake(), 60000);
    clock->advance(59999);
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(t.isActive());
    clock->advance(1);
    EXPECT_EQ(seen, (std::vector<std::pair<QString, qint64>>{{"alone", 105000}}));
    EXPECT_FALSE(t.isActive());

    // Cancelled, it holds the clock no more.
    t.startWithin(nullptr, 100, 1000, note("cancelled"));
    t.stop();
    EXPECT_EQ(clock->pendingCount(), 0);
    // -1 means that nothing is waiting.
    EXPECT_EQ(clock->msToNextWake(), -1);
    clock->advance(5000);
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(ClockTest, WallTimeFollowsManualTime)
{
    const QDateTime start = clock->currentDateTime();
    clock->advance(61000);
    EXPECT_EQ(start.secsTo(clock->currentDateTime()), 61);
}

TEST(RealClockTest, IdleClockArmsNoTimer)
{
    Clock &c = Clock::useReal();
    // The clock must be empty here; a call left over from another test would give a time instead
    // of -1.
    EXPECT_EQ(c.msToNext(), -1);
    EXPECT_EQ(c.msToNextWake(), -1);
    bool ran = false;
    auto id = c.callLater(5, nullptr, [&] { ran = true; });
    EXPECT_TRUE(c.isPending(id));
    // Limits the wait to about two seconds, so a call that doesn't come fails the test instead of
    // looping forever.
    QElapsedTimer t;
    t.start();
    while (!ran && t.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_TRUE(ran);
    EXPECT_EQ(c.pendingCount(), 0);
}
