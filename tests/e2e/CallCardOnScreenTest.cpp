// The zdrvx binary against the ctisim binary on a private X display, one call through its card as a person
// and the server see it: an inbound call shows its card at the centre; the card's QUICK REPLY opens its
// panel; the server's CONNECT turns the card to the live call; a press on HOLD where it shows reaches the
// server as the exact HOLDON line and changes nothing on the card until the server's HOLD_ON turns it to
// "ON HOLD"; MEET ME opens its panel; the call ends and the card goes; a second call's TRANSFER opens the
// transfer panel with the stored locations. Each state is grabbed from the screen and kept as a PNG
// (ZDRVX_SHOTS, else tests/shots/ in the build folder).
#include "assets/Style.h"
#include "assets/style/ActiveCallItemStyle.h"
#include "assets/style/CallCardStyle.h"
#include "support/AppOnDisplayFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using screen_test::keep;
using screen_test::near;

QRgb rgb(const QImage &img, QPoint p)
{
    return img.valid(p) ? img.pixel(p) & 0xFFFFFF : 0x1000000;
}

// Green or red as the card's buttons are drawn (a vertical gradient between the light and dark tones).
bool greenish(QRgb c)
{
    return qGreen(c) > 0x80 && qGreen(c) > qRed(c) + 0x40 && qGreen(c) > qBlue(c) + 0x10;
}
bool reddish(QRgb c)
{
    return qRed(c) > 0xA0 && qRed(c) > qGreen(c) + 0x50;
}

class CallCardOnScreenTest : public AppOnDisplayFixture {
protected:
    // The first call card's top-left on the 1024x768 surface.
    static constexpr QPoint CARD{322, 278};
    static constexpr QPoint PANEL{600, 200};

    // A point of the card, in the window.
    static QPoint on(qreal x, qreal y) { return CARD + QPoint(int(x), int(y)); }
    // The middle of the button in row (0 top, 1 bottom) and column of the card's grid.
    static QPoint button(int row, int col) { return on(50 + 94 * col, row == 0 ? 147 : 185); }
    // A point of that button's colour above its label.
    static QPoint buttonFill(int row, int col) { return button(row, col) - QPoint(0, 11); }
    // The middle of the status badge.
    static QPoint badge()
    {
        const ActiveCallItemStyle &st = activeCallItemStyle();
        const qreal half = callCardStyle().iconSize / 2;
        return on(st.iconX + half, st.iconY + half - 10);
    }

    void SetUp() override
    {
        startDisplayAndServer(R"({"default": {"login": "PASS"}})");
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(writeSettings(
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<data>\n  <settings>\n    <transferLocations>\n"
            "      <location ID=\"0\" name=\"Front desk\" number=\"5551000\"/>\n"
            "      <location ID=\"1\" name=\"Lab\" number=\"5551001\"/>\n"
            "    </transferLocations>\n  </settings>\n  <accounts>\n"
            "    <account nickname=\"Office\" username=\"1001\" password=\"pw\" ringtone=\"DEFAULT\" "
            "isSelected=\"true\"/>\n  </accounts>\n</data>\n"));
        launchApp();
    }

    // The card's middle (left of its clock) as it stands once it stays the same for 400 ms: a panel's fade
    // or the card's own changes are over.
    QImage settled(bool *held)
    {
        return waitForStill(QRect(CARD + QPoint(60, 45), QSize(190, 80)), 400, 5000, held);
    }
    // Pure white in the card's middle: an open panel's field.
    static int whiteInMiddle(const QImage &img)
    {
        int n = 0;
        for (int y = CARD.y() + 60; y < CARD.y() + 125; ++y)
            for (int xx = CARD.x() + 100; xx < CARD.x() + 360; ++xx)
                n += rgb(img, {xx, y}) == Style::PanelWhite;
        return n;
    }
    QString startCall(const QString &number)
    {
        const auto answer = sim.command(QStringLiteral("call 1001 %1 Ann").arg(number));
        EXPECT_TRUE(answer && answer->startsWith("ok ")) << answer.value_or("no answer").toStdString();
        return answer ? answer->mid(3).trimmed() : QString();
    }
    bool status(const QString &ref, const QString &words)
    {
        const auto answer = sim.command(QStringLiteral("status %1 %2").arg(ref, words));
        return answer && answer->startsWith("ok");
    }
    // The card's dark body where no text or button lies.
    static bool cardShown(const QImage &img) { return rgb(img, on(190, 120)) == activeCallItemStyle().fill; }
};

TEST_F(CallCardOnScreenTest, ACallThroughItsCardAsTheScreenAndTheServerSeeIt)
{
    ASSERT_TRUE(sim.waitForLog("<<< LOGI1\\|1001\\|", 10000));
    bool held = false;
    waitForShown([](const QImage &img) { return rgb(img, PANEL) == Style::PanelWhite; }, 8000, &held);
    ASSERT_TRUE(held) << "not logged in";

    // Ringing: DECLINE red where HOLD will be, the badge in the ringing green.
    const QString ref = startCall(QStringLiteral("5557001"));
    ASSERT_FALSE(ref.isEmpty());
    const QString pID = QString::number(40000 + ref.toULongLong() % 10000);
    QImage ringing =
        waitForShown([&](const QImage &img) { return cardShown(img) && reddish(rgb(img, buttonFill(1, 2))); },
                     5000, &held);
    if (!held)
        keep(QStringLiteral("e2e-card-ringing"), ringing);
    ASSERT_TRUE(held) << "no ringing card at " << CARD.x() << "," << CARD.y() << std::hex << " body "
                      << rgb(ringing, on(190, 120)) << " decline " << rgb(ringing, buttonFill(1, 2));
    ringing = settled(&held);
    keep(QStringLiteral("e2e-card-ringing"), ringing);
    EXPECT_TRUE(greenish(rgb(ringing, buttonFill(0, 2)))) << "QUICK REPLY enabled";
    EXPECT_TRUE(near(rgb(ringing, badge()), callCardStyle().iconCall, 24));
    EXPECT_EQ(rgb(ringing, on(-30, 100)), Style::PanelWhite) << "the box around the card";

    // QUICK REPLY opens its panel over the card.
    x.click(win, button(0, 2));
    waitForShown([](const QImage &img) { return whiteInMiddle(img) > 3000; }, 3000, &held);
    ASSERT_TRUE(held) << "the quick-reply panel did not open";
    keep(QStringLiteral("e2e-card-quick-reply"), settled(&held));

    // The server's CONNECT closes that panel and shows the live call: HOLD green where DECLINE was.
    ASSERT_TRUE(status(ref, QStringLiteral("CONNECT 5553000")));
    waitForShown(
        [&](const QImage &img) {
            return whiteInMiddle(img) == 0 && greenish(rgb(img, buttonFill(1, 2))) &&
                   near(rgb(img, badge()), callCardStyle().iconConnected, 24);
        },
        4000, &held);
    ASSERT_TRUE(held) << "no connected card";
    const QImage connected = settled(&held);
    keep(QStringLiteral("e2e-card-connected"), connected);

    // HOLD pressed where it shows: the exact command reaches the server; the card waits for its answer.
    const int from = static_cast<int>(sim.logLines().size());
    x.click(win, button(1, 2));
    const auto line = sim.waitForLog(
        QStringLiteral("<<< send1\\|%1\\|3\\|%2\\|CTI\\|0\\|HOLDON\\|$").arg(ref, pID), 4000, from);
    ASSERT_TRUE(line) << "no HOLDON line";
    EXPECT_EQ(*line, QStringLiteral("<<< send1|%1|3|%2|CTI|0|HOLDON|").arg(ref, pID));
    const QImage pressed = settled(&held);
    EXPECT_TRUE(near(rgb(pressed, badge()), callCardStyle().iconConnected, 24))
        << "changed before the answer";

    // The server's HOLD_ON: the badge turns to the held colour ("ON HOLD").
    ASSERT_TRUE(status(ref, QStringLiteral("HOLD_ON")));
    waitForShown([&](const QImage &img) { return near(rgb(img, badge()), callCardStyle().iconHold, 24); },
                 4000, &held);
    ASSERT_TRUE(held) << "the card did not turn to ON HOLD";
    keep(QStringLiteral("e2e-card-held"), settled(&held));

    // MEET ME opens its panel.
    x.click(win, button(0, 0));
    waitForShown([](const QImage &img) { return whiteInMiddle(img) > 3000; }, 3000, &held);
    ASSERT_TRUE(held) << "the Meet-Me panel did not open";
    keep(QStringLiteral("e2e-card-meetme"), settled(&held));

    // The call ends: the card goes and the box shows again where it stood.
    ASSERT_TRUE(sim.command(QStringLiteral("end %1").arg(ref)));
    const QImage ended = waitForShown(
        [](const QImage &img) {
            return rgb(img, on(190, 120)) == Style::PanelWhite && rgb(img, on(50, 20)) == Style::PanelWhite;
        },
        4000, &held);
    keep(QStringLiteral("e2e-card-ended"), ended);
    ASSERT_TRUE(held) << "the card is still shown";

    // A second call, connected: TRANSFER opens the transfer panel with the stored locations.
    const QString next = startCall(QStringLiteral("5557002"));
    waitForShown([](const QImage &img) { return cardShown(img); }, 5000, &held);
    ASSERT_TRUE(held) << "no card for the second call";
    ASSERT_TRUE(status(next, QStringLiteral("CONNECT")));
    waitForShown([&](const QImage &img) { return greenish(rgb(img, buttonFill(0, 3))); }, 4000, &held);
    ASSERT_TRUE(held) << "TRANSFER not enabled";
    const QImage before = settled(&held);
    x.click(win, button(0, 3));
    const QImage transfer = waitForShown(
        [&](const QImage &img) {
            int changed = 0;
            for (int y = CARD.y() + 45; y < CARD.y() + 125; y += 2)
                for (int xx = CARD.x() + 60; xx < CARD.x() + 250; xx += 2)
                    changed += !near(rgb(img, {xx, y}), rgb(before, {xx, y}), 30);
            return changed > 1500;
        },
        3000, &held);
    ASSERT_TRUE(held) << "the transfer panel did not open";
    keep(QStringLiteral("e2e-card-transfer"), settled(&held));
}

} // namespace
