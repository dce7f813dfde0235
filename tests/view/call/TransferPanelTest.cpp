// The call card's transfer panel in the real window, on both presentations: one numbered button per saved
// location in list order, paging by the arrows (held at the bounds, disabled when everything fits), the
// name bubble over the button under the pointer, a pick writing the location's number into the field in
// the characters the field takes, TRANSFER and Enter handing the field to the card, and clear() leaving
// nothing running or listening.

#include "assets/style/CallTransferStyle.h"
#include "data/MainData.h"
#include "platform/anim/Tween.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/InputTextNode.h"
#include "platform/display/TextNode.h"
#include "support/DisplayFixture.h"
#include "view/call/CallSectionButView.h"
#include "view/call/CallTransferNameView.h"
#include "view/call/CallTransferOptionView.h"
#include "view/call/CallTransferView.h"
#include "view/widget/ItemClasses.h"

#include <QPointer>

namespace {
// The last step of a tween lands on the frame at or after its end.
constexpr qint64 kFrameMs = 1000 / Stage::FrameRateActive;

// Every map carries the ID "0", so a test that finds different IDs on the buttons knows that they
// come from the place in the list and not from the map.
QVariantMap location(const QString &name, const QString &number)
{
    return {{"ID", "0"}, {"name", name}, {"number", number}};
}

// n locations "Desk 1" / "5550001", "Desk 2" / "5550002" ...
QVariantList locations(int n)
{
    // The number is padded to four digits, so entry 12 reads "5550012"; n = 0 gives an empty list.
    QVariantList list;
    for (int i = 1; i <= n; ++i)
        list.append(
            location(QStringLiteral("Desk %1").arg(i), QStringLiteral("555%1").arg(i, 4, 10, QChar('0'))));
    return list;
}

// Panels are returned to the test rather than kept here, because some tests hold two at once. Both
// callbacks of each panel write to the same sent and closes, so these add up over all panels of a
// test.
class TransferPanelTest : public DisplayFixture {
protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        ItemClasses::registerAll();
    }

    // Sets the panel up but leaves it hidden; open() has to follow before anything in it can be
    // clicked. MOBILE is written first because the strip's layout depends on it.
    CallTransferView *makePanel(bool mobile, QPointF at = {40, 40})
    {
        MainData::MOBILE = mobile;
        auto *panel = CallTransferView::create();
        root()->addChild(panel);
        panel->setPos(at);
        panel->initialize([this](const QString &text) { sent.append(text); }, [this] { closes++; });
        return panel;
    }
    // What the card does at a TRANSFER press: opens the panel with the saved locations.
    void open(CallTransferView *panel, const QVariantList &list)
    {
        // The extra frame lets the 300 ms opening finish. Calling this again on a shown panel is
        // allowed and rebuilds the buttons.
        panel->intro(list);
        advance(300 + kFrameMs);
    }
    void typeInto(CallTransferView *panel, const QString &text)
    {
        // Typed keys go to the field with the focus, hence the click first.
        clickOn(panel->txtInput);
        type(text);
    }
    // The middle of the strip's slot i (0 .. visible - 1) on the stage, whatever the paging.
    QPointF slotPos(CallTransferView *panel, int i)
    {
        // Measured in the strip's parent, which stays put while the strip slides. On mobile slot 7
        // gives x = 296, inside the 320 window; slot 8 gives 336 and slot -1 gives -24, both
        // outside, which the clipping test uses.
        return panel->strip()->parentNode()->localToGlobal({i * panel->spacing() + 16, 17});
    }
    CallTransferOptionView *optionAt(const QPointF &stagePos)
    {
        // The hit may be a child of a button, such as its background or number, so the walk goes
        // up through the parents until it meets the button. Null means that no button takes the
        // pointer there.
        for (DisplayNode *n = stage().root()->hitTarget(stagePos); n; n = n->parentNode())
            if (auto *o = qobject_cast<CallTransferOptionView *>(n))
                return o;
        return nullptr;
    }
    // Moves the pointer off the buttons, which ends their highlight and hides the bubble.
    void pointerAway() { move({620, 460}); }

    // Texts handed over by TRANSFER or Enter, in order; a test that checks several picks empties
    // it between them.
    QStringList sent;
    int closes = 0;
};
} // namespace

TEST_F(TransferPanelTest, StylePinsTheStripTheBubbleAndTheirTimes)
{
    const CallTransferStyle &st = callTransferStyle();
    EXPECT_EQ(st.mobile.itemClass, "CallTransferMobileOption");
    EXPECT_EQ(st.mobile.spacing, 40);
    EXPECT_EQ(st.mobile.visible, 8);
    EXPECT_EQ(st.desktop.itemClass, "CallTransferOption");
    EXPECT_EQ(st.desktop.spacing, 32);
    EXPECT_EQ(st.desktop.visible, 10);
    // Both layouts fill this width exactly: 8 * 40 and 10 * 32 are each 320. Changing a spacing or
    // a count alone would cut a button at the window's edge or leave a gap.
    EXPECT_EQ(st.windowWidth, 320);
    EXPECT_EQ(st.windowHeight, 34);
    EXPECT_EQ(st.allowedChars, "0-9+#*");
    EXPECT_EQ(st.slideMs, 500);
    EXPECT_EQ(st.slideEase.type(), QEasingCurve::OutExpo);
    EXPECT_EQ(st.arrowDisabledAlpha, 0.2);
    EXPECT_EQ(st.overContrast, 1.4);
    EXPECT_EQ(st.overBrightness, 1.4);
    EXPECT_EQ(st.overMs, 300);
    EXPECT_EQ(st.bubbleOffset, 38);
    // The bubble's body slides between these two values, 121 pixels apart, by the option's place
    // in the window; the expected positions in the bubble test follow from them.
    EXPECT_EQ(st.bodyLeft, -18);
    EXPECT_EQ(st.bodyRight, -139);
    EXPECT_EQ(st.bubbleMs, 300);
    EXPECT_EQ(st.bubbleEase.type(), QEasingCurve::OutExpo);
}

TEST_F(TransferPanelTest, SetUpTakesThePresentationsLayoutAndStartsInert)
{
    const struct {
        bool mobile;
        QString itemClass;
        qreal spacing;
        int visible;
    } cases[] = {{true, "CallTransferMobileOption", 40, 8}, {false, "CallTransferOption", 32, 10}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mobile ? "mobile" : "desktop");
        CallTransferView *panel = makePanel(c.mobile);
        EXPECT_EQ(panel->itemClass(), c.itemClass);
        EXPECT_EQ(panel->spacing(), c.spacing);
        EXPECT_EQ(panel->visibleCount(), c.visible);
        // Initialising shows nothing; the panel appears with intro().
        EXPECT_FALSE(panel->isVisible());
        EXPECT_EQ(panel->txtInput->text(), "");
        EXPECT_EQ(panel->txtInput->restrict(), "0-9+#*");
        EXPECT_EQ(panel->mcTransfer->label(), "TRANSFER");
        EXPECT_EQ(panel->mcCancel->label(), "CANCEL");
        // The strip and its clipping window sit in mcContainer.
        EXPECT_EQ(panel->strip()->parentNode(), panel->mcContainer.data());
        EXPECT_EQ(panel->stripMask()->parentNode(), panel->mcContainer.data());
        // The mask is what cuts off buttons beyond the 320 by 34 window; without it a long list
        // would run out over the card.
        EXPECT_EQ(panel->strip()->mask(), panel->stripMask());
        EXPECT_EQ(panel->stripMask()->contentBounds(), QRectF(0, 0, 320, 34));
        for (DisplayNode *arrow : {panel->mcLeft.data(), panel->mcRight.data()}) {
            // Before a list arrives there is nothing to page, so both arrows start disabled,
            // dimmed and without the hand cursor.
            EXPECT_FALSE(panel->isArrowEnabled(arrow));
            EXPECT_DOUBLE_EQ(arrow->alpha(), 0.2);
            EXPECT_FALSE(arrow->handCursor());
        }
        CallTransferNameView *bubble = panel->mcName;
        EXPECT_FALSE(bubble->isVisible());
        EXPECT_EQ(bubble->alpha(), 0);
        EXPECT_EQ(bubble->x(), 0);
        // The bubble appears over the option under the pointer. If it took the mouse itself, it
        // could take the pointer from that option and end the hover that shows it.
        EXPECT_FALSE(bubble->mouseEnabled());
        EXPECT_FALSE(bubble->mouseChildren());
        EXPECT_EQ(bubble->txtLabel->text(), "");
        // Cleared before the delete, so the next pass starts without tweens or listeners of this
        // panel.
        panel->clear();
        delete panel;
    }
}

TEST_F(TransferPanelTest, OpeningBuildsOneNumberedButtonPerLocationInListOrder)
{
    for (const bool mobile : {true, false}) {
        SCOPED_TRACE(mobile ? "mobile" : "desktop");
        CallTransferView *panel = makePanel(mobile);
        // One entry lacks a name and one a number; each still gets its button, so the numbering
        // has no holes.
        const QVariantList three = {location("Reception", "100"), location("", "200"), location("Night", "")};
        open(panel, three);
        EXPECT_TRUE(panel->isShowing());
        ASSERT_EQ(panel->options().size(), 3);
        const CallTransferStyle::Strip &layout =
            mobile ? callTransferStyle().mobile : callTransferStyle().desktop;
        for (int i = 0; i < 3; ++i) {
            CallTransferOptionView *o = panel->options()[i];
            SCOPED_TRACE(i);
            EXPECT_EQ(o->parentNode(), panel->strip());
            // Counted from 0 by place in the list, although all three maps hold the ID "0"; the
            // text on the button counts from 1.
            EXPECT_EQ(o->ID(), i);
            EXPECT_EQ(o->txtNum->text(), QString::number(i + 1));
            EXPECT_EQ(o->x(), i * panel->spacing());
            EXPECT_EQ(o->location(), three[i].toMap());
            EXPECT_TRUE(o->handCursor());
            EXPECT_TRUE(o->cacheAsBitmap()) << "the strip slides a still picture";
            EXPECT_NEAR(o->mcBG->contentBounds().width(), layout.optionWidth, 1) << "the presentation's look";
            // Asks the real hit test, so a button that is drawn but covered or clipped would fail
            // here.
            EXPECT_EQ(optionAt(stagePosOf(o)), o) << "takes the pointer where it shows";
        }
        EXPECT_EQ(panel->options()[0]->optionName(), "Reception");
        EXPECT_EQ(panel->options()[2]->optionNumber(), "");

        // Reopened (TRANSFER pressed again) with another list: the old buttons go, paging starts over.
        QPointer<CallTransferOptionView> old = panel->options()[0];
        // Opened again without closing first. The QPointer turns null when the old button is
        // destroyed, so the check below proves a deletion and not just a removal from the strip.
        open(panel, locations(2));
        EXPECT_TRUE(old.isNull());
        ASSERT_EQ(panel->options().size(), 2);
        EXPECT_EQ(panel->options()[1]->txtNum->text(), "2");
        // Would be 5 if the three former buttons were still on the strip.
        EXPECT_EQ(panel->strip()->numChildren(), 2);
        panel->clear();
        delete panel;
    }
}

TEST_F(TransferPanelTest, ArrowsPageTheStripWithinItsBounds)
{
    const struct {
        bool mobile;
        int count;
        // The number of locations less the visible ones, never below 0: 12 on mobile gives 12 - 8
        // = 4, 25 on desktop gives 25 - 10 = 15, and an exact fit gives 0.
        int maxStep;
    } cases[] = {
        {true, 0, 0},   {true, 3, 0},    {true, 8, 0} /* exact fit */,   {true, 9, 1},
        {true, 12, 4},  {false, 0, 0},   {false, 10, 0} /* exact fit */, {false, 11, 1},
        {false, 12, 2}, {false, 25, 15},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1, %2 locations")
                         .arg(c.mobile ? "mobile" : "desktop")
                         .arg(c.count)
                         .toStdString());
        CallTransferView *panel = makePanel(c.mobile);
        open(panel, locations(c.count));
        EXPECT_EQ(panel->maxStep(), c.maxStep);
        // Arrows are enabled for both directions or for neither: the left one stays enabled at
        // step 0 as long as there is something to page.
        const bool pages = c.maxStep > 0;
        for (DisplayNode *arrow : {panel->mcLeft.data(), panel->mcRight.data()}) {
            EXPECT_EQ(panel->isArrowEnabled(arrow), pages);
            EXPECT_DOUBLE_EQ(arrow->alpha(), pages ? 1.0 : 0.2);
            EXPECT_EQ(arrow->handCursor(), pages);
        }
        // One click past the last step, then one past the first: the step is held at each bound and a
        // click there slides nowhere.
        for (int i = 1; i <= c.maxStep + 1; ++i) {
            // With maxStep 0 the loop still runs once, so a click on a disabled arrow is covered
            // too.
            clickOn(panel->mcRight);
            const int expected = std::min(i, c.maxStep);
            EXPECT_EQ(panel->step(), expected);
            // Read before time advances, while a slide would still be running. The click past the
            // last step must not start one.
            EXPECT_EQ(Tween::isTweening(panel->strip(), "x"), i <= c.maxStep);
            advance(500 + kFrameMs);
            // One step is one button: step 4 on mobile puts the strip at -160.
            EXPECT_EQ(panel->strip()->x(), -expected * panel->spacing());
        }
        // Starts one below the last step and goes to -1, which is the extra click at the left
        // bound; max(i, 0) keeps the expected step at 0 there.
        for (int i = c.maxStep - 1; i >= -1; --i) {
            clickOn(panel->mcLeft);
            EXPECT_EQ(panel->step(), std::max(i, 0));
            advance(500 + kFrameMs);
            EXPECT_EQ(panel->strip()->x(), -std::max(i, 0) * panel->spacing());
        }
        panel->clear();
        delete panel;
    }
}

TEST_F(TransferPanelTest, FourRightClicksShowTheLastEightOfTwelveAndTheRestIsClippedAway)
{
    CallTransferView *panel = makePanel(true);
    open(panel, locations(12));
    EXPECT_EQ(optionAt(slotPos(panel, 0)), panel->options()[0]);
    EXPECT_EQ(optionAt(slotPos(panel, 7)), panel->options()[7]);
    // Slot 8 begins where the window ends, so the button exists on the strip but cannot be hit.
    EXPECT_EQ(optionAt(slotPos(panel, 8)), nullptr) << "option 9 lies outside the window";

    clickOn(panel->mcRight);
    advance(250);
    // Half-way through the 500 ms, the strip has left 0 but has not reached -40.
    EXPECT_LT(panel->strip()->x(), 0);
    EXPECT_GT(panel->strip()->x(), -40) << "slides, eased";
    advance(250 + kFrameMs);
    // Four more clicks after the first make five; the last one meets the bound, so the step ends
    // at 4.
    for (int i = 0; i < 4; ++i) {
        clickOn(panel->mcRight);
        advance(500 + kFrameMs);
    }
    EXPECT_EQ(panel->step(), 4);
    // At step 4 each slot shows the option four places further on: slot 0 holds the fifth, slot 7
    // the twelfth.
    for (int slot = 0; slot < 8; ++slot)
        EXPECT_EQ(optionAt(slotPos(panel, slot)), panel->options()[4 + slot]) << "slot " << slot;
    EXPECT_EQ(optionAt(slotPos(panel, -1)), nullptr) << "option 4 is clipped away on the left";
    // The numbers belong to the list, not to the slots, so paging does not renumber the buttons.
    EXPECT_EQ(panel->options()[4]->txtNum->text(), "5");
    EXPECT_EQ(panel->options()[11]->txtNum->text(), "12");
    EXPECT_TRUE(windowMatchesRender());
    shot("transfer-paged");
    panel->clear();
}

TEST_F(TransferPanelTest, TheBubbleNamesTheOptionUnderThePointerAndShiftsItsBody)
{
    const struct {
        bool mobile;
        // The place divided by the visible count, to two decimals: 1 / 8 = 0.125 becomes 0.13, and
        // 7 / 8 = 0.875 becomes 0.88. Desktop places are tenths and need no rounding.
        std::vector<qreal> fractions;
        // From -18 the body goes 121 pixels to the left times the fraction, to a whole pixel: 0.13
        // gives -33.73, so -34, and 0.88 gives -124.48, so -124. The half at 0.5, -78.5, lands on
        // -78.
        std::vector<qreal> bodyX;
    } cases[] = {
        {true, {0, 0.13, 0.25, 0.38, 0.5, 0.63, 0.75, 0.88}, {-18, -34, -48, -64, -78, -94, -109, -124}},
        {false,
         {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9},
         {-18, -30, -42, -54, -66, -78, -91, -103, -115, -127}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mobile ? "mobile" : "desktop");
        CallTransferView *panel = makePanel(c.mobile);
        // As many locations as there are places, so the window is full, nothing pages and the
        // index equals the place.
        open(panel, locations(int(c.fractions.size())));
        CallTransferNameView *bubble = panel->mcName;
        for (size_t place = 0; place < c.fractions.size(); ++place) {
            SCOPED_TRACE(place);
            CallTransferOptionView *o = panel->options()[int(place)];
            EXPECT_DOUBLE_EQ(panel->bubbleFraction(o), c.fractions[place]);
            moveOn(o);
            advance(300 + kFrameMs);
            EXPECT_TRUE(bubble->isVisible());
            EXPECT_EQ(bubble->alpha(), 1);
            // The whole bubble moves with the option, 38 to the right of its x, while the body
            // inside it shifts the other way. That keeps the tip over the option and the body from
            // running far to the right.
            EXPECT_EQ(bubble->x(), o->x() + 38);
            EXPECT_EQ(bubble->mcInside->x(), c.bodyX[place]);
            EXPECT_EQ(bubble->txtLabel->text(), QStringLiteral("Desk %1").arg(place + 1));
            // The tip stands over the middle of the option.
            EXPECT_NEAR(bubble->mcArrow->localToGlobal({0, 0}).x(),
                        o->mcBG->localToGlobal(o->mcBG->contentBounds().center()).x(), 0.5);
        }
        pointerAway();
        advance(150);
        EXPECT_GT(bubble->alpha(), 0) << "fading out";
        advance(150 + kFrameMs);
        EXPECT_EQ(bubble->alpha(), 0);
        // Hidden only once the fade has ended, since it was still partly opaque at half time.
        EXPECT_FALSE(bubble->isVisible());
        panel->clear();
        delete panel;
    }
}

TEST_F(TransferPanelTest, AfterPagingTheBubbleCountsPlacesFromTheFirstVisibleOption)
{
    CallTransferView *panel = makePanel(true);
    open(panel, locations(12));
    // Clicks without a wait between them: each one counts towards the step although the earlier
    // slide is still running. The wait after the loop lets the strip settle at -160.
    for (int i = 0; i < 4; ++i)
        clickOn(panel->mcRight);
    advance(500 + kFrameMs);
    CallTransferNameView *bubble = panel->mcName;
    const struct {
        int slot;
        // The step of 4 plus the slot.
        int index;
        qreal bodyX;
    } cases[] = {{0, 4, -18}, {1, 5, -34}, {7, 11, -124}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.slot);
        move(slotPos(panel, c.slot));
        advance(300 + kFrameMs);
        CallTransferOptionView *o = panel->options()[c.index];
        EXPECT_EQ(bubble->txtLabel->text(), o->optionName());
        // The strip's offset is part of the sum: option 4 sits at 160, the strip at -160, so the
        // bubble stands at 38, just as for the first option of an unpaged strip.
        EXPECT_EQ(bubble->x(), o->x() + panel->strip()->x() + 38);
        EXPECT_EQ(bubble->mcInside->x(), c.bodyX);
    }
    // Over a button still left of the window's start (a slide under the pointer), the place counts as 0.
    EXPECT_DOUBLE_EQ(panel->bubbleFraction(panel->options()[1]), 0);
    panel->clear();
}

TEST_F(TransferPanelTest, WithAnimationsOffTheStripAndTheBubbleLandAtOnce)
{
    MainData::ANIMATE = false;
    CallTransferView *panel = makePanel(true);
    // Ten locations allow two steps on mobile, exactly the two clicks below.
    open(panel, locations(10));
    clickOn(panel->mcRight);
    // Read straight after the click with no time advanced, so a slide of any length would fail
    // here.
    EXPECT_EQ(panel->strip()->x(), -40);
    clickOn(panel->mcRight);
    EXPECT_EQ(panel->strip()->x(), -80);
    CallTransferOptionView *o = panel->options()[9];
    moveOn(o);
    EXPECT_EQ(panel->mcName->alpha(), 1);
    // The last option sits at 9 * 40 = 360, so the bubble lands at 360 - 80 + 38 = 318. It is the
    // eighth place of the window, hence the body at -124.
    EXPECT_EQ(panel->mcName->x(), o->x() - 80 + 38);
    EXPECT_EQ(panel->mcName->mcInside->x(), -124);
    ASSERT_NE(o->lookFilter(), nullptr);
    EXPECT_DOUBLE_EQ(o->lookFilter()->contrast(), 1.4);
    pointerAway();
    EXPECT_FALSE(panel->mcName->isVisible());
    // The values above could be right with a tween still pending; this shows that none is left.
    EXPECT_EQ(Tween::activeCount(), 0);
    panel->clear();
}

TEST_F(TransferPanelTest, TheOptionUnderThePointerBrightensAndReturns)
{
    CallTransferView *panel = makePanel(false);
    open(panel, locations(3));
    CallTransferOptionView *o = panel->options()[1];
    moveOn(o);
    advance(150);
    // An option at rest has no filter at all, so the pointer is checked before it is used.
    ASSERT_NE(o->lookFilter(), nullptr);
    EXPECT_GT(o->lookFilter()->contrast(), 1);
    EXPECT_LT(o->lookFilter()->contrast(), 1.4);
    advance(150 + kFrameMs);
    EXPECT_DOUBLE_EQ(o->lookFilter()->contrast(), 1.4);
    EXPECT_DOUBLE_EQ(o->lookFilter()->brightness(), 1.4);
    EXPECT_TRUE(windowMatchesRender());
    shot("transfer-bubble");
    pointerAway();
    advance(300 + kFrameMs);
    EXPECT_EQ(o->lookFilter(), nullptr) << "at rest the filter goes";
    // The filter has to leave the background's own list too, not just the option's pointer to it.
    EXPECT_TRUE(o->mcBG->filters().isEmpty());
    panel->clear();
}

TEST_F(TransferPanelTest, APickWritesTheNumberInTheFieldsCharactersAndSendsNothing)
{
    // The six cases fit into the window on both presentations, so each button can be clicked
    // without paging.
    const struct {
        QString number;
        QString field; // also what TRANSFER then hands over; empty: nothing
    } cases[] = {
        {"5551234", "5551234"},
        {"+1 (555) 123-4567", "+15551234567"},
        {"*72#100", "*72#100"},
        {"12|34^5", "12345"}, // a separator of the card's command never reaches it
        {"ext. abc", ""},     // nothing the field takes
        {"", ""},             // a location without a number empties the field
    };
    for (const bool mobile : {true, false}) {
        SCOPED_TRACE(mobile ? "mobile" : "desktop");
        CallTransferView *panel = makePanel(mobile);
        QVariantList list;
        for (const auto &c : cases)
            list.append(location("Somewhere", c.number));
        open(panel, list);
        int i = 0;
        for (const auto &c : cases) {
            SCOPED_TRACE(qPrintable(c.number));
            // Puts something into the field first, so that the cases expecting an empty field show
            // a replacement and not a field that was empty anyway.
            typeInto(panel, "999");
            sent.clear();
            // The buttons stand in the order of the cases, so i moves on in step with the loop.
            clickOn(panel->options()[i++]);
            EXPECT_EQ(panel->txtInput->text(), c.field) << "replaces what the field held";
            EXPECT_TRUE(sent.isEmpty()) << "a pick sends nothing";
            clickOn(panel->mcTransfer);
            // An empty field must give no entry at all, which differs from an entry with an empty
            // text.
            EXPECT_EQ(sent, c.field.isEmpty() ? QStringList{} : QStringList{c.field});
            // Emptied so that the next round's "999" does not join the number left by this one.
            panel->txtInput->setText({});
        }
        panel->clear();
        delete panel;
    }
}

TEST_F(TransferPanelTest, OnlyDialCharactersCanBeTypedAndATypedNumberTransfersWithoutLocations)
{
    CallTransferView *panel = makePanel(true);
    open(panel, {});
    EXPECT_TRUE(panel->options().isEmpty());
    EXPECT_EQ(panel->strip()->numChildren(), 0);
    clickOn(panel->mcTransfer);
    EXPECT_TRUE(sent.isEmpty()) << "an empty field sends nothing";

    typeInto(panel, "12a-b+#*3|^ 4x.");
    // The field drops the letters, the dash, the separators, the space and the dot one by one and
    // keeps the rest in order.
    EXPECT_EQ(panel->txtInput->text(), "12+#*34");
    clickOn(panel->mcTransfer);
    EXPECT_EQ(sent, QStringList{"12+#*34"});
    EXPECT_TRUE(panel->isShowing()) << "the card closes it";

    // Enter anywhere confirms too, while the panel is open; CANCEL goes to the card's close handler.
    key(Qt::Key_Return);
    // The extra parentheses are needed: the macro would otherwise take the comma inside the braces
    // as the start of another argument.
    EXPECT_EQ(sent, (QStringList{"12+#*34", "12+#*34"}));
    clickOn(panel->mcCancel);
    // CANCEL reports to the handler and no more, so the test closes the panel itself with outro(),
    // as its owner would.
    EXPECT_EQ(closes, 1);
    panel->outro();
    advance(300 + kFrameMs);
    key(Qt::Key_Return);
    // Still the two texts from before: the Enter after closing added none.
    EXPECT_EQ(sent.size(), 2) << "a closed panel stops reacting to Enter";
    panel->clear();
}

TEST_F(TransferPanelTest, EachCardsPanelKeepsItsOwnNumberWhenReopened)
{
    // Two panels stand on the stage at different heights, so each can be clicked while both are
    // open.
    CallTransferView *first = makePanel(true, {10, 10});
    CallTransferView *second = makePanel(true, {10, 250});
    open(first, locations(2));
    typeInto(first, "100");
    open(second, locations(2));
    clickOn(second->options()[1]);
    EXPECT_EQ(second->txtInput->text(), "5550002");
    for (CallTransferView *p : {first, second})
        p->outro();
    advance(300 + kFrameMs);

    // Both are reopened with other lists than before, one longer and one empty, to show that the
    // field does not depend on the buttons.
    open(first, locations(5));
    open(second, {});
    EXPECT_EQ(first->txtInput->text(), "100") << "opening does not empty the field";
    EXPECT_EQ(second->txtInput->text(), "5550002");
    first->clear();
    second->clear();
}

TEST_F(TransferPanelTest, ClearStopsEveryTweenAndListenerOfThePanel)
{
    CallTransferView *panel = makePanel(true);
    open(panel, locations(12));
    typeInto(panel, "42");
    // Slide, bubble and highlight are all started and then caught after 100 ms, so that clear()
    // has running tweens to stop.
    clickOn(panel->mcRight);     // the strip slides
    moveOn(panel->options()[3]); // the bubble glides in, the option brightens
    advance(100);
    // Makes sure that the tweens really run at this point; otherwise the count of 0 after clear()
    // would prove nothing.
    ASSERT_TRUE(Tween::isTweening(panel->strip(), "x"));
    ASSERT_TRUE(Tween::isTweening(panel->mcName.data()));
    QPointer<CallTransferOptionView> option = panel->options()[3];

    panel->clear();
    EXPECT_EQ(Tween::activeCount(), 0);
    EXPECT_TRUE(option.isNull()) << "the buttons are removed";
    EXPECT_EQ(panel->strip()->numChildren(), 0);
    EXPECT_FALSE(panel->isListeningKeys());
    for (DisplayNode *arrow : {panel->mcLeft.data(), panel->mcRight.data()}) {
        EXPECT_FALSE(panel->isArrowEnabled(arrow));
        EXPECT_FALSE(arrow->handCursor());
    }
    EXPECT_FALSE(panel->mcTransfer->isControlEnabled());
    EXPECT_FALSE(panel->mcCancel->isControlEnabled());

    // The step is compared with its value after clear(), whatever that is: the point is that the
    // click on the arrow no longer changes it.
    const int step = panel->step();
    clickOn(panel->mcRight);
    clickOn(panel->mcTransfer);
    clickOn(panel->mcCancel);
    key(Qt::Key_Return);
    EXPECT_EQ(panel->step(), step);
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_EQ(closes, 0);

    // The card then removes the panel: nothing left can call into it.
    delete panel;
    // There is nothing to expect after this. Time, pointer and key are sent through once more so
    // that a tween or listener still holding the deleted panel would show itself by a crash.
    advance(1000);
    pointerAway();
    key(Qt::Key_Return);
}
