// The make-a-call section on its own in the real window. Desktop: typed characters go straight into the
// field that has the keyboard focus (only those of a number, at most 20), the typed field drives the pad
// display, the caret mark never shows and the back key is hidden, and the hover looks of the pad keys,
// INITIATE CALL and CLEAR HISTORY come and go with the pointer. Phone: the timings of the key and back-key
// looks, the location caption, the pick marker and the result overlay, with animations on and off. All
// on the manual clock; clear() leaves nothing running.
#include "assets/style/MakeACallStyle.h"
#include "data/AccountData.h"
#include "data/MainData.h"
#include "data/SaveData.h"
#include "dispatcher/MainDispatcher.h"
#include "event/CTIEvent.h"
#include "event/MainEvent.h"
#include "platform/anim/Delay.h"
#include "platform/anim/Tween.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/InputTextNode.h"
#include "platform/display/TextNode.h"
#include "platform/display/TintFilter.h"
#include "view/main/makeacall/MakeACallAloneFixture.h"
#include "view/main/makeacall/MakeACallDialButView.h"
#include "view/main/makeacall/MakeACallDropView.h"
#include "view/main/makeacall/MakeACallNumberView.h"
#include "view/main/makeacall/MakeACallView.h"
#include "view/widget/ControlBinding.h"
#include "view/widget/ItemClasses.h"

#include <QLineEdit>
#include <QTest>

#include <memory>

namespace {

class MakeACallFieldsAndLooksTest : public MakeACallAloneFixture {
protected:
    // A tween starts at the clock's next turn: its end values stand a moment after its duration.
    static constexpr qint64 SETTLE = 20;
    virtual bool mobile() const { return false; }

    void SetUp() override
    {
        DisplayFixture::SetUp();
        MainDispatcher::addEventListener(CTIEvent::MAKE_A_CALL,
                                         [this](const BasicEvent &e) { requests.append(e.details()); });
        openSection(mobile(), QStringLiteral("Office"));
        advance(SETTLE);
    }
    QLineEdit *edit(MakeACallNumberView *field) { return field->drop()->input()->lineEdit(); }
    static qreal contrastOf(const ColorMatrixFilter *f) { return f ? f->contrast() : 1; }

    QList<QVariantMap> requests;
};

TEST_F(MakeACallFieldsAndLooksTest, TypedNumbersGoIntoTheFocusedFieldAndTheDisplay)
{
    ASSERT_EQ(v->focusedField(), v->mcToNumber);
    ASSERT_TRUE(v->mcToNumber->drop()->input()->hasFocus());
    EXPECT_FALSE(v->mcBackspace->isVisible()) << "the keyboard edits the fields here";
    EXPECT_FALSE(v->mcToNumber->drop()->isCarotShowing()) << "the platform's own caret serves";
    EXPECT_FALSE(edit(v->mcToNumber)->isReadOnly());

    // Only a number's characters go in; the display shows the letters as keypad digits.
    type("1800-FLOW|ers");
    EXPECT_EQ(v->mcToNumber->value(), "1800FLOWers");
    EXPECT_EQ(v->txtNumber->text(), "18003569377");
    advance(makeACallStyle().pickMs + SETTLE);
    const qreal pickAtTo = v->mcPick->y();

    // 20 characters at most.
    type("1234567890123");
    EXPECT_EQ(v->mcToNumber->value(), "1800FLOWers123456789");
    EXPECT_FALSE(v->mcToNumber->drop()->isCarotShowing());

    // The tab key moves the keyboard focus only; typing then makes the my-field the focused one,
    // the marker staying where it was.
    key(Qt::Key_Tab);
    EXPECT_TRUE(v->mcMyNumber->drop()->input()->hasFocus());
    EXPECT_EQ(v->focusedField(), v->mcToNumber);
    type("5559876");
    EXPECT_EQ(v->mcMyNumber->value(), "5559876");
    EXPECT_EQ(v->focusedField(), v->mcMyNumber);
    EXPECT_EQ(v->txtNumber->text(), "5559876");
    advance(1000);
    EXPECT_EQ(v->mcPick->y(), pickAtTo);
    EXPECT_FALSE(v->mcMyNumber->drop()->isCarotShowing());

    // The keyboard's own backspace edits the field.
    key(Qt::Key_Backspace);
    EXPECT_EQ(v->mcMyNumber->value(), "555987");
    EXPECT_EQ(v->txtNumber->text(), "555987");

    clickOn(v->mcButton);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].value("to").toString(), "1800FLOWers123456789");
    EXPECT_EQ(requests[0].value("my").toString(), "555987");
}

// The layout rules at two sizes: the left side L = W - 283 and the field height min(180, (H - 272) / 2).
TEST_F(MakeACallFieldsAndLooksTest, TheLayoutFollowsTheSectionSize)
{
    struct Case {
        qreal w, h;
        qreal fieldH;     // min(180, half of H - 272)
        qreal arrowShift; // half of 500 - L, at most 50
    };
    const QList<Case> cases{{806, 592, 160, 0}, {700, 500, 114, 42}, {600, 900, 180, 50}};
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(c.w).arg(c.h).toStdString());
        v->setCurWidth(c.w);
        v->setCurHeight(c.h);
        const qreal L = c.w - 283;
        const auto inSection = [&](const DisplayNode *n, QPointF p = {}) {
            return v->globalToLocal(n->localToGlobal(p));
        };
        EXPECT_EQ(v->fieldHeight(), c.fieldH);
        EXPECT_EQ(v->curRightY(), c.h / 2);
        EXPECT_EQ(v->mcToNumber->pos(), QPointF(0, 170));
        EXPECT_EQ(v->mcMyNumber->pos(), QPointF(0, 172 + c.fieldH));
        EXPECT_EQ(v->mcToNumber->curWidth(), L);
        EXPECT_EQ(v->mcMyNumber->curHeight(), c.fieldH);
        for (const DisplayNode *n : {v->mcBG.data(), v->mcShadow.data(), v->mcDial.data(), v->mcFrame.data()})
            EXPECT_EQ(n->x(), L) << n->name().toStdString();
        EXPECT_EQ(v->mcBG->height(), c.h);
        EXPECT_EQ(v->mcIcon->x(), L - 83);
        EXPECT_EQ(v->mcPick->x(), L - 29);
        EXPECT_EQ(v->mcPick->y(), std::floor(170 + c.fieldH + 1 - c.fieldH / 2 + 0.5))
            << "the to-field's middle";

        // INITIATE CALL in the middle of the band below the my-field; the account drop across L.
        const QRectF face = v->mcButtonInside->contentBounds();
        const QPointF mid = inSection(v->mcButtonInside, face.center());
        EXPECT_NEAR(mid.x(), L / 2, 1);
        EXPECT_NEAR(mid.y(), (170 + 2 * c.fieldH + 2 + c.h) / 2, 1);
        EXPECT_NEAR(v->mcAccountDrop->x() + 238 / 2.0, L / 2, 1);

        // The pad on the middle of the height, the back key 40 above it.
        const qreal padTop = inSection(v->mcDialInside).y();
        EXPECT_EQ(inSection(v->mcBackspace).y(), padTop - 40);
        EXPECT_EQ(inSection(v->mcFrame->part("mcInside")).y(), padTop - 1);
        const QRectF pad = v->mcDialInside->contentBounds();
        EXPECT_NEAR(padTop + pad.bottom() / 2 + pad.top() / 2, c.h / 2, 1);

        // The arrows above the to-field and below the my-field, their insides moved left on narrow sides.
        EXPECT_EQ(v->mcArrowLeft->pos(), QPointF(L, 150));
        EXPECT_EQ(v->mcArrowRight->pos(), QPointF(L, 172 + 2 * c.fieldH + 20));
        EXPECT_EQ(v->mcArrowLeft->part("mcInside")->x(), -c.arrowShift);
        EXPECT_EQ(v->mcArrowRight->part("mcInside")->x(), -c.arrowShift);

        // The overlay covers the section; its panel on the section's middle.
        EXPECT_EQ(v->mcResultBG->width(), c.w);
        EXPECT_EQ(v->mcResultBG->height(), c.h);
        const QRectF panel = v->mcResultInside->contentBounds();
        const QPointF centre = inSection(v->mcResultInside, panel.center());
        EXPECT_NEAR(centre.x(), c.w / 2, 1);
        EXPECT_NEAR(centre.y(), c.h / 2, 1);
    }
}

// A call-back number longer than 20 goes in whole; typed text stops at 20 again once it is shorter.
TEST_F(MakeACallFieldsAndLooksTest, TypingStopsAtTwentyAfterALongerCallBackNumber)
{
    const QString cid = QStringLiteral("1234567890123456789012345");
    v->intro(QVariantMap{{"account", "1001"}, {"cid", cid}});
    advance(SETTLE);
    EXPECT_EQ(v->mcToNumber->value(), cid);
    EXPECT_EQ(v->focusedField(), v->mcMyNumber);
    key(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_TRUE(v->mcToNumber->drop()->input()->hasFocus());
    key(Qt::Key_End);
    for (int i = 0; i < 10; ++i)
        key(Qt::Key_Backspace);
    EXPECT_EQ(v->mcToNumber->value(), "123456789012345");
    type("abcdefghij");
    EXPECT_EQ(v->mcToNumber->value(), "123456789012345abcde");
}

TEST_F(MakeACallFieldsAndLooksTest, HoverLooksFollowThePointer)
{
    const MakeACallStyle &st = makeACallStyle();
    move(stagePosOf(v->mcIcon));
    advance(SETTLE);

    // A pad key darkens under the pointer over 0.2 s and comes back when it leaves.
    MakeACallDialButView *five = v->key("5");
    moveOn(five);
    advance(st.hoverMs + SETTLE);
    auto *hover = five->mcBG->findChild<ColorMatrixFilter *>();
    ASSERT_NE(hover, nullptr);
    EXPECT_DOUBLE_EQ(hover->contrast(), 0.8);
    EXPECT_DOUBLE_EQ(hover->brightness(), 0.9);
    move(stagePosOf(v->mcIcon));
    advance(st.hoverMs + SETTLE);
    EXPECT_DOUBLE_EQ(hover->contrast(), 1);

    // INITIATE CALL: contrast and brightness to 1.3 over 0.3 s while the pointer is over it.
    auto *binding = v->mcButton->findChild<ControlBinding *>();
    ASSERT_NE(binding, nullptr);
    moveOn(v->mcButton);
    advance(300 + SETTLE);
    ASSERT_NE(binding->lookFilter(), nullptr);
    EXPECT_DOUBLE_EQ(binding->lookFilter()->contrast(), 1.3);
    EXPECT_DOUBLE_EQ(binding->lookFilter()->brightness(), 1.3);
    move(stagePosOf(v->mcIcon));
    advance(300 + SETTLE);
    EXPECT_EQ(binding->lookFilter(), nullptr);

    // CLEAR HISTORY: the look comes with the pointer and stays through a click while the pointer stays.
    MakeACallDropView *drop = v->mcToNumber->drop();
    ASSERT_TRUE(drop->mcClear->isVisible());
    EXPECT_EQ(drop->txtClearLabel->text(), "CLEAR HISTORY");
    moveOn(drop->mcClear);
    advance(st.clearLookMs + SETTLE);
    auto *look = drop->mcClearInside->findChild<ColorMatrixFilter *>();
    ASSERT_NE(look, nullptr);
    EXPECT_DOUBLE_EQ(look->contrast(), 1.2);
    EXPECT_DOUBLE_EQ(look->brightness(), 1.2);
    store->addMACLog("5551234", "5559876");
    clickOn(drop->mcClear);
    EXPECT_TRUE(store->dataMAC_toLog().isEmpty()) << "a click runs the action";
    advance(st.clearLookMs + SETTLE);
    EXPECT_DOUBLE_EQ(look->contrast(), 1.2) << "the pointer is still over it";
    move(stagePosOf(v->mcIcon));
    advance(st.clearLookMs + SETTLE);
    EXPECT_DOUBLE_EQ(look->contrast(), 1);
}

TEST_F(MakeACallFieldsAndLooksTest, ClearLeavesNothingRunning)
{
    type("555");
    moveOn(v->key("7"));  // its hover fade
    pressOn(v->key("<")); // held: the caret repeat is armed
    MainDispatcher::dispatchEvent(MainEvent(MainEvent::MAKE_A_CALL_RESULT, nullptr,
                                            {{"result1", "x"}, {"result2", "y"}, {"error", false}}));
    advance(50);
    ASSERT_GT(Delay::pendingOf(v), 0);
    v->clear();
    EXPECT_EQ(Tween::activeCount(), 0);
    EXPECT_EQ(Delay::pendingOf(v), 0);
    for (MakeACallDialButView *k : v->keys())
        EXPECT_EQ(Delay::pendingOf(k), 0) << k->number().toStdString();
    const int caret = v->mcToNumber->caretIndex();
    advance(5000);
    EXPECT_EQ(v->mcToNumber->caretIndex(), caret);
    release(stagePosOf(v->mcIcon));
    QTest::keyPress(window(), Qt::Key_5);
    EXPECT_FALSE(v->key("5")->isDown());
    QTest::keyRelease(window(), Qt::Key_5);
    EXPECT_FALSE(stage().hasStageListeners());
}

class MakeACallPhoneLooksTest : public MakeACallFieldsAndLooksTest {
protected:
    bool mobile() const override { return true; }
    static bool between(qreal v, qreal a, qreal b) { return v > std::min(a, b) && v < std::max(a, b); }
};

// A pad key and the back key: in over 0.1 s, out 0.1 s after the release over 0.25 s.
TEST_F(MakeACallPhoneLooksTest, KeyAndBackKeyLooksKeepTheirTimes)
{
    advance(1000);
    struct Look {
        const char *what;
        DisplayNode *pressed;   // pressed and released here
        DisplayNode *highlight; // its alpha shows the look
        DisplayNode *glyph;     // tinted white while pressed
    };
    MakeACallDialButView *seven = v->key("7");
    const QList<Look> looks{{"pad key", seven, seven->mcOver, seven->txtNum},
                            {"back key", v->mcBackspace, v->mcBackDown, v->mcBackContent}};
    for (const Look &l : looks) {
        SCOPED_TRACE(l.what);
        EXPECT_DOUBLE_EQ(l.highlight->alpha(), 0);
        pressOn(l.pressed);
        advance(SETTLE + 50);
        EXPECT_PRED3(between, l.highlight->alpha(), 0, 1);
        advance(50);
        EXPECT_DOUBLE_EQ(l.highlight->alpha(), 1);
        auto *tint = l.glyph->findChild<TintFilter *>();
        ASSERT_NE(tint, nullptr);
        EXPECT_DOUBLE_EQ(tint->amount(), 1);
        EXPECT_EQ(tint->color(), QColor(Qt::white));
        release(stagePosOf(v->mcIcon)); // anywhere
        advance(100);
        EXPECT_DOUBLE_EQ(l.highlight->alpha(), 1) << "the wait";
        advance(SETTLE + 125);
        EXPECT_PRED3(between, l.highlight->alpha(), 0, 1);
        advance(125);
        EXPECT_DOUBLE_EQ(l.highlight->alpha(), 0);
    }
    EXPECT_EQ(v->mcToNumber->value(), "") << "the key put in a 7, the back key took it away";

    // CLEAR HISTORY: 1.2 over 0.3 s while pressed, back after the release anywhere, which runs nothing.
    store->addMACLog("5551234", "5559876");
    MakeACallDropView *drop = v->mcToNumber->drop();
    pressOn(drop->mcClear);
    advance(SETTLE + 300);
    auto *look = drop->mcClearInside->findChild<ColorMatrixFilter *>();
    ASSERT_NE(look, nullptr);
    EXPECT_DOUBLE_EQ(look->contrast(), 1.2);
    EXPECT_DOUBLE_EQ(look->brightness(), 1.2);
    release(stagePosOf(v->mcIcon));
    advance(SETTLE + 150);
    EXPECT_PRED3(between, look->contrast(), 1, 1.2);
    advance(150);
    EXPECT_DOUBLE_EQ(look->contrast(), 1);
    EXPECT_EQ(store->dataMAC_toLog().size(), 1);
}

// The location caption's fades take 0.5 s also with animations off; the marker and the overlay move at
// once then, and over 0.5 s with animations on.
TEST_F(MakeACallPhoneLooksTest, CaptionMarkerAndOverlayTimings)
{
    for (const bool animate : {true, false}) {
        SCOPED_TRACE(animate ? "animations on" : "animations off");
        MainData::ANIMATE = animate;
        v->outro();
        v->mcToNumber->setText({});
        v->mcMyNumber->setText({});
        v->intro();
        advance(1000);
        ASSERT_EQ(v->focusedField(), v->mcToNumber);
        EXPECT_DOUBLE_EQ(v->txtLocation->alpha(), 0.4);

        // Six characters: the caption fades out over 0.5 s; five again: back to 40 %.
        for (const QChar c : QStringLiteral("123456")) {
            pressOn(v->key(QString(c)));
            release(stagePosOf(v->mcIcon));
        }
        advance(SETTLE + 250);
        EXPECT_PRED3(between, v->txtLocation->alpha(), 0, 0.4);
        advance(250);
        EXPECT_DOUBLE_EQ(v->txtLocation->alpha(), 0);
        pressOn(v->mcBackspace);
        release(stagePosOf(v->mcIcon));
        EXPECT_EQ(v->txtNumber->text(), "12345");
        advance(SETTLE + 250);
        EXPECT_PRED3(between, v->txtLocation->alpha(), 0, 0.4);
        advance(250);
        EXPECT_DOUBLE_EQ(v->txtLocation->alpha(), 0.4);

        // The marker from the to-field to the my-field: an exponential ease in and out over 0.5 s.
        const qreal h = v->fieldHeight();
        const qreal line = 170 + h + 1;
        EXPECT_EQ(v->mcPick->y(), std::floor(line - h / 2 + 0.5));
        click(stagePosOf(v->mcMyNumber->mcBG, QPointF(10, 10)));
        ASSERT_EQ(v->focusedField(), v->mcMyNumber);
        if (animate) {
            advance(SETTLE + 100);
            EXPECT_LT(v->mcPick->y() - (line - h / 2), 3) << "slow at first";
            advance(150);
            EXPECT_PRED3(between, v->mcPick->y(), line - h / 4, line + h / 4) << "about half way";
            advance(250);
        }
        EXPECT_EQ(v->mcPick->y(), std::floor(line + h / 2 + 0.5));

        // The overlay: in over 0.5 s, out over 0.5 s after a click.
        clickOn(v->mcButton); // the my-field is empty
        if (animate) {
            advance(SETTLE + 250);
            EXPECT_PRED3(between, v->mcResult->alpha(), 0, 1);
            advance(250);
        } else {
            advance(SETTLE);
        }
        EXPECT_DOUBLE_EQ(v->mcResult->alpha(), 1);
        clickOn(v->mcResultBG);
        if (animate) {
            advance(SETTLE + 250);
            EXPECT_TRUE(v->mcResult->isVisible());
            advance(250);
        } else {
            advance(SETTLE);
        }
        EXPECT_FALSE(v->mcResult->isVisible());
    }
}

// A press on the number puts the caret where it lands; the caret mark follows it.
TEST_F(MakeACallPhoneLooksTest, APressOnTheNumberPutsTheCaretThere)
{
    advance(1000);
    for (const QChar c : QStringLiteral("12345678")) {
        pressOn(v->key(QString(c)));
        release(stagePosOf(v->mcIcon));
    }
    MakeACallDropView *drop = v->mcToNumber->drop();
    InputTextNode *input = drop->input();
    click(stagePosOf(v->mcMyNumber->mcBG, QPointF(10, 10)));
    ASSERT_EQ(v->focusedField(), v->mcMyNumber);
    EXPECT_FALSE(drop->isCarotShowing());

    TextNode measure;
    measure.setFont(makeACallStyle().numberFont());
    measure.setAutoSize(TextNode::AutoSize::Left);
    measure.setText(QStringLiteral("123"));
    const qreal three = measure.textWidth();
    const QPointF at = stagePosOf(
        input, QPointF(drop->txtSelected2->x() - input->x() + three + TextNode::Gutter, input->height() / 2));
    click(at);
    EXPECT_EQ(v->focusedField(), v->mcToNumber);
    EXPECT_TRUE(drop->isCarotShowing());
    EXPECT_EQ(v->mcToNumber->caretIndex(), 3);
    EXPECT_EQ(drop->txtSelected2->text(), "123");
    pressOn(v->key("0"));
    release(stagePosOf(v->mcIcon));
    EXPECT_EQ(v->mcToNumber->value(), "123045678");
}

} // namespace
