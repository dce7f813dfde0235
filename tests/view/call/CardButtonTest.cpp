// The call card's action button as a person meets it on the real window: coloured, enabled and
// disabled (dimmed and deaf), the touch rule and the desktop rule, the pressed look with animations on
// and off, and clear().

#include "assets/style/CallItemButStyle.h"
#include "data/MainData.h"
#include "platform/anim/Tween.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/TextNode.h"
#include "support/DisplayFixture.h"
#include "view/call/CallItemButView.h"

namespace {
// The last step of a tween lands on the frame at or after its end.
constexpr qint64 kFrameMs = 1000 / Stage::FrameRateActive;

class CardButtonTest : public DisplayFixture {
protected:
    // Every button gets the same place, so a test that makes several has to move or delete the
    // earlier ones before pressing. All of them report to the same actions and lastPressed.
    CallItemButView *makeButton(const QString &label = "HOLD", const QString &colour = "green",
                                bool enabled = true)
    {
        CallItemButView *b = CallItemButView::create();
        root()->addChild(b);
        b->setPos(120, 100);
        b->initialize(
            label, colour,
            [this](CallItemButView *pressed) {
                ++actions;
                lastPressed = pressed;
            },
            enabled);
        return b;
    }
    QPointF inside(const CallItemButView *b) { return b->localToGlobal({20, 15}); }
    // Sixty units past the right edge at the same height, so a slide from inside() leaves the
    // button sideways.
    QPointF outside(const CallItemButView *b) { return b->localToGlobal({b->width() + 60, 15}); }
    // A missing filter counts as contrast 1.0, the resting value. This cannot tell "at rest" from
    // "filter removed"; tests that care about removal compare the filter itself with null.
    static qreal lookContrast(const CallItemButView *b)
    {
        auto *f = b->mcBG->filterOf<ColorMatrixFilter>();
        return f ? f->contrast() : 1.0;
    }

    int actions = 0;
    CallItemButView *lastPressed = nullptr;
};
} // namespace

TEST_F(CardButtonTest, StylePinsDimmingAndPressedLook)
{
    // The tests below use 0.3, 1.4 and 300 as plain numbers, so a change of style fails here first
    // and shows why the others fail.
    const CallItemButStyle &st = callItemButStyle();
    EXPECT_EQ(st.disabledAlpha, 0.3);
    EXPECT_EQ(st.pressedContrast, 1.4);
    EXPECT_EQ(st.pressedBrightness, 1.4);
    EXPECT_EQ(st.pressedMs, 300);
}

TEST_F(CardButtonTest, InitializeWritesLabelColourAndEnabledState)
{
    const struct {
        QString label, colour;
        bool enabled;
    } cases[] = {{"HANGUP", "red", true}, {"TRANSFER", "green", false}, {"PLAY WC", "green", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(c.label));
        CallItemButView *b = makeButton(c.label, c.colour, c.enabled);
        EXPECT_EQ(b->label(), c.label);
        EXPECT_EQ(b->txtLabel->text(), c.label);
        // The label and the background ignore the pointer, so a press on either one has the button
        // itself as its target.
        EXPECT_FALSE(b->txtLabel->mouseEnabled());
        EXPECT_FALSE(b->mcBG->mouseEnabled());
        EXPECT_EQ(b->mcBG->currentFrameLabel(), c.colour);
        EXPECT_EQ(b->isEnabled(), c.enabled);
        EXPECT_EQ(b->alpha(), c.enabled ? 1.0 : 0.3);
        EXPECT_EQ(b->handCursor(), c.enabled);
        b->clear();
    }
}

TEST_F(CardButtonTest, TouchPressActsWithItselfOnReleaseInsideOnly)
{
    MainData::MOBILE = true;
    CallItemButView *b = makeButton();
    // initialize has already enabled the button. A second registration would make the single
    // release below count two actions.
    b->buttonEnable(); // again: no second listener
    press(inside(b));
    EXPECT_EQ(actions, 0) << "the press alone does nothing";
    release(inside(b));
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(lastPressed, b);

    // A finger that slides off before lifting triggers nothing.
    press(inside(b));
    // The release happens off the button, so the count stays at the 1 from the first press.
    move(outside(b));
    release(outside(b));
    EXPECT_EQ(actions, 1);
}

TEST_F(CardButtonTest, DesktopClickActsOnceAndOverHighlights)
{
    // MainData::MOBILE is left untouched, so this test relies on the fixture starting in the
    // desktop presentation.
    CallItemButView *b = makeButton();
    b->buttonEnable();
    b->buttonEnable();
    click(inside(b));
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(lastPressed, b);
    EXPECT_TRUE(b->isHighlighted()) << "the pointer rests over it";
    move(outside(b));
    EXPECT_FALSE(b->isHighlighted());
    // Pressed on it, released off it: no click.
    press(inside(b));
    release(outside(b));
    EXPECT_EQ(actions, 1);
}

TEST_F(CardButtonTest, DisabledButtonIsDimAndIgnoresPressesOnBothPresentations)
{
    for (const bool mobile : {true, false}) {
        SCOPED_TRACE(mobile ? "touch" : "desktop");
        // Set before the button is made, so each round builds and enables it under the
        // presentation being tested.
        MainData::MOBILE = mobile;
        actions = 0;
        CallItemButView *b = makeButton("DECLINE", "red");
        b->buttonDisable();
        EXPECT_FALSE(b->isEnabled());
        EXPECT_EQ(b->alpha(), 0.3);
        EXPECT_FALSE(b->handCursor());
        click(inside(b));
        EXPECT_EQ(actions, 0);
        EXPECT_FALSE(b->isHighlighted());
        // Back on, and on again: a press acts exactly once.
        b->buttonEnable();
        b->buttonEnable();
        EXPECT_EQ(b->alpha(), 1.0);
        click(inside(b));
        EXPECT_EQ(actions, 1);
        b->clear();
        // The next round's button takes the same place, so this one has to be off the stage to
        // keep it from being hit instead.
        delete b;
    }
}

TEST_F(CardButtonTest, DimmingShowsInTheLiveWindow)
{
    CallItemButView *on = makeButton("HOLD", "green");
    CallItemButView *off = makeButton("HOLD", "green", false);
    // Moved 60 down from the shared place, or the two pills would overlap and the dim one would be
    // measured over the bright one.
    off->setPos(on->x(), on->y() + 60);
    const QImage window = grabWindow();
    // Both samples use the same local point, so the buttons' opacity is the only difference
    // between them.
    const QPoint onPx = windowPos(on->localToGlobal({6, 15}));
    const QPoint offPx = windowPos(off->localToGlobal({6, 15}));
    const QColor bright = window.pixelColor(onPx), dim = window.pixelColor(offPx);
    // Taken well away from the buttons, which start at 120,100. With a background green of 50 and
    // a bright pill of 150, the dim pill should read 50 + 0.3 * 100 = 80, give or take 6 for
    // rounding.
    const QColor bg = window.pixelColor(windowPos({10, 10}));
    // 30 % of the pill over the background.
    EXPECT_NEAR(dim.green(), bg.green() + 0.3 * (bright.green() - bg.green()), 6);
    EXPECT_TRUE(windowMatchesRender());
    shot("card-buttons-enabled-and-disabled");
}

TEST_F(CardButtonTest, PressedLookFadesInThreeTenthsOrAtOnceWithAnimationsOff)
{
    MainData::MOBILE = true;
    CallItemButView *b = makeButton();
    press(inside(b));
    EXPECT_EQ(lookContrast(b), 1.0) << "the look starts from rest";
    // Half of the 300 ms fade, so the contrast must lie strictly between rest and full; a jump to
    // either end fails.
    advance(150);
    EXPECT_GT(lookContrast(b), 1.0);
    EXPECT_LT(lookContrast(b), 1.4);
    // The other half plus one frame, because the end value is only written by the frame at or
    // after 300 ms.
    advance(150 + kFrameMs);
    EXPECT_DOUBLE_EQ(lookContrast(b), 1.4);
    EXPECT_DOUBLE_EQ(b->lookFilter()->brightness(), 1.4);
    release(inside(b));
    // The way back takes the full 300 ms again, and only its last step removes the filter.
    advance(300 + kFrameMs);
    EXPECT_EQ(b->lookFilter(), nullptr) << "back at rest the filter goes";
    EXPECT_EQ(b->mcBG->filterOf<ColorMatrixFilter>(), nullptr);

    MainData::ANIMATE = false;
    press(inside(b));
    EXPECT_DOUBLE_EQ(lookContrast(b), 1.4) << "no animation: at once";
    release(inside(b));
    EXPECT_EQ(b->mcBG->filterOf<ColorMatrixFilter>(), nullptr);
    // One action for each of the two releases inside: the look and its animation setting have no
    // effect on the action.
    EXPECT_EQ(actions, 2);
}

TEST_F(CardButtonTest, ClearDropsAPressInProgressAndItsLook)
{
    MainData::MOBILE = true;
    CallItemButView *b = makeButton();
    press(inside(b));
    // Stops 100 ms into the 300 ms fade, so clear() meets a running tween, a half-set filter and a
    // press waiting for its release.
    advance(100);
    b->clear();
    EXPECT_FALSE(b->isEnabled());
    EXPECT_EQ(b->alpha(), 0.3);
    EXPECT_EQ(b->mcBG->filterOf<ColorMatrixFilter>(), nullptr);
    EXPECT_FALSE(Tween::isTweening(b->lookFilter()));
    // A listener left on the stage would outlive the press and still call into the cleared button.
    EXPECT_FALSE(stage().hasStageListeners()) << "no release watching left";
    release(inside(b));
    EXPECT_EQ(actions, 0);
}
