/*
 * Tests the tween engine on the manual clock: a test starts a tween on a Probe, advances the clock
 * by some 16 ms frames and reads the properties back. Many durations are multiples of 16, so
 * progress at the checked times is an exact fraction. The tests cover easing, competing tweens of
 * one property, kills, delays, repeats, rounding, curves, rejected properties and dying targets.
 * The engine is shared between tests, so the fixture checks that no tween is left behind. Tests
 * that install a new clock for each row use that clock and not the fixture's pointer.
 */
#include "platform/anim/Tween.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Ticker.h"
#include "platform/time/Clock.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QLineF>
#include <QObject>

#include <cmath>
#include <memory>
#include <vector>

namespace {
// The engine reaches the fields by property name. The int shows that whole-number properties can
// be tweened as well, and label is there to be refused because it is not numeric.
class Probe : public QObject {
    Q_OBJECT
    Q_PROPERTY(qreal x MEMBER x)
    Q_PROPERTY(qreal y MEMBER y)
    Q_PROPERTY(qreal alpha MEMBER alpha)
    Q_PROPERTY(int count MEMBER count)
    Q_PROPERTY(QString label MEMBER label)
public:
    qreal x = 0;
    qreal y = 0;
    qreal alpha = 0;
    int count = 0;
    QString label;
};

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { clock = &Clock::useManual(); }
    void TearDown() override
    {
        // The probe goes first, while a manual clock is still installed, so tweens left running by
        // a test lose their target before the last frame.
        probe.reset();
        // Table tests swap the clock, so not `clock`. Lets the engine sweep what died with the probe.
        Clock::instance().advance(Ticker::frameMs);
        EXPECT_EQ(Tween::activeCount(), 0);
        Clock::useReal();
    }
    Clock *clock = nullptr;
    std::unique_ptr<Probe> probe = std::make_unique<Probe>();
};

// Reference easings written out by hand, so the engine is checked against more than Qt itself.
double quadOut(double p)
{
    // At 0.5 this gives 1 - 0.25 = 0.75, the factor behind the halfway values in the tests that
    // use the default ease.
    return 1 - (1 - p) * (1 - p);
}
double quintOut(double p)
{
    return 1 - std::pow(1 - p, 5);
}
double quintIn(double p)
{
    return std::pow(p, 5);
}
double quintInOut(double p)
{
    return p < 0.5 ? 16 * std::pow(p, 5) : 1 - std::pow(-2 * p + 2, 5) / 2;
}
double quadInOut(double p)
{
    return p < 0.5 ? 2 * p * p : 1 - std::pow(-2 * p + 2, 2) / 2;
}
double expoOut(double p)
{
    // At 1 this yields 1 - 2^-10, about 0.999 and not 1, so the end value needs its own exact
    // check.
    return 1 - std::pow(2, -10 * p);
}
double expoIn(double p)
{
    return std::pow(2, 10 * (p - 1));
}
double expoInOut(double p)
{
    return p < 0.5 ? std::pow(2, 20 * p - 10) / 2 : (2 - std::pow(2, -20 * p + 10)) / 2;
}
} // namespace

TEST_F(TweenTest, EachEaseGivesItsValuesAtChosenTimes)
{
    struct Case {
        const char *name;
        QEasingCurve ease;
        double (*reference)(double);
        double tolerance; // Qt's exponential curves carry a 0.001 correction
    };
    const std::vector<Case> cases{
        {"default", Ease::standard(), quadOut, 1e-6},
        {"linear", Ease::linear(), [](double p) { return p; }, 1e-6},
        {"quadInOut", Ease::quadInOut(), quadInOut, 1e-6},
        {"strongIn", Ease::strongIn(), quintIn, 1e-6},
        {"strongOut", Ease::strongOut(), quintOut, 1e-6},
        {"strongInOut", Ease::strongInOut(), quintInOut, 1e-6},
        {"expoIn", Ease::expoIn(), expoIn, 2e-3},
        {"expoOut", Ease::expoOut(), expoOut, 2e-3},
        {"expoInOut", Ease::expoInOut(), expoInOut, 2e-3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Clock::useManual();
        Probe p;
        p.x = 200;
        Tween::to(&p, 800, {{"x", 1200}}, {.ease = c.ease});
        qint64 at = 0;
        for (qint64 t : {160, 400, 640}) {
            Clock::instance().advance(t - at);
            at = t;
            // Default ease at 160 ms: progress 0.2 gives 1 - 0.64 = 0.36, so x is 200 + 360 = 560.
            // The tolerance is scaled by the same 1000 as the distance.
            EXPECT_NEAR(p.x, 200 + 1000 * c.reference(t / 800.0), 1000 * c.tolerance) << "at " << t;
        }
        Clock::instance().advance(800 - at);
        EXPECT_DOUBLE_EQ(p.x, 1200);
        EXPECT_FALSE(Tween::isTweening(&p));
    }
}

TEST_F(TweenTest, DefaultEaseIsQuadraticOut)
{
    Tween::to(probe.get(), 800, {{"x", 100}});
    clock->advance(400);
    EXPECT_DOUBLE_EQ(probe->x, 75);
}

TEST_F(TweenTest, SeveralPropertiesInOneCallWithCallbacks)
{
    int updates = 0, completes = 0;
    std::vector<double> seenAtComplete;
    Tween::to(probe.get(), 160, {{"x", 100}, {"alpha", 1}, {"count", 10}},
              {.ease = Ease::linear(),
               .onUpdate = [&] { ++updates; },
               .onComplete =
                   [&] {
                       ++completes;
                       // Read inside the callback, to show that the final values are written
                       // before onComplete runs.
                       seenAtComplete = {probe->x, probe->alpha, double(probe->count)};
                   }});
    clock->advance(80);
    EXPECT_DOUBLE_EQ(probe->x, 50);
    EXPECT_DOUBLE_EQ(probe->alpha, 0.5);
    EXPECT_EQ(probe->count, 5);
    // 80 ms hold five frames; the full 160 ms give ten, the last of which writes the end values
    // and still calls onUpdate.
    EXPECT_EQ(updates, 5);
    clock->advance(1000);
    EXPECT_EQ(updates, 10);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(seenAtComplete, (std::vector<double>{100, 1, 10}));
}

TEST_F(TweenTest, NewTweenReplacesOnlyTheSameProperty)
{
    int firstCompletes = 0, alphaOnlyCompletes = 0;
    Tween::to(probe.get(), 800, {{"x", 100}, {"alpha", 1}}, {.onComplete = [&] { ++firstCompletes; }});
    TweenHandle yTween =
        Tween::to(probe.get(), 800, {{"y", 40}}, {.onComplete = [&] { ++alphaOnlyCompletes; }});
    clock->advance(400);
    ASSERT_DOUBLE_EQ(probe->x, 75);
    // Replaces the running x; alpha keeps going in the first tween.
    Tween::to(probe.get(), 800, {{"x", 0}, {"y", 0}});
    EXPECT_FALSE(yTween.isActive()); // its only property was taken
    clock->advance(400);
    EXPECT_DOUBLE_EQ(probe->alpha, 1);
    // The first tween completes although x was taken from it, because alpha was still its own.
    EXPECT_EQ(firstCompletes, 1);
    EXPECT_EQ(alphaOnlyCompletes, 0);
    // The replacing tween starts at 75 and is at half its time, which is three quarters of the way
    // to 0, so x is 18.75.
    EXPECT_DOUBLE_EQ(probe->x, 75 - 75 * 0.75);
    clock->advance(400);
    EXPECT_DOUBLE_EQ(probe->x, 0);
}

TEST_F(TweenTest, DelayedTweenReplacesOthersOnlyWhenItStarts)
{
    Tween::to(probe.get(), 320, {{"alpha", 1}}, {.ease = Ease::linear()});
    // Its start value is read at 1600 ms, when alpha is 1. Read at creation it would be 0, and the
    // fade-out would go from 0 to 0.
    Tween::to(probe.get(), 320, {{"alpha", 0}}, {.ease = Ease::linear(), .delayMs = 1600});
    clock->advance(320);
    EXPECT_DOUBLE_EQ(probe->alpha, 1); // the fade-in ran to its end
    clock->advance(1280 + 160);
    EXPECT_DOUBLE_EQ(probe->alpha, 0.5); // the fade-out starts from where the property is
    clock->advance(160);
    EXPECT_DOUBLE_EQ(probe->alpha, 0);
}

TEST_F(TweenTest, KillByHandleTargetAndProperty)
{
    int completes = 0;
    TweenHandle h = Tween::to(probe.get(), 160, {{"x", 100}},
                              {.ease = Ease::linear(), .onComplete = [&] { ++completes; }});
    clock->advance(80);
    EXPECT_TRUE(h.isActive());
    h.kill();
    EXPECT_FALSE(h.isActive());
    clock->advance(1000);
    EXPECT_DOUBLE_EQ(probe->x, 50);
    EXPECT_EQ(completes, 0);

    Tween::to(probe.get(), 160, {{"x", 0}, {"y", 100}},
              {.ease = Ease::linear(), .onComplete = [&] { ++completes; }});
    clock->advance(80);
    Tween::killOf(probe.get(), {"x"});
    EXPECT_FALSE(Tween::isTweening(probe.get(), "x"));
    EXPECT_TRUE(Tween::isTweening(probe.get(), "y"));
    clock->advance(80);
    // Going from 50 towards 0, x had reached 25 when it was killed. y stayed in the tween, so that
    // tween still completes.
    EXPECT_DOUBLE_EQ(probe->x, 25);
    EXPECT_DOUBLE_EQ(probe->y, 100);
    EXPECT_EQ(completes, 1);

    Probe other;
    Tween::to(probe.get(), 160, {{"x", 100}, {"y", 0}});
    // Still waiting when killOf is called: without names the kill takes waiting tweens too, so
    // alpha stays 0.
    Tween::to(probe.get(), 160, {{"alpha", 1}}, {.delayMs = 500});
    Tween::to(&other, 160, {{"x", 100}});
    Tween::killOf(probe.get());
    EXPECT_FALSE(Tween::isTweening(probe.get()));
    EXPECT_TRUE(Tween::isTweening(&other));
    clock->advance(1000);
    EXPECT_DOUBLE_EQ(probe->alpha, 0);
    EXPECT_DOUBLE_EQ(other.x, 100);
    EXPECT_EQ(clock->pendingCount(), 0);
}

TEST_F(TweenTest, DurationZeroAppliesAtOnceWithCallbacks)
{
    int updates = 0, completes = 0;
    TweenHandle h = Tween::to(probe.get(), 0, {{"x", 7}, {"alpha", 1}},
                              {.onUpdate = [&] { ++updates; }, .onComplete = [&] { ++completes; }});
    // Zero duration is applied inside the call itself, so no clock advance is needed and the
    // returned handle is already inactive.
    EXPECT_DOUBLE_EQ(probe->x, 7);
    EXPECT_DOUBLE_EQ(probe->alpha, 1);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(h.isActive());
    EXPECT_EQ(clock->pendingCount(), 0);

    // With a delay it applies when the delay ends; an endless repeat cannot spin.
    Tween::to(probe.get(), 0, {{"x", 9}}, {.delayMs = 100, .repeat = -1, .onComplete = [&] { ++completes; }});
    clock->advance(99);
    EXPECT_DOUBLE_EQ(probe->x, 7);
    // The value arrives exactly at 100 ms, without waiting for a frame, and completes rises by
    // just one despite the endless repeat.
    clock->advance(1);
    EXPECT_DOUBLE_EQ(probe->x, 9);
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(clock->pendingCount(), 0);
}

TEST_F(TweenTest, RepeatAndYoyo)
{
    struct Case {
        int repeat;
        bool yoyo;
        std::vector<std::pair<qint64, double>> samples; // time, x
        qint64 completeAt;                              // -1: never
    };
    // Each run lasts 160 ms. A plain repeat jumps back: at 320 ms the third run has just begun, so
    // x is 0, while the last run ends at 100. With yoyo the second run goes backwards: 208 ms is
    // 48 ms into it, so x is 100 - 30 = 70. An odd number of yoyo repeats therefore ends at the
    // start value. The endless row checks that no drift builds up over a thousand runs.
    const std::vector<Case> cases{
        {2, false, {{80, 50}, {240, 50}, {320, 0}, {400, 50}, {480, 100}}, 480},
        {1, true, {{80, 50}, {160, 100}, {208, 70}, {320, 0}}, 320},
        {2, true, {{208, 70}, {400, 50}, {480, 100}}, 480},
        {-1, false, {{80, 50}, {16000 + 80, 50}, {160000 + 48, 30}}, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "repeat " << c.repeat << " yoyo " << c.yoyo);
        Clock &clk = Clock::useManual();
        Probe p;
        qint64 completedAt = -1;
        TweenHandle h =
            Tween::to(&p, 160, {{"x", 100}},
                      {.ease = Ease::linear(), .repeat = c.repeat, .yoyo = c.yoyo, .onComplete = [&] {
                           completedAt = clk.nowMs();
                       }});
        for (const auto &[time, x] : c.samples) {
            clk.advance(time - clk.nowMs());
            EXPECT_NEAR(p.x, x, 1e-9) << "at " << time;
        }
        // Long enough for the finite rows to finish, so completedAt is final and only an endless
        // tween is still active.
        clk.advance(100000);
        EXPECT_EQ(completedAt, c.completeAt);
        EXPECT_EQ(h.isActive(), c.completeAt < 0);
        h.kill();
    }
}

TEST_F(TweenTest, RoundingKeepsWholePixelsHalvesUpward)
{
    struct Case {
        double from, to;
        std::vector<double> perFrame; // values at 16, 32, 48, 64 ms of a 160 ms linear tween
    };
    // A 5 px tween over ten frames moves half a pixel per frame. Values round as floor(v + 0.5),
    // so halves go up for negative numbers too; -0 and 0 compare equal.
    const std::vector<Case> cases{
        {0, 5, {1, 1, 2, 2}},      // 0.5 -> 1, 1.0, 1.5 -> 2, 2.0
        {0, -5, {-0, -1, -1, -2}}, // -0.5 -> 0, -1.0, -1.5 -> -1, -2.0
        {10.2, 10.2, {10, 10, 10, 10}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        Clock &clk = Clock::useManual();
        Probe p;
        std::vector<double> seen;
        Tween::fromTo(&p, 160, {{"x", c.from, c.to}},
                      {.ease = Ease::linear(), .round = true, .onUpdate = [&] { seen.push_back(p.x); }});
        clk.advance(64);
        // Four frames give four entries: writing the start value does not call onUpdate.
        EXPECT_EQ(seen, c.perFrame);
        clk.advance(200);
        EXPECT_DOUBLE_EQ(p.x, std::floor(c.to + 0.5));
    }
}

TEST_F(TweenTest, FromToStartsAtItsStartValues)
{
    probe->x = 500;
    // x has a start and an end; y has only an end and therefore starts from its current 0.
    Tween::fromTo(probe.get(), 160, {{"x", 10, 20}, {"y", 50}}, {.ease = Ease::linear()});
    EXPECT_DOUBLE_EQ(probe->x, 10);
    clock->advance(80);
    EXPECT_DOUBLE_EQ(probe->x, 15);
    EXPECT_DOUBLE_EQ(probe->y, 25);

    // Delayed: the start values apply when it starts.
    probe->alpha = 0.3;
    Tween::fromTo(probe.get(), 160, {{"alpha", 1, 0}}, {.delayMs = 100});
    clock->advance(99);
    EXPECT_DOUBLE_EQ(probe->alpha, 0.3);
    clock->advance(1);
    EXPECT_DOUBLE_EQ(probe->alpha, 1);
}

TEST_F(TweenTest, CustomGetterAndSetter)
{
    double tint = 0.25;
    std::vector<double> written;
    auto prop = TweenProp::custom(
        "tint", [&] { return tint; },
        [&](double v) {
            tint = v;
            written.push_back(v);
        },
        1.0);
    Tween::to(probe.get(), 160, {prop}, {.ease = Ease::linear()});
    clock->advance(80);
    // Halfway from the 0.25 the getter returned to 1.
    EXPECT_DOUBLE_EQ(tint, 0.625);
    Tween::to(probe.get(), 160,
              {TweenProp::custom(
                  "tint", nullptr, [&](double v) { tint = v; }, 0.0)});
    EXPECT_TRUE(Tween::isTweening(probe.get(), "tint"));
    const size_t before = written.size();
    clock->advance(500);
    EXPECT_EQ(written.size(), before); // the first one was replaced by name
    EXPECT_DOUBLE_EQ(tint, 0);
}

TEST_F(TweenTest, UnknownOrNonNumericPropertyFailsTheTestAndMakesNoTween)
{
    int completes = 0;
    struct Case {
        const char *name;
        std::vector<TweenProp> props;
    };
    // The bad property stands first in one row and last in the other, so applying properties
    // before the whole list is checked would show up in x.
    const std::vector<Case> cases{
        {"unknown", {{"nosuch", 1}, {"x", 10}}},
        {"not numeric", {{"x", 10}, {"label", 3}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TweenHandle handle;
        // Catches the failure the engine reports and requires the given text in it; without this
        // macro the report would fail the test.
        EXPECT_NONFATAL_FAILURE(
            handle = Tween::to(probe.get(), 160, c.props, {.onComplete = [&] { ++completes; }}),
            "no numeric property");
        EXPECT_FALSE(handle.isActive());
        clock->advance(160);
        EXPECT_DOUBLE_EQ(probe->x, 0); // nothing of it ran, not even the good property
        EXPECT_EQ(completes, 0);
    }
    // Zero duration applies at once, so the name must be checked before that happens as well.
    EXPECT_NONFATAL_FAILURE(
        Tween::fromTo(probe.get(), 0, {{"nosuch", 0, 1}}, {.onComplete = [&] { ++completes; }}), "nosuch");
    EXPECT_EQ(completes, 0);
    // A null target gives an inactive handle and reports no failure; a report here would fail this
    // test.
    EXPECT_FALSE(Tween::to(nullptr, 100, {{"x", 1}}).isActive());
}

TEST_F(TweenTest, DestroyedTargetNeverCallsBack)
{
    int calls = 0;
    auto count = [&] { ++calls; };
    {
        Probe running, waiting;
        Tween::to(&running, 800, {{"x", 100}}, {.onUpdate = count, .onComplete = count});
        Tween::to(&waiting, 800, {{"x", 100}}, {.delayMs = 100, .onUpdate = count, .onComplete = count});
        // This setter does not touch the object, so nothing but the end of the target's life can
        // tell the engine to stop calling it.
        Tween::to(&running, 800,
                  {TweenProp::custom(
                      "tint", nullptr, [&](double) { ++calls; }, 1)});
        clock->advance(48);
        // Cleared just before the probes die, so anything counted from here on came during or
        // after their destruction.
        calls = 0;
    }
    clock->advance(2000);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Tween::activeCount(), 0);
    EXPECT_EQ(clock->pendingCount(), 0);

    // Deleted inside its own update: no complete, no further step.
    auto *doomed = new Probe;
    // The first update deletes the target while the engine is in the middle of its step, so the
    // engine must not touch the target again after the callback returns.
    Tween::to(doomed, 160, {{"x", 100}, {"y", 100}},
              {.onUpdate =
                   [&] {
                       ++calls;
                       delete doomed;
                   },
               .onComplete = count});
    clock->advance(1000);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, CallbacksMayChainTweensOfTheSameProperty)
{
    std::vector<double> ends;
    Tween::to(probe.get(), 160, {{"x", 100}}, {.onComplete = [&] {
                  ends.push_back(probe->x);
                  // Started while the finished tween is still being completed; it must not be
                  // removed together with that one.
                  Tween::to(probe.get(), 160, {{"x", 0}}, {.onComplete = [&] { ends.push_back(probe->x); }});
              }});
    clock->advance(160);
    EXPECT_TRUE(Tween::isTweening(probe.get(), "x"));
    clock->advance(160);
    EXPECT_EQ(ends, (std::vector<double>{100, 0}));
}

TEST_F(TweenTest, IdleEngineSchedulesNothing)
{
    EXPECT_EQ(clock->pendingCount(), 0);
    Tween::to(probe.get(), 300, {{"x", 100}});
    EXPECT_EQ(clock->pendingCount(), 1); // the frame beat
    Tween::to(probe.get(), 300, {{"y", 100}}, {.delayMs = 1000});
    clock->advance(320);
    EXPECT_EQ(clock->pendingCount(), 1); // only the delay: no beat while nothing runs
    EXPECT_EQ(Ticker::getInstance().count(), 0);
    clock->advance(700);
    EXPECT_TRUE(Tween::isTweening(probe.get(), "y"));
    EXPECT_EQ(clock->pendingCount(), 1);
    clock->advance(400);
    EXPECT_EQ(clock->pendingCount(), 0);
    EXPECT_EQ(Ticker::getInstance().count(), 0);
    EXPECT_EQ(Tween::activeCount(), 0);
}

TEST_F(TweenTest, AlongACurveThroughItsPoints)
{
    // Equal chords: the curve passes point i at i/3 of a linear walk.
    const QList<QPointF> points{{100, 0}, {100, 100}, {0, 100}};
    std::vector<QPointF> seen;
    bool done = false;
    // The curve starts at the probe's own position, (0, 0), which adds a first chord and makes
    // three of length 100. Linear ease keeps progress equal to time, so the corners fall on thirds
    // of 480 ms.
    Tween::along(probe.get(), 480, points,
                 {.ease = Ease::linear(),
                  .onUpdate = [&] { seen.emplace_back(probe->x, probe->y); },
                  .onComplete = [&] { done = true; }});
    const std::vector<std::pair<qint64, QPointF>> knots{{160, {100, 0}}, {320, {100, 100}}, {480, {0, 100}}};
    for (const auto &[time, point] : knots) {
        clock->advance(time - clock->nowMs());
        EXPECT_NEAR(probe->x, point.x(), 1e-9) << "at " << time;
        EXPECT_NEAR(probe->y, point.y(), 1e-9) << "at " << time;
    }
    EXPECT_TRUE(done);
    // Smooth, not a polyline: between the corners it bulges out, and no step jumps.
    ASSERT_GE(seen.size(), 15u);
    EXPECT_GT(seen[14].x(), 100.5); // at 240 ms
    // Thirty frames over 300 px of chords average 10 px, so 25 allows for the bulge but not for a
    // jump.
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_LT(QLineF(seen[i - 1], seen[i]).length(), 25.0);
}

TEST_F(TweenTest, AlongStartsFromTheCurrentPositionAndIsReplacedByPosition)
{
    probe->x = 10;
    probe->y = 20;
    Tween::along(probe.get(), 800, {{50, 50}, {200, 0}});
    clock->advance(16);
    EXPECT_NEAR(probe->x, 10, 10);
    EXPECT_NEAR(probe->y, 20, 10);
    Tween::to(probe.get(), 160, {{"x", 0}}); // takes x; y keeps following the curve
    EXPECT_TRUE(Tween::isTweening(probe.get(), "y"));
    clock->advance(800);
    // The curve ends at (200, 0), so x shows the end of the replacing tween and not that of the
    // curve.
    EXPECT_DOUBLE_EQ(probe->x, 0);
    EXPECT_DOUBLE_EQ(probe->y, 0);
}

#include "TweenTest.moc"
