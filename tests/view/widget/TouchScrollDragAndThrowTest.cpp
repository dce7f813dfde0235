// The touch scroller as a finger meets it on the real window, on the manual clock: drags with the
// rubber band past either end, the settle-back, flicks measured from the older sample and limited, the
// throw, a press that catches the moving content, lock, short content and a viewport that grows.

#include "assets/style/TouchScrollStyle.h"
#include "platform/anim/ThrowPath.h"
#include "platform/display/ScrollWindow.h"
#include "support/DisplayFixture.h"
#include "view/widget/TouchScrollView.h"

#include <QPointer>

#include <cmath>

namespace {
constexpr qreal Left = 40, Top = 40, Width = 300, Height = 400;
const QRgb Palette[] = {0xE0524A, 0x2FB36B, 0x3D8BFD, 0xF2B134};

// A row as the grid makes one: it counts the presses it gets and hands each to the scroller.
class Row : public DisplayNode {
public:
    Row(int index, qreal height, TouchScrollView *scroller) : DisplayNode(QString("row%1").arg(index))
    {
        graphics().beginFill(Palette[index % 4]);
        graphics().drawRect(0, 0, Width, height);
        setY(index * height);
        on(PointerType::Press, this, [this, scroller](PointerEvent &) {
            ++presses;
            scroller->down();
        });
    }
    int presses = 0;
};

class TouchScrollDragAndThrowTest : public DisplayFixture {
protected:
    // A scroller of Width x Height at (Left, Top) holding count rows of rowHeight.
    void build(int count, qreal rowHeight = 40)
    {
        scroller = TouchScrollView::create();
        ASSERT_NE(scroller, nullptr);
        root()->addChild(scroller);
        scroller->setPos(Left, Top);
        scroller->initialize(Width, Height);
        rows.clear();
        for (int i = 0; i < count; ++i) {
            auto *row = new Row(i, rowHeight, scroller);
            scroller->addContentChild(row);
            rows.append(row);
        }
        scroller->update();
        rowH = rowHeight;
    }
    qreal contentY() const { return scroller->mcContent->y(); }
    bool live() const { return scroller->scrollWindow()->mode() == ScrollWindow::Mode::Live; }
    int pressesOnRows() const
    {
        int n = 0;
        for (const auto &r : rows)
            n += r ? r->presses : 0;
        return n;
    }
    // A point of the viewport, from its top-left.
    static QPointF at(qreal x, qreal y) { return {Left + x, Top + y}; }
    // The finger goes down at y, travels by dy in steps, one every stepMs, and stays down.
    void drag(qreal y, qreal dy, int steps = 10, int stepMs = 10)
    {
        press(at(150, y));
        for (int i = 1; i <= steps; ++i) {
            advance(stepMs);
            move(at(150, y + dy * i / steps));
        }
    }
    // Holds the finger still long enough for both samples to catch up, so the release throws nothing.
    void hold(qreal y)
    {
        for (int i = 1; i <= 4; ++i) {
            advance(touchScrollStyle().sampleMs + 10);
            move(at(150 + (i % 2), y)); // a move the window system does not drop
        }
    }
    // Where a drag of the given travel starts, so that the finger stays on the stage.
    static qreal from(qreal finger) { return finger < 0 ? 380 : 20; }
    // Drags the content by travel in drags of at most 300 px, each ending with the finger held still.
    void scrollBy(qreal travel)
    {
        while (travel != 0) {
            const qreal step = std::clamp<qreal>(travel, -300, 300);
            drag(from(step), step, 6);
            hold(from(step) + step);
            release(at(150, from(step) + step));
            travel -= step;
        }
    }
    // The colour the live window shows at a viewport point.
    QRgb shown(qreal x, qreal y) { return shownIn(grabWindow(), x, y); }
    static QRgb shownIn(const QImage &img, qreal x, qreal y)
    {
        return img.pixel(at(x, y).toPoint()) & 0xFFFFFF;
    }
    // The colour of the row that content position y lies in (the stage's beyond either end).
    QRgb rowColour(qreal y) const
    {
        if (y < 0 || y >= rows.size() * rowH)
            return Style::Slate900;
        return Palette[int(std::floor(y / rowH)) % 4];
    }
    ThrowParams throwParams(qreal speed) const
    {
        const TouchScrollStyle &st = touchScrollStyle();
        ThrowParams p;
        p.velocity = speed;
        p.min = -(rows.size() * rowH - Height);
        p.max = 0;
        p.resistance = st.resistance;
        p.minDurationMs = st.throwMinMs;
        p.maxDurationMs = st.throwMaxMs;
        p.overshootMs = st.throwOvershootMs;
        return p;
    }

    QPointer<TouchScrollView> scroller;
    QList<QPointer<Row>> rows;
    qreal rowH = 40;
};
} // namespace

TEST_F(TouchScrollDragAndThrowTest, StylePinsTheMotion)
{
    const TouchScrollStyle &st = touchScrollStyle();
    EXPECT_EQ(st.rubberBand, 0.5);
    EXPECT_EQ(st.sampleMs, 50);
    EXPECT_EQ(st.speedLimit, 3000);
    EXPECT_EQ(st.resistance, 300);
    EXPECT_EQ(st.throwMinMs, 250);
    EXPECT_EQ(st.throwMaxMs, 10000);
    EXPECT_EQ(st.throwOvershootMs, 1000);
    EXPECT_EQ(st.settleMs, 1000);
    EXPECT_EQ(st.heightChangeMs, 500);
    EXPECT_EQ(st.ease.type(), QEasingCurve::OutQuint);
    // At the limit speed the throw runs the longest allowed time.
    EXPECT_EQ(ThrowPath(0, throwParams(3000), st.ease).naturalDurationMs(), 10000);
}

TEST_F(TouchScrollDragAndThrowTest, ContentFollowsTheFingerAndHalvesItsSpeedPastEitherEnd)
{
    // 25 rows of 40: the content can move from 0 up to -600.
    struct Case {
        const char *name;
        qreal startY; // where the content is parked first
        qreal finger; // travel of the finger, downwards positive
        qreal expectY;
    } cases[] = {
        {"inside", 0, -120, -120},
        {"100 past the top shows 50", 0, 100, 50},
        {"past the top from further down", -60, 100, 20},
        {"to the bottom end exactly", -500, -100, -600},
        {"200 past the bottom shows half of it", -500, -300, -700},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        build(25);
        scrollBy(c.startY);
        ASSERT_EQ(contentY(), c.startY);
        ASSERT_EQ(scroller->state(), TouchScrollView::State::Idle);
        const int before = pressesOnRows();
        drag(from(c.finger), c.finger);
        EXPECT_EQ(contentY(), c.expectY);
        EXPECT_EQ(scroller->state(), TouchScrollView::State::Dragging);
        EXPECT_FALSE(live());
        EXPECT_TRUE(scroller->scrollWindow()->isListening());
        // What the window shows is the still image, where the content stands.
        const QImage img = grabWindow();
        EXPECT_EQ(shownIn(img, 150, 30), rowColour(30 - c.expectY));
        EXPECT_EQ(shownIn(img, 150, 390), rowColour(390 - c.expectY));
        EXPECT_TRUE(windowMatchesRender());
        EXPECT_EQ(pressesOnRows(), before + 1);
        hold(from(c.finger) + c.finger);
        release(at(150, from(c.finger) + c.finger));
        advance(2000);
        scroller->clear();
        delete scroller;
    }
}

TEST_F(TouchScrollDragAndThrowTest, ReleasePastAnEndSettlesBackOverOneSecond)
{
    struct Case {
        const char *name;
        qreal parkY, finger;
        qreal pastY, restY;
    } cases[] = {
        {"top", 0, 100, 50, 0},
        {"bottom", -500, -200, -650, -600},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        build(25);
        scrollBy(c.parkY);
        drag(from(c.finger), c.finger, 20);
        ASSERT_EQ(contentY(), c.pastY);
        release(at(150, from(c.finger) + c.finger));
        EXPECT_EQ(scroller->state(), TouchScrollView::State::Settling);
        EXPECT_FALSE(live());
        advance(400);
        const qreal travelled = (contentY() - c.pastY) / (c.restY - c.pastY);
        EXPECT_GT(travelled, 0.9); // the strong ease-out covers most of the way early
        EXPECT_LT(travelled, 1.0);
        advance(560);
        EXPECT_EQ(scroller->state(), TouchScrollView::State::Settling);
        advance(60);
        EXPECT_EQ(contentY(), c.restY);
        EXPECT_EQ(scroller->state(), TouchScrollView::State::Idle);
        EXPECT_TRUE(live());
        EXPECT_FALSE(scroller->scrollWindow()->isListening());
        EXPECT_EQ(shown(150, 390), rowColour(390 - c.restY));
        scroller->clear();
        delete scroller;
    }
}

TEST_F(TouchScrollDragAndThrowTest, ReleaseSpeedComesFromTheOlderSampleAndIsLimited)
{
    // 250 rows of 40: room for the longest throw. The finger travels in 10 steps of 10 ms; the older
    // sample is then the one of 60 ms (the newer that of 70 ms), so the release measures 0.4 of the
    // travel over 40 ms, or over 240 ms after a pause.
    struct Case {
        const char *name;
        qreal finger; // travel over the 100 ms
        int pauseMs;  // the finger rests before letting go
        qreal speed;  // px/s the throw leaves at
    } cases[] = {
        {"flick up", -160, 0, -64 / 0.040},
        {"flick down", 160, 0, 64 / 0.040},
        {"flick up after a pause", -160, 200, -64 / 0.240},
        {"fast flick up is limited", -400, 0, -3000},
        {"fast flick down is limited", 400, 0, 3000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        build(250);
        if (c.finger > 0) // room above: park the content further down first
            scrollBy(-2400);
        const qreal start = contentY();
        const qreal y0 = c.finger < 0 ? 390 : 10;
        press(at(150, y0));
        for (int i = 1; i <= 10; ++i) {
            advance(10);
            move(at(150, y0 + c.finger * i / 10));
        }
        advance(c.pauseMs);
        release(at(150, y0 + c.finger));
        const qreal thrownFrom = start + c.finger;
        ASSERT_EQ(contentY(), thrownFrom);
        ASSERT_EQ(scroller->state(), TouchScrollView::State::Settling);
        const ThrowPath path(thrownFrom, throwParams(c.speed), touchScrollStyle().ease);
        advance(path.durationMs() - 40);
        EXPECT_EQ(scroller->state(), TouchScrollView::State::Settling);
        advance(80);
        EXPECT_EQ(scroller->state(), TouchScrollView::State::Idle);
        EXPECT_EQ(contentY(), std::floor(path.end() + 0.5));
        EXPECT_TRUE(live());
        scroller->clear();
        delete scroller;
    }
}

TEST_F(TouchScrollDragAndThrowTest, PressAndReleaseInPlaceEndsTheScrollWithoutAThrow)
{
    build(25);
    press(at(150, 100));
    EXPECT_EQ(scroller->state(), TouchScrollView::State::Pressed);
    EXPECT_TRUE(live()); // a press alone changes nothing on screen
    advance(300);
    release(at(150, 100));
    EXPECT_EQ(scroller->state(), TouchScrollView::State::Idle);
    EXPECT_EQ(contentY(), 0);
    EXPECT_TRUE(live());
    EXPECT_EQ(pressesOnRows(), 1);
    EXPECT_FALSE(stage().hasStageListeners());
}

TEST_F(TouchScrollDragAndThrowTest, PressDuringAThrowCatchesTheContentAndNoRowGetsIt)
{
    build(250);
    drag(380, -300);
    release(at(150, 80));
    ASSERT_EQ(scroller->state(), TouchScrollView::State::Settling);
    ASSERT_EQ(pressesOnRows(), 1);
    advance(300);
    const qreal caught = contentY();
    ASSERT_LT(caught, -300);

    press(at(150, 100));
    EXPECT_EQ(pressesOnRows(), 1); // the window took it
    EXPECT_EQ(scroller->state(), TouchScrollView::State::Pressed);
    advance(1000);
    EXPECT_EQ(contentY(), caught); // frozen where the finger caught it
    EXPECT_EQ(shown(150, 100), rowColour(100 - caught));
    release(at(150, 100));
    EXPECT_EQ(scroller->state(), TouchScrollView::State::Idle);
    EXPECT_TRUE(live());
    advance(1000);
    EXPECT_EQ(contentY(), caught);

    // Live again: the next press reaches the row under the finger.
    advance(1000);
    const int index = int(std::floor((120 - caught) / rowH));
    const int before = rows[index]->presses;
    press(at(150, 120));
    EXPECT_EQ(rows[index]->presses, before + 1);
    release(at(150, 120));
}

TEST_F(TouchScrollDragAndThrowTest, CaughtContentCanBeDraggedOnFromWhereItStopped)
{
    build(250);
    drag(380, -300);
    release(at(150, 80));
    advance(300);
    const qreal caught = contentY();
    press(at(150, 100));
    advance(10);
    move(at(150, 60));
    EXPECT_EQ(contentY(), caught - 40);
    EXPECT_EQ(scroller->state(), TouchScrollView::State::Dragging);
    EXPECT_EQ(pressesOnRows(), 1);
    hold(60);
    release(at(150, 60));
    EXPECT_EQ(scroller->state(), TouchScrollView::State::Idle);
}

TEST_F(TouchScrollDragAndThrowTest, ContentNoTallerThanTheViewportNeverMoves)
{
    for (int count : {5, 10}) { // 200 and exactly 400 of a 400 viewport
        SCOPED_TRACE(count);
        build(count);
        drag(100, 80);
        EXPECT_EQ(contentY(), 0);
        EXPECT_EQ(scroller->state(), TouchScrollView::State::Idle);
        EXPECT_TRUE(live());
        release(at(150, 180));
        advance(1500);
        EXPECT_EQ(contentY(), 0);
        EXPECT_EQ(pressesOnRows(), 1); // the rows still take their presses
        EXPECT_FALSE(stage().hasStageListeners());
        scroller->clear();
        delete scroller;
    }
}

TEST_F(TouchScrollDragAndThrowTest, LockedContentIsAStillImageThatTakesNoPresses)
{
    build(25);
    scroller->lock();
    EXPECT_EQ(scroller->state(), TouchScrollView::State::Still);
    EXPECT_FALSE(live());
    EXPECT_FALSE(scroller->scrollWindow()->isListening());
    EXPECT_EQ(shown(150, 10), rowColour(10));

    drag(100, -120);
    release(at(150, -20));
    advance(1500);
    EXPECT_EQ(pressesOnRows(), 0);
    EXPECT_EQ(contentY(), 0);

    // The still image changes only when the owner asks.
    rows[0]->graphics().clear();
    rows[0]->graphics().beginFill(0x123456);
    rows[0]->graphics().drawRect(0, 0, Width, 40);
    EXPECT_EQ(shown(150, 10), rowColour(10));
    scroller->update();
    EXPECT_EQ(shown(150, 10), 0x123456u);

    scroller->unlock();
    EXPECT_EQ(scroller->state(), TouchScrollView::State::Idle);
    EXPECT_TRUE(live());
    drag(100, -120);
    EXPECT_EQ(pressesOnRows(), 1);
    EXPECT_EQ(contentY(), -120);
    hold(-20);
    release(at(150, -20));

    // After clear, lock and unlock do nothing.
    scroller->clear();
    scroller->lock();
    EXPECT_EQ(scroller->state(), TouchScrollView::State::Idle);
    scroller->unlock();
}

TEST_F(TouchScrollDragAndThrowTest, ScrollEndWhileLockedShowsTheContentLiveAgainButStaysLocked)
{
    struct Case {
        const char *name;
        bool viaHeightChange; // else a settle-back after a release past the top
    } cases[] = {{"settling back", false}, {"viewport grown while locked", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        build(25);
        if (c.viaHeightChange) {
            scrollBy(-300);
            scroller->lock();
            scroller->setCurHeight(1200);
        } else {
            drag(100, 100);
            release(at(150, 200));
            scroller->lock();
        }
        EXPECT_EQ(scroller->state(), TouchScrollView::State::Still);
        EXPECT_FALSE(live());
        advance(1100);
        EXPECT_EQ(contentY(), 0);
        EXPECT_TRUE(live());
        EXPECT_EQ(scroller->state(), TouchScrollView::State::Still);
        if (!c.viaHeightChange) {
            // Still locked: a finger moves nothing until unlock.
            drag(100, -120);
            EXPECT_EQ(contentY(), 0);
            EXPECT_FALSE(stage().hasStageListeners());
            release(at(150, -20));
            scroller->unlock();
            EXPECT_EQ(scroller->state(), TouchScrollView::State::Idle);
            drag(100, -120);
            EXPECT_EQ(contentY(), -120);
            hold(-20);
            release(at(150, -20));
        }
        scroller->clear();
        delete scroller;
    }
}

TEST_F(TouchScrollDragAndThrowTest, ViewportGrowingTallerThanTheContentBringsItBack)
{
    struct Case {
        const char *name;
        qreal newHeight;
        bool moves;
    } cases[] = {
        {"taller than the content", 1200, true},
        {"still shorter: the bottom may show, nothing moves", 900, false},
        {"equal to the content", 1000, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        build(25);
        scrollBy(-600);
        ASSERT_EQ(contentY(), -600);
        ASSERT_EQ(scroller->state(), TouchScrollView::State::Idle);

        scroller->setCurHeight(c.newHeight);
        EXPECT_EQ(scroller->curHeight(), c.newHeight);
        if (!c.moves) {
            EXPECT_EQ(scroller->state(), TouchScrollView::State::Idle);
            EXPECT_TRUE(live());
            advance(600);
            EXPECT_EQ(contentY(), -600);
        } else {
            EXPECT_EQ(scroller->state(), TouchScrollView::State::Settling);
            EXPECT_FALSE(live());
            EXPECT_FALSE(scroller->scrollWindow()->isListening()); // no drag came before
            advance(250);
            EXPECT_GT(contentY(), -600);
            EXPECT_LT(contentY(), 0);
            advance(200);
            EXPECT_EQ(scroller->state(), TouchScrollView::State::Settling);
            advance(70);
            EXPECT_EQ(contentY(), 0);
            EXPECT_EQ(scroller->state(), TouchScrollView::State::Idle);
            EXPECT_TRUE(live());
        }
        scroller->clear();
        delete scroller;
    }
}

TEST_F(TouchScrollDragAndThrowTest, ResetStopsADragOrAMotionAndShowsTheTop)
{
    struct Case {
        const char *name;
        bool moveFirst, releaseFirst;
    } cases[] = {
        {"pressed", false, false},
        {"dragging", true, false},
        {"throwing", true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        build(250);
        press(at(150, 380));
        if (c.moveFirst)
            for (int i = 1; i <= 5; ++i) {
                advance(10);
                move(at(150, 380 - 60 * i));
            }
        if (c.releaseFirst)
            release(at(150, 80));
        scroller->reset();
        scroller->update();
        EXPECT_EQ(contentY(), 0);
        EXPECT_EQ(scroller->state(), TouchScrollView::State::Idle);
        EXPECT_TRUE(live());
        EXPECT_FALSE(stage().hasStageListeners());
        // The rest of the gesture moves nothing.
        advance(10);
        move(at(150, 20));
        release(at(150, 10));
        advance(11000);
        EXPECT_EQ(contentY(), 0);
        EXPECT_EQ(scroller->state(), TouchScrollView::State::Idle);
        scroller->clear();
        delete scroller;
    }
}

TEST_F(TouchScrollDragAndThrowTest, ClearDuringADragLeavesNothingListening)
{
    build(25);
    drag(100, -100);
    ASSERT_TRUE(stage().hasStageListeners());
    scroller->clear();
    EXPECT_FALSE(stage().hasStageListeners());
    delete scroller;
    move(at(150, 20));
    release(at(150, 10));
    advance(2000);

    // Cleared while throwing: the throw stops with it and never calls back.
    build(250);
    drag(380, -300);
    release(at(150, 80));
    ASSERT_EQ(scroller->state(), TouchScrollView::State::Settling);
    scroller->clear();
    const qreal stopped = contentY();
    advance(1000);
    EXPECT_EQ(contentY(), stopped);
    delete scroller;
    advance(11000);
}

TEST_F(TouchScrollDragAndThrowTest, WidthChangeTakesTheStillImageAgain)
{
    build(25);
    drag(100, -40);
    rows[2]->graphics().clear();
    rows[2]->graphics().beginFill(0x123456);
    rows[2]->graphics().drawRect(0, 0, Width, 40);
    EXPECT_EQ(shown(100, 50), rowColour(90)); // the image from the start of the drag
    scroller->setCurWidth(200);
    EXPECT_EQ(scroller->curWidth(), 200);
    EXPECT_EQ(shown(100, 50), 0x123456u);
    EXPECT_EQ(shown(250, 50), Style::Slate900); // outside the narrower window
    hold(60);
    release(at(150, 60));
}

TEST_F(TouchScrollDragAndThrowTest, TallContentShowsTheRightRowsAllAlongAThrow)
{
    // 4,000 rows of 34: far taller than any still image of the whole would be.
    build(4000, 34);
    drag(380, -360, 6);
    release(at(150, 20));
    ASSERT_EQ(scroller->state(), TouchScrollView::State::Settling);
    qreal last = contentY();
    for (int i = 0; i < 30 && scroller->state() == TouchScrollView::State::Settling; ++i) {
        advance(200);
        SCOPED_TRACE(contentY());
        EXPECT_LE(contentY(), last);
        last = contentY();
        const QImage img = grabWindow();
        for (qreal y : {1.0, 100.0, 250.0, 398.0})
            EXPECT_EQ(shownIn(img, 150, y), rowColour(y - contentY()));
        const QRectF still = scroller->scrollWindow()->stillArea();
        if (scroller->state() == TouchScrollView::State::Settling)
            EXPECT_LE(still.height(), (1 + 2 * touchScrollStyle().stillBandWindows) * Height + 2);
    }
    EXPECT_LT(contentY(), -3000);
}
