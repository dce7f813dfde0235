// The phone's number fields as a person uses them through the pad: a long number scrolled sideways so that
// the caret stays inside the 173 px window at every caret step, a number as wide as the window kept at its
// base, and the store's nicknames and history rows shown as plain text. The section alone in the real
// window, pad keys pressed through window-system events on the manual clock.
#include "assets/style/MakeACallStyle.h"
#include "data/AccountData.h"
#include "data/MainData.h"
#include "data/SaveData.h"
#include "platform/display/TextNode.h"
#include "view/main/makeacall/MakeACallAloneFixture.h"
#include "view/main/makeacall/MakeACallDialButView.h"
#include "view/main/makeacall/MakeACallDropView.h"
#include "view/main/makeacall/MakeACallNumberView.h"
#include "view/main/makeacall/MakeACallView.h"
#include "view/widget/DropDownItemView.h"
#include "view/widget/ItemClasses.h"

#include <memory>

namespace {

class MakeACallNumberScrollTest : public MakeACallAloneFixture {
protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        SaveData::BaseData data;
        data.macToLog = QStringList{"5551111", "<i>5552222</i>"};
        openSection(true, QStringLiteral("<b>Office</b>"), data);
        advance(1000);
        ASSERT_EQ(v->focusedField(), v->mcToNumber);
    }
    // A pad key pressed and let go beside the pad.
    void tap(const QString &k)
    {
        ASSERT_NE(v->key(k), nullptr) << k.toStdString();
        pressOn(v->key(k));
        release(stagePosOf(v->mcIcon));
    }
    static qreal widthOf(const QString &text)
    {
        TextNode measure;
        measure.setFont(makeACallStyle().numberFont());
        measure.setAutoSize(TextNode::AutoSize::Left);
        measure.setText(text);
        return text.isEmpty() ? 0 : measure.textWidth();
    }
};

// Typed at the end, every length shows its end: a number no wider than the window stays at its base (also
// one whose caret passes 173), a wider one has its right end at 14 + 173.
TEST_F(MakeACallNumberScrollTest, EachLengthShowsTheEndOfTheNumber)
{
    const MakeACallStyle &st = makeACallStyle();
    MakeACallDropView *drop = v->mcToNumber->drop();
    const QString digits = QStringLiteral("12345678901234567890");
    bool sawWide = false;
    for (int n = 1; n <= st.maxChars; ++n) {
        tap(digits.mid(n - 1, 1));
        const QString number = digits.left(n);
        ASSERT_EQ(v->mcToNumber->value(), number);
        const qreal w = widthOf(number);
        const qreal expected = w > st.numberWindow ? st.numberBase - (w - st.numberWindow) : st.numberBase;
        EXPECT_DOUBLE_EQ(drop->textX(), expected) << n << " characters, " << w << " px";
        sawWide |= w > st.numberWindow;
    }
    EXPECT_TRUE(sawWide) << "20 digits should be wider than the window";

    // A number just narrower than the window, its caret at the end past 173: it stays at its base.
    QString narrow;
    for (int k = 0; k <= st.maxChars && narrow.isEmpty(); ++k)
        for (int j = 0; k + j <= st.maxChars && narrow.isEmpty(); ++j) {
            const QString t = digits.left(k) + QString(j, QLatin1Char('#'));
            const qreal w = widthOf(t);
            if (w <= st.numberWindow && st.numberBase + w > st.numberWindow)
                narrow = t;
        }
    ASSERT_FALSE(narrow.isEmpty()) << "no pad text between 159 and 173 px";
    v->mcToNumber->setText({});
    for (const QChar c : narrow)
        tap(QString(c));
    ASSERT_EQ(v->mcToNumber->value(), narrow);
    EXPECT_DOUBLE_EQ(drop->textX(), st.numberBase)
        << narrow.toStdString() << ", " << widthOf(narrow) << " px";
    EXPECT_EQ(v->mcToNumber->caretIndex(), narrow.size());
}

// The caret walked with "<" from the end of a long number to its start and back with ">": the number
// stays where it is while the caret is still in view, goes back to its base once the caret would leave
// the window on the left, and shows its end again once the caret passes 173; the mark stands 3 px right
// of the caret, inside the window.
TEST_F(MakeACallNumberScrollTest, TheCaretStaysInTheWindowAtEveryStep)
{
    const MakeACallStyle &st = makeACallStyle();
    MakeACallNumberView *to = v->mcToNumber;
    MakeACallDropView *drop = to->drop();
    const QString number = QStringLiteral("12345678901234567890");
    for (const QChar c : number)
        tap(QString(c));
    const qreal w = widthOf(number);
    ASSERT_GT(w, st.numberWindow);
    const qreal end = st.numberBase - (w - st.numberWindow);
    ASSERT_DOUBLE_EQ(drop->textX(), end);

    // The rule, step by step, as the section must keep it.
    qreal left = end;
    const auto expectStep = [&](int p) {
        const qreal m = widthOf(number.left(p));
        if (left < st.numberBase && m < st.numberWindow) {
            if (m < st.numberBase - left)
                left = st.numberBase;
        } else if (left + m > st.numberWindow) {
            left = end;
        }
        SCOPED_TRACE(p);
        ASSERT_EQ(to->caretIndex(), p);
        EXPECT_DOUBLE_EQ(drop->textX(), left);
        EXPECT_TRUE(drop->isCarotShowing());
        const qreal mark = drop->mcCarot->x();
        EXPECT_EQ(mark, std::floor(left + m + st.caretGap + 0.5));
        EXPECT_GE(mark, st.numberBase);
        EXPECT_LE(mark, st.numberBase + st.numberWindow + st.caretGap + 1);
    };
    bool movedBack = false, stayedScrolled = false;
    for (int p = number.size() - 1; p >= 0; --p) {
        const qreal before = left;
        tap("<");
        expectStep(p);
        movedBack |= before < st.numberBase && left == st.numberBase;
        stayedScrolled |= p < number.size() - 1 && left == end && widthOf(number.left(p)) < st.numberWindow;
    }
    EXPECT_TRUE(stayedScrolled) << "some steps left of 173 px keep the number scrolled";
    EXPECT_TRUE(movedBack) << "the start came back into view on the way";
    EXPECT_DOUBLE_EQ(drop->textX(), st.numberBase);

    bool scrolledAgain = false;
    for (int p = 1; p <= number.size(); ++p) {
        tap(">");
        expectStep(p);
        scrolledAgain |= left == end;
    }
    EXPECT_TRUE(scrolledAgain);
    EXPECT_DOUBLE_EQ(drop->textX(), end);
    EXPECT_EQ(to->value(), number) << "caret keys never change the number";
}

// Nicknames and stored numbers are the user's data: their markup shows as it was typed.
TEST_F(MakeACallNumberScrollTest, NicknamesAndHistoryRowsArePlainText)
{
    auto *account = dynamic_cast<TextNode *>(v->mcAccountDrop->selectedText());
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->text(), "<b>Office</b> | 1001");
    EXPECT_FALSE(account->isHtml());
    ASSERT_EQ(v->mcAccountDrop->rows().size(), 1);
    EXPECT_EQ(v->mcAccountDrop->rows().at(0)->txtLabel->text(), "<b>Office</b> | 1001");
    EXPECT_FALSE(v->mcAccountDrop->rows().at(0)->txtLabel->isHtml());

    MakeACallDropView *drop = v->mcToNumber->drop();
    clickOn(drop->hitArea());
    advance(600);
    ASSERT_EQ(drop->rows().size(), 2);
    EXPECT_EQ(drop->rows().at(1)->txtLabel->text(), "<i>5552222</i>");
    EXPECT_FALSE(drop->rows().at(1)->txtLabel->isHtml());
    EXPECT_TRUE(windowMatchesRender());
}

} // namespace
