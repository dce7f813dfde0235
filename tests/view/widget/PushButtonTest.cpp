// The generic push button as a person meets it: laid out to its label and icon, pressed with the
// pointer on the real window (touch rule and desktop rule), highlighted, disabled and cleared.

#include "assets/style/ControlStyle.h"
#include "assets/style/GenButStyle.h"
#include "data/MainData.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/display/TextNode.h"
#include "support/DisplayFixture.h"
#include "view/widget/GenButView.h"

#include <QPointer>

namespace {
// The tests share one pattern: make a button on the display root, drive it with the pointer
// helpers, then read the action count and the button's state. Where the pointer rule matters,
// MainData::MOBILE is set before the button is made, so keep that order when adding a case.
class PushButtonTest : public DisplayFixture {
protected:
    // A width of -1 asks for a width laid out from the label and icon; another value is kept as
    // given. Two buttons made in a row lie on top of each other at (100, 100) until the caller
    // moves one. The action captures the fixture, so the button must not be pressed after the
    // fixture is gone.
    GenButView *makeButton(const QString &label, const QString &icon = {}, const QString &colour = "green",
                           qreal width = -1)
    {
        GenButView *b = GenButView::create();
        root()->addChild(b);
        b->setPos(100, 100);
        b->initialize(
            label, [this] { ++actions; }, icon, colour, width);
        return b;
    }
    // The width the label lays out to in the button's font.
    static qreal labelWidth(const QString &label)
    {
        // Measured on a separate text node, so the expected widths do not come from the button's
        // own layout. The result is rounded because the tests compare it exactly with the button's
        // whole-pixel layout.
        TextNode t;
        t.setFont(genButStyle().font());
        t.setAutoSize(TextNode::AutoSize::Left);
        t.setText(label);
        return std::round(t.width());
    }
    // A missing filter reads as the neutral contrast 1.0, so this cannot tell a button at rest
    // from one whose highlight has just begun. Tests that care ask for the filter itself.
    static qreal lookContrast(const GenButView *b)
    {
        auto *f = b->mcInside->filterOf<ColorMatrixFilter>();
        return f ? f->contrast() : 1.0;
    }
    // Halfway across the laid-out width and 16 down, which is on the button even when its label
    // sticks out on the right.
    QPointF inside(const GenButView *b) { return b->localToGlobal({b->curWidth() / 2, 16}); }
    // Reckoned from the laid-out width, so it is outside just as long as the label does not
    // overhang by 40 or more. The test with the narrow button therefore picks its own points.
    QPointF outside(const GenButView *b) { return b->localToGlobal({b->curWidth() + 40, 16}); }

    int actions = 0;
};
} // namespace

// The other tests build on these numbers: 15, 5 and 16 make up the expected widths, and 1.3, 300
// ms and the quadratic ease give the highlight values. A changed style shows here first.
TEST_F(PushButtonTest, StylePinsTheLayoutAndThePressedLook)
{
    EXPECT_EQ(genButStyle().edgePadding, 15);
    EXPECT_EQ(genButStyle().iconPadding, 5);
    EXPECT_EQ(genButStyle().iconWidth, 16);
    EXPECT_EQ(genButStyle().defaultColour, "green");
    EXPECT_EQ(controlStyle().pressedContrast, 1.3);
    EXPECT_EQ(controlStyle().pressedBrightness, 1.3);
    EXPECT_EQ(controlStyle().pressedMs, 300);
    EXPECT_EQ(controlStyle().pressedEase.type(), QEasingCurve::OutQuad);
}

TEST_F(PushButtonTest, WidthAndIconPlaceFollowLabelIconAndGivenWidth)
{
    const qreal open = labelWidth("OPEN");
    const qreal del = labelWidth("DELETE");
    const qreal empty = labelWidth("");
    // An expectIconX of -1 goes with a hidden icon and is not compared. If DELETE measured 60, the
    // button would be 15 + 60 + 5 + 16 + 15 = 111 wide with its icon at 80. An icon alone drops
    // the gap of 5, giving 15 + 16 + 15 = 46, yet with a given width the gap stays.
    struct Case {
        QString label, icon;
        qreal width;
        qreal expectWidth, expectIconX;
    } cases[] = {
        {"", "", -1, 30, -1},                                           // nothing at all: the two paddings
        {"", "refresh", -1, 46, 15},                                    // icon alone
        {"OPEN", "", -1, 15 + open + 15, -1},                           // label alone
        {"DELETE", "delete", -1, 15 + del + 5 + 16 + 15, 15 + del + 5}, // label and icon
        {"OPEN", "save", 200, 200, 15 + open + 5},                      // a given width is kept
        {"A VERY LONG LABEL INDEED", "", 80, 80, -1},                   // ... whatever the label
        {"", "delete", 100, 100, 15 + empty + 5},                       // the icon still follows the label
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.label + "/" + c.icon + "/" + QString::number(c.width)));
        GenButView *b = makeButton(c.label, c.icon, "green", c.width);
        EXPECT_EQ(b->curWidth(), c.expectWidth);
        EXPECT_EQ(b->label(), c.label);
        EXPECT_EQ(b->txtLabel->text(), c.label);
        EXPECT_EQ(b->txtLabel->x(), 15);
        // The text must not take the pointer for itself: the desktop test releases on the label
        // and still expects a click of the button.
        EXPECT_FALSE(b->txtLabel->mouseEnabled());
        EXPECT_EQ(b->mcIcon->isVisible(), !c.icon.isEmpty());
        if (!c.icon.isEmpty()) {
            EXPECT_EQ(b->mcIcon->x(), c.expectIconX);
            EXPECT_EQ(b->mcIcon->currentFrameLabel(), c.icon);
        }
        // The skin: left cap at 0, the stretch between the caps, the right cap's origin at the edge.
        DisplayNode *left = b->mcInside->part("mcLeft");
        DisplayNode *stretch = b->mcInside->part("mcStretch");
        DisplayNode *right = b->mcInside->part("mcRight");
        EXPECT_EQ(left->x(), 0);
        EXPECT_EQ(stretch->x(), left->width());
        // The middle piece takes what the caps leave: caps of 10 each in a width of 80 would leave
        // 60. The right cap extends leftwards from its origin, which is why its x equals the full
        // width. The tolerance absorbs rounding from scaling.
        EXPECT_NEAR(stretch->width(), c.expectWidth - left->width() - right->width(), 1e-9);
        EXPECT_EQ(right->x(), c.expectWidth);
        EXPECT_NEAR(b->mcInside->width(), c.expectWidth, 1e-9);
        b->clear();
    }
}

TEST_F(PushButtonTest, ColourShowsOnEverySkinPiece)
{
    // The colour is a frame chosen separately on the three pieces, so one left out would show as a
    // button of mixed colours.
    for (const QString colour : {"green", "red"}) {
        GenButView *b = makeButton("SAVE", "", colour);
        for (const QString piece : {"mcLeft", "mcStretch", "mcRight"})
            EXPECT_EQ(b->mcInside->part(piece)->currentFrameLabel(), colour) << qPrintable(piece);
        b->clear();
    }
}

TEST_F(PushButtonTest, TouchPressActsOnceOnReleaseInsideAndNothingOnSlideOff)
{
    MainData::MOBILE = true;
    GenButView *b = makeButton("OPEN");
    b->buttonEnable(); // again: no second set of handlers
    EXPECT_EQ(b->control()->isMobile(), true);

    press(inside(b));
    EXPECT_EQ(actions, 0) << "acts on the release, not the press";
    EXPECT_EQ(b->state(), ControlView::State::Down);
    release(b->localToGlobal({b->curWidth() - 2, 30})); // slid within the button
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(b->state(), ControlView::State::Up);

    press(inside(b));
    // The release happens off the button, so it has to be heard through the stage; otherwise the
    // button would stay highlighted.
    release(outside(b));
    EXPECT_EQ(actions, 1) << "slid off: nothing";
    EXPECT_FALSE(b->isHighlighted());

    // Pressed elsewhere and released on the button: not a press of the button.
    press(outside(b));
    release(inside(b));
    EXPECT_EQ(actions, 1);
    EXPECT_FALSE(stage().hasStageListeners()) << "the release watching ends with the press";
}

TEST_F(PushButtonTest, TouchReleaseCountsTheWholeButtonRectangle)
{
    MainData::MOBILE = true;
    // Given a width narrower than its label: the label sticks out, and counts.
    GenButView *b = makeButton("A VERY LONG LABEL INDEED", "", "green", 60);
    // This is the drawn width with the overhanging label, unlike curWidth(), which stays at the
    // given 60. The assertion guards the table: without an overhang, the point at w - 1 would not
    // test the label's part.
    const qreal w = b->width();
    ASSERT_GT(w, 60);
    struct Case {
        QPointF local;
        bool acts;
    } cases[] = {
        {{1, 1}, true},       {{w - 1, 1}, true}, {{30, 31}, true},
        {{w + 3, 16}, false}, {{30, 40}, false},  {{-3, 16}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.local.x() << "," << c.local.y());
        // The counter runs on through the six rows, so the difference is compared rather than the
        // total.
        const int before = actions;
        press(inside(b));
        release(b->localToGlobal(c.local));
        EXPECT_EQ(actions - before, c.acts ? 1 : 0);
    }
}

TEST_F(PushButtonTest, DesktopOverHighlightsOutRemovesAndClickActs)
{
    MainData::MOBILE = false;
    GenButView *b = makeButton("FORWARD");
    // Starting off the button makes the next move a real entry, which is what sets the highlight
    // and the hand cursor.
    move(outside(b));
    move(inside(b));
    EXPECT_TRUE(b->isHighlighted());
    EXPECT_EQ(b->state(), ControlView::State::Over);
    EXPECT_EQ(stage().cursorShape(), Qt::PointingHandCursor);
    move(outside(b));
    EXPECT_FALSE(b->isHighlighted());
    EXPECT_EQ(stage().cursorShape(), Qt::ArrowCursor);

    click(inside(b));
    EXPECT_EQ(actions, 1);
    press(inside(b));
    release(outside(b));
    EXPECT_EQ(actions, 1) << "pressed on it and released off it: no click";
    // Pressed on the skin, released on the label: still a click of the button.
    press(b->localToGlobal({3, 16}));
    release(b->txtLabel->localToGlobal(b->txtLabel->contentBounds().center()));
    EXPECT_EQ(actions, 2);
}

TEST_F(PushButtonTest, DisabledButtonIsHiddenAndIgnoresPresses)
{
    for (const bool mobile : {true, false}) {
        SCOPED_TRACE(mobile ? "mobile" : "desktop");
        MainData::MOBILE = mobile;
        GenButView *b = makeButton("DELETE", "delete", "red");
        const qreal w = b->curWidth();
        // Disabling hides the button but keeps its label and layout, so a later enable needs no
        // second initialize().
        b->buttonDisable();
        EXPECT_FALSE(b->isEnabled());
        EXPECT_FALSE(b->isVisible());
        EXPECT_EQ(b->alpha(), 0);
        EXPECT_EQ(b->curWidth(), w);
        EXPECT_EQ(b->label(), "DELETE");
        EXPECT_FALSE(b->handCursor());
        click(inside(b));
        EXPECT_EQ(actions, 0);
        // Shown again, one press acts once.
        b->buttonEnable();
        b->buttonEnable();
        EXPECT_TRUE(b->isEnabled());
        EXPECT_TRUE(b->isVisible());
        EXPECT_EQ(b->alpha(), 1);
        click(inside(b));
        EXPECT_EQ(actions, 1);
        // The count starts again for the desktop round, which expects the same 0 and then 1.
        actions = 0;
        b->clear();
        EXPECT_FALSE(b->isEnabled());
    }
}

TEST_F(PushButtonTest, ClearDuringATouchPressDropsItsRelease)
{
    MainData::MOBILE = true;
    GenButView *b = makeButton("EMPTY");
    press(inside(b));
    EXPECT_TRUE(stage().hasStageListeners());
    b->clear();
    EXPECT_FALSE(stage().hasStageListeners());
    EXPECT_EQ(b->mcInside->filterOf<ColorMatrixFilter>(), nullptr) << "the look goes at once";
    // Enabling before the release is the hard case: the new handlers must not take that release as
    // the end of the press that clear() dropped.
    b->buttonEnable();
    release(inside(b));
    EXPECT_EQ(actions, 0);
    advance(1000);
    EXPECT_EQ(actions, 0);
}

TEST_F(PushButtonTest, ActionMayDeleteTheButton)
{
    MainData::MOBILE = true;
    // The action deletes the button while its release is still being handled, so the button must
    // not touch its own members once the action has run. QPointer turns null on deletion, which
    // proves that the action did it.
    QPointer<GenButView> b = GenButView::create();
    root()->addChild(b);
    b->initialize("CANCEL", [&] {
        ++actions;
        delete b.data();
    });
    press(b->localToGlobal({10, 10}));
    release({20, 10}); // inside: the button sits at 0, 0
    EXPECT_EQ(actions, 1);
    EXPECT_TRUE(b.isNull());
    advance(1000); // the look's tween died with it
}

TEST_F(PushButtonTest, HighlightTweensInAndOutOverThreeTenthsOfASecond)
{
    MainData::MOBILE = true;
    GenButView *b = makeButton("MARK READ");
    press(inside(b));
    EXPECT_EQ(lookContrast(b), 1.0);
    // Half of the 300 ms gives 1 - 0.5 * 0.5 = 0.75 of the way, so 1.225 going in and 1.075 on the
    // way back.
    advance(150);
    // A quadratic ease-out is three quarters of the way at half time.
    EXPECT_NEAR(lookContrast(b), 1 + 0.3 * 0.75, 0.01);
    advance(166); // the last frame of the tween
    EXPECT_DOUBLE_EQ(lookContrast(b), 1.3);
    EXPECT_DOUBLE_EQ(b->mcInside->filterOf<ColorMatrixFilter>()->brightness(), 1.3);
    EXPECT_EQ(b->txtLabel->filters().size(), 0) << "only the skin is highlighted";
    EXPECT_EQ(b->mcIcon->filters().size(), 0);
    release(inside(b));
    advance(150);
    EXPECT_NEAR(lookContrast(b), 1.3 - 0.3 * 0.75, 0.01);
    advance(166);
    EXPECT_EQ(b->mcInside->filterOf<ColorMatrixFilter>(), nullptr) << "no filter left at rest";
}

TEST_F(PushButtonTest, WithAnimationOffTheHighlightComesAndGoesAtOnce)
{
    MainData::MOBILE = true;
    MainData::ANIMATE = false;
    GenButView *b = makeButton("OPEN");
    // The clock is not advanced here: without animation the full look has to be set within the
    // press itself, and removed within the release.
    press(inside(b));
    EXPECT_DOUBLE_EQ(lookContrast(b), 1.3);
    release(inside(b));
    EXPECT_EQ(b->mcInside->filterOf<ColorMatrixFilter>(), nullptr);
    EXPECT_EQ(actions, 1);
}

TEST_F(PushButtonTest, PressedLookBrightensTheSkinInTheLiveWindow)
{
    MainData::MOBILE = true;
    GenButView *b = makeButton("SAVE", "save");
    // Four pixels from the right edge lies inside the right padding of 15, clear of both label and
    // icon, so the sample is pure skin.
    const QPoint skin = windowPos(b->localToGlobal({b->curWidth() - 4, 16}));
    const QColor up = grabWindow().pixelColor(skin);
    shot("PushButton-green-up");
    press(inside(b));
    advance(300);
    EXPECT_TRUE(windowMatchesRender());
    const QColor down = grabWindow().pixelColor(skin);
    shot("PushButton-green-pressed");
    // out = 1.3 * ((in - 128) * 1.3 + 128), clamped.
    auto lit = [](int c) { return std::clamp(int(std::round(1.3 * ((c - 128) * 1.3 + 128))), 0, 255); };
    EXPECT_NEAR(down.red(), lit(up.red()), 3);
    EXPECT_NEAR(down.green(), lit(up.green()), 3);
    EXPECT_NEAR(down.blue(), lit(up.blue()), 3);
    release(outside(b));
    advance(300);
    EXPECT_TRUE(windowMatchesRender());
    // An exact match, with no tolerance, since the filter is gone at rest rather than left at
    // neutral values.
    EXPECT_EQ(grabWindow().pixelColor(skin), up);
}

TEST_F(PushButtonTest, PlacedButtonIsAdoptedInItsPlace)
{
    auto *panel = new DisplayNode("panel", root());
    new DisplayNode("under", panel);
    DisplayNode *placed = panel->addChild(SymbolLibrary::getInstance().create(GenButView::SYMBOL));
    placed->setName("mcSave");
    placed->setPos(40, 60);
    new DisplayNode("over", panel);

    GenButView *b = GenButView::adopt(panel->part("mcSave"));
    ASSERT_NE(b, nullptr);
    // The panel holds "under", the placed symbol and "over" in that order. Index 1 shows that the
    // adopted button took over the symbol's slot, so what lies above and below it is unchanged.
    EXPECT_EQ(panel->childIndex(b), 1);
    EXPECT_EQ(b->name(), "mcSave");
    EXPECT_EQ(b->pos(), QPointF(40, 60));
    // Adopting a node that is already a button hands back the same one, so a repeated call is
    // harmless.
    EXPECT_EQ(GenButView::adopt(b), b);
    b->initialize(
        "SAVE CHANGES", [this] { ++actions; }, "save");
    click(b->localToGlobal({10, 16}));
    EXPECT_EQ(actions, 1);
}

TEST_F(PushButtonTest, ButtonStatesLookRight)
{
    // Pictures for a person to look at (ZDRVX_SHOTS); the pixels are checked above.
    root()->graphics().beginFill(0xFFFFFF);
    root()->graphics().drawRect(0, 0, 640, 480);
    root()->graphics().endFill();
    MainData::MOBILE = false;
    GenButView *save = makeButton("SAVE CHANGES", "save");
    GenButView *del = makeButton("DELETE", "delete", "red");
    del->setPos(100, 150);
    GenButView *refresh = makeButton("", "refresh");
    refresh->setPos(100, 200);
    GenButView *yes = makeButton(" YES ");
    yes->setPos(160, 200);
    move(inside(save));
    advance(300);
    EXPECT_TRUE(windowMatchesRender());
    shot("PushButton-states-over-save");
    // The icon button has no label to name its picture after, so it gets a fixed name; the spaces
    // that widen " YES " are trimmed from the name.
    for (GenButView *b : {save, del, refresh, yes})
        shot("PushButton-" + (b->label().isEmpty() ? QString("refresh") : b->label().trimmed()), b,
             QColor(0xFFFFFF), 4);
}
