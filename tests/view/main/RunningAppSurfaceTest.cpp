// The application as main() builds it, against the simulated server, seen through its own window: after the
// logins the header, the tabs and the "About" section; the overlay on a server close and gone after the
// reconnect; a placeholder card for an inbound call. Each state is grabbed from the live window and written
// as a shot (ZDRVX_SHOTS).
#include "ZDRVXMobile.h"
#include "assets/style/ActiveCallItemStyle.h"
#include "assets/style/MobileWindowStyle.h"
#include "assets/symbols/HeaderSymbols.h"
#include "controller/MainController.h"
#include "data/SaveData.h"
#include "dispatcher/MainDispatcher.h"
#include "event/MainEvent.h"
#include "platform/display/Stage.h"
#include "platform/time/Clock.h"
#include "support/DisplayFixture.h"
#include "support/RunningAppFixture.h"
#include "view/main/MobileWindow.h"

#include <QGraphicsView>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

class RunningAppSurfaceTest : public RunningAppFixture {
protected:
    void SetUp() override
    {
        RunningAppFixture::SetUp();
        if (HasFatalFailure())
            return;
        MainDispatcher::addEventListener(MainEvent::RECONNECT_SHOW, [this](const BasicEvent &) { ++shows; });
        MainDispatcher::addEventListener(MainEvent::RECONNECT_HIDE, [this](const BasicEvent &) { ++hides; });
    }
    MobileWindow *surface() { return dynamic_cast<MobileWindow *>(MainController::getInstance()->surface()); }
    // The window as it is on screen now.
    QImage grab(const QString &name)
    {
        QTest::qWait(20);
        auto *v = qobject_cast<QGraphicsView *>(app->surfaceWidget());
        const QPoint at = v->viewport()->mapTo(v->window(), QPoint(0, 0));
        const QImage img = v->screen()
                               ->grabWindow(v->window()->winId(), at.x(), at.y(), ZDRVXMobile::DESIGN_WIDTH,
                                            ZDRVXMobile::DESIGN_HEIGHT)
                               .toImage()
                               .convertToFormat(QImage::Format_RGB32);
        display_test::writeShot(name, img);
        return img;
    }
    static QRgb at(const QImage &img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }

    int shows = 0, hides = 0;
};

TEST_F(RunningAppSurfaceTest, LoginLossReconnectAndACallAsTheWindowShowsThem)
{
    app = std::make_unique<ZDRVXMobile>();
    Clock::instance().runDue();
    ASSERT_TRUE(surface()) << "the real surface runs in the application";
    ASSERT_TRUE(sim.waitForReceived(QStringLiteral("^LOGI1\\|1001\\|")));
    ASSERT_TRUE(
        waitUntil([] { return MainController::getInstance()->saveData()->classAccounts()[0]->loggedIn(); }));
    Clock::instance().advance(1600);

    // Header band, tabs, and the white box with the "About" section in it.
    const QImage loggedIn = grab(QStringLiteral("app-logged-in"));
    // The header's band is its tile repeated across the width (opaque there).
    const QImage tile = HeaderSymbols::bitmap(HeaderSymbols::HEADER_BG);
    const QRgb band = at(tile, 500 % tile.width(), 60);
    EXPECT_EQ(at(loggedIn, 500, 60), band);
    EXPECT_EQ(at(loggedIn, 600, 200), Style::PanelWhite);
    auto *content = surface()->contentFrame();
    ASSERT_TRUE(content->shownSection());
    EXPECT_EQ(content->sections().key(content->shownSection()), "About");
    ASSERT_TRUE(content->tab(QStringLiteral("Mailbox")));
    const QPointF tab = content->tab(QStringLiteral("Mailbox"))->localToGlobal({20, 20});
    EXPECT_NE(at(loggedIn, int(tab.x()), int(tab.y())), Style::Slate900);

    // A server close: the overlay within a second.
    sim.server().closeConnection();
    ASSERT_TRUE(waitUntil([this] { return shows == 1; }));
    Clock::instance().advance(1000);
    EXPECT_TRUE(surface()->overlay()->isShowing());
    const QImage lost = grab(QStringLiteral("app-connection-lost"));
    EXPECT_NE(at(lost, 600, 200), Style::PanelWhite);
    EXPECT_EQ(at(lost, 500, 60), band); // the header stays uncovered

    Clock::instance().advance(3000);
    ASSERT_TRUE(waitUntil([this] { return hides == 1; }));
    Clock::instance().advance(1000);
    EXPECT_FALSE(surface()->overlay()->isShowing());
    const QImage back = grab(QStringLiteral("app-reconnected"));
    EXPECT_EQ(at(back, 600, 200), Style::PanelWhite);

    // An inbound call: its card at the centre.
    ASSERT_TRUE(
        waitUntil([] { return MainController::getInstance()->saveData()->classAccounts()[0]->loggedIn(); }));
    const CtiCall call = sim.server().newCall(QStringLiteral("1001"), QStringLiteral("5557001"));
    sim.server().callStart(call);
    ASSERT_TRUE(waitUntil([&] { return surface()->callCard(call.messagingRefNum) != nullptr; }));
    EXPECT_EQ(surface()->callCard(call.messagingRefNum)->pos(), QPointF(322, 278));
    const QImage ringing = grab(QStringLiteral("app-inbound-call"));
    EXPECT_EQ(at(ringing, 322 + 190, 278 + 120), activeCallItemStyle().fill);
}

} // namespace
