// An input field takes the press, the focus and the typing only where the stage's hit test finds it:
// not under a covering node, not when it or an ancestor gives the pointer away. It reports Enter.

#include "support/DisplayFixture.h"

#include "platform/display/InputTextNode.h"

#include <QSignalSpy>

#include <functional>

using display_test::box;

namespace {
class InputFieldPointerTest : public DisplayFixture {};
} // namespace

// Builds the same holder, panel and field for each case, lets the case change one thing, then
// clicks one spot and types.
TEST_F(InputFieldPointerTest, FieldTakesPressFocusAndTypingOnlyWhereTheHitTestFindsIt)
{
    struct Case {
        const char *what;
        std::function<void(DisplayNode *holder, InputTextNode *field)> arrange;
        bool takes;
    };
    const std::vector<Case> cases{
        {"open field", [](DisplayNode *, InputTextNode *) {}, true},
        {"under a covering node",
         [](DisplayNode *holder, InputTextNode *) {
             // Added after the field and so stacked above it. At 300 x 60 from the holder's origin
             // it covers the spot that is clicked, 50 px right and 30 px down in the holder.
             box("cover", {0, 0, 300, 60}, holder);
         },
         false},
        {"under a half-transparent cover",
         [](DisplayNode *holder, InputTextNode *) {
             box("cover", {0, 0, 300, 60}, holder)->setAlpha(0.3);
         },
         false},
        {"under a cover that gives the pointer away",
         [](DisplayNode *holder, InputTextNode *) {
             box("cover", {0, 0, 300, 60}, holder)->setMouseEnabled(false);
         },
         true},
        {"field gives the pointer away",
         [](DisplayNode *, InputTextNode *field) { field->setMouseEnabled(false); }, false},
        {"its holder takes the pointer for its children",
         [](DisplayNode *holder, InputTextNode *) { holder->setMouseChildren(false); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto *holder = new DisplayNode("holder", root());
        holder->setPos(40, 40);
        // Lies behind the field, so a press the field gives away still lands on something in the
        // holder and is counted there.
        box("panel", {0, 0, 300, 60}, holder);
        auto *field = new InputTextNode("field", holder);
        field->setPos(20, 20);
        field->setWidth(200);
        c.arrange(holder, field);
        int holderPresses = 0;
        holder->on(PointerType::Press, nullptr, [&](PointerEvent &) { ++holderPresses; });

        click(stagePosOf(field, {30, 10}));
        // Sent whether or not the click gave the focus, so an unfocused field proves itself by
        // staying empty.
        type("abc");
        EXPECT_EQ(field->hasFocus(), c.takes);
        EXPECT_EQ(field->text(), c.takes ? "abc" : "");
        EXPECT_EQ(holderPresses, 1); // the stage sees the press either way
        // Removes the case's nodes, so that no cover or focused field is left for the next one.
        delete holder;
    }
}

TEST_F(InputFieldPointerTest, PressOnACoverTakesTheFocusAway)
{
    auto *field = new InputTextNode("field", root());
    field->setPos(40, 40);
    field->setWidth(200);
    auto *cover = box("cover", {0, 0, 100, 40}, root());
    // Clear of the field, which spans x = 40 to 240, so the first click on the cover tests the
    // loss of focus alone.
    cover->setPos(300, 40);
    clickOn(field);
    ASSERT_TRUE(field->hasFocus());
    clickOn(cover);
    EXPECT_FALSE(field->hasFocus());
    type("x");
    EXPECT_EQ(field->text(), "");
    // A cover that comes over the field later keeps the press from it as well.
    cover->setPos(40, 40);
    clickOn(cover);
    EXPECT_FALSE(field->hasFocus());
}

TEST_F(InputFieldPointerTest, EnterIsReported)
{
    auto *field = new InputTextNode("field", root());
    field->setPos(40, 40);
    field->setWidth(200);
    // Counts the signal from before the first key, so that plain typing can be shown not to send
    // it.
    QSignalSpy enter(field, &InputTextNode::enter);
    clickOn(field);
    type("1001");
    EXPECT_EQ(enter.count(), 0);
    key(Qt::Key_Return);
    EXPECT_EQ(enter.count(), 1);
    // Qt has separate codes for the main Return key and the keypad's Enter, so both are tried.
    key(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(enter.count(), 2);
    // Neither key may leave a line break or other character in the text.
    EXPECT_EQ(field->text(), "1001");
}
