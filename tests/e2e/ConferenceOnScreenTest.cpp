// The zdrvx binary against the ctisim binary on a private X display, one Meet-Me conference as a person and
// the server see it: the first member opens the conference card centred on the surface; the room fills to
// ten seated members; the eleventh and twelfth switch the card to the member list; two leave; END
// CONFERENCE opens its confirm, and confirming reaches the server as one HANGUP a member in joining order,
// which the server answers with each leg's CALLEND: the room empties and the card closes. Each state is
// grabbed from the screen and kept as a PNG (ZDRVX_SHOTS, else tests/shots/ in the build folder).
#include "assets/Style.h"
#include "assets/style/ActiveConfItemStyle.h"
#include "assets/symbols/AssetSymbols.h"
#include "data/ConferenceData.h"
#include "platform/time/Clock.h"
#include "support/AppOnDisplayFixture.h"
#include "view/conf/ActiveConfItemView.h"
#include "view/conf/ConferenceButView.h"
#include "view/conf/ConferenceView.h"

#include <gtest/gtest.h>

namespace {

using screen_test::keep;
using screen_test::near;

QRgb rgb(const QImage &img, QPoint p)
{
    return img.valid(p) ? img.pixel(p) & 0xFFFFFF : 0x1000000;
}

// Where the card's controls stand on the 1024x768 surface, read off the card's own drawing laid out as the
// application lays it out (the card at its centred place, the panel in the list layout).
struct CardPoints {
    QPoint end;     // END CONFERENCE on the bottom bar
    QPoint confirm; // the confirm overlay's END CONFERENCE
};

CardPoints cardPoints(QPoint cardAt)
{
    CardPoints p;
    Clock &clock = Clock::useManual();
    AssetSymbols::registerAll();
    {
        ActiveConfItemView *card = ActiveConfItemView::create();
        card->initialize(QStringLiteral("Office"), std::make_shared<ConferenceData>());
        card->listMode();
        clock.advance(1500);
        ConferenceView *panel = card->panel();
        // The card is the root here: its scene is the card itself.
        const auto centre = [&](const DisplayNode *n) {
            return cardAt + n->localToGlobal(n->contentBounds().center()).toPoint();
        };
        p.end = centre(panel->mcEnd.data());
        // Shown, as a press on END CONFERENCE shows it: a hidden part has no bounds.
        panel->mcConfirm->setVisible(true);
        p.confirm = centre(panel->mcConfirmBut.data());
        card->clear();
        delete card;
    }
    Clock::useReal();
    return p;
}

class ConferenceOnScreenTest : public AppOnDisplayFixture {
protected:
    static constexpr QPoint CARD{112, 109};

    void SetUp() override
    {
        startDisplayAndServer(R"({"default": {"login": "PASS"}, "conferenceHangup": true})");
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(writeSettings(
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<data>\n  <settings/>\n  <accounts>\n"
            "    <account nickname=\"Office\" username=\"1001\" password=\"pw\" ringtone=\"DEFAULT\" "
            "isSelected=\"true\"/>\n  </accounts>\n</data>\n"));
        launchApp();
    }

    // The member column beside the table, and the panel above its bottom bar (the list layout): what stays
    // still once the members are in. The clock ticks and the steam over the cups never stops.
    static QRect column() { return {CARD + QPoint(583, 52), QSize(217, 404)}; }
    static QRect panelAboveBar() { return {CARD + QPoint(0, 52), QSize(800, 404)}; }

    // What the window shows once AREA stays the same for 600 ms (slides, fades and the list's rows over).
    QImage settled(bool *held, const QRect &area = panelAboveBar(), int timeoutMs = 8000)
    {
        return waitForStill(area, 600, timeoutMs, held);
    }
    QStringList join(int count, const QString &roles = {})
    {
        const auto answer = sim.command(QStringLiteral("confjoin 77 1001 %1 %2").arg(count).arg(roles));
        EXPECT_TRUE(answer && answer->startsWith("ok ")) << answer.value_or("no answer").toStdString();
        return answer ? answer->mid(3).trimmed().split(' ') : QStringList{};
    }
    // The card's header band: shown where the card stands.
    static bool cardShown(const QImage &img)
    {
        return rgb(img, CARD + QPoint(600, 15)) == activeConfItemStyle().band;
    }
};

} // namespace

TEST_F(ConferenceOnScreenTest, AConferenceGrowsToTwelveAndEndsAsTheScreenAndTheServerSeeIt)
{
    const CardPoints at = cardPoints(CARD);
    ASSERT_TRUE(sim.waitForLog("<<< LOGI1\\|1001\\|", 10000));
    bool held = false;
    waitForShown([](const QImage &img) { return rgb(img, {600, 200}) == Style::PanelWhite; }, 8000, &held);
    ASSERT_TRUE(held) << "not logged in";

    // The first member opens the card at the centre.
    QStringList refs = join(1, QStringLiteral("MOD,MEM,MEM,LIS,MEM,MEM,LIS,MEM,MEM,LIS"));
    waitForShown(cardShown, 5000, &held);
    ASSERT_TRUE(held) << "no conference card at " << CARD.x() << "," << CARD.y();
    // The start-up slide (0.5 s and 4 s) brings the member column in beside the table: its first row.
    waitForShown(
        [](const QImage &img) { return rgb(img, CARD + QPoint(583 + 150, 52 + 45)) == Style::PanelWhite; },
        8000, &held);
    ASSERT_TRUE(held) << "the member column did not slide in";
    keep(QStringLiteral("e2e-conference-first"), settled(&held, column()));

    // The room fills: one moderator and nine more, one after another.
    for (int i = 1; i < 10; ++i)
        refs += join(1, QStringLiteral("MOD,MEM,MEM,LIS,MEM,MEM,LIS,MEM,MEM,LIS"));
    settled(&held, column());
    // The figures' hops to their seats are over when the front row stands still (the steam rises above it).
    const QImage table = settled(&held, QRect(CARD + QPoint(20, 350), QSize(560, 100)));
    keep(QStringLiteral("e2e-conference-table-ten"), table);
    ASSERT_TRUE(held) << "the table did not settle";
    EXPECT_TRUE(cardShown(table));

    // The eleventh and the twelfth: the member list takes the whole panel.
    refs += join(2);
    // The Moderators column where the room's window was.
    waitForShown([](const QImage &img) { return rgb(img, CARD + QPoint(150, 52 + 45)) == Style::PanelWhite; },
                 5000, &held);
    ASSERT_TRUE(held) << "no list layout";
    const QImage list = settled(&held);
    keep(QStringLiteral("e2e-conference-list-twelve"), list);
    int changed = 0;
    for (int y = CARD.y() + 60; y < CARD.y() + 450; y += 3)
        for (int x = CARD.x() + 20; x < CARD.x() + 560; x += 3)
            changed += !near(rgb(list, {x, y}), rgb(table, {x, y}), 30);
    EXPECT_GT(changed, 4000) << "the list layout did not replace the table";

    // Two leave; END CONFERENCE opens its confirm over the panel.
    ASSERT_TRUE(sim.command(QStringLiteral("confleave 77 2")));
    refs = refs.mid(2);
    settled(&held);
    const QImage before = seen();
    x.click(win, at.end);
    const QImage confirm = waitForShown(
        [&](const QImage &img) { return !near(rgb(img, at.confirm), rgb(before, at.confirm), 30); }, 3000,
        &held);
    ASSERT_TRUE(held) << "no confirm overlay";
    keep(QStringLiteral("e2e-conference-confirm"), settled(&held));

    // Confirmed: the server gets one HANGUP a member in joining order, answers each with its CALLEND and the
    // card closes with the last.
    const int from = static_cast<int>(sim.logLines().size());
    x.click(win, at.confirm);
    for (const QString &ref : refs)
        ASSERT_TRUE(sim.waitForLog(
            QStringLiteral("<<< send1\\|%1\\|3\\|[0-9]+\\|CTI\\|0\\|HANGUP\\|$").arg(ref), 4000, from))
            << ref.toStdString() << "\n"
            << sim.logLines().mid(std::max(0, int(sim.logLines().size()) - 8)).join('\n').toStdString();
    QStringList order;
    for (const QString &line : sim.logLines().mid(from))
        if (line.startsWith("<<< send1|") && line.endsWith("|CTI|0|HANGUP|"))
            order << line.section('|', 1, 1);
    EXPECT_EQ(order, refs);
    const QImage closed = waitForShown([](const QImage &img) { return !cardShown(img); }, 5000, &held);
    keep(QStringLiteral("e2e-conference-closed"), closed);
    ASSERT_TRUE(held) << "the card is still shown";
    EXPECT_EQ(rgb(closed, {600, 200}), Style::PanelWhite) << "the content box shows again";
    EXPECT_EQ(sim.command(QStringLiteral("confs")).value_or(""), QStringLiteral("ok"));
}
