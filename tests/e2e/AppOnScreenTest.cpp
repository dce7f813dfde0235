// The zdrvx binary against the ctisim binary on a private X display, judged by what the X server shows:
// after the login the header band, the tabs and the "About" section in the white box; a server close puts
// the connection-lost overlay up within a second and the reconnect takes it away; a click on a tab switches
// the section; an inbound call puts a call card at the centre. Each state is grabbed from the screen and kept
// as a PNG (ZDRVX_SHOTS, else tests/shots/ in the build folder).
#include "assets/Style.h"
#include "assets/style/AboutStyle.h"
#include "assets/style/MobileWindowStyle.h"
#include "assets/style/ReconnectStyle.h"
#include "support/AppOnDisplayFixture.h"

#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using screen_test::countNear;
using screen_test::keep;
using screen_test::near;
using screen_test::rgb;

// The first x from x0 on (step +1 or -1) in row y whose pixel is COLOUR, or -1.
int firstInRow(const QImage &img, int y, int x0, int step, QRgb colour)
{
    for (int x = x0; x >= 0 && x < img.width(); x += step)
        if (near(rgb(img, x, y), colour, 2))
            return x;
    return -1;
}

int firstInColumn(const QImage &img, int x, int y0, QRgb colour)
{
    for (int y = y0; y < img.height(); ++y)
        if (near(rgb(img, x, y), colour, 2))
            return y;
    return -1;
}

class AppOnScreenTest : public AppOnDisplayFixture {
protected:
    // Points of the 1024x768 surface: the header band, the white box, a tab of the column left of it.
    static constexpr QPoint HEADER{500, 60};
    static constexpr QPoint PANEL{600, 200};
    static constexpr QPoint ABOUT_TAB{100, 482};

    void SetUp() override
    {
        startDisplayAndServer(R"({"default": {"login": "PASS"}})");
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(writeSettings(screen_test::ONE_ACCOUNT_SETTINGS));
        launchApp();
    }

    // Dark chrome across the header band (its artwork varies; its darkness does not).
    static bool darkHeader(const QImage &img)
    {
        for (int x = 300; x < 760; x += 20) {
            const QRgb c = rgb(img, x, HEADER.y());
            if (std::max({qRed(c), qGreen(c), qBlue(c)}) > 0x50)
                return false;
        }
        return true;
    }
    static bool loggedInLook(const QImage &img)
    {
        return darkHeader(img) && rgb(img, PANEL.x(), PANEL.y()) == Style::PanelWhite;
    }
    // The section's name in the middle of the white box, in the placeholder's muted panel text.
    static int sectionNamePixels(const QImage &img)
    {
        return countNear(img, QRect(540, 428, 110, 30), Style::TextOnPanelMuted, 24);
    }
    // The about page's logo on its dark plate, centred in the upper part of the box.
    static int aboutLogoPixels(const QImage &img)
    {
        return countNear(img, QRect(390, 218, 406, 70), aboutStyle().plate, 4);
    }
    // The slide-in is over once the frame has opened its start section: the "About" tab carries the white
    // selected state and the about page stands in the box.
    static bool contentShown(const QImage &img)
    {
        return loggedInLook(img) && rgb(img, ABOUT_TAB.x(), ABOUT_TAB.y()) == Style::PanelWhite &&
               aboutLogoPixels(img) > 3000;
    }
    // Light label pixels on each of the five other tabs, 64 apart from the first at y 148.
    static int tabsWithLabels(const QImage &img)
    {
        int n = 0;
        for (int i = 0; i < 5; ++i) {
            int light = 0;
            for (int y = 160 + 64 * i; y < 190 + 64 * i; ++y)
                for (int x = 90; x < 180; ++x) {
                    const QRgb c = rgb(img, x, y);
                    light += std::min({qRed(c), qGreen(c), qBlue(c)}) > 0x90;
                }
            n += light > 30;
        }
        return n;
    }
};

TEST_F(AppOnScreenTest, LoginLossReconnectATabClickAndACallAsTheScreenShowsThem)
{
    ASSERT_TRUE(sim.waitForLog("<<< LOGI1\\|1001\\|", 10000));
    EXPECT_EQ(x.windowGeometry(win).size(), QSize(W, H));

    // Logged in, the slide-in done: header band, the tab column, the white box with the about page.
    bool held = false;
    const QImage loggedIn = waitForShown(contentShown, 8000, &held);
    keep(QStringLiteral("e2e-logged-in"), loggedIn);
    ASSERT_TRUE(held) << "header " << std::hex << rgb(loggedIn, HEADER.x(), HEADER.y()) << " panel "
                      << rgb(loggedIn, PANEL.x(), PANEL.y()) << " about tab "
                      << rgb(loggedIn, ABOUT_TAB.x(), ABOUT_TAB.y()) << std::dec << " logo pixels "
                      << aboutLogoPixels(loggedIn);
    EXPECT_EQ(tabsWithLabels(loggedIn), 5) << "the tab column left of the box";

    // A server close: the overlay's backdrop over the box within a second, then its box below the header.
    const int from = static_cast<int>(sim.logLines().size());
    QElapsedTimer sinceClose;
    sinceClose.start();
    ASSERT_TRUE(sim.command(QStringLiteral("close")));
    waitForShown([](const QImage &img) { return rgb(img, PANEL.x(), PANEL.y()) != Style::PanelWhite; }, 3000,
                 &held);
    ASSERT_TRUE(held) << "no overlay after the close";

    EXPECT_LT(sinceClose.elapsed(), 1000);
    // The box is centred in the surface below the header: (327,218) of 1024x648, 120 down.
    const ReconnectStyle &rs = reconnectStyle();
    const QPoint box(327, 120 + 218);
    const QImage lost = waitForShown(
        [&](const QImage &img) {
            return rgb(img, box.x() + 12, box.y() + 100) == rs.box &&
                   near(rgb(img, PANEL.x(), PANEL.y()), qRgb(127, 127, 127), 4);
        },
        3000, &held);
    keep(QStringLiteral("e2e-connection-lost"), lost);
    ASSERT_TRUE(held) << "overlay not settled: box " << std::hex << rgb(lost, box.x() + 12, box.y() + 100)
                      << " backdrop " << rgb(lost, PANEL.x(), PANEL.y());
    EXPECT_NEAR(firstInRow(lost, box.y() + 100, 200, 1, rs.box), box.x() + 1, 1);
    EXPECT_NEAR(firstInColumn(lost, box.x() + 100, 130, rs.box), box.y() + 1, 1);
    EXPECT_TRUE(near(rgb(lost, HEADER.x(), HEADER.y()), rgb(loggedIn, HEADER.x(), HEADER.y()), 2))
        << "the header stays uncovered";

    // The reconnect logs in again and the overlay goes.
    ASSERT_TRUE(sim.waitForLog("<<< LOGI1\\|1001\\|", 10000, from));
    const QImage back = waitForShown(loggedInLook, 4000, &held);
    keep(QStringLiteral("e2e-reconnected"), back);
    ASSERT_TRUE(held) << "overlay still up after the reconnect";
    EXPECT_EQ(rgb(back, box.x() + 12, box.y() + 100), Style::PanelWhite);
    // The overlay takes presses until its fade has ended: the tab is clicked once the box's place is still.
    waitForStill(QRect(box, QSize(370, 180)), 300, 4000, &held);
    ASSERT_TRUE(held) << "the overlay's place never settled";

    // A click on the "Accounts" tab, as the pointer device sends it: that tab takes the selected state and
    // its section's name stands in the box.
    const QPoint accountsTab(110, 148 + 3 * 64 + 27);
    x.click(win, accountsTab);
    const QImage switched = waitForShown(
        [&](const QImage &img) {
            return rgb(img, ABOUT_TAB.x(), accountsTab.y() - 13) == Style::PanelWhite &&
                   rgb(img, ABOUT_TAB.x(), ABOUT_TAB.y()) != Style::PanelWhite &&
                   rgb(img, PANEL.x(), PANEL.y()) == Style::PanelWhite && sectionNamePixels(img) > 40;
        },
        4000, &held);
    keep(QStringLiteral("e2e-accounts-tab"), switched);
    ASSERT_TRUE(held) << "the click on the tab did not switch the section";

    // An inbound call: a call card at (322,278), inside the box, above it.
    const auto answer = sim.command(QStringLiteral("call 1001 5557001 Ann"));
    ASSERT_TRUE(answer && answer->startsWith("ok ")) << answer.value_or("no answer").toStdString();
    const MobileWindowStyle &ms = mobileWindowStyle();
    const QPoint card(322, 278);
    const QImage ringing = waitForShown(
        [&](const QImage &img) { return rgb(img, card.x() + 190, card.y() + 120) == ms.cardFill; }, 5000,
        &held);
    keep(QStringLiteral("e2e-inbound-call"), ringing);
    ASSERT_TRUE(held) << "no call card";
    EXPECT_NEAR(firstInRow(ringing, card.y() + 120, 200, 1, ms.cardFill), card.x() + 1, 1);
    EXPECT_NEAR(firstInRow(ringing, card.y() + 120, 1000, -1, ms.cardFill), card.x() + 381 - 2, 1);
    EXPECT_NEAR(firstInColumn(ringing, card.x() + 300, 130, ms.cardHeader), card.y() + 1, 1);
    EXPECT_EQ(rgb(ringing, card.x() - 40, card.y() + 120), Style::PanelWhite) << "the box around the card";
}

} // namespace
