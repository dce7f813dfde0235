/*
 * Checks throws, which are tweens that start at a given speed and come to rest inside bounds.
 * ThrowPath works out the end and the duration from a start value, parameters and an ease;
 * Throw::to plays a throw on an object's property. The table test compares the two: throwAndWatch
 * runs a throw on a manual clock and records its updates, and these samples are held against a
 * ThrowPath built from the same input. The other tests look at the speed from frame to frame, the
 * trip past a bound and back, rounding, and killing a running throw.
 */
#include "platform/anim/Throw.h"
#include "platform/anim/ThrowPath.h"
#include "platform/anim/Ticker.h"
#include "platform/anim/Tween.h"
#include "platform/time/Clock.h"

#include <gtest/gtest.h>

#include <QObject>

#include <cmath>
#include <vector>

namespace {
// Throw::to is given its target by property name, so y must be a registered Qt property, and the
// class needs the moc include at the end of the file.
class Probe : public QObject {
    Q_OBJECT
    Q_PROPERTY(qreal y MEMBER y)
public:
    qreal y = 0;
};

struct Sample {
    qint64 t;
    double y;
};

struct ThrowRun {
    std::vector<Sample> samples;
    qint64 completedAt = -1;
};

// Sample times count from the start of the throw because the manual clock begins at 0 in each
// call. The clock is advanced past the longest duration plus the overshoot, so the throw has
// finished before the local probe goes out of scope.
ThrowRun throwAndWatch(double start, const ThrowParams &params, const QEasingCurve &ease, bool round = false)
{
    Clock &clock = Clock::useManual();
    Probe probe;
    probe.y = start;
    ThrowRun run;
    Throw::to(&probe, "y", params,
              {.ease = ease,
               .round = round,
               .onUpdate =
                   [&] {
                       run.samples.push_back({clock.nowMs(), probe.y});
                   },
               .onComplete = [&] { run.completedAt = clock.nowMs(); }});
    clock.advance(params.maxDurationMs + params.overshootMs + 1000);
    EXPECT_EQ(clock.pendingCount(), 0);
    return run;
}
} // namespace

class ThrowTest : public ::testing::Test {
protected:
    // Only the real clock needs restoring here; the manual one is installed by throwAndWatch or by
    // the test itself.
    void TearDown() override { Clock::useReal(); }
};

TEST_F(ThrowTest, RestsInsideItsBoundsAndEndsBetweenLeastAndGreatestDuration)
{
    struct Case {
        const char *name;
        double start;
        ThrowParams params;
        QEasingCurve ease;
        double end;        // NAN: anywhere inside the bounds
        qint64 durationMs; // -1: anywhere between least and greatest
        // True when a throw that starts inside its bounds goes outside them on the way.
        bool passesBound;
    };
    const ThrowParams scroller{.min = -20000,
                               .max = 0,
                               .resistance = 300,
                               .minDurationMs = 250,
                               .maxDurationMs = 10000,
                               .overshootMs = 1000};
    auto with = [](ThrowParams p, double velocity, double min, double max) {
        p.velocity = velocity;
        p.min = min;
        p.max = max;
        return p;
    };
    // The natural duration is speed over resistance: 3000 / 300 = 10 s, 600 / 300 = 2 s. The row
    // at 15 px/s would last 0.05 s and is raised to the least duration, 0.25 s, which gives 15 *
    // 0.25 / 5 = 0.75 px. A NAN speed behaves like no speed, and 1e9 is held to the greatest
    // duration. Starting outside at rest takes the 1000 ms of the overshoot allowance to come
    // back.
    const std::vector<Case> cases{
        // At 3000 px/s against 300 the natural duration is the longest allowed; quintic covers v*T/5.
        {"limit flick", 0, with(scroller, -3000, -20000, 0), Ease::strongOut(), -6000, 10000, false},
        // A quadratic ease-out is constant deceleration: v^2 / 2r.
        {"physics", 0, with(scroller, 600, -1000, 1000), Ease::quadOut(), 600, 2000, false},
        {"too short", 0, with(scroller, 15, -1000, 1000), Ease::strongOut(), 15 * 0.25 / 5, 250, false},
        {"no speed", -40, with(scroller, 0, -1000, 0), Ease::strongOut(), -40, 250, false},
        {"past the bottom", -100, with(scroller, -3000, -500, 0), Ease::strongOut(), -500, -1, true},
        {"past the top", -300, with(scroller, 2000, -500, 0), Ease::strongOut(), 0, -1, true},
        {"at the bound outwards", 0, with(scroller, 1200, -500, 0), Ease::strongOut(), 0, -1, true},
        {"swapped bounds", -100, with(scroller, -3000, 0, -500), Ease::strongOut(), -500, -1, true},
        {"outside, coming back", 50, with(scroller, 0, -500, 0), Ease::strongOut(), 0, 1000, false},
        {"endless speed", 0, with(scroller, 1e9, -1e12, 1e12), Ease::strongOut(), NAN, 10000, false},
        {"not a number", 0, with(scroller, NAN, -500, 0), Ease::strongOut(), 0, 250, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ThrowParams &p = c.params;
        // Bounds may be given in either order, as in the swapped row.
        const double lo = std::min(p.min, p.max), hi = std::max(p.min, p.max);
        const ThrowPath path(c.start, p, c.ease);
        EXPECT_GE(path.durationMs(), p.minDurationMs);
        EXPECT_LE(path.durationMs(), p.maxDurationMs);
        if (c.durationMs >= 0) {
            EXPECT_EQ(path.durationMs(), c.durationMs);
        }
        if (!std::isnan(c.end)) {
            EXPECT_NEAR(path.end(), c.end, 1e-3);
        }

        const ThrowRun run = throwAndWatch(c.start, p, c.ease);
        ASSERT_FALSE(run.samples.empty());
        // Completes at the first frame at or after its duration.
        EXPECT_GE(run.completedAt, path.durationMs());
        // A 250 ms throw, for example, completes on the frame at 256 ms.
        EXPECT_LT(run.completedAt, path.durationMs() + Ticker::frameMs);
        EXPECT_GE(run.samples.back().y, lo);
        EXPECT_LE(run.samples.back().y, hi);
        EXPECT_DOUBLE_EQ(run.samples.back().y, path.end());

        // Any time spent outside the bounds (the overshoot, or the way back in) fits the allowance.
        qint64 firstOut = -1, lastOut = -1;
        for (const Sample &s : run.samples) {
            if (s.y < lo - 1e-9 || s.y > hi + 1e-9) {
                if (firstOut < 0)
                    firstOut = s.t;
                lastOut = s.t;
            }
        }
        // A throw that begins outside also yields samples outside, but that is a return and not a
        // pass, so the start must be inside to count.
        EXPECT_EQ(firstOut >= 0 && c.start >= lo && c.start <= hi, c.passesBound);
        if (firstOut >= 0) {
            EXPECT_LE(lastOut - firstOut, p.overshootMs);
        }
    }
}

TEST_F(ThrowTest, LeavesAtItsStartSpeedAndSlowsDown)
{
    const ThrowParams params{.velocity = -3000,
                             .min = -20000,
                             .max = 0,
                             .resistance = 300,
                             .minDurationMs = 250,
                             .maxDurationMs = 10000,
                             .overshootMs = 1000};
    for (const QEasingCurve &ease : {Ease::strongOut(), Ease::quadOut(), Ease::expoOut()}) {
        SCOPED_TRACE(ease.type());
        const ThrowRun run = throwAndWatch(0, params, ease);
        ASSERT_GE(run.samples.size(), 100u);
        // The first frame moves about v * 16 ms.
        EXPECT_NEAR(run.samples[0].y / (run.samples[0].t / 1000.0), -3000, 150);
        // Large enough that the first comparison holds whatever the first step is.
        double lastStep = 1e9;
        for (size_t i = 1; i < run.samples.size(); ++i) {
            // The throw goes towards negative y, so previous minus current is positive while it
            // keeps its direction.
            const double step = run.samples[i - 1].y - run.samples[i].y;
            // Qt's exponential ease-out peaks a hair above 1 just before the end.
            EXPECT_GE(step, -0.2) << "never turns back, at " << run.samples[i].t;
            EXPECT_LE(step, lastStep + 0.05) << "never speeds up, at " << run.samples[i].t;
            lastStep = step;
        }
    }
}

TEST_F(ThrowTest, OvershootLeavesAtTheSpeedOfTheHitAndReturnsAtRest)
{
    const ThrowParams params{.velocity = -3000,
                             .min = -500,
                             .max = 0,
                             .resistance = 300,
                             .minDurationMs = 250,
                             .maxDurationMs = 10000,
                             .overshootMs = 1000};
    // Without bounds this throw would end at -100 - 6000 = -6100, so it reaches the bound at -500
    // while still fast.
    const ThrowPath path(-100, params, Ease::strongOut());
    // Continuous around the hit, farthest past the bound inside the allowance, then settled.
    double deepest = -500;
    qint64 deepestAt = 0;
    for (qint64 t = 0; t <= path.durationMs(); ++t) {
        const double v = path.valueAt(t);
        if (v < deepest) {
            deepest = v;
            deepestAt = t;
        }
        // The start speed is 3 px per ms, so 3.5 leaves only a small margin; the last round also
        // reads one ms past the end.
        EXPECT_LT(std::abs(path.valueAt(t + 1) - v), 3.5) << "no jump at " << t;
    }
    EXPECT_LT(deepest, -520);
    EXPECT_GT(deepest, -500 - 3000 * 1.0); // never farther than the speed could carry it in the allowance
    EXPECT_GT(deepestAt, 0);
    EXPECT_NEAR(path.valueAt(path.durationMs() - 1), -500, 0.01);

    // No allowance: it stops at the bound and stays there.
    ThrowParams stiff = params;
    stiff.overshootMs = 0;
    const ThrowPath stop(-100, stiff, Ease::strongOut());
    for (qint64 t = 0; t <= stop.durationMs(); t += 5)
        EXPECT_GE(stop.valueAt(t), -500);
    EXPECT_DOUBLE_EQ(stop.end(), -500);
}

TEST_F(ThrowTest, RoundsAndIsReplacedLikeAnyTween)
{
    const ThrowParams params{.velocity = 777, .min = -1000, .max = 1000, .resistance = 300};
    // Starts at 0.3, so whole numbers can come only from rounding.
    const ThrowRun rounded = throwAndWatch(0.3, params, Ease::strongOut(), true);
    for (const Sample &s : rounded.samples)
        EXPECT_EQ(s.y, std::floor(s.y)) << "at " << s.t;

    // A press during a throw: a new tween of the property (or a kill) stops it where it is.
    Clock &clock = Clock::useManual();
    Probe probe;
    bool completed = false;
    TweenHandle h = Throw::to(&probe, "y", params, {.onComplete = [&] { completed = true; }});
    clock.advance(160);
    const double there = probe.y;
    EXPECT_GT(there, 0);
    // A throw counts as a tween of y, so the kill by target and name stops it as well.
    Tween::killOf(&probe, {"y"});
    EXPECT_FALSE(h.isActive());
    clock.advance(5000);
    EXPECT_DOUBLE_EQ(probe.y, there);
    EXPECT_FALSE(completed);
    EXPECT_EQ(clock.pendingCount(), 0);
}

#include "ThrowTest.moc"
