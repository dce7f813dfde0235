// The single-line text field as a person uses it on the real window: laid out to a width, clicked into,
// typed in (also masked as a password), tabbed through, Enter and leaving the field.

#include "assets/style/InputStyle.h"
#include "platform/display/InputTextNode.h"
#include "platform/display/SymbolLibrary.h"
#include "support/DisplayFixture.h"
#include "view/widget/InputView.h"

#include <QLineEdit>
#include <QSignalSpy>

namespace {
// Puts real fields on the fixture's window and drives them with its click, type and key helpers,
// then compares value() with the state of the inner text node and its QLineEdit. makeInput joins a
// field to the root before initialize; no test deletes one.
class TextInputTest : public DisplayFixture {
protected:
    InputView *makeInput(qreal width, const QString &value = {}, bool password = false, QPointF at = {40, 40})
    {
        InputView *in = InputView::create();
        root()->addChild(in);
        in->setPos(at);
        in->initialize(width, value, password);
        return in;
    }
    // Takes a point inside the text area and converts it to global coordinates, so a click still
    // lands when a field stands elsewhere.
    QPointF textPoint(const InputView *in) { return in->txtInput->localToGlobal({20, 10}); }
};
} // namespace

TEST_F(TextInputTest, StylePinsThePadding)
{
    EXPECT_EQ(inputStyle().padding, 12);
}

TEST_F(TextInputTest, WidthLaysOutSkinAndTextArea)
{
    InputView *in = makeInput(300, "1001");
    struct Case {
        qreal width;
    } cases[] = {{300}, {200}, {412}, {60}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        // One field goes through every width, shrinking and growing, so each layout must come from
        // the new width alone and not from the one before. At 300 the text area is 300 - 2 * 12 =
        // 276 wide; at 60 it is 36.
        in->setCurWidth(c.width);
        EXPECT_EQ(in->curWidth(), c.width);
        EXPECT_EQ(in->txtInput->x(), 12);
        EXPECT_EQ(in->txtInput->width(), c.width - 24);
        // The right cap is placed by its right edge: its x equals the full width, yet the whole
        // field is no wider than that.
        EXPECT_EQ(in->mcRight->x(), c.width);
        EXPECT_EQ(in->mcLeft->x(), 0) << "the left cap keeps its placed x";
        EXPECT_EQ(in->mcStretch->x(), in->mcLeft->width()) << "so does the stretch";
        EXPECT_NEAR(in->mcStretch->width(), c.width - in->mcLeft->width() - in->mcRight->width(), 1e-9);
        EXPECT_NEAR(in->width(), c.width, 1e-9);
    }
    EXPECT_EQ(in->value(), "1001");
    in->setValue("Office");
    EXPECT_EQ(in->value(), "Office");
    EXPECT_EQ(in->txtInput->text(), "Office");
    in->clear(); // releases nothing
    EXPECT_EQ(in->value(), "Office");
}

TEST_F(TextInputTest, ClickFocusesAndTypingChangesTheValue)
{
    InputView *in = makeInput(300);
    QSignalSpy changed(in->txtInput.data(), &InputTextNode::changed);
    EXPECT_FALSE(in->txtInput->hasFocus());
    click(textPoint(in));
    EXPECT_TRUE(in->txtInput->hasFocus());
    type("Home 2");
    EXPECT_EQ(in->value(), "Home 2");
    // One signal per typed character, the space included. The backspace below makes it seven, and
    // setValue must leave it there.
    EXPECT_EQ(changed.count(), 6);
    key(Qt::Key_Backspace);
    EXPECT_EQ(in->value(), "Home ");
    // A value set by the owner is no change by the user.
    in->setValue("Office");
    EXPECT_EQ(changed.count(), 7);
}

TEST_F(TextInputTest, PasswordShowsBulletsAndKeepsThePlainValue)
{
    InputView *in = makeInput(300, "s3cret", true);
    EXPECT_TRUE(in->txtInput->displayAsPassword());
    EXPECT_EQ(in->value(), "s3cret");
    EXPECT_NE(in->txtInput->lineEdit()->displayText(), "s3cret");
    EXPECT_EQ(in->txtInput->lineEdit()->displayText().size(), 6);
    click(textPoint(in));
    // The click puts the caret somewhere within the masked text, so End is needed for the new
    // characters to be appended.
    key(Qt::Key_End);
    type("!x");
    EXPECT_EQ(in->value(), "s3cret!x");
    EXPECT_FALSE(in->txtInput->lineEdit()->displayText().contains("s3cret"));
    shot("TextInput-password", in, QColor(0xFFFFFF), 2);
}

TEST_F(TextInputTest, OwnersRestrictCharactersTabBetweenFieldsAndHearTheFocusLeave)
{
    InputView *number = makeInput(200, {}, false, {40, 40});
    // Set 60 lower than the first field, so that a click meets just one of them.
    InputView *nick = makeInput(200, {}, false, {40, 100});
    number->txtInput->setRestrict("0-9");
    number->txtInput->setTabIndex(1);
    nick->txtInput->setTabIndex(2);
    QSignalSpy left(number->txtInput.data(), &InputTextNode::focusOut);

    click(textPoint(number));
    type("55a5-01");
    // The letter and the hyphen are dropped one by one while the digits around them still go in:
    // 55a5-01 leaves 55501.
    EXPECT_EQ(number->value(), "55501");
    key(Qt::Key_Tab);
    EXPECT_TRUE(nick->txtInput->hasFocus());
    EXPECT_EQ(left.count(), 1);
    type("Desk");
    EXPECT_EQ(nick->value(), "Desk");
    key(Qt::Key_Tab);
    EXPECT_TRUE(number->txtInput->hasFocus()) << "the order wraps round";
}

TEST_F(TextInputTest, EnterInTheFieldIsReported)
{
    InputView *in = makeInput(300);
    QSignalSpy enter(in->txtInput->lineEdit(), &QLineEdit::returnPressed);
    click(textPoint(in));
    type("1002");
    // Return must reach the inner QLineEdit, whose signal is the one watched here, and must add
    // nothing to the value.
    key(Qt::Key_Return);
    EXPECT_EQ(enter.count(), 1);
    EXPECT_EQ(in->value(), "1002");
}

TEST_F(TextInputTest, PlacedFieldIsAdoptedAndLooksRight)
{
    auto *editor = new DisplayNode("editor", root());
    editor->graphics().beginFill(0xFFFFFF);
    editor->graphics().drawRect(0, 0, 400, 200);
    editor->graphics().endFill();
    editor->setPos(20, 20);
    DisplayNode *placed = editor->addChild(SymbolLibrary::getInstance().create(InputView::SYMBOL));
    placed->setName("mcInput");
    placed->setPos(20, 30);
    // The view takes over the name of the placed drawing, so it has to be named before this call;
    // the field is laid out only by the initialize that follows.
    InputView *in = InputView::adopt(editor->part("mcInput"));
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->name(), "mcInput");
    in->initialize(300, "Office line");
    click(textPoint(in));
    EXPECT_TRUE(in->txtInput->hasFocus());
    EXPECT_TRUE(windowMatchesRender(8, 40)) << "the caret may blink between the two";
    shot("TextInput-field", editor, QColor(0xFFFFFF), 2);
}
