/*
 * Feeds pointer, key and size input to a stage and checks which listeners hear it, and in what
 * order. The tests build small trees of filled boxes under the stage root, add listeners to nodes
 * and to the stage, then call the pointer methods or send Qt events to the scene. A press goes to
 * the topmost node that accepts it, bubbles up through its parents and ends at the stage's own
 * listeners; a click comes after the release, and only if that lands inside the pressed node. Some
 * listeners delete nodes, owners or the stage itself in the middle of a dispatch, so lifetimes are
 * tested along with order.
 */
#include "platform/display/DisplayNode.h"
#include "platform/display/Stage.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>

namespace {
// The rectangle is drawn in the node's own coordinates while the node stays at its parent's
// origin. A box with r at (150, 0) therefore has position (0, 0), and a later setPos() shifts it
// from there.
DisplayNode *box(const QString &name, QRectF r, DisplayNode *parent, qreal alpha = 1)
{
    auto *n = new DisplayNode(name, parent);
    n->graphics().beginFill(0x3366cc, alpha);
    n->graphics().drawRect(r.x(), r.y(), r.width(), r.height());
    return n;
}

struct Log {
    QStringList lines;
    // The returned listener holds a pointer to this Log and its own copy of the tag, so listeners
    // on different nodes write into one list and their relative order can be compared. The Log
    // must outlive any dispatch that reaches them.
    DisplayNode::PointerFn rec(const QString &tag)
    {
        return [this, tag](PointerEvent &) { lines << tag; };
    }
};

// GoogleTest makes a new fixture object for each test, so the stage starts with no listeners from
// another test and the log starts empty.
class StageInputTest : public ::testing::Test {
protected:
    Stage stage{300, 300};
    Log log;
};
} // namespace

TEST_F(StageInputTest, ReleaseAnywhereRunsBeforeClick)
{
    auto *button = box("button", {0, 0, 100, 40}, stage.root());
    button->on(PointerType::Press, nullptr, log.rec("press"));
    button->on(PointerType::Release, nullptr, log.rec("release"));
    button->on(PointerType::Click, nullptr, log.rec("click"));
    stage.onPress(nullptr, log.rec("stage press"));
    stage.onRelease(nullptr, log.rec("stage release"));
    // Both points lie inside the 100 by 40 button, so a click is due. It has to wait until the
    // stage's release listener has run: code that ends a drag there finishes before the click
    // acts.
    stage.pointerPress({10, 10});
    stage.pointerRelease({20, 20});
    EXPECT_EQ(log.lines, (QStringList{"press", "stage press", "release", "stage release", "click"}));
}

TEST_F(StageInputTest, ClickOnlyWhenReleaseIsInsideThePressedNode)
{
    auto *button = box("button", {0, 0, 100, 40}, stage.root());
    auto *label = box("label", {10, 10, 30, 10}, button);
    auto *other = box("other", {150, 0, 100, 40}, stage.root());
    button->on(PointerType::Click, nullptr, log.rec("button"));
    other->on(PointerType::Click, nullptr, log.rec("other"));
    stage.onRelease(nullptr, log.rec("stage release"));

    stage.pointerPress({5, 5});
    stage.pointerRelease({160, 5}); // slid off onto another node
    EXPECT_EQ(log.lines, QStringList{"stage release"});
    log.lines.clear();
    stage.pointerPress({160, 5});
    stage.pointerRelease({5, 5}); // pressed elsewhere, released on the button
    EXPECT_EQ(log.lines, QStringList{"stage release"});
    log.lines.clear();
    stage.pointerPress({5, 5});
    stage.pointerRelease({15, 15}); // released on the button's own part: still inside
    EXPECT_EQ(log.lines, (QStringList{"stage release", "button"}));
    log.lines.clear();
    // The label covers x 10 to 40 and y 10 to 20, so (90, 30) is outside it. The button contains
    // both points, yet it gets no click, because the node that was pressed decides and not a
    // parent the two points share.
    stage.pointerPress({15, 15}); // pressed on the part, released on the button beside it
    stage.pointerRelease({90, 30});
    EXPECT_EQ(log.lines, QStringList{"stage release"});
    (void)label;
}

TEST_F(StageInputTest, PointerFlagsRoutePresses)
{
    auto *below = box("below", {0, 0, 100, 100}, stage.root());
    auto *card = box("card", {0, 0, 100, 100}, stage.root());
    auto *part = box("part", {0, 0, 50, 50}, card);
    QStringList targets;
    // The target is null when no node takes the press, although stage listeners are still called;
    // the dash records that case.
    auto who = [&targets](PointerEvent &e) { targets << (e.target ? e.target->name() : QString("-")); };
    stage.onPress(nullptr, who);

    // Each press adds one name, so the expected list reads in press order. The first two give
    // "part" at (10, 10), which the 50 by 50 part covers, and "card" at (80, 80), which it does
    // not.
    stage.pointerPress({10, 10});
    stage.pointerPress({80, 80});
    part->setMouseEnabled(false); // the part passes the press to its parent's own fill
    stage.pointerPress({10, 10});
    card->setMouseEnabled(false); // now the card passes too, but its part...
    part->setMouseEnabled(true);
    stage.pointerPress({10, 10}); // ...still takes presses on itself
    stage.pointerPress({80, 80}); // and the card's own fill lets the press through to below
    card->setMouseEnabled(true);
    card->setMouseChildren(false); // the card takes presses for all its parts
    stage.pointerPress({10, 10});
    // Hiding the card takes its part out of hit testing too, so the press falls to "below". Once
    // that is hidden as well, the last press yields the dash.
    card->setVisible(false);
    stage.pointerPress({10, 10});
    below->setVisible(false);
    stage.pointerPress({10, 10});
    EXPECT_EQ(targets, (QStringList{"part", "card", "card", "part", "below", "card", "below", "-"}));
}

TEST_F(StageInputTest, TransparentFillsAndMasksCountForHits)
{
    auto *glass = box("glass", {0, 0, 100, 100}, stage.root(), 0.0);
    EXPECT_EQ(stage.hitTarget({50, 50}), glass);
    auto *maskNode = box("mask", {0, 0, 20, 20}, stage.root());
    // The mask is the square from 0 to 20, which cuts the glass's hit area down to it: (10, 10)
    // still hits, while (50, 50) lies on the glass's fill but outside the mask. Moved to (40, 40),
    // the mask spans 40 to 60 and lets (50, 50) through.
    glass->setMask(maskNode);
    EXPECT_FALSE(maskNode->isVisible()); // a mask is not drawn and takes no pointer
    EXPECT_EQ(stage.hitTarget({10, 10}), glass);
    EXPECT_EQ(stage.hitTarget({50, 50}), nullptr);
    maskNode->setPos(40, 40); // the clip follows its mask
    EXPECT_EQ(stage.hitTarget({50, 50}), glass);
}

TEST_F(StageInputTest, BubblingAndStopPropagation)
{
    auto *outer = box("outer", {0, 0, 100, 100}, stage.root());
    auto *inner = box("inner", {0, 0, 50, 50}, outer);
    QStringList seen;
    inner->on(PointerType::Press, nullptr, [&](PointerEvent &e) {
        seen << "inner:" + e.target->name() + QString(" local %1").arg(e.localPos().x());
    });
    outer->on(PointerType::Press, nullptr, [&](PointerEvent &e) {
        seen << "outer:" + e.currentTarget->name() + QString(" local %1").arg(e.localPos().x());
    });
    // The offsets add up: outer starts at stage x 10 and inner at 10 + 5 = 15. A press at x 20 is
    // thus 20 - 15 = 5 for inner and 20 - 10 = 10 for outer, which shows that localPos() follows
    // currentTarget and not target.
    outer->setPos(10, 0);
    inner->setPos(5, 0);
    stage.pointerPress({20, 10});
    EXPECT_EQ(seen, (QStringList{"inner:inner local 5", "outer:outer local 10"}));
    seen.clear();
    // This listener is added after the recording one on the same node, so inner still records its
    // line before the event is stopped; only outer goes without.
    inner->on(PointerType::Press, nullptr, [](PointerEvent &e) { e.stopPropagation(); });
    stage.pointerPress({20, 10});
    EXPECT_EQ(seen, (QStringList{"inner:inner local 5"}));
}

TEST_F(StageInputTest, DestroyedNodesAndOwnersAreNeverCalled)
{
    auto *a = box("a", {0, 0, 100, 100}, stage.root());
    auto *child = box("child", {0, 0, 100, 100}, a);
    int aCalls = 0, childCalls = 0, stageCalls = 0, ownedCalls = 0;
    // Deleting the parent also destroys the child whose listeners are being run. The dispatch must
    // then skip the child's second listener and the bubbling to the parent, but still go on to the
    // stage.
    child->on(PointerType::Press, nullptr, [&](PointerEvent &) {
        ++childCalls;
        delete a; // the listener destroys its own node and its parent mid-dispatch
    });
    child->on(PointerType::Press, nullptr, [&](PointerEvent &) { ++childCalls; });
    a->on(PointerType::Press, nullptr, [&](PointerEvent &) { ++aCalls; });
    stage.onPress(nullptr, [&](PointerEvent &) { ++stageCalls; });
    stage.pointerPress({10, 10});
    EXPECT_EQ(childCalls, 1);
    EXPECT_EQ(aCalls, 0);
    EXPECT_EQ(stageCalls, 1); // the stage itself lives on
    // An owner that dies during the dispatch drops its later listeners at once.
    auto *b = box("b", {0, 0, 100, 100}, stage.root());
    auto *owner = new QObject;
    // This listener stays on b and runs again at the later press. The exchange leaves owner null,
    // so that second run deletes nothing instead of deleting the same object twice.
    b->on(PointerType::Press, nullptr, [&](PointerEvent &) { delete std::exchange(owner, nullptr); });
    b->on(PointerType::Press, owner, [&](PointerEvent &) { ++ownedCalls; });
    stage.onRelease(owner, [&](PointerEvent &) { ++ownedCalls; });
    stage.pointerPress({10, 10});
    stage.pointerRelease({10, 10});
    EXPECT_EQ(ownedCalls, 0);
    // A listener removed during the dispatch is not called; a Subscription dies with its scope.
    ListenerId second = 0;
    int removedCalls = 0;
    // The id is captured by reference because it is assigned only on the next line. This listener
    // was added first and so runs first, in time to remove the other one.
    b->on(PointerType::Release, nullptr, [&](PointerEvent &) { b->off(second); });
    second = b->on(PointerType::Release, nullptr, [&](PointerEvent &) { ++removedCalls; });
    {
        Subscription s = b->subscribe(PointerType::Release, nullptr, [&](PointerEvent &) { ++removedCalls; });
        EXPECT_TRUE(s.isActive());
    }
    stage.pointerPress({10, 10});
    stage.pointerRelease({10, 10});
    EXPECT_EQ(removedCalls, 0);
    // This subscription outlives the node it came from, so it must notice the deletion by itself
    // instead of reaching back into b.
    Subscription late = b->subscribe(PointerType::Click, nullptr, [](PointerEvent &) {});
    delete b;
    EXPECT_FALSE(late.isActive());
    late.reset(); // harmless after its node is gone
}

TEST_F(StageInputTest, StageListenerDeletingTheStageStopsTheDispatch)
{
    // The stage is on the heap because its own listener deletes it. After pointerRelease()
    // returns, s dangles and must not be used; the counter is a local of the test, so it can still
    // be read.
    auto *s = new Stage(100, 100);
    int after = 0;
    s->onRelease(nullptr, [&](PointerEvent &) { delete s; });
    s->onRelease(nullptr, [&](PointerEvent &) { ++after; });
    s->pointerPress({1, 1});
    s->pointerRelease({1, 1});
    EXPECT_EQ(after, 0);
}

TEST_F(StageInputTest, OverOutMoveDoubleClickRightPressAndCursor)
{
    auto *button = box("button", {0, 0, 100, 40}, stage.root());
    auto *label = box("label", {10, 10, 20, 10}, button);
    button->setHandCursor(true);
    // Only the first pair names its type. The loop deduces the element type from it, and the
    // braced entries after it are converted to that type.
    for (auto [t, tag] : {std::pair{PointerType::Over, "over"},
                          {PointerType::Out, "out"},
                          {PointerType::DoubleClick, "double"},
                          {PointerType::RightPress, "right"},
                          {PointerType::Press, "press"}})
        button->on(t, nullptr, log.rec(tag));
    int moves = 0;
    stage.onMove(nullptr, [&](PointerEvent &) { ++moves; });
    stage.pointerMove({200, 200});
    EXPECT_EQ(stage.cursorShape(), Qt::ArrowCursor);
    stage.pointerMove({5, 5});
    EXPECT_EQ(stage.cursorShape(), Qt::PointingHandCursor);
    stage.pointerMove({15, 15}); // onto its own part: no out and over again
    stage.pointerMove({200, 5});
    EXPECT_EQ(stage.cursorShape(), Qt::ArrowCursor);
    // The pointer was last at (200, 5), outside the button, so this press brings the second "over"
    // before "right". The double click then reports a press ahead of "double". Neither counts as a
    // move, which leaves the four pointerMove() calls.
    stage.pointerPress({5, 5}, Qt::RightButton);
    stage.pointerDoubleClick({5, 5});
    EXPECT_EQ(moves, 4);
    EXPECT_EQ(log.lines, (QStringList{"over", "out", "over", "right", "press", "double"}));
    (void)label;
}

TEST_F(StageInputTest, SceneMouseEventsReachTheStage)
{
    auto *button = box("button", {0, 0, 100, 40}, stage.root());
    button->on(PointerType::Click, nullptr, log.rec("click"));
    stage.onRelease(nullptr, log.rec("stage release"));
    // Follows Qt's convention: button() is the one that caused the event, so a move has none,
    // while buttons() are those still held, so a release has none left.
    auto send = [this](QEvent::Type type, QPointF pos) {
        QGraphicsSceneMouseEvent e(type);
        e.setScenePos(pos);
        e.setButton(type == QEvent::GraphicsSceneMouseMove ? Qt::NoButton : Qt::LeftButton);
        e.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::LeftButton);
        QApplication::sendEvent(stage.scene(), &e);
    };
    send(QEvent::GraphicsSceneMousePress, {10, 10});
    send(QEvent::GraphicsSceneMouseMove, {12, 12});
    send(QEvent::GraphicsSceneMouseRelease, {12, 12});
    EXPECT_EQ(log.lines, (QStringList{"stage release", "click"}));
    int keys = 0;
    stage.onKey(nullptr, [&](KeyEvent &k) { keys += k.key == Qt::Key_Escape; });
    stage.keyPress(Qt::Key_Escape);
    EXPECT_EQ(keys, 1);
}

// The scene relays presses and releases apart, held-key repeats marked, and off() ends both listeners.
TEST_F(StageInputTest, SceneKeyReleasesReachTheirOwnListeners)
{
    QStringList heard;
    const ListenerId press = stage.onKey(nullptr, [&](KeyEvent &k) {
        heard << QStringLiteral("press %1%2").arg(k.key).arg(k.autoRepeat ? " repeat" : "");
    });
    const ListenerId release = stage.onKeyRelease(nullptr, [&](KeyEvent &k) {
        heard << QStringLiteral("release %1%2").arg(k.key).arg(k.autoRepeat ? " repeat" : "");
    });
    // Qt::Key_5 has the value 53, the number the expected lines show. The repeat flag is passed to
    // the event's constructor and should come back as autoRepeat.
    auto send = [this](QEvent::Type type, bool repeat) {
        QKeyEvent e(type, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"), repeat);
        QApplication::sendEvent(stage.scene(), &e);
    };
    send(QEvent::KeyPress, false);
    send(QEvent::KeyRelease, true);
    send(QEvent::KeyPress, true);
    send(QEvent::KeyRelease, false);
    EXPECT_EQ(heard, (QStringList{"press 53", "release 53 repeat", "press 53 repeat", "release 53"}));
    stage.off(press);
    stage.off(release);
    // No other listener was added to this stage, so one that off() failed to remove, of either
    // kind, would show here.
    EXPECT_FALSE(stage.hasStageListeners());
    send(QEvent::KeyRelease, false);
    EXPECT_EQ(heard.size(), 4);
}

TEST_F(StageInputTest, ResizeNoticeAndFrameRate)
{
    int notices = 0;
    stage.onResize(nullptr, [&] { ++notices; });
    stage.setSize(800, 600);
    // Setting the same size again must not count as a resize, so the notices stay at one.
    stage.setSize(800, 600);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(stage.scene()->sceneRect(), QRectF(0, 0, 800, 600));
    stage.setFrameRate(Stage::FrameRateInactive);
    EXPECT_EQ(stage.frameRate(), 1);
    EXPECT_EQ(stage.render().size(), QSize(800, 600));
}
