// The pointer tooltip as a person meets it in a desktop window: hover a part that asks for a tip,
// wait, read it near the pointer, move away. Requests come over the bus from nodes of a window.

#include "assets/style/ToolTipStyle.h"
#include "data/MainData.h"
#include "dispatcher/MainDispatcher.h"
#include "event/WindowEvent.h"
#include "platform/anim/Tween.h"
#include "platform/display/TextNode.h"
#include "support/DisplayFixture.h"
#include "view/widget/ToolTipView.h"

#include <QGraphicsView>
#include <QPointer>
#include <QTest>

namespace {
// Drives a ToolTipView by sending show and hide requests over the bus and moving the pointer and
// the clock. A show request starts a delay, after which the tip is laid out, placed by the pointer
// and faded in; a hide request cancels the delay or fades the tip out. The node that sends a
// request decides which window's tip answers. Time passes for the tip through advance, and the
// tests set the pointer's place before the request they want placed.
DisplayNode *box(const QString &name, QRectF r, DisplayNode *parent, QRgb rgb = 0x3D8BFD)
{
    auto *n = new DisplayNode(name, parent);
    n->graphics().beginFill(rgb);
    n->graphics().drawRect(r.x(), r.y(), r.width(), r.height());
    n->graphics().endFill();
    return n;
}

// The origin travels as the sender, by which a tooltip tells whether the request comes from its
// own window. The text goes under the key msg.
void requestShow(QObject *origin, const QString &msg)
{
    MainDispatcher::dispatchEvent(WindowEvent(WindowEvent::TOOL_TIP_SHOW, origin, {{"msg", msg}}));
}
void requestHide(QObject *origin)
{
    MainDispatcher::dispatchEvent(WindowEvent(WindowEvent::TOOL_TIP_HIDE, origin));
}

// An icon that asks for its tip while the pointer is over it, like the mailbox count icons.
DisplayNode *hoverIcon(const QString &tip, QRectF r, DisplayNode *parent)
{
    DisplayNode *icon = box(tip, r, parent);
    // The handlers hold a plain pointer to the icon they are registered on.
    icon->on(PointerType::Over, nullptr, [icon, tip](PointerEvent &) { requestShow(icon, tip); });
    icon->on(PointerType::Out, nullptr, [icon](PointerEvent &) { requestHide(icon); });
    return icon;
}

qreal expectedWidth(const ToolTipView &tip)
{
    return std::floor(tip.label()->width() + 0.5) + 2 * toolTipStyle().padding;
}

// Gives each test a panel over the whole 640 x 480 surface and a layer above it that holds the
// tip.
class PointerToolTipTest : public DisplayFixture {
protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        // The panel is added before the top layer, so the tip is drawn over whatever a test puts
        // on the panel.
        content = box("content", {0, 0, 640, 480}, root(), 0xF4F6F8);
        top = new DisplayNode("top", root());
        tip = new ToolTipView(top);
        tip->initialize();
    }
    // The tip's box on the stage.
    QRectF tipRect() const
    {
        // Mapped to the stage, so the result can be compared with pointer places even when the
        // layer is moved.
        return QRectF(tip->localToGlobal({0, 0}), QSizeF(tip->tipWidth(), tip->tipHeight()));
    }

    // Plain pointers to nodes in the display tree. A test that deletes the tip also sets its
    // pointer to null.
    DisplayNode *content = nullptr;
    DisplayNode *top = nullptr;
    ToolTipView *tip = nullptr;
};
} // namespace

TEST_F(PointerToolTipTest, StylePinsTheSizesColoursAndTimes)
{
    // Later tests use these as plain numbers: 750 ms to wait, 34 for the height plus the gap
    // below, 40 for twice the gap across.
    const ToolTipStyle &s = toolTipStyle();
    EXPECT_EQ(s.showDelayMs, 750);
    EXPECT_EQ(s.fadeInMs, 200);
    EXPECT_EQ(s.fadeOutMs, 200);
    EXPECT_EQ(s.padding, 8);
    EXPECT_EQ(s.height, 24);
    EXPECT_EQ(s.cornerEllipse, 8);
    EXPECT_EQ(s.labelDropY, 2);
    EXPECT_EQ(s.outlineWidth, 1);
    EXPECT_EQ(s.fillTop, 0xFFFFFFu);
    EXPECT_EQ(s.fillBottom, 0xDEDEDEu);
    EXPECT_EQ(s.outline, 0xFFFFFFu);
    EXPECT_EQ(s.shadowAlpha, 0.5);
    EXPECT_EQ(s.shadowBlur, 6);
    EXPECT_EQ(s.shadowDistance, 3);
    EXPECT_EQ(s.pointerGapX, 20);
    EXPECT_EQ(s.pointerGapY, 10);
}

TEST_F(PointerToolTipTest, StartsHiddenAndDeafToThePointer)
{
    EXPECT_FALSE(tip->isVisible());
    EXPECT_EQ(tip->alpha(), 0);
    EXPECT_TRUE(tip->cacheAsBitmap());
    // No width is worked out until a tip is first shown.
    EXPECT_EQ(tip->tipWidth(), 0);
    EXPECT_EQ(tip->label()->autoSize(), TextNode::AutoSize::Left);
    EXPECT_TRUE(MainDispatcher::hasEventListener(WindowEvent::TOOL_TIP_SHOW));
    EXPECT_TRUE(MainDispatcher::hasEventListener(WindowEvent::TOOL_TIP_HIDE));
}

TEST_F(PointerToolTipTest, HoverShowsTheTipAfterTheDelayAndLeavingFadesItOut)
{
    DisplayNode *icon = hoverIcon("Voicemail", {100, 100, 40, 40}, content);
    // The pointer starts outside the icon, so that moving onto it is a real entry and sends Over.
    move({20, 20});
    moveOn(icon);
    advance(749);
    EXPECT_FALSE(tip->isVisible());
    advance(1);
    EXPECT_TRUE(tip->isVisible()) << "visible as the fade-in starts";
    EXPECT_EQ(tip->label()->text(), "Voicemail");
    // The fade runs on the frame ticker, so it starts with the next frame.
    advance(100);
    // Half way through the 200 ms an ease-out gives 1 - 0.5 * 0.5 = 0.75. Starting a frame late
    // lowers that a little, hence the range.
    EXPECT_GT(tip->alpha(), 0.6) << "a quadratic ease-out is well past half way";
    EXPECT_LT(tip->alpha(), 0.8);
    // 250 ms in all, more than the 200 of the fade, which leaves room for the late start.
    advance(150);
    EXPECT_EQ(tip->alpha(), 1);
    shot("tooltip-shown");
    {
        // White at the top, light grey at the bottom, a soft shadow below; the live window as drawn.
        const QImage live = grabWindow();
        const QRectF r = tipRect();
        // The points keep clear of other drawing: 2 pixels down misses the outline, 4 pixels in
        // lies within the padding of 8 and so beside the text, and 2 pixels below the box lies in
        // the shadow.
        const QRgb topPx = live.pixel(int(r.center().x()), int(r.top()) + 2);
        const QRgb bottomPx = live.pixel(int(r.left()) + 4, int(r.bottom()) - 3);
        const QRgb belowPx = live.pixel(int(r.center().x()), int(r.bottom()) + 2);
        EXPECT_GE(qGreen(topPx), 0xF4);
        // The fill runs from 0xFF down to 0xDE. The limits leave some slack on both ends because
        // neither sample lies right at an edge.
        EXPECT_LT(qGreen(bottomPx), qGreen(topPx) - 15);
        EXPECT_GE(qGreen(bottomPx), 0xDA);
        EXPECT_LT(qGreen(belowPx), 0xF4 - 20) << "the shadow on the panel below";
        EXPECT_TRUE(windowMatchesRender());
    }

    // Leaving the icon sends Out, which requests the hide. The tip must stay visible while it
    // fades.
    move({20, 20});
    EXPECT_TRUE(tip->isVisible());
    advance(100);
    // Half of 200 ms leaves 0.5 on a straight line, or slightly more after a late start.
    EXPECT_GT(tip->alpha(), 0.45) << "a linear fade-out";
    EXPECT_LT(tip->alpha(), 0.6);
    EXPECT_TRUE(tip->isVisible());
    advance(150);
    EXPECT_EQ(tip->alpha(), 0);
    // At the end of the fade the tip is made invisible as well as transparent.
    EXPECT_FALSE(tip->isVisible());
    EXPECT_EQ(Tween::activeCount(), 0);
    EXPECT_EQ(clock().pendingCount(), 0) << "an idle tooltip schedules nothing";
}

TEST_F(PointerToolTipTest, EachRequestRestartsTheDelayAndOnlyTheLastTextShows)
{
    DisplayNode *cell = box("cell", {100, 100, 200, 20}, content);
    move({150, 110});
    requestShow(cell, "First");
    advance(500);
    requestShow(cell, "Second");
    advance(250);
    EXPECT_FALSE(tip->isVisible()) << "0.75 s after the first request";
    // The second request came at 500, so its delay ends at 1250. The clock stands at 750 before
    // this step, at 1249 after it and at 1250 after the next.
    advance(499);
    EXPECT_FALSE(tip->isVisible());
    advance(1);
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->label()->text(), "Second");
    EXPECT_EQ(tip->message(), "Second");
}

TEST_F(PointerToolTipTest, AHideWithinTheDelayCancelsTheShow)
{
    DisplayNode *cell = box("cell", {100, 100, 200, 20}, content);
    move({150, 110});
    requestShow(cell, "Bob");
    advance(700);
    // 700 ms is still inside the delay, so there is no fade to run and the pending show is simply
    // dropped.
    requestHide(cell);
    EXPECT_FALSE(tip->isShowPending());
    advance(2000);
    EXPECT_FALSE(tip->isVisible());
    EXPECT_EQ(tip->tipWidth(), 0) << "never laid out";
}

TEST_F(PointerToolTipTest, WithAnimationOffItShowsAndHidesAtOnce)
{
    // The switch takes away the fades but not the delay, so the full 750 ms is still waited.
    MainData::ANIMATE = false;
    DisplayNode *icon = hoverIcon("Fax", {100, 100, 40, 40}, content);
    moveOn(icon);
    advance(750);
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->alpha(), 1);
    EXPECT_EQ(Tween::activeCount(), 0);
    move({20, 20});
    // No time has passed since the pointer left: the hide is complete within the move itself.
    EXPECT_FALSE(tip->isVisible());
    EXPECT_EQ(tip->alpha(), 0);
    EXPECT_EQ(Tween::activeCount(), 0);
}

TEST_F(PointerToolTipTest, SameTextReusesTheBackgroundAndAnotherWidthRebuildsIt)
{
    DisplayNode *cell = box("cell", {100, 100, 200, 20}, content);
    move({150, 110});
    requestShow(cell, "Voicemail");
    // 1000 ms covers the delay of 750 and the fade of 200 with 50 to spare. Other tests use the
    // same step to get a fully shown tip.
    advance(1000);
    const TextNode *label = tip->label();
    EXPECT_EQ(tip->tipWidth(), expectedWidth(*tip));
    EXPECT_EQ(tip->tipHeight(), 24);
    EXPECT_EQ(label->x(), 8);
    // The label is centred in the height of 24, rounded, then dropped by 2: a label 17 high gives
    // floor(12 - 8.5 + 0.5) + 2 = 6.
    EXPECT_EQ(label->y(), std::floor(12 - label->height() / 2 + 0.5) + 2);
    ASSERT_GT(tip->numChildren(), 1);
    // A QPointer turns null when its node is deleted. That tells a kept background from a new one,
    // even if the new one had the same address.
    QPointer<DisplayNode> back = tip->childAt(0);
    EXPECT_EQ(tip->childIndex(label), 1) << "the background lies below the label";
    EXPECT_EQ(back->width(), tip->tipWidth() + 1) << "the box and its 1-pixel outline";

    requestHide(cell);
    // Long enough for the fade-out of 200 to end, so the next request starts from a hidden tip.
    advance(300);
    requestShow(cell, "Voicemail");
    advance(1000);
    EXPECT_TRUE(back) << "the same width keeps the background";
    EXPECT_EQ(tip->childAt(0), back.data());

    // Sent without a hide first, so the tip that is on show must take the new text and size.
    requestShow(cell, "Call Recordings");
    advance(1000);
    EXPECT_FALSE(back) << "another width replaces it";
    EXPECT_EQ(tip->tipWidth(), expectedWidth(*tip));
    EXPECT_EQ(tip->childAt(0)->width(), tip->tipWidth() + 1);
    // Only the new background and the label remain; the old background is not left underneath.
    EXPECT_EQ(tip->numChildren(), 2);
}

// Where the tip sits for pointers across the surface (640 x 480). Across: 20 right of a pointer at the
// left edge, centred on one in the middle, ending short of the right edge at the right. Down: 10 below
// the pointer in the upper half (the middle line included), its bottom 10 above it in the lower half.
TEST_F(PointerToolTipTest, PlacementFollowsThePointersPlaceOnTheSurface)
{
    DisplayNode *cell = box("cell", {0, 0, 640, 480}, content, 0xF4F6F8);
    struct Row {
        QPointF pointer;
        const char *what;
    };
    // The two middle rows lie on either side of the switch: 240 / 480 is exactly 0.5 and the tip
    // goes below, at 250, while 241 puts it above, at 207.
    const Row rows[] = {
        {{0, 1}, "top left"},         {{0, 100}, "left, upper half"},
        {{320, 240}, "middle"},       {{320, 241}, "just below the middle"},
        {{639, 479}, "bottom right"}, {{160, 400}, "lower left quarter"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        move(r.pointer);
        requestShow(cell, "Call Recordings");
        advance(1000);
        ASSERT_TRUE(tip->isVisible());
        const qreal w = tip->tipWidth(), u = r.pointer.x(), v = r.pointer.y();
        const QRectF at = tipRect();
        // The share of w + 40 taken off grows with the pointer's place across. For w = 100, a
        // pointer at 0 gives 20, one at 320 gives 320 - 70 + 20 = 270, which centres the tip on
        // 320, and one at 639 gives 519.
        EXPECT_EQ(at.x(), std::floor(u - (u / 640) * (w + 40) + 20 + 0.5));
        // Above the pointer the top lies 34 higher: the tip's height of 24 and the gap of 10.
        EXPECT_EQ(at.y(), v / 480 > 0.5 ? v - 34 : v + 10);
        if (u == 0)
            EXPECT_EQ(at.left(), 20);
        if (u == 320)
            EXPECT_NEAR(at.center().x(), 320, 0.5);
        if (u == 639)
            EXPECT_NEAR(at.right(), 620, 1);
        if (v > 240)
            EXPECT_EQ(at.bottom(), v - 10);
        // Each row ends with the tip fully hidden, so one placement cannot carry over into the
        // next.
        requestHide(cell);
        advance(300);
    }
    EXPECT_EQ(Tween::activeCount(), 0);
}

TEST_F(PointerToolTipTest, TheTipKeepsItsPlaceAndLetsThePointerThrough)
{
    DisplayNode *cell = box("cell", {0, 0, 640, 480}, content, 0xF4F6F8);
    int cellClicks = 0;
    cell->on(PointerType::Click, nullptr, [&](PointerEvent &) { ++cellClicks; });
    move({100, 100});
    requestShow(cell, "Bob");
    advance(1000);
    // Taken before the pointer moves, as the place to compare with and the spot to click.
    const QRectF at = tipRect();
    move({400, 300});
    advance(500);
    EXPECT_EQ(tipRect(), at) << "it does not follow the pointer";

    // A press on the tip reaches what lies below it.
    click(at.center());
    // The tip lies over the cell here, so the click counts only if the tip is passed over in the
    // hit test.
    EXPECT_EQ(cellClicks, 1);
    EXPECT_EQ(stage().hitTarget(at.center()), cell);
}

TEST_F(PointerToolTipTest, PlacementIsOnTheSurfaceWhateverTheLayerOffset)
{
    top->setPos(30, 40);
    DisplayNode *cell = box("cell", {0, 0, 640, 480}, content, 0xF4F6F8);
    move({0, 100});
    requestShow(cell, "Bob");
    advance(1000);
    // 20 right of and 10 below the pointer at (0, 100), in stage coordinates. In its layer, moved
    // by (30, 40), the tip must therefore stand at (-10, 70).
    EXPECT_EQ(tipRect().topLeft(), QPointF(20, 110));
}

TEST_F(PointerToolTipTest, ATipWiderThanTheSurfaceIsKeptInsideIt)
{
    DisplayNode *cell = box("cell", {0, 0, 640, 480}, content, 0xF4F6F8);
    // 264 characters, far more than 640 pixels can hold.
    const QString longName = QString("Very long caller name ").repeated(12);
    move({639, 100});
    requestShow(cell, longName);
    advance(1000);
    EXPECT_LE(tip->tipWidth(), 640);
    EXPECT_GE(tipRect().left(), 0);
    EXPECT_LE(tipRect().right(), 640);
    // The label ends in an ellipsis because its text was shortened to fit, while message keeps the
    // request's own text.
    EXPECT_TRUE(tip->label()->text().endsWith(QChar(0x2026))) << tip->label()->text().toStdString();
    EXPECT_EQ(tip->message(), longName) << "the request's text is kept whole";
    shot("tooltip-wide");

    // A tip a little narrower than the surface would slide past the left edge at the right.
    requestShow(cell, "Call Recordings");
    advance(1000);
    // Ten pixels wider than the tip. At the right edge the usual sum gives about (w + 10) - (w +
    // 40) + 20 = -10, so the tip must be held at the left edge.
    const int narrow = int(tip->tipWidth()) + 10;
    view()->resize(narrow, 480);
    // Lets the resize reach the stage without moving time on; the next line makes sure it did.
    advance(0);
    ASSERT_EQ(stage().stageWidth(), narrow);
    move({qreal(narrow - 1), 100});
    requestShow(cell, "Call Recordings");
    advance(1000);
    EXPECT_GE(tipRect().left(), 0);
    EXPECT_LE(tipRect().right(), narrow);
}

TEST_F(PointerToolTipTest, TheTextIsShownAsPlainText)
{
    DisplayNode *cell = box("cell", {0, 0, 640, 480}, content, 0xF4F6F8);
    // Both tags and an entity, so any reading as markup would change the text that comes back.
    const QString name = "<b>Bob</b> &amp; <font color='#ff0000'>Alice</font>";
    move({100, 100});
    requestShow(cell, name);
    advance(1000);
    EXPECT_FALSE(tip->label()->isHtml());
    EXPECT_EQ(tip->label()->text(), name);
    shot("tooltip-plain");
}

// Every desktop window has its own tooltip on the one bus.
TEST_F(PointerToolTipTest, OnlyTheTooltipOfTheSendersWindowAnswers)
{
    // A second surface with its own tip on the same bus. Its window stands at x = 700, clear of
    // the first one's 640 pixels.
    Stage other(320, 240);
    QGraphicsView *otherView = other.view();
    otherView->move(700, 0);
    otherView->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(otherView));
    auto *otherTip = new ToolTipView(other.root());
    otherTip->initialize();
    DisplayNode *otherCell = box("otherCell", {0, 0, 320, 240}, other.root());
    DisplayNode *cell = box("cell", {0, 0, 640, 480}, content, 0xF4F6F8);

    move({100, 100});
    requestShow(cell, "Here");
    // Sent inside the first tip's delay, where a hide from its own window would have cancelled the
    // show.
    requestHide(otherCell); // the other window's pointer leaving one of its cells
    advance(1000);
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->label()->text(), "Here");
    EXPECT_FALSE(otherTip->isVisible());
    EXPECT_FALSE(otherTip->isShowPending());

    requestShow(otherCell, "There");
    advance(1000);
    EXPECT_TRUE(otherTip->isVisible());
    EXPECT_EQ(otherTip->label()->text(), "There");
    // The first tip keeps its text, since the request came from the other window.
    EXPECT_EQ(tip->label()->text(), "Here");

    // A request from a node on no surface shows nowhere; its hide still hides.
    auto loose = std::make_unique<DisplayNode>("loose");
    // A node on no stage matches no window, so neither tip starts its delay.
    requestShow(loose.get(), "Nobody");
    EXPECT_FALSE(tip->isShowPending());
    EXPECT_FALSE(otherTip->isShowPending());
    // A hide without a surface is taken by both tips, so a node that has already left its window
    // can still put the tip away.
    requestHide(loose.get());
    advance(300);
    EXPECT_FALSE(tip->isVisible());
    EXPECT_FALSE(otherTip->isVisible());
}

TEST_F(PointerToolTipTest, ATipTakenOffTheSurfaceShowsWhereItWas)
{
    DisplayNode *cell = box("cell", {0, 0, 640, 480}, content, 0xF4F6F8);
    move({100, 100});
    requestShow(cell, "Bob");
    advance(1000);
    const QPointF was = tip->pos();
    requestShow(cell, "Bob again");
    // removeChild hands the tip over to the unique pointer, which deletes it at the end of the
    // test. The show already pending stays with the tip.
    std::unique_ptr<DisplayNode> off(top->removeChild(tip));
    move({400, 400});
    advance(1000);
    EXPECT_EQ(tip->label()->text(), "Bob again");
    // The new text is set, but without a surface there is nothing to place the tip against, so the
    // old position stays although the pointer has moved.
    EXPECT_EQ(tip->pos(), was);
}

TEST_F(PointerToolTipTest, ADiscardedTooltipStopsListeningAndDropsItsWork)
{
    DisplayNode *cell = box("cell", {0, 0, 640, 480}, content, 0xF4F6F8);
    move({100, 100});
    requestShow(cell, "Pending");
    // Deleted while its show is pending, so its destructor must cancel the timer and take both
    // listeners off the bus.
    delete tip;
    tip = nullptr;
    EXPECT_EQ(clock().pendingCount(), 0) << "the pending show went with it";
    EXPECT_FALSE(MainDispatcher::hasEventListener(WindowEvent::TOOL_TIP_SHOW));
    EXPECT_FALSE(MainDispatcher::hasEventListener(WindowEvent::TOOL_TIP_HIDE));
    // Goes past the full delay after the deletion, so that a listener or timer left behind would
    // get its chance to run.
    requestShow(cell, "Nobody");
    advance(1000);

    // Discarded in the middle of its fade-in.
    tip = new ToolTipView(top);
    tip->initialize();
    requestShow(cell, "Fading");
    // 750 of delay and about 100 of the 200 ms fade. The check that follows makes sure the tween
    // is really running before the tip is deleted.
    advance(850);
    ASSERT_TRUE(Tween::isTweening(tip));
    delete tip;
    tip = nullptr;
    EXPECT_EQ(Tween::activeCount(), 0);
    advance(500);
    EXPECT_EQ(clock().pendingCount(), 0);
}
