// The shared behaviour of a call card's action panels, on the Meet-Me panel in the real window: hidden at
// set-up, fades in and out in 0.3 s whatever the animation flag, the field keeps its text between
// openings, SEND and Enter confirm a non-empty field with "|" and "^" taken out, CANCEL closes, and clear()
// leaves nothing listening or running.

#include "assets/style/CallSectionStyle.h"
#include "data/MainData.h"
#include "platform/anim/Tween.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/InputTextNode.h"
#include "platform/display/TextNode.h"
#include "support/DisplayFixture.h"
#include "view/call/CallMeetMeView.h"
#include "view/call/CallSectionButView.h"

namespace {
// The last step of a tween lands on the frame at or after its end.
constexpr qint64 kFrameMs = 1000 / Stage::FrameRateActive;

// Puts one panel on the stage and records its two callbacks: sent collects each confirmed text and
// closes counts the cancels. Neither callback closes the panel, so a test calls outro() itself
// where the card would.
class ActionPanelTest : public DisplayFixture {
protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        panel = CallMeetMeView::create();
        root()->addChild(panel);
        panel->setPos(40, 40);
        panel->initialize([this](const QString &text) { sent.append(text); }, [this] { closes++; });
    }
    // What the card does with the panel: open it, and close it after its action or cancel.
    void openPanel()
    {
        panel->intro();
        advance(300 + kFrameMs);
    }
    void typeIntoField(const QString &text)
    {
        // The click comes first so that the field has the focus when the text is typed.
        clickOn(panel->txtInput);
        type(text);
    }

    CallMeetMeView *panel = nullptr;
    QStringList sent;
    int closes = 0;
};
} // namespace

TEST_F(ActionPanelTest, StylePinsTheFadeAndTheButtonLook)
{
    // The tests below step the clock by 300 ms and compare with a contrast of 1.4, so a change of
    // style has to be carried over to them.
    const CallSectionStyle &st = callSectionStyle();
    EXPECT_EQ(st.fadeMs, 300);
    EXPECT_EQ(st.pressedContrast, 1.4);
    EXPECT_EQ(st.pressedBrightness, 1.4);
    EXPECT_EQ(st.pressedMs, 300);
}

TEST_F(ActionPanelTest, SetUpHidesThePanelAndLabelsItsButtons)
{
    // Hidden in two ways: invisible, and with alpha 0 so that the first fade has its starting
    // point.
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(panel->alpha(), 0);
    EXPECT_FALSE(panel->isShowing());
    EXPECT_EQ(panel->txtInput->text(), "");
    EXPECT_EQ(panel->mcSend->label(), "SEND");
    EXPECT_EQ(panel->mcSend->txtLabel->text(), "SEND");
    EXPECT_EQ(panel->mcCancel->label(), "CANCEL");
    EXPECT_TRUE(panel->mcSend->handCursor());
    // The key listener is added on opening, not at set-up, so a closed panel does not react to
    // Enter.
    EXPECT_FALSE(panel->isListeningKeys());
}

TEST_F(ActionPanelTest, FadesTakeThreeTenthsWithAnimationsOnOrOff)
{
    for (const bool animate : {true, false}) {
        SCOPED_TRACE(animate ? "animations on" : "animations off");
        MainData::ANIMATE = animate;
        panel->intro();
        EXPECT_TRUE(panel->isShowing());
        EXPECT_TRUE(panel->isVisible()) << "visible from the start of the fade";
        // Halfway through the 300 ms the alpha must lie strictly between 0 and 1, which rules out
        // a jump; its exact value is left open.
        advance(150);
        EXPECT_GT(panel->alpha(), 0);
        EXPECT_LT(panel->alpha(), 1);
        advance(150 + kFrameMs);
        EXPECT_EQ(panel->alpha(), 1);

        panel->outro();
        // isShowing() turns false as soon as outro() is called, while isVisible() stays true until
        // the fade has ended. Code that asks whether the panel is open must use the first.
        EXPECT_FALSE(panel->isShowing());
        advance(150);
        EXPECT_TRUE(panel->isVisible()) << "still fading";
        EXPECT_GT(panel->alpha(), 0);
        advance(150 + kFrameMs);
        EXPECT_EQ(panel->alpha(), 0);
        EXPECT_FALSE(panel->isVisible()) << "invisible at the end";
    }
}

TEST_F(ActionPanelTest, SendConfirmsTheTypedTextAndReopeningShowsIt)
{
    openPanel();
    typeIntoField("room 4711");

    clickOn(panel->mcSend);
    EXPECT_EQ(sent, QStringList{"room 4711"});
    panel->outro(); // the card closes the panel after sending
    advance(300);
    panel->intro();
    advance(300);
    EXPECT_EQ(panel->txtInput->text(), "room 4711") << "the field keeps what was sent";
    clickOn(panel->mcSend);
    EXPECT_EQ(sent, (QStringList{"room 4711", "room 4711"}));
}

TEST_F(ActionPanelTest, SeparatorsAreTakenOutAndATextLeftEmptySendsNothing)
{
    const struct {
        QString typed;
        QString sends; // empty: nothing is sent
    } cases[] = {
        {"room|7", "room7"},
        {"a^b|c^", "abc"},
        {"|^|", ""},
        {"^", ""},
        {"  spaced out  ", "  spaced out  "}, // only the separators go
        {"", ""},
    };
    // One opening serves all cases, because the fixture's send callback leaves the panel open.
    openPanel();
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(c.typed));
        sent.clear();
        // A text that sends nothing stays in the field, so the field is emptied before the next
        // case is typed.
        panel->txtInput->setText({});
        typeIntoField(c.typed);
        EXPECT_EQ(panel->txtInput->text(), c.typed) << "the field takes every character";
        clickOn(panel->mcSend);
        // When nothing is left after the separators go, the field is not rewritten: "|^|" stays as
        // typed, whereas "a^b|c^" turns into "abc".
        if (c.sends.isEmpty()) {
            EXPECT_TRUE(sent.isEmpty());
            EXPECT_EQ(panel->txtInput->text(), c.typed);
        } else {
            EXPECT_EQ(sent, QStringList{c.sends});
            EXPECT_EQ(panel->txtInput->text(), c.sends) << "the field shows what was sent";
        }
    }
    // Command lines put | between fields and ^ before an action's arguments, so either one in
    // typed text would shift what the server reads.
    EXPECT_EQ(CallSectionView::cleanCommandText("x|y^z"), "xyz");
}

TEST_F(ActionPanelTest, EnterConfirmsOnlyWhileOpenAndNeverAnEmptyField)
{
    openPanel();
    // Were a second listener added here, the single Enter below would send "conf" twice.
    panel->intro(); // again: still one listener
    advance(300);
    key(Qt::Key_Return);
    EXPECT_TRUE(sent.isEmpty()) << "empty field: nothing";
    EXPECT_TRUE(panel->isShowing());
    EXPECT_TRUE(panel->isVisible());

    typeIntoField("conf");
    key(Qt::Key_Return);
    EXPECT_EQ(sent, QStringList{"conf"}) << "one Enter, one send";
    // Enter works wherever the focus is.
    panel->txtInput->clearFocus();
    // Key_Enter is the key on the number pad and Key_Return the main one; both must confirm.
    key(Qt::Key_Enter);
    EXPECT_EQ(sent, (QStringList{"conf", "conf"}));

    // A status closed the panel: Enter does nothing any more.
    panel->outro();
    // The listener goes when the fade-out starts, not when it ends, so Enter is tried both before
    // and after the 300 ms.
    EXPECT_FALSE(panel->isListeningKeys());
    key(Qt::Key_Return);
    advance(300);
    key(Qt::Key_Return);
    EXPECT_EQ(sent.size(), 2);
    EXPECT_FALSE(stage().hasStageListeners());
}

TEST_F(ActionPanelTest, CancelCallsTheCardsCloseHandlerAndSendsNothing)
{
    openPanel();
    typeIntoField("kept");
    // CANCEL only reports to the handler, which here just counts; closing the panel is left to the
    // card.
    clickOn(panel->mcCancel);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_EQ(panel->txtInput->text(), "kept");
}

TEST_F(ActionPanelTest, AClosingPanelSendsOnceWhateverIsPressedDuringItsFadeOut)
{
    for (bool mobile : {false, true}) {
        SCOPED_TRACE(mobile ? "touch" : "desktop");
        MainData::MOBILE = mobile;
        sent.clear();
        // clear() comes before delete so that no listener, button handler or fade is left pointing
        // at the old panel.
        panel->clear();
        delete panel;
        panel = CallMeetMeView::create();
        root()->addChild(panel);
        panel->setPos(40, 40);
        // As the card does: send, then close the panel.
        panel->initialize(
            [this](const QString &text) {
                sent.append(text);
                // outro() runs inside the send callback, while the panel is still handling the
                // click.
                panel->outro();
            },
            [this] { panel->outro(); });
        openPanel();
        typeIntoField("4711");

        // The second click of the pair already falls on a closing panel, as the first one has sent
        // the text and started the fade-out.
        doubleClick(stagePosOf(panel->mcSend));
        advance(100);
        ASSERT_TRUE(panel->isVisible()) << "still fading out";
        clickOn(panel->mcSend);
        key(Qt::Key_Return);
        EXPECT_EQ(sent, QStringList{"4711"});
        // 100 ms of the fade are over, so 200 more and one frame bring it to its end.
        advance(200 + kFrameMs);
        EXPECT_FALSE(panel->isVisible());
    }
}

TEST_F(ActionPanelTest, TouchButtonsActOnReleaseInsideAndTheirLookIgnoresTheAnimationFlag)
{
    MainData::MOBILE = true;
    MainData::ANIMATE = false;
    auto *b = CallSectionButView::create();
    root()->addChild(b);
    b->setPos(40, 300);
    int pressed = 0;
    b->initialize("TRANSFER", [&pressed] { ++pressed; });
    EXPECT_TRUE(b->handCursor());
    // The press only starts the look; the action waits for the release.
    pressOn(b);
    EXPECT_EQ(pressed, 0);
    advance(150);
    ASSERT_NE(b->lookFilter(), nullptr);
    EXPECT_GT(b->lookFilter()->contrast(), 1.0);
    EXPECT_LT(b->lookFilter()->contrast(), 1.4) << "the look takes its time with animations off too";
    advance(150 + kFrameMs);
    EXPECT_DOUBLE_EQ(b->lookFilter()->contrast(), 1.4);
    releaseOn(b);
    EXPECT_EQ(pressed, 1);
    advance(300 + kFrameMs);
    // At rest the button has no filter at all, rather than one with neutral values.
    EXPECT_EQ(b->lookFilter(), nullptr);

    // Slid off before lifting: nothing.
    pressOn(b);
    // 50 past the button's width is outside it, so the release must not count as a click.
    release(b->localToGlobal({b->width() + 50, 10}));
    EXPECT_EQ(pressed, 1);
    b->clear();
    EXPECT_FALSE(b->handCursor());
    clickOn(b);
    EXPECT_EQ(pressed, 1);
}

TEST_F(ActionPanelTest, ClearStopsTheFadeTheButtonsAndTheEnterListener)
{
    openPanel();
    typeIntoField("x");
    // Reversing a fade halfway leaves a tween running and the Enter listener back in place, so
    // clear() has both to stop.
    panel->outro();
    advance(100);
    panel->intro();
    advance(100);
    EXPECT_TRUE(Tween::isTweening(panel));
    panel->clear();
    EXPECT_FALSE(Tween::isTweening(panel));
    EXPECT_FALSE(panel->isListeningKeys());
    EXPECT_FALSE(stage().hasStageListeners());
    EXPECT_FALSE(panel->mcSend->isControlEnabled());
    EXPECT_FALSE(panel->mcCancel->isControlEnabled());
    key(Qt::Key_Return);
    clickOn(panel->mcSend);
    EXPECT_TRUE(sent.isEmpty());
    // No tween is left for any target, the buttons' looks included.
    EXPECT_EQ(Tween::activeCount(), 0);
}
