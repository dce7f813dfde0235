/*
 * Checks text nodes by their reported text, line counts and sizes and by the pixels of their
 * snapshots, and input fields by keys sent to their line edits. Plain text must come out as
 * written, while HTML text passes through a small subset of tags and entities. Field tests put the
 * node on a stage, type through its QLineEdit and compare the text, the signals and the focus that
 * result. Restriction applies both to typed keys and to text set by code, but only typing is
 * announced by the changed signal.
 */
#include "platform/display/TextNode.h"
#include "platform/display/InputTextNode.h"
#include "platform/display/Stage.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGraphicsScene>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {
// Scans row by row and stops at the first match; an empty image gives false.
bool hasPixel(const QImage &img, const std::function<bool(const QColor &)> &pred)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (pred(img.pixelColor(x, y)))
                return true;
    return false;
}
// Limits instead of an exact colour let slightly blended glyph pixels count. Pure red (255, 0, 0)
// passes; white fails on green and blue, and faint edge pixels fail on alpha.
bool reddish(const QColor &c)
{
    return c.alpha() > 200 && c.red() > 200 && c.green() < 80 && c.blue() < 80;
}
} // namespace

TEST(TextNodeTest, PlainTextNeverInterpretsMarkup)
{
    TextNode t;
    // With white as the text colour, a red pixel could only come from the font tag having been
    // interpreted.
    t.setColor(Qt::white);
    const QString hostile = "<font color='#ff0000'>Bob</font><img src=x><br>&amp;";
    t.setText(hostile);
    EXPECT_EQ(t.text(), hostile);
    EXPECT_FALSE(t.isHtml());
    t.setAutoSize(TextNode::AutoSize::Left);
    EXPECT_FALSE(hasPixel(t.snapshot(), reddish));
    EXPECT_EQ(t.numLines(), 1);
}

TEST(TextNodeTest, HtmlSubsetColoursBoldAndBreaksOnly)
{
    struct Case {
        const char *html;
        const char *plain;
        int lines;
    } cases[] = {
        {"<font color='#ff0000'>Mailbox</font> Loading...", "Mailbox Loading...", 1},
        {"one<br>two<br/>three<BR />", "one\ntwo\nthree\n", 4},
        {"<b>bold</b> and <B>more</B>", "bold and more", 1},
        {"a &amp; b &lt;c&gt; &quot;d&quot;", "a & b <c> \"d\"", 1},
        // Anything outside the subset is shown as written.
        {"<script>x</script><img src=y>", "<script>x</script><img src=y>", 1},
        {"<font face='x'>f</font>", "<font face='x'>f", 1},
        {"</font>unbalanced</b>", "unbalanced", 1},
    };
    // Two rows are easy to misread: a break at the end opens an empty last line, so three breaks
    // give four lines, and a closing font tag is dropped even where its opening tag was kept as
    // text.
    for (const Case &c : cases) {
        TextNode t;
        t.setHtmlText(c.html);
        EXPECT_EQ(t.text(), QString(c.plain)) << c.html;
        EXPECT_EQ(t.numLines(), c.lines) << c.html;
    }
    TextNode t;
    t.setColor(Qt::white);
    t.setAutoSize(TextNode::AutoSize::Left);
    t.setHtmlText("<font color='#ff0000'>Mailbox</font> Loading...");
    EXPECT_TRUE(hasPixel(t.snapshot(), reddish));
    t.setHtmlText("<font color='#zzzzzz'>Mailbox</font>"); // a bad colour keeps the default
    EXPECT_FALSE(hasPixel(t.snapshot(), reddish));
}

TEST(TextNodeTest, AutoSizeWrapAndBox)
{
    TextNode t;
    t.setFontSize(14);
    t.setText("Hello");
    EXPECT_DOUBLE_EQ(t.width(), 100); // a fixed box until told to follow the text
    t.setAutoSize(TextNode::AutoSize::Left);
    const qreal w5 = t.width();
    // The box is the text width rounded up to a whole pixel plus 4: a text 31.2 wide would give 32
    // + 4 = 36.
    EXPECT_DOUBLE_EQ(w5, std::ceil(t.textWidth()) + 4);
    EXPECT_GT(t.textWidth(), 20);
    EXPECT_DOUBLE_EQ(t.height(), std::ceil(t.textHeight()) + 4);
    t.setText("Hello Hello");
    // The text is two words and a space, but the fixed 4 is counted once, so the width is only
    // roughly doubled; 1.8 leaves room for that.
    EXPECT_GT(t.width(), w5 * 1.8);

    TextNode right;
    right.setAutoSize(TextNode::AutoSize::Right);
    right.setText("ab");
    right.setX(200);
    // The right edge is taken with the short text in place. As the width grows, x has to drop by
    // the same amount to keep it.
    const qreal edge = right.x() + right.width();
    right.setText("abcdefgh");
    EXPECT_NEAR(right.x() + right.width(), edge, 0.01); // grows to the left

    TextNode wrap;
    wrap.setWordWrap(true);
    wrap.setAutoSize(TextNode::AutoSize::Left);
    // With word wrap on, automatic sizing leaves this width alone and lets only the height follow
    // the text.
    wrap.setWidth(80);
    wrap.setText("several words that cannot fit on one short line");
    EXPECT_DOUBLE_EQ(wrap.width(), 80);
    EXPECT_GT(wrap.numLines(), 2);
    EXPECT_GT(wrap.height(), 3 * QFontMetricsF(wrap.font()).height());
    EXPECT_DOUBLE_EQ(wrap.scaleX(), 1); // a text box resizes, it does not stretch
}

TEST(TextNodeTest, InputRestrictTable)
{
    struct Case {
        const char *allowed;
        char c;
        bool ok;
    } cases[] = {
        {"", 'x', true},       {"0-9", '5', true},    {"0-9", 'a', false},    {"^0-9", 'a', true},
        {"^0-9", '7', false},  {"A-Za-z", 'q', true}, {"A-Za-z", '1', false}, {"a\\-z", '-', true},
        {"a\\-z", 'b', false}, {"a-z^q", 'q', false}, {"a-z^q", 'r', true},   {"\\^", '^', true},
    };
    // An empty rule allows any character, a leading ^ turns the rule into a list of refusals, a
    // later ^ takes characters out of what came before, and a backslash makes the next character
    // literal. So "a\-z" allows a, - and z, but not b.
    for (const Case &c : cases)
        EXPECT_EQ(InputTextNode::allows(c.allowed, QChar(c.c)), c.ok) << c.allowed << " " << c.c;
}

TEST(TextNodeTest, InputTypingPasswordAndNotices)
{
    Stage stage(300, 100);
    auto *field = new InputTextNode("txtInput", stage.root());
    field->setWidth(276);
    EXPECT_DOUBLE_EQ(field->width(), 276);
    QSignalSpy changed(field, &InputTextNode::changed);
    field->setRestrict("0-9");
    QTest::keyClicks(field->lineEdit(), "a1b2-3");
    EXPECT_EQ(field->text(), "123");
    // Three of the six keys are digits and get through, so at least three notices are due; the
    // test leaves room for more.
    EXPECT_GE(changed.count(), 3);
    EXPECT_EQ(changed.last().at(0).toString(), "123");
    const int before = changed.count();
    field->setText("x9y"); // set by code: filtered, and no change notice
    EXPECT_EQ(field->text(), "9");
    EXPECT_EQ(changed.count(), before);

    // The digit rule has to go first, or setText() would filter "secret" down to nothing.
    field->setRestrict({});
    field->setDisplayAsPassword(true);
    field->setText("secret");
    EXPECT_EQ(field->text(), "secret");
    EXPECT_NE(field->lineEdit()->displayText(), "secret");
    EXPECT_EQ(field->lineEdit()->displayText().size(), 6);
    EXPECT_FALSE(field->requestSoftKeyboard());
}

TEST(TextNodeTest, InputFocusAndTabOrder)
{
    Stage stage(300, 200);
    // No view shows this scene, so nothing would activate it, and items in an inactive scene do
    // not get focus. The event stands in for the window becoming active.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(stage.scene(), &activate);
    auto *a = new InputTextNode("a", stage.root());
    auto *b = new InputTextNode("b", stage.root());
    auto *c = new InputTextNode("c", stage.root());
    // The indices differ from the order of creation, so the expected path b, a, c can only come
    // from them.
    a->setTabIndex(2);
    b->setTabIndex(1);
    c->setTabIndex(3);
    QSignalSpy aIn(a, &InputTextNode::focusIn), aOut(a, &InputTextNode::focusOut);
    b->setFocus();
    EXPECT_TRUE(b->hasFocus());
    QTest::keyClick(b->lineEdit(), Qt::Key_Tab);
    EXPECT_TRUE(a->hasFocus());
    EXPECT_FALSE(b->hasFocus());
    EXPECT_EQ(aIn.count(), 1);
    QTest::keyClick(a->lineEdit(), Qt::Key_Tab);
    EXPECT_TRUE(c->hasFocus());
    EXPECT_EQ(aOut.count(), 1);
    QTest::keyClick(c->lineEdit(), Qt::Key_Tab); // wraps round
    EXPECT_TRUE(b->hasFocus());
    QTest::keyClick(b->lineEdit(), Qt::Key_Backtab);
    EXPECT_TRUE(c->hasFocus());
    delete c; // a field that goes while focused leaves the others working
    // The key goes straight to b's line edit, whichever field has the focus. Nothing is compared
    // afterwards: the step passes if moving on does not touch the deleted field.
    QTest::keyClick(b->lineEdit(), Qt::Key_Tab);
}
