// The quick-reply panel and its list of fixed responses, driven through the real window: the seven rows
// by presentation, opening upwards, picking (which replaces the typed text and sends nothing), the press
// outside that closes the list, scrolling to the rows below the window, the rows' highlight, and clear().

#include "assets/style/CallReplyDropStyle.h"
#include "data/MainData.h"
#include "platform/anim/Tween.h"
#include "platform/display/InputTextNode.h"
#include "platform/display/TextNode.h"
#include "platform/display/TintFilter.h"
#include "quobits/scroll/QBScrollbar.h"
#include "support/DisplayFixture.h"
#include "view/call/CallReplyDropItemView.h"
#include "view/call/CallReplyDropView.h"
#include "view/call/CallReplyView.h"
#include "view/call/CallSectionButView.h"
#include "view/widget/ItemClasses.h"

namespace {
// The last step of a tween lands on the frame at or after its end.
constexpr qint64 kFrameMs = 1000 / Stage::FrameRateActive;

// Shared state for the tests. makePanel() has to run first: it sets panel and drop, and
// openList(), scrollToEnd() and row() use drop without a check. The panel's two callbacks write
// into sent and closes, so a test sees what left the panel without any call around it.
class QuickReplyTest : public DisplayFixture {
protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        ItemClasses::registerAll();
    }
    // Leaves the panel shown at (40, 40) with its list still closed. The wait covers a 300 ms
    // opening plus one frame, so later presses meet a panel at rest.
    void makePanel(bool mobile)
    {
        // Set before create() and initialize(), so the panel is built for the presentation the
        // test asked for.
        MainData::MOBILE = mobile;
        panel = CallReplyView::create();
        root()->addChild(panel);
        panel->setPos(40, 40);
        panel->initialize([this](const QString &text) { sent.append(text); }, [this] { closes++; });
        drop = panel->mcDrop;
        panel->intro();
        advance(300 + kFrameMs);
    }
    // Opens by a real click on the opener, then waits out the 300 ms slide so that callers can
    // compare resting positions exactly.
    void openList()
    {
        clickOn(drop->mcBack);
        advance(300 + kFrameMs);
    }
    // A press at the bottom of the scroll track takes the list to its end.
    void scrollToEnd()
    {
        // Needs an open list. The point lies one pixel inside the track's lower edge, because a
        // press at its full height would fall outside it; the 500 ms wait matches the strip's
        // scroll time.
        DisplayNode *track = drop->mcScroll->part("mcInside");
        const QPointF at = stagePosOf(track, {6, track->height() - 1});
        press(at);
        release(at);
        advance(500 + kFrameMs);
    }
    // Valid for 0 to 6 while the rows exist; after panel->clear() the list is empty and the index
    // is out of range.
    CallReplyDropItemView *row(int i) { return drop->rows().at(i); }

    CallReplyView *panel = nullptr;
    // Belongs to the panel, so it dangles once the panel is deleted, until the next makePanel()
    // sets it again.
    CallReplyDropView *drop = nullptr;
    QStringList sent;
    int closes = 0;
};
} // namespace

// The other tests repeat these values as plain numbers (36, 155, -72, 300 ms), so a change of
// style has to be carried into them as well.
TEST_F(QuickReplyTest, StylePinsTheListsSizesAndTimes)
{
    const CallReplyDropStyle &st = callReplyDropStyle();
    EXPECT_EQ(st.mobileSpacing, 36);
    EXPECT_EQ(st.mobileWindow, QSizeF(219, 155));
    EXPECT_EQ(st.mobileOpenY, -72);
    EXPECT_EQ(st.desktopSpacing, 28);
    EXPECT_EQ(st.desktopWindow, QSizeF(222, 105));
    EXPECT_EQ(st.desktopOpenY, -51);
    EXPECT_EQ(st.closedY, 14);
    EXPECT_EQ(st.slideMs, 300);
    EXPECT_EQ(st.slideEase.type(), QEasingCurve::OutExpo);
    EXPECT_EQ(st.scrollMs, 500);
    EXPECT_EQ(st.scrollEase.type(), QEasingCurve::OutExpo);
    EXPECT_EQ(st.hoverInMs, 300);
    EXPECT_EQ(st.hoverOutMs, 200);
}

TEST_F(QuickReplyTest, SevenResponsesInOrderLaidOutByPresentation)
{
    const QStringList texts{"I'm on the phone, I will call you back.",
                            "I'm in a meeting, I will call you back.",
                            "I am busy, call me later.",
                            "I'll take it.",
                            "Go Away.",
                            "Yes",
                            "No"};
    const struct {
        bool mobile;
        QString rowClass;
        qreal spacing, openY;
        QSizeF window;
    } cases[] = {{true, "CallReplyDropItemMobile", 36, -72, {219, 155}},
                 {false, "CallReplyDropItem", 28, -51, {222, 105}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mobile ? "touch" : "desktop");
        makePanel(c.mobile);
        EXPECT_EQ(drop->txtLabel->text(), "PRE-DEFINED RESPONSES");
        EXPECT_FALSE(drop->isOpen());
        // Closed, the list's content rests at 14 and its mask is squashed to no height, so nothing
        // of it shows.
        EXPECT_EQ(drop->mcInside->y(), 14);
        EXPECT_EQ(drop->mcMask->scaleY(), 0);
        EXPECT_EQ(drop->rowsWindow()->contentBounds(), QRectF(QPointF(0, 0), c.window));
        ASSERT_EQ(drop->rows().size(), 7);
        for (int i = 0; i < 7; ++i) {
            CallReplyDropItemView *r = row(i);
            EXPECT_EQ(r->index(), i);
            EXPECT_EQ(r->label(), texts[i]);
            EXPECT_EQ(r->txtLabel->text(), texts[i]);
            EXPECT_EQ(r->y(), i * c.spacing);
            // Rows 0, 2, 4 and 6 rest on a faint background and the odd ones on none, which gives
            // the stripes.
            EXPECT_EQ(r->mcBG->alpha(), i % 2 == 0 ? 0.1 : 0.0);
            EXPECT_TRUE(r->cacheAsBitmap());
        }
        // The seventh row starts beyond the window: "No" needs the scroll bar.
        EXPECT_EQ(row(6)->y(), 6 * c.spacing);
        // On touch the row starts at 6 * 36 = 216 against a window of 155, on desktop at 6 * 28 =
        // 168 against 105.
        EXPECT_GT(row(6)->y(), c.window.height());

        openList();
        EXPECT_TRUE(drop->isOpen());
        EXPECT_EQ(drop->mcInside->y(), c.openY);
        EXPECT_EQ(drop->mcMask->scaleY(), 1);
        // clear() comes before the delete so that no tween or stage listener outlives the panel
        // when the next pass builds another.
        panel->clear();
        delete panel;
    }
}

TEST_F(QuickReplyTest, ListOpensUpwardsAndClosesWithAnExponentialEaseOut)
{
    makePanel(true);
    clickOn(drop->mcBack);
    // The open flag changes with the click, before the slide has moved anything.
    EXPECT_TRUE(drop->isOpen());
    advance(30);
    const qreal early = drop->mcInside->y();
    EXPECT_LT(early, 14);
    EXPECT_GT(early, -72);
    // The way from 14 to -72 is 86 pixels, so the limit is -11.8. After 30 of 300 ms a linear
    // slide would stand at 5.4 and fail, while OutExpo has covered about half and stands near -29.
    EXPECT_LT(early, 14 - 0.3 * 86) << "an exponential ease-out covers most of the way early";
    advance(270 + kFrameMs);
    EXPECT_EQ(drop->mcInside->y(), -72);
    drop->close();
    // Closing drops the flag and the press watcher at once; the slide back down takes another 300
    // ms.
    EXPECT_FALSE(drop->isOpen());
    EXPECT_FALSE(drop->isWatchingPresses());
    advance(300 + kFrameMs);
    EXPECT_EQ(drop->mcInside->y(), 14);
    EXPECT_EQ(drop->mcMask->scaleY(), 0);
}

TEST_F(QuickReplyTest, PickingYesReplacesTheTypedTextAndSendGivesYes)
{
    makePanel(true);
    clickOn(panel->txtInput);
    type("typed first");
    openList();
    EXPECT_TRUE(windowMatchesRender());
    shot("quick-reply-list-open");
    scrollToEnd();
    EXPECT_TRUE(drop->isOpen()) << "a press on the scroll bar keeps the list open";
    // Seven rows of 36 make 252, less the window of 155: the strip ends at -97.
    EXPECT_EQ(drop->rowsStrip()->y(), -(6 * 36 + 36 - 155));
    // At that scroll position the row's top is at 5 * 36 - 97 = 83, inside the window, so a click
    // can reach it.
    clickOn(row(5));
    EXPECT_FALSE(drop->isOpen()) << "a pick closes the list";
    EXPECT_EQ(panel->txtInput->text(), "Yes") << "the pick replaces what was typed";
    EXPECT_TRUE(sent.isEmpty()) << "a pick sends nothing";
    // Gives the list its 300 ms to slide shut before SEND is clicked.
    advance(300);
    clickOn(panel->mcSend);
    EXPECT_EQ(sent, QStringList{"Yes"});
}

TEST_F(QuickReplyTest, PressOutsideTheListBackgroundClosesItInsideKeepsIt)
{
    makePanel(true);
    openList();
    DisplayNode *bg = drop->mcBG;
    const struct {
        const char *what;
        // A function rather than a point, because the position is worked out at the press, when
        // the list has moved to its open place.
        std::function<QPointF()> where;
    } keeps[] = {
        {"the list's padding",
         [&] {
             return stagePosOf(bg, {2, 2});
         }},
        {"an arrow of the scroll bar", [&] { return stagePosOf(drop->mcScroll->part("mcUp")); }},
        {"the list's far corner",
         [&] {
             return stagePosOf(bg, {bg->width() - 2, bg->height() - 2});
         }},
        {"a row (its click then picks)", [&] { return stagePosOf(row(1)); }},
    };
    // The row has to stay last: its press keeps the list open, but the release completes a click,
    // which picks and closes.
    for (const auto &k : keeps) {
        SCOPED_TRACE(k.what);
        press(k.where());
        EXPECT_TRUE(drop->isOpen());
        release(k.where());
    }
    EXPECT_FALSE(drop->isOpen());
    EXPECT_EQ(panel->txtInput->text(), "I'm in a meeting, I will call you back.");
    // Without this the picked text would go out with the SEND press below and the final check
    // would fail.
    panel->txtInput->setText({});
    advance(300 + kFrameMs);

    const struct {
        const char *what;
        std::function<QPointF()> where;
    } closers[] = {
        {"SEND", [&] { return stagePosOf(panel->mcSend); }},
        {"the panel's sheet",
         [&] {
             return stagePosOf(panel->mcBG, {370, 200});
         }},
        {"the text field",
         [&] {
             return stagePosOf(panel->txtInput, {300, 10});
         }},
        {"outside the card", [&] { return QPointF(600, 460); }},
    };
    for (const auto &c : closers) {
        SCOPED_TRACE(c.what);
        openList();
        ASSERT_TRUE(drop->isOpen());
        press(c.where());
        // Checked before the release: the press alone closes the list.
        EXPECT_FALSE(drop->isOpen());
        release(c.where());
        advance(300 + kFrameMs);
    }
    EXPECT_TRUE(sent.isEmpty()) << "SEND with an empty field sends nothing";
}

TEST_F(QuickReplyTest, ScrollPositionSlidesTheStripAndSurvivesClosing)
{
    makePanel(false);
    openList();
    scrollToEnd();
    // Seven rows of 28 make 196, less the window of 105, so the end is -91.
    const qreal end = -(6 * 28 + 28 - 105);
    EXPECT_EQ(drop->rowsStrip()->y(), end);

    // Half-way: the strip moves to the nearest whole pixel in half a second.
    drop->scrollTo(0.5);
    advance(250);
    // The ease has covered about 97 percent by half time, so the strip is near its target but not
    // on it.
    EXPECT_NE(drop->rowsStrip()->y(), std::round(end * 0.5));
    advance(250 + kFrameMs);
    // Half of -91 is -45.5, which std::round takes away from zero to -46.
    EXPECT_EQ(drop->rowsStrip()->y(), std::round(end * 0.5));

    drop->scrollTo(1);
    advance(500 + kFrameMs);
    drop->close();
    advance(300 + kFrameMs);
    openList();
    EXPECT_EQ(drop->rowsStrip()->y(), end) << "closing and opening keep the position";
    clickOn(row(6));
    EXPECT_EQ(panel->txtInput->text(), "No");
}

TEST_F(QuickReplyTest, RowLightsUpUnderThePointerAndRestsAgain)
{
    makePanel(false);
    openList();
    // An even row, so it rests at 0.1 and not at 0; the checks below depend on that.
    CallReplyDropItemView *r = row(2);
    moveOn(r);
    advance(150);
    EXPECT_GT(r->mcBG->alpha(), 0.1);
    EXPECT_LT(r->mcBG->alpha(), 1);
    advance(150 + kFrameMs);
    EXPECT_EQ(r->mcBG->alpha(), 1);
    ASSERT_NE(r->tint(), nullptr);
    EXPECT_EQ(r->tint()->amount(), 1);
    EXPECT_EQ(r->tint()->color(), QColor(0x33, 0x33, 0x33));

    // The list's padding: the pointer leaves the row but stays over the list.
    move(stagePosOf(drop->mcBG, {2, 2}));
    advance(200 + kFrameMs);
    // The two ways back differ in length. After 200 ms the opacity has arrived while the tint
    // still has up to 100 ms to go, and the tint object disappears when it ends.
    EXPECT_DOUBLE_EQ(r->mcBG->alpha(), 0.1) << "back to its resting opacity in 0.2 s";
    ASSERT_NE(r->tint(), nullptr) << "the tint takes 0.3 s";
    advance(100);
    EXPECT_EQ(r->tint(), nullptr);
}

TEST_F(QuickReplyTest, WithAnimationsOffTheListOpensScrollsAndLightsUpAtOnce)
{
    MainData::ANIMATE = false;
    makePanel(false);
    // Clicked directly instead of through openList(), whose wait would hide a slide that still
    // took time.
    clickOn(drop->mcBack);
    EXPECT_EQ(drop->mcInside->y(), -51);
    EXPECT_EQ(drop->mcMask->scaleY(), 1);

    drop->scrollTo(1);
    EXPECT_EQ(drop->rowsStrip()->y(), -(6 * 28 + 28 - 105));

    // An odd row, resting at 0. It is reachable because the strip has already been moved to -91,
    // which puts it at 140 - 91 = 49.
    CallReplyDropItemView *r = row(5);
    moveOn(r);
    EXPECT_EQ(r->mcBG->alpha(), 1);
    ASSERT_NE(r->tint(), nullptr);
    EXPECT_EQ(r->tint()->amount(), 1);
    move(stagePosOf(drop->mcBG, {2, 2}));
    EXPECT_EQ(r->mcBG->alpha(), 0);
    EXPECT_EQ(r->tint(), nullptr);

    clickOn(panel->mcSend);
    EXPECT_FALSE(drop->isOpen());
    EXPECT_EQ(drop->mcInside->y(), 14);
    EXPECT_EQ(drop->mcMask->scaleY(), 0);
}

TEST_F(QuickReplyTest, ClosingThePanelLeavesTheListAsItWasAndClearReleasesEverything)
{
    makePanel(true);
    openList();
    panel->outro(); // the call connected
    advance(300);
    EXPECT_TRUE(drop->isOpen()) << "the list inside a closed panel stays as it was";

    panel->intro();
    advance(300);
    // Called with the list still open, the state in which it has a press watcher to give up.
    panel->clear();
    EXPECT_FALSE(drop->isWatchingPresses());
    EXPECT_TRUE(drop->rows().isEmpty());
    EXPECT_EQ(drop->rowsStrip(), nullptr);
    EXPECT_FALSE(panel->isListeningKeys());
    EXPECT_FALSE(stage().hasStageListeners());
    EXPECT_EQ(Tween::activeCount(), 0);
    EXPECT_FALSE(drop->mcBack->handCursor()) << "the opener is inert";
    // A cleared list has to bear a late close(), a click on its opener and Enter without reopening
    // or sending.
    drop->close();
    advance(300);
    clickOn(drop->mcBack);
    EXPECT_FALSE(drop->isOpen());
    key(Qt::Key_Return);
    EXPECT_TRUE(sent.isEmpty());
}
