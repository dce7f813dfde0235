/*
 * Drives delayed calls, repeating timers and the frame ticker on the manual clock, so callbacks
 * run inside clock->advance and can record the exact virtual time. The tests share one pattern:
 * arm something, advance to just before or past its due time, then compare the recorded times or
 * counts. A call is taken away by cancelling it, by re-arming it, or by destroying its holder or
 * its owner. Checks that pendingCount() is 0 show that nothing stayed scheduled on the clock.
 */
#include "platform/anim/Delay.h"
#include "platform/anim/RepeatTimer.h"
#include "platform/anim/Ticker.h"
#include "platform/anim/Tween.h"
#include "platform/time/Clock.h"

#include <gtest/gtest.h>

#include <QObject>

#include <memory>
#include <vector>

// The manual clock must be in place before a test arms anything, since the tests compare absolute
// times counted from 0.
class DelayTest : public ::testing::Test {
protected:
    void SetUp() override { clock = &Clock::useManual(); }
    void TearDown() override { Clock::useReal(); }
    Clock *clock = nullptr;
    QObject owner;
};

TEST_F(DelayTest, RunsOnceAtItsTimeUnlessCancelled)
{
    std::vector<qint64> ran;
    DelayedCall kept, dropped;
    kept.start(&owner, 500, [&] { ran.push_back(clock->nowMs()); });
    dropped.start(&owner, 300, [&] { ran.push_back(-1); });
    Delay::call(nullptr, 0, [&] { ran.push_back(clock->nowMs()); }); // nothing to keep: it runs anyway
    EXPECT_TRUE(kept.isPending());
    dropped.cancel();
    dropped.cancel(); // twice is harmless
    EXPECT_FALSE(dropped.isPending());
    clock->advance(499);
    // The stamp is 0 and not 499: a call sees the time at which it was due, even when the clock is
    // advanced well past it.
    EXPECT_EQ(ran, (std::vector<qint64>{0}));
    clock->advance(1);
    EXPECT_EQ(ran, (std::vector<qint64>{0, 500}));
    EXPECT_FALSE(kept.isPending());
    kept.cancel(); // after it ran
    clock->advance(1000);
    EXPECT_EQ(ran.size(), 2u);
    EXPECT_EQ(clock->pendingCount(), 0);
}

TEST_F(DelayTest, RearmingKeepsOnlyTheLastTrigger)
{
    std::vector<std::pair<int, qint64>> ran;
    DelayedCall debounce;
    for (int trigger = 1; trigger <= 4; ++trigger) {
        // Triggers come at 0, 30, 60 and 90 ms, each before the previous 50 ms have passed, so
        // only the fourth runs, at 90 + 50 = 140. The number is captured by value because the loop
        // variable is gone by then.
        debounce.start(&owner, 50, [&, trigger] { ran.push_back({trigger, clock->nowMs()}); });
        clock->advance(30);
    }
    EXPECT_TRUE(ran.empty());
    clock->advance(20);
    EXPECT_EQ(ran, (std::vector<std::pair<int, qint64>>{{4, 140}}));
    // Re-armed from inside its own call.
    int again = 0;
    // The first call runs at 150 and replaces itself while still executing; the second runs at 160
    // and does not re-arm, so the count stops at 2.
    debounce.start(&owner, 10, [&] {
        if (++again < 3)
            debounce.start(&owner, 10, [&] { ++again; });
    });
    clock->advance(100);
    EXPECT_EQ(again, 2);
    EXPECT_EQ(clock->pendingCount(), 0);
}

TEST_F(DelayTest, DiesWithItsOwnerAndCancelsByOwner)
{
    int calls = 0;
    auto doomed = std::make_unique<QObject>();
    QObject other;
    // The owners add different amounts, so a final 100 proves that only the call of other ran.
    Delay::call(doomed.get(), 100, [&] { ++calls; });
    Delay::call(&owner, 100, [&] { calls += 10; });
    Delay::call(&owner, 200, [&] { calls += 10; });
    Delay::call(&other, 100, [&] { calls += 100; });
    EXPECT_EQ(Delay::pendingOf(&owner), 2);
    doomed.reset();
    Delay::cancelOf(&owner);
    EXPECT_EQ(Delay::pendingOf(&owner), 0);
    clock->advance(1000);
    EXPECT_EQ(calls, 100);
    EXPECT_EQ(clock->pendingCount(), 0);
    EXPECT_EQ(Delay::pendingOf(&other), 0);
}

TEST_F(DelayTest, CancelOfTakesEveryCallAndTimerOfTheOwnerButNoTween)
{
    // A view's clear(): its fire-and-forget calls, its kept calls and its timers go; its own held calls
    // also go when the view (their holder) goes.
    int calls = 0;
    QObject other;
    DelayedCall kept;
    RepeatTimer repeat;
    ClockTimer heartbeat;
    Delay::call(&owner, 100, [&] { ++calls; });
    kept.start(&owner, 100, [&] { ++calls; });
    repeat.start(&owner, [&] { ++calls; });
    heartbeat.startRepeating(&owner, 50, [&] { ++calls; });
    Delay::call(&other, 100, [&] { calls += 1000; });
    Tween::to(&owner, 200,
              {TweenProp::custom(
                  "spin", nullptr, [&](double) {}, 1)},
              {.delayMs = 100, .onComplete = [&] { calls += 100; }});
    // The four are the plain call, kept, repeat and heartbeat; the tween is not counted although
    // it has the same owner.
    EXPECT_EQ(Delay::pendingOf(&owner), 4);
    Delay::cancelOf(&owner);
    EXPECT_EQ(Delay::pendingOf(&owner), 0);
    EXPECT_FALSE(kept.isPending());
    EXPECT_FALSE(repeat.isRunning());
    EXPECT_FALSE(heartbeat.isActive());
    clock->advance(1000);
    EXPECT_EQ(calls, 1100); // the other owner's call and the tween, which waited for its delay
    EXPECT_EQ(clock->pendingCount(), 0);
}

TEST_F(DelayTest, HeldCallsGoWithTheirHolder)
{
    int calls = 0;
    {
        std::vector<DelayedCall> releases;
        // The calls are due at 50, 100 and 150 ms; growing the vector may also move ones that are
        // already armed.
        for (int i = 1; i <= 3; ++i)
            releases.emplace_back().start(&owner, 50 * i, [&] { ++calls; });
        clock->advance(60);
        EXPECT_EQ(calls, 1);
        DelayedCall moved = std::move(releases.back()); // a move keeps the call
        // Clearing drops the call due at 100, while the moved one still runs at 150, so by 160 the
        // count is 2.
        releases.clear();
        clock->advance(100);
        EXPECT_EQ(calls, 2);
    }
    EXPECT_EQ(clock->pendingCount(), 0);
}

TEST_F(DelayTest, RepeatTimerTicksEveryTenMilliseconds)
{
    std::vector<qint64> ticks;
    auto timer = std::make_unique<RepeatTimer>();
    EXPECT_EQ(timer->periodMs(), 10);
    // A held arrow: the repeat starts 0.2 s after the press.
    Delay::call(&owner, 200, [&] { timer->start(&owner, [&] { ticks.push_back(clock->nowMs()); }); });
    clock->advance(245);
    EXPECT_EQ(ticks, (std::vector<qint64>{210, 220, 230, 240}));
    EXPECT_TRUE(timer->isRunning());
    timer->stop();
    EXPECT_FALSE(timer->isRunning());
    clock->advance(100);
    EXPECT_EQ(ticks.size(), 4u);
    EXPECT_EQ(clock->pendingCount(), 0);

    // Restart re-phases; destroying the timer or its owner stops it.
    timer->start(&owner, [&] { ticks.push_back(clock->nowMs()); });
    clock->advance(5);
    timer->start(&owner, [&] { ticks.push_back(clock->nowMs()); });
    clock->advance(10);
    // Restarted at 350, so the next tick is 360; the old phase, counted from 345, would have
    // ticked last at 355.
    EXPECT_EQ(ticks.back(), 360);
    timer.reset();
    EXPECT_EQ(clock->pendingCount(), 0);

    RepeatTimer orphan;
    {
        QObject shortLived;
        orphan.start(&shortLived, [&] { ticks.push_back(-1); });
    }
    clock->advance(100);
    EXPECT_NE(ticks.back(), -1);
    EXPECT_FALSE(orphan.isRunning());
}

TEST_F(DelayTest, TickerBeatsAboutSixtyTimesASecondOnlyWhileListened)
{
    Ticker &ticker = Ticker::getInstance();
    std::vector<qint64> frames;
    // Declared before add so that the callback can capture it by reference and remove itself
    // during its third beat.
    Ticker::Id self = 0;
    self = ticker.add(&owner, [&] {
        frames.push_back(clock->nowMs());
        if (frames.size() == 3)
            ticker.remove(self);
    });
    clock->advance(1000);
    EXPECT_EQ(frames, (std::vector<qint64>{16, 32, 48}));
    EXPECT_EQ(clock->pendingCount(), 0);

    int beats = 0;
    {
        QObject listener;
        ticker.add(&listener, [&] { ++beats; });
        clock->advance(1000);
        // A 16 ms beat fits 62.5 times into a second; the range leaves room for the phase.
        EXPECT_GE(beats, 60);
        EXPECT_LE(beats, 63);
    }
    clock->advance(100);
    EXPECT_EQ(ticker.count(), 0);
    EXPECT_EQ(clock->pendingCount(), 0);
}
