// The scroll-bar engine as a person drives it through parts an owner drew: track presses, thumb drags and
// held arrows with the pointer on the real window, on the manual clock; the values its updater hears,
// reversed, silent and bounded moves, a track with no room, and clear() in the middle of each press.

#include "assets/style/ScrollBarStyle.h"
#include "data/MainData.h"
#include "quobits/scroll/QBScrollbar.h"
#include "support/DisplayFixture.h"

#include <QPointer>

#include <cmath>

namespace {
class ScrollBarEngineTest : public DisplayFixture {
protected:
    static DisplayNode *box(const QString &name, DisplayNode *parent, qreal w, qreal h, QRgb colour)
    {
        auto *n = new DisplayNode(name, parent);
        n->graphics().beginFill(colour);
        n->graphics().drawRect(0, 0, w, h);
        n->graphics().endFill();
        return n;
    }

    // A track clip at (100, 100): a track 20 across and trackLength along the axis with a thumb 40 long,
    // and the two arrows (20 square) 10 before and after it.
    void build(qreal trackLength = 200, bool vertical = true)
    {
        _vertical = vertical;
        track = new DisplayNode(QStringLiteral("mcTrack"), root());
        track->setPos(100, 100);
        const qreal w = vertical ? 20 : trackLength, h = vertical ? trackLength : 20;
        bg = box(QStringLiteral("mcBG"), track, w, h, 0xD9D9D9);
        thumb = box(QStringLiteral("mcDrag"), track, vertical ? 20 : 40, vertical ? 40 : 20, 0x6B7A8C);
        up = box(QStringLiteral("mcUp"), root(), 20, 20, 0x2FB36B);
        down = box(QStringLiteral("mcDown"), root(), 20, 20, 0xE0524A);
        up->setPos(vertical ? QPointF(100, 70) : QPointF(70, 100));
        down->setPos(vertical ? QPointF(100, 110 + trackLength) : QPointF(110 + trackLength, 100));
    }

    QBScrollbar *engine(bool reverse = false, bool snap = false, qreal arrowStep = 3, bool useArrows = true,
                        bool withArrows = true)
    {
        auto *e = new QBScrollbar(root());
        e->setStage(&stage());
        e->setMcTrack(track);
        if (withArrows) {
            e->setMcUpLeft(up);
            e->setMcDownRight(down);
        }
        e->initialize([this](qreal v) { values.push_back(v); }, _vertical, useArrows, arrowStep, reverse,
                      snap);
        return e;
    }

    // A point on the track, `along` its axis and in the middle across it.
    QPointF onTrack(qreal along)
    {
        return track->localToGlobal(_vertical ? QPointF(10, along) : QPointF(along, 10));
    }
    qreal thumbAt() const { return _vertical ? thumb->y() : thumb->x(); }
    // A glide to its end, on the frame at or after its duration.
    void glideOut() { advance(scrollBarStyle().glideMs + 1000 / Stage::FrameRateActive); }

    DisplayNode *track = nullptr, *bg = nullptr, *thumb = nullptr, *up = nullptr, *down = nullptr;
    std::vector<qreal> values;

private:
    bool _vertical = true;
};
} // namespace

TEST_F(ScrollBarEngineTest, StylePinsGlideAndArrowTiming)
{
    const ScrollBarStyle &st = scrollBarStyle();
    EXPECT_EQ(st.glideMs, 400);
    EXPECT_EQ(st.glideEase.type(), QEasingCurve::OutExpo);
    EXPECT_EQ(st.arrowRepeatDelayMs, 200);
    EXPECT_EQ(st.arrowRepeatMs, 10);
    EXPECT_EQ(st.precision, 100);
}

TEST_F(ScrollBarEngineTest, TrackPressCentresTheThumbOnThePointerAndReportsItsValue)
{
    // Track 200, thumb 40: R 160. Each press glides the thumb out of the way before the next.
    build(200);
    QBScrollbar *e = engine();
    EXPECT_EQ(e->range(), 160);
    struct Case {
        qreal pointer, thumb, value;
    } cases[] = {
        {100, 80, 0.5}, // three presses in turn
        {5, 0, 0},      // raised to the minimum
        {195, 160, 1},  // lowered to R
        {73, 53, 0.33}, // 53/160 = 0.33125
        {99, 79, 0.49}, // 79/160 = 0.49375
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "pointer " << c.pointer);
        values.clear();
        press(onTrack(c.pointer));
        ASSERT_EQ(values.size(), 1u) << "reported at the press, before the thumb arrives";
        EXPECT_DOUBLE_EQ(values[0], c.value);
        EXPECT_DOUBLE_EQ(e->percent(), c.value);
        release(onTrack(c.pointer));
        glideOut();
        EXPECT_EQ(thumbAt(), c.thumb);
    }
    EXPECT_FALSE(stage().hasStageListeners()) << "each release ends the watching";
}

TEST_F(ScrollBarEngineTest, TrackPressFollowsThePointerUntilReleaseAnywhere)
{
    build(200);
    QBScrollbar *e = engine();
    press(onTrack(100));
    move(onTrack(140));  // thumb to 120: 0.75
    move(onTrack(140));  // the same place: nothing new
    move({400, 400});    // off the bar: follows along the axis only (y 400 is 300 on the track)
    release({400, 400}); // released away from the bar
    move(onTrack(60));   // no longer watched
    EXPECT_EQ(values, (std::vector<qreal>{0.5, 0.75, 1}));
    glideOut();
    EXPECT_EQ(thumbAt(), 160);
    EXPECT_EQ(e->percent(), 1);
}

TEST_F(ScrollBarEngineTest, TouchAndDesktopRulesDriveItAlike)
{
    build(200);
    for (const bool mobile : {true, false}) {
        SCOPED_TRACE(mobile ? "touch" : "desktop");
        MainData::MOBILE = mobile;
        thumb->setY(0);
        values.clear();
        QBScrollbar *e = engine();
        press(onTrack(100)); // track: 0.5
        move(onTrack(140));  // follows: 0.75
        release(onTrack(140));
        glideOut();
        press(thumb->localToGlobal({10, 10})); // drag from 120, grabbed 10 in
        move(onTrack(50));                     // 40: 0.25
        release(onTrack(50));
        glideOut();
        press(down->localToGlobal({10, 10})); // 46: 0.29
        release(down->localToGlobal({10, 10}));
        EXPECT_EQ(values, (std::vector<qreal>{0.5, 0.75, 0.25, 0.29}));
        EXPECT_FALSE(stage().hasStageListeners());
        EXPECT_TRUE(thumb->filters().isEmpty()) << "no pressed look: the owner draws the looks";
        e->clear();
    }
}

TEST_F(ScrollBarEngineTest, PressingTwiceAtTheSameSpotReportsOnce)
{
    build(200);
    engine();
    // A quick second tap, before the thumb has glided under the pointer: a second track press.
    press(onTrack(100));
    release(onTrack(100));
    press(onTrack(100));
    release(onTrack(100));
    EXPECT_EQ(values, (std::vector<qreal>{0.5}));
}

TEST_F(ScrollBarEngineTest, ThumbDragKeepsTheGrabOffset)
{
    build(200);
    struct Case {
        qreal grab;    // where the thumb is pressed, below its top
        qreal pointer; // where the pointer goes on the track
        qreal thumb, value;
    } cases[] = {
        {10, 70, 60, 0.38},  // a drag: 60/160 = 0.375, halves upward
        {30, 100, 70, 0.44}, // 70/160 = 0.4375
        {10, 5, 0, 0},       // raised to the minimum
        {20, 300, 160, 1},   // lowered to R
        {39, 119, 80, 0.5},  // grabbed at its very end
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "grab " << c.grab << " pointer " << c.pointer);
        QBScrollbar *e = engine();
        values.clear();
        press(thumb->localToGlobal({10, c.grab}));
        EXPECT_TRUE(values.empty()) << "the press itself moves nothing";
        EXPECT_EQ(thumbAt(), 0);
        move(onTrack(c.pointer));
        glideOut();
        EXPECT_EQ(thumbAt(), c.thumb);
        EXPECT_DOUBLE_EQ(e->percent(), c.value);
        EXPECT_EQ(values.size(), c.value == 0 ? 0u : 1u) << "reported when changed";
        release(onTrack(c.pointer));
        e->clear();
        e->reset(false);
        thumb->setY(0);
    }
}

TEST_F(ScrollBarEngineTest, DragGlidesWithAShortExponentialEaseAndANewMoveReplacesTheRunningOne)
{
    build(200);
    engine();
    press(thumb->localToGlobal({10, 10}));
    move(onTrack(170)); // target 160
    advance(40);        // a tenth of the glide: an exponential ease-out is far along already
    const qreal early = thumbAt();
    EXPECT_GT(early, 50);
    EXPECT_LT(early, 160);
    move(onTrack(50)); // target 40: the new glide starts from where the thumb is
    advance(10);
    EXPECT_LT(thumbAt(), early);
    glideOut();
    EXPECT_EQ(thumbAt(), 40);
    release(onTrack(50));
}

TEST_F(ScrollBarEngineTest, HeldArrowStepsTwiceAtOnceThenRepeatsFromAFifthOfASecond)
{
    build(200);
    QBScrollbar *e = engine();
    e->setSpecificXYFromPer(0.5, 0); // thumb at 80
    ASSERT_EQ(thumbAt(), 80);

    press(down->localToGlobal({10, 10}));
    struct Step {
        qint64 atMs;
        qreal thumb;
    } held[] = {
        {0, 86}, {100, 86}, {200, 86}, {210, 89}, {220, 92}, {250, 101},
    };
    qint64 now = 0;
    for (const Step &s : held) {
        advance(s.atMs - now);
        now = s.atMs;
        EXPECT_EQ(thumbAt(), s.thumb) << "at " << s.atMs << " ms";
    }
    EXPECT_TRUE(e->isArrowRepeating());
    release({500, 400}); // anywhere
    EXPECT_FALSE(e->isArrowRepeating());
    advance(100);
    EXPECT_EQ(thumbAt(), 101);
    EXPECT_DOUBLE_EQ(values.back(), 0.63); // 101/160 = 0.63125

    // Up: toward 0, and it stops there.
    press(up->localToGlobal({10, 10}));
    EXPECT_EQ(thumbAt(), 95);
    advance(1000);
    EXPECT_EQ(thumbAt(), 0);
    release(up->localToGlobal({10, 10}));
    EXPECT_EQ(values.back(), 0);

    // Down held long: it stops at R.
    press(down->localToGlobal({10, 10}));
    advance(2000);
    EXPECT_EQ(thumbAt(), 160);
    release(down->localToGlobal({10, 10}));
    EXPECT_EQ(values.back(), 1);
    EXPECT_EQ(clock().pendingCount(), 0) << "nothing left scheduled after the releases";
}

TEST_F(ScrollBarEngineTest, ArrowReleasedBeforeTheRepeatStartsCancelsIt)
{
    build(200);
    QBScrollbar *e = engine();
    press(down->localToGlobal({10, 10}));
    advance(150);
    release(down->localToGlobal({10, 10}));
    advance(500);
    EXPECT_EQ(thumbAt(), 6);
    EXPECT_FALSE(e->isArrowRepeating());
    EXPECT_EQ(clock().pendingCount(), 0);
}

TEST_F(ScrollBarEngineTest, ArrowStepPutsTheThumbThereAtOnceEvenMidGlide)
{
    build(200);
    QBScrollbar *e = engine();
    std::vector<qreal> targets;
    e->addUpdatePer([&](qreal p) { targets.push_back(p); });
    e->setSpecificXYFromPer(1); // glide toward 160 ...
    advance(20);
    const qreal mid = thumbAt();
    press(down->localToGlobal({10, 10})); // ... caught by an arrow step
    EXPECT_EQ(thumbAt(), mid + 6);
    advance(100);
    EXPECT_EQ(thumbAt(), mid + 6) << "the glide does not pull it on";
    release(down->localToGlobal({10, 10}));
    EXPECT_EQ(targets, (std::vector<qreal>{160})) << "arrow steps are no animated moves";
}

TEST_F(ScrollBarEngineTest, ReversedEngineReportsOneLessTheValueAndStartsAtOne)
{
    build(200);
    QBScrollbar *e = engine(/*reverse*/ true);
    EXPECT_EQ(e->percent(), 1);
    press(onTrack(5)); // position 0: 1 - 0 is the value it started with
    release(onTrack(5));
    EXPECT_TRUE(values.empty());
    glideOut();
    press(onTrack(60)); // position 40: 0.25
    release(onTrack(60));
    glideOut();
    press(onTrack(113)); // position 93: 0.58125 -> 0.58, reversed exactly 0.42
    release(onTrack(113));
    glideOut();
    press(onTrack(195));
    release(onTrack(195));
    EXPECT_EQ(values, (std::vector<qreal>{0.75, 0.42, 0}));

    // The owner's value is the reversed one: 0.25 puts the thumb three quarters along.
    e->setSpecificXYFromPer(0.25, 0);
    EXPECT_EQ(thumbAt(), 120);
    EXPECT_EQ(e->percent(), 0.25);
    e->reset();
    EXPECT_EQ(thumbAt(), 0) << "reset moves at once";
    EXPECT_EQ(values.back(), 1);
}

TEST_F(ScrollBarEngineTest, SilentSetGlidesWithoutCallingAndALaterEqualValueCallsNothing)
{
    build(240); // R 200
    QBScrollbar *e = engine();
    std::vector<qreal> targets;
    e->addUpdatePer([&](qreal p) { targets.push_back(p); });
    e->setSpecificXYFromPer(0.5);
    EXPECT_EQ(targets, (std::vector<qreal>{100})) << "the per-position callback hears the target first";
    EXPECT_EQ(thumbAt(), 0);
    // A press that yields 0.5, before the thumb has left.
    press(onTrack(120));
    release(onTrack(120));
    advance(200);
    EXPECT_GT(thumbAt(), 0);
    EXPECT_LT(thumbAt(), 100);
    advance(200 + 1000 / Stage::FrameRateActive);
    EXPECT_EQ(thumbAt(), 100) << "there in 0.4 s";
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(e->percent(), 0.5);

    // The owner's value is stored as given, not as a multiple of the precision.
    e->setSpecificXYFromPer(1.0 / 3, 0);
    EXPECT_NEAR(thumbAt(), 200.0 / 3, 1e-9) << "not rounded without snap";
    EXPECT_EQ(e->percent(), 1.0 / 3);
    EXPECT_TRUE(values.empty());
}

TEST_F(ScrollBarEngineTest, SnapKeepsEveryAnimatedPositionWhole)
{
    build(200);
    QBScrollbar *e = engine(false, /*snap*/ true);
    std::vector<qreal> targets;
    e->addUpdatePer([&](qreal p) { targets.push_back(p); });
    e->setSpecificXYFromPer(1.0 / 3); // target 53.33...
    for (int t = 0; t < 420; t += 7) {
        advance(7);
        EXPECT_EQ(thumbAt(), std::round(thumbAt())) << "at " << t << " ms";
    }
    EXPECT_EQ(thumbAt(), 53);
    EXPECT_NEAR(targets.at(0), 160.0 / 3, 1e-9) << "the callback hears the exact target";
}

TEST_F(ScrollBarEngineTest, BoundsHoldPressesDragsAndArrowsButNotSpecificMoves)
{
    build(200);
    QBScrollbar *e = engine();
    e->setXYMin(10);
    press(onTrack(100)); // the thumb out of the way
    release(onTrack(100));
    glideOut();
    press(onTrack(5)); // track press: at least 10
    release(onTrack(5));
    glideOut();
    EXPECT_EQ(thumbAt(), 10);
    EXPECT_DOUBLE_EQ(values.back(), 0.06); // 10/160 = 0.0625

    press(thumb->localToGlobal({10, 20})); // drag far up
    move({110, 20});
    release({110, 20});
    glideOut();
    EXPECT_EQ(thumbAt(), 10);

    press(up->localToGlobal({10, 10})); // arrow held up
    advance(1000);
    release(up->localToGlobal({10, 10}));
    EXPECT_EQ(thumbAt(), 10);

    e->setSpecificXY(0);
    glideOut();
    EXPECT_EQ(thumbAt(), 0) << "specific moves are not clamped";
    EXPECT_EQ(values.back(), 0);
    e->setMin();
    glideOut();
    EXPECT_EQ(thumbAt(), 10);

    // The maximum is R unless set; setting it moves only setMax, presses still reach R.
    e->setMax();
    glideOut();
    EXPECT_EQ(thumbAt(), 160);
    e->setXYMax(120);
    e->setMax();
    glideOut();
    EXPECT_EQ(thumbAt(), 120);
    EXPECT_DOUBLE_EQ(values.back(), 0.75);
    press(onTrack(199));
    release(onTrack(199));
    glideOut();
    EXPECT_EQ(thumbAt(), 160);
}

TEST_F(ScrollBarEngineTest, TrackNoLongerThanTheThumbReportsZeroNeverNaN)
{
    build(200);
    QBScrollbar *e = engine();
    e->setSpecificXYFromPer(0.5, 0);
    // The owner resizes the track to the thumb's length, then shorter.
    for (const qreal length : {40.0, 25.0}) {
        SCOPED_TRACE(testing::Message() << "track " << length);
        bg->setHeight(length);
        EXPECT_EQ(e->range(), 0);
        values.clear();
        press(down->localToGlobal({10, 10}));
        release(down->localToGlobal({10, 10}));
        press(thumb->localToGlobal({10, 5}));
        move(onTrack(30));
        release(onTrack(30));
        e->setSpecificXY(30);
        e->setSpecificXYFromPer(0.7, 0);
        glideOut();
        for (const qreal v : values)
            EXPECT_FALSE(std::isnan(v));
        EXPECT_EQ(thumbAt(), 0);
        if (length == 40.0)
            EXPECT_EQ(values, (std::vector<qreal>{0})) << "0 once, from the stored 0.5";
    }
    // Reversed, the thumb's only place is its start: 1, which it started at.
    e->clear();
    QBScrollbar *r = engine(/*reverse*/ true);
    values.clear();
    press(thumb->localToGlobal({10, 5}));
    move(onTrack(20));
    release(onTrack(20));
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(r->percent(), 1);
}

TEST_F(ScrollBarEngineTest, HorizontalEngineWorksAlongX)
{
    build(200, /*vertical*/ false);
    QBScrollbar *e = engine();
    press(onTrack(100));
    release(onTrack(100));
    glideOut();
    EXPECT_EQ(thumb->x(), 80);
    EXPECT_EQ(thumb->y(), 0);
    press(thumb->localToGlobal({10, 10})); // grabbed 10 in
    move(onTrack(150));
    release(onTrack(150));
    glideOut();
    EXPECT_EQ(thumb->x(), 140);
    press(up->localToGlobal({10, 10}));
    release(up->localToGlobal({10, 10}));
    EXPECT_EQ(thumb->x(), 134);
    EXPECT_EQ(values, (std::vector<qreal>{0.5, 0.88, 0.84})); // 140/160 = 0.875, 134/160 = 0.8375
    EXPECT_FALSE(e->isVertical());
}

TEST_F(ScrollBarEngineTest, PartsTakeTheHandCursorAndArrowsFollowTheOptions)
{
    build(200);
    QBScrollbar *e = engine();
    for (DisplayNode *n : {bg, thumb, up, down}) {
        SCOPED_TRACE(qPrintable(n->name()));
        move(n->localToGlobal({10, n == bg ? 150 : 10}));
        EXPECT_EQ(stage().cursorShape(), Qt::PointingHandCursor);
    }
    e->clear();
    move(up->localToGlobal({10, 12}));
    EXPECT_EQ(stage().cursorShape(), Qt::ArrowCursor) << "clear takes the hand cursor away";

    // No arrows wanted: the given ones are hidden.
    engine(false, false, 3, /*useArrows*/ false);
    EXPECT_FALSE(up->isVisible());
    EXPECT_FALSE(down->isVisible());

    // Arrows wanted but one missing: none is wired.
    up->setVisible(true);
    down->setVisible(true);
    auto *one = new QBScrollbar(root());
    one->setMcTrack(track);
    one->setMcDownRight(down);
    one->initialize([this](qreal v) { values.push_back(v); });
    values.clear();
    press(down->localToGlobal({10, 10}));
    advance(500);
    release(down->localToGlobal({10, 10}));
    EXPECT_TRUE(values.empty());
    EXPECT_FALSE(one->isArrowRepeating());
}

TEST_F(ScrollBarEngineTest, ClearInTheMiddleOfEachPressLeavesNothingThatCallsBack)
{
    build(200);
    enum class Kind { Track, Drag, ArrowWaiting, ArrowRepeating };
    for (const Kind kind : {Kind::Track, Kind::Drag, Kind::ArrowWaiting, Kind::ArrowRepeating}) {
        SCOPED_TRACE(int(kind));
        thumb->setY(0);
        QBScrollbar *e = engine();
        switch (kind) {
        case Kind::Track:
            press(onTrack(100));
            glideOut();
            break;
        case Kind::Drag:
            press(thumb->localToGlobal({10, 10}));
            break;
        case Kind::ArrowWaiting:
            press(down->localToGlobal({10, 10}));
            advance(100);
            break;
        case Kind::ArrowRepeating:
            press(down->localToGlobal({10, 10}));
            advance(300);
            break;
        }
        values.clear();
        const qreal at = thumbAt();
        e->clear();
        EXPECT_FALSE(stage().hasStageListeners());
        EXPECT_EQ(clock().pendingCount(), 0);
        EXPECT_FALSE(e->isArrowRepeating());
        move(onTrack(150));
        advance(1000);
        release(onTrack(150));
        press(onTrack(30));
        release(onTrack(30));
        glideOut();
        EXPECT_TRUE(values.empty());
        EXPECT_EQ(thumbAt(), at);
        for (DisplayNode *n : {bg, thumb, up, down})
            EXPECT_FALSE(n->hasListeners(PointerType::Press)) << qPrintable(n->name());
    }
}

TEST_F(ScrollBarEngineTest, OwnerMayClearFromItsUpdater)
{
    build(200);
    QPointer<QBScrollbar> e = new QBScrollbar(root());
    e->setMcTrack(track);
    e->setMcUpLeft(up);
    e->setMcDownRight(down);
    int calls = 0;
    e->initialize([&](qreal) {
        ++calls;
        e->clear();
    });
    press(onTrack(100));
    move(onTrack(150));
    release(onTrack(150));
    press(down->localToGlobal({10, 10}));
    advance(500);
    release(down->localToGlobal({10, 10}));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(stage().hasStageListeners());
    EXPECT_EQ(clock().pendingCount(), 0);
}

TEST_F(ScrollBarEngineTest, PartsPutOnTheSurfaceAfterInitializeWork)
{
    // Built and wired away from any surface, then placed.
    auto *holder = new DisplayNode;
    track = new DisplayNode(QStringLiteral("mcTrack"), holder);
    bg = box(QStringLiteral("mcBG"), track, 20, 200, 0xD9D9D9);
    thumb = box(QStringLiteral("mcDrag"), track, 20, 40, 0x6B7A8C);
    auto *e = new QBScrollbar(holder);
    e->setMcTrack(track);
    e->initialize([this](qreal v) { values.push_back(v); }, true, false);
    EXPECT_EQ(e->stage(), nullptr);
    root()->addChild(holder);
    track->setPos(100, 100);
    press(onTrack(100));
    move(onTrack(140));
    release(onTrack(140));
    EXPECT_EQ(values, (std::vector<qreal>{0.5, 0.75}));
    EXPECT_FALSE(stage().hasStageListeners());
}
