// The connection-lost overlay in the real window, driven by the controller's three events on the manual
// clock: its texts, spinner and notices through a loss with the internet down and back, a failed attempt
// with the internet up, a hide while hidden, its box placement, and what clear() leaves.

#include "assets/style/ReconnectStyle.h"
#include "data/MainData.h"
#include "data/ThemeData.h"
#include "dispatcher/MainDispatcher.h"
#include "event/MainEvent.h"
#include "platform/anim/Tween.h"
#include "support/DisplayFixture.h"
#include "view/main/MainReconnectView.h"

namespace {
// Places a MainReconnectView under a 120-pixel header strip and checks how it answers dispatched
// events. send() and update() raise those events, the overlay changes its texts and tweens in
// response, and the notices it dispatches itself reach the notices list through a listener added
// in SetUp(). Texts can be checked straight after an event, but fades and the spinner progress
// only as advance() moves the clock. A fade lasts 500 ms, so the steps that add up to 520 ms land
// just past its end.
class ReconnectOverlayTest : public DisplayFixture {
protected:
    QSize stageSize() const override { return {1024, 768}; }

    void SetUp() override
    {
        DisplayFixture::SetUp();
        // Set before the overlay is built, so the colour is in place whenever the overlay reads
        // it. TitleTakesTheThemeTextColour later looks for this green in the rendered pixels.
        ThemeData::COLOR_TEXT_HEX = QStringLiteral("#45C97F");
        overlay = new MainReconnectView;
        root()->addChild(overlay);
        overlay->setY(120); // under the header
        // The height is what the stage leaves below the header: 768 - 120 = 648.
        overlay->initialize(1024, 648);
        // The expectations inside run for each notice, so one of another type or from another
        // sender fails whichever test is running.
        MainDispatcher::addEventListener(MainEvent::NOTIFY_MSG, [this](const BasicEvent &e) {
            EXPECT_EQ(e.detail("type").toString(), "msg");
            EXPECT_EQ(e.origin(), overlay);
            notices << e.detail("msg").toString();
        });
    }
    void TearDown() override
    {
        // The fixture deletes the overlay before the base class tears the stage down. A test that
        // deletes it earlier must reset the pointer to null, which makes this delete do nothing.
        delete overlay;
        DisplayFixture::TearDown();
    }

    void send(const QString &type, const QVariantMap &details = {})
    {
        MainDispatcher::dispatchEvent(MainEvent(type, nullptr, details));
    }
    void update(const QString &msg, bool loader, bool notify)
    {
        send(MainEvent::RECONNECT_UPDATE, {{"msg", msg}, {"loader", loader}, {"notify", notify}});
    }
    QString status() { return overlay->txtReconnect->text(); }

    MainReconnectView *overlay = nullptr;
    QStringList notices;
};
} // namespace

TEST_F(ReconnectOverlayTest, StartsHiddenWithTheBoxCentredOnTheArea)
{
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_FALSE(overlay->isShowing());
    EXPECT_EQ(overlay->curWidth(), 370);
    EXPECT_EQ(overlay->curHeight(), 212);
    struct Case {
        qreal w, h;
        QPointF box;
    };
    // The box is 370 by 212 and its position is half the space left over, with halves rounded up:
    // (1024 - 370) / 2 = 327, while (915 - 370) / 2 = 272.5 gives 273 and (509 - 212) / 2 = 148.5
    // gives 149.
    const Case cases[] = {{1024, 648, {327, 218}}, {915, 509, {273, 149}}, {901, 500, {266, 144}}};
    for (const Case &c : cases) {
        overlay->resize(c.w, c.h);
        EXPECT_EQ(overlay->mcInside->pos(), c.box) << c.w << "x" << c.h;
        EXPECT_EQ(overlay->backdrop()->width(), c.w);
        EXPECT_EQ(overlay->backdrop()->height(), c.h);
    }
    // Index 0 puts the backdrop behind the overlay's other children, so it dims what lies beneath
    // without covering the box.
    EXPECT_EQ(overlay->childIndex(overlay->backdrop()), 0);
    EXPECT_DOUBLE_EQ(overlay->backdrop()->alpha(), 0.5);
    EXPECT_EQ(reconnectStyle().fadeMs, 500);
    EXPECT_EQ(reconnectStyle().turnMs, 700);
}

TEST_F(ReconnectOverlayTest, LossWithTheInternetDownAndBack)
{
    send(MainEvent::RECONNECT_SHOW);
    EXPECT_TRUE(overlay->isShowing());
    EXPECT_EQ(status(), "Attempting to Reconnect...");
    EXPECT_EQ(overlay->txtTitle->text(), "Oops!  Connection Lost...");
    EXPECT_TRUE(overlay->txtTitle->isHtml());
    EXPECT_EQ(overlay->txtDesc->text(),
              "Your connection to the server has been lost.\n Please check your internet connection.");
    advance(250);
    // Halfway through the fade; the wide tolerance leaves room for an easing curve.
    EXPECT_NEAR(overlay->alpha(), 0.5, 0.3);
    advance(270);
    EXPECT_DOUBLE_EQ(overlay->alpha(), 1);
    // The spinner turns against the clock, without end.
    advance(355); // 875 ms after the show: a quarter into its second turn
    // One turn takes 700 ms, so 875 ms is 175 ms into the second turn: 175 / 700 of 360 degrees is
    // 90, negative because it turns backwards.
    EXPECT_NEAR(overlay->mcLoader->rotation(), -90, 20);
    EXPECT_DOUBLE_EQ(overlay->mcLoader->alpha(), 1);
    EXPECT_TRUE(windowMatchesRender());
    shot("Reconnect-attempting");

    // With loader false the spinner fades to alpha 0 but its rotation tween stays, so a later
    // update with loader true just has to fade it in again.
    update("No Internet Connection", false, true);
    EXPECT_EQ(status(), "No Internet Connection");
    advance(520);
    EXPECT_DOUBLE_EQ(overlay->mcLoader->alpha(), 0);
    EXPECT_TRUE(Tween::isTweening(overlay->mcLoader, "rotation")); // it keeps turning while invisible
    shot("Reconnect-no-internet");

    update("Connecting to Server...", true, true);
    EXPECT_EQ(status(), "Connecting to Server...");
    advance(520);
    EXPECT_DOUBLE_EQ(overlay->mcLoader->alpha(), 1);
    // "Not Connected" comes from the show event, ahead of the two updates that asked for a notice.
    // The show's own status text is not announced.
    EXPECT_EQ(notices, (QStringList{"Not Connected", "No Internet Connection", "Connecting to Server..."}));

    // Hiding resets the spinner at once, while the overlay itself stays visible for its 500 ms
    // fade so that "Reconnected!" can be read.
    send(MainEvent::RECONNECT_HIDE);
    EXPECT_FALSE(overlay->isShowing());
    EXPECT_EQ(status(), "Reconnected!");
    EXPECT_FALSE(overlay->mcLoader->isVisible());
    EXPECT_DOUBLE_EQ(overlay->mcLoader->rotation(), 0);
    EXPECT_FALSE(Tween::isTweening(overlay->mcLoader));
    advance(250);
    EXPECT_TRUE(overlay->isVisible());
    advance(270);
    EXPECT_FALSE(overlay->isVisible());
    // The spinner's tween has no end of its own, so a count of zero proves it was killed as well
    // as that the fade finished.
    EXPECT_EQ(Tween::activeCount(), 0);
    EXPECT_EQ(notices.size(), 3);

    // The next loss starts over.
    send(MainEvent::RECONNECT_SHOW);
    EXPECT_EQ(status(), "Attempting to Reconnect...");
    // Asks about visibility relative to the overlay, which shows that the hide's effect on the
    // spinner itself has been undone.
    EXPECT_TRUE(overlay->mcLoader->isVisibleTo(overlay));
    EXPECT_EQ(notices.last(), "Not Connected");
}

TEST_F(ReconnectOverlayTest, ErrorWithTheInternetUpStaysThroughTheNextAttempt)
{
    send(MainEvent::RECONNECT_SHOW);
    advance(500);
    // With notify false the text changes on the status line but no notice goes out.
    update("Error Reconnecting", true, false);
    EXPECT_EQ(status(), "Error Reconnecting");
    advance(520);
    EXPECT_DOUBLE_EQ(overlay->mcLoader->alpha(), 1);
    // A show while the overlay is already up must neither overwrite the error text nor announce
    // "Not Connected" a second time.
    send(MainEvent::RECONNECT_SHOW); // the next attempt
    EXPECT_EQ(status(), "Error Reconnecting");
    EXPECT_EQ(notices, (QStringList{"Not Connected"}));
    shot("Reconnect-error");
}

TEST_F(ReconnectOverlayTest, HideWhileHiddenSetsReconnectedAndStaysHidden)
{
    send(MainEvent::RECONNECT_HIDE);
    EXPECT_EQ(status(), "Reconnected!");
    // A full fade length, so a fade wrongly started by the hide would have had time to show.
    advance(500);
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_TRUE(notices.isEmpty());
}

TEST_F(ReconnectOverlayTest, StatusLineIsAlwaysPlainText)
{
    EXPECT_FALSE(overlay->txtReconnect->isHtml());
    send(MainEvent::RECONNECT_SHOW);
    EXPECT_FALSE(overlay->txtReconnect->isHtml());
    EXPECT_EQ(status(), "Attempting to Reconnect...");
    // The tags must arrive as literal characters in both the status line and the notice, with
    // neither place interpreting them as markup.
    update("<font color='red'>Error</font><br>", true, true);
    EXPECT_FALSE(overlay->txtReconnect->isHtml());
    EXPECT_EQ(status(), "<font color='red'>Error</font><br>");
    EXPECT_EQ(notices.last(), "<font color='red'>Error</font><br>");
}

TEST_F(ReconnectOverlayTest, TitleTakesTheThemeTextColour)
{
    send(MainEvent::RECONNECT_SHOW);
    advance(500);
    // "Oops!" is drawn in the theme colour: some of the title's pixels are that green.
    const QImage img = render();
    const QRectF r = overlay->txtTitle->mapRectToScene(overlay->txtTitle->contentRect());
    int green = 0;
    for (int y = int(r.top()); y < int(r.bottom()); ++y)
        for (int x = int(r.left()); x < int(r.right()); ++x) {
            const QColor c = img.pixelColor(x, y);
            // The theme colour #45C97F is red 69, green 201, blue 127 and passes all three limits.
            // White text fails on red, and the slack admits slightly blended glyph edges.
            green += c.green() > 150 && c.red() < 120 && c.blue() < 160;
        }
    EXPECT_GT(green, 10);
}

TEST_F(ReconnectOverlayTest, ClearStopsTheSpinnerAndEndsTheSubscriptions)
{
    send(MainEvent::RECONNECT_SHOW);
    // Past the 500 ms fade, so the spinner's tween is what clear() has left to stop.
    advance(600);
    ASSERT_TRUE(Tween::isTweening(overlay->mcLoader, "rotation"));
    overlay->clear();
    EXPECT_FALSE(Tween::isTweening(overlay->mcLoader));
    EXPECT_EQ(Tween::activeCount(), 0);
    EXPECT_EQ(overlay->backdrop(), nullptr);
    // The fixture itself listens only for NOTIFY_MSG, so a listener found on these three events
    // would be one the overlay failed to remove.
    EXPECT_FALSE(MainDispatcher::hasEventListener(MainEvent::RECONNECT_SHOW));
    EXPECT_FALSE(MainDispatcher::hasEventListener(MainEvent::RECONNECT_UPDATE));
    EXPECT_FALSE(MainDispatcher::hasEventListener(MainEvent::RECONNECT_HIDE));
    delete overlay;
    // Keeps TearDown() from deleting the overlay a second time.
    overlay = nullptr;
    advance(2000); // nothing left calls into the destroyed overlay
}
