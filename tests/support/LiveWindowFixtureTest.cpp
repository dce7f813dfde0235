// The display fixture drives the real window: window-system input lands where the nodes are on screen,
// keys reach the focused field, and the live window's pixels can be read back.
#include "support/DisplayFixture.h"

#include "platform/display/InputTextNode.h"

#include <QGraphicsView>

using display_test::box;

namespace {
class LiveWindowFixtureTest : public DisplayFixture {};
} // namespace

TEST_F(LiveWindowFixtureTest, PointerEventsArriveAtTheNodesOnScreenPosition)
{
    auto *target = box("target", {0, 0, 40, 30}, root());
    target->setPos(200, 100);
    QStringList log;
    QPointF at;
    target->on(PointerType::Press, nullptr, [&](PointerEvent &e) {
        log << "press";
        at = e.stagePos;
    });
    target->on(PointerType::Click, nullptr, [&](PointerEvent &) { log << "click"; });
    target->on(PointerType::Over, nullptr, [&](PointerEvent &) { log << "over"; });
    target->on(PointerType::Out, nullptr, [&](PointerEvent &) { log << "out"; });
    stage().onRelease(nullptr, [&](PointerEvent &) { log << "stage release"; });

    // Parks the pointer clear of the target, which covers (200, 100) to (240, 130), so that the
    // click has to enter it and gives one "over".
    move({5, 5});
    clickOn(target);
    // The stage's release listener runs before the node's click, since a click is complete once
    // the button is up.
    EXPECT_EQ(log, (QStringList{"over", "press", "stage release", "click"}));
    // clickOn aims at the middle of the content: (20, 15) in the 40 by 30 box, plus its position
    // (200, 100), gives (220, 115).
    EXPECT_EQ(at, QPointF(220, 115));
    log.clear();
    // The pointer is still on the target from the click, so this press logs no second "over".
    press({210, 110});
    release({400, 300}); // slid off
    // A release outside the pressed node makes no click; "out" comes first because the pointer
    // leaves before the button goes up.
    EXPECT_EQ(log, (QStringList{"press", "out", "stage release"}));
}

TEST_F(LiveWindowFixtureTest, TheStagesTopLeftPixelIsReachedWhereItIs)
{
    // The window's own (0, 0): QTest alone would put an event there in the middle of the window.
    auto *corner = box("corner", {0, 0, 10, 10}, root());
    // Covers the centre (320, 240) of the 640 by 480 stage, so an event diverted to the window's
    // middle would show up in the log.
    auto *middle = box("middle", {310, 230, 20, 20}, root());
    QStringList log;
    for (DisplayNode *n : {corner, middle}) {
        n->on(PointerType::Over, nullptr, [&log, n](PointerEvent &) { log << n->name() + " over"; });
        n->on(PointerType::Click, nullptr, [&log, n](PointerEvent &e) {
            log << n->name() + QStringLiteral(" click %1,%2").arg(e.stagePos.x()).arg(e.stagePos.y());
        });
    }
    move({0, 0});
    click({0, 0});
    press({0, 0});
    release({0, 0});
    // One "over" for the whole run, as the pointer stays in the corner; the two clicks come from
    // click() and from the separate press and release.
    EXPECT_EQ(log, (QStringList{"corner over", "corner click 0,0", "corner click 0,0"}));
    EXPECT_EQ(stage().pointerPos(), QPointF(0, 0));
}

TEST_F(LiveWindowFixtureTest, KeysReachTheFocusedField)
{
    auto *field = new InputTextNode("field", root());
    field->setPos(50, 50);
    field->setWidth(200);
    // Typed keys go to the window's focus, so the field has to be clicked before type().
    clickOn(field);
    EXPECT_TRUE(field->hasFocus());
    type("ab1");
    key(Qt::Key_Backspace);
    EXPECT_EQ(field->text(), "ab");
}

TEST_F(LiveWindowFixtureTest, LiveWindowMatchesRenderAndFollowsChanges)
{
    auto *a = box("a", {0, 0, 60, 40}, root(), 0x2fb36b);
    a->setPos(30, 30);
    EXPECT_TRUE(windowMatchesRender());
    const QImage before = grabWindow();
    EXPECT_EQ(before.pixelColor(40, 40), QColor(0x2fb36b));
    a->setPos(300, 200);
    EXPECT_TRUE(windowMatchesRender());
    EXPECT_EQ(grabWindow().pixelColor(310, 210), QColor(0x2fb36b));
    // The new place (300, 200) doesn't overlap the old one, so (40, 40) keeps the box's colour
    // unless the vacated area is repainted too.
    EXPECT_NE(grabWindow().pixelColor(40, 40), QColor(0x2fb36b));
}

TEST(PixelCompare, CountsPixelsBeyondTheTolerance)
{
    QImage a(10, 10, QImage::Format_ARGB32);
    a.fill(QColor(100, 100, 100));
    QImage b = a;
    // A difference of 4 stays within the tolerance of 5, while the 40 below exceeds it and is the
    // one pixel counted.
    b.setPixelColor(3, 4, QColor(104, 100, 100));
    b.setPixelColor(7, 8, QColor(100, 140, 100));
    auto d = display_test::comparePixels(a, b, 5);
    EXPECT_EQ(d.count, 1);
    EXPECT_EQ(d.maxDelta, 40);
    EXPECT_EQ(d.bounds, QRect(7, 8, 1, 1));
    // With unequal sizes the count is the first image's 10 x 10 = 100 pixels, not the 25 of the
    // scaled one.
    EXPECT_EQ(display_test::comparePixels(a, a.scaled(5, 5)).count, 100);
}
