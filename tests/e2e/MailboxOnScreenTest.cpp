// The zdrvx binary against the ctisim binary on a private X display, the mailbox as a person and the web
// service see it: after the login a click on the "Mailbox" tab shows the loading indicator, then the rows
// newest first and the header's counts; a row marked read reaches the service and turns its icon; a row
// deleted brings EMPTY; EMPTY's overlay asks, and its EMPTY removes the deleted row at the service and on
// screen; a filter without rows shows its cover, and an empty mailbox its own. Each state is grabbed from
// the screen and kept as a PNG (ZDRVX_SHOTS, else tests/shots/ in the build folder).
#include "assets/Style.h"
#include "support/AppOnDisplayFixture.h"

#include <gtest/gtest.h>

namespace {

using screen_test::keep;
using screen_test::rgb;

// The section's top-left on the 1024x768 surface (content holder 120 down, frame padding 190 and 28).
constexpr QPoint SECTION{190, 148};
// The grid's first row, its rows 34 high under the 35 header.
constexpr int ROW0_Y = SECTION.y() + 66 + 35 + 17;
constexpr int BUTTONS_Y = SECTION.y() + 592 - 52 + 16;
constexpr QPoint MAILBOX_TAB{110, 148 + 27};
constexpr QPoint ABOUT_TAB{110, 148 + 5 * 64 + 27};

bool greenish(QRgb c)
{
    return qGreen(c) > 0x80 && qGreen(c) > qRed(c) + 0x40 && qGreen(c) > qBlue(c) + 0x10;
}
bool reddish(QRgb c)
{
    return qRed(c) > 0xA0 && qRed(c) > qGreen(c) + 0x50;
}

// The runs of button colour along a line, left to right: each run's middle and whether it is red.
struct ButtonRun {
    int middle;
    bool red;
};
// Scanned along the button band above the labels (y is the buttons' middle line).
QList<ButtonRun> buttonRuns(const QImage &img, int middle, int from, int to)
{
    const int y = middle - 11;
    QList<ButtonRun> runs;
    int start = -1;
    bool red = false;
    for (int xx = from; xx <= to; ++xx) {
        const QRgb c = rgb(img, xx, y);
        const bool on = xx < to && (greenish(c) || reddish(c));
        if (on && start < 0) {
            start = xx;
            red = reddish(c);
        } else if (!on && start >= 0) {
            if (xx - start > 12)
                runs.append({(start + xx) / 2, red});
            start = -1;
        }
    }
    return runs;
}

class MailboxOnScreenTest : public AppOnDisplayFixture {
protected:
    void SetUp() override
    {
        // A short wait on the list lets the loading indicator be seen.
        startDisplayAndServer(R"({"default": {"login": "PASS"}, "accounts": {"1001": {"mailListDelayMs": 1500,
            "mailbox": [
              {"domainid": "17", "msgtype": "VOICEMAIL", "new": "1", "deleted": "", "cnam": "Front+Desk",
               "msgsource": "5551234", "called_dnis": "1001", "msgdate": "03/05/14+01:07:09PM", "msgsize": "00:42"},
              {"domainid": "42", "msgtype": "VOICEMAIL", "new": "1", "deleted": "", "cnam": "",
               "msgsource": "5554321", "called_dnis": "1001", "msgdate": "03/07/14+09:00:00AM", "msgsize": "01:10"},
              {"domainid": "43", "msgtype": "FAX", "new": "", "deleted": "", "cnam": "Print+Shop",
               "msgsource": "5550043", "called_dnis": "1001", "msgdate": "03/06/14+10:00:00AM", "msgsize": "2+pages"},
              {"domainid": "45", "msgtype": "SMS", "new": "", "deleted": "", "cnam": "Ann",
               "msgsource": "5550045", "called_dnis": "1001", "msgdate": "03/04/14+11:30:00PM", "msgsize": "1"}]}}})");
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(writeSettings(
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<data>\n  <settings/>\n  <accounts>\n"
            "    <account nickname=\"Office\" username=\"1001\" password=\"pw\" ringtone=\"DEFAULT\" "
            "isSelected=\"true\"/>\n  </accounts>\n</data>\n"));
        launchApp();
    }

    // The image once the rows' band stays the same for 400 ms.
    QImage settled(bool *held)
    {
        return waitForStill(QRect(SECTION.x() + 20, SECTION.y() + 60, 766, 480), 400, 6000, held);
    }
    // Dark text pixels in row i of the grid.
    static int textIn(const QImage &img, int row)
    {
        int n = 0;
        const int y0 = ROW0_Y - 8 + 34 * row;
        for (int y = y0; y < y0 + 16; ++y)
            for (int xx = SECTION.x() + 80; xx < SECTION.x() + 760; ++xx) {
                const QRgb c = rgb(img, xx, y);
                n += std::max({qRed(c), qGreen(c), qBlue(c)}) < 0x80;
            }
        return n;
    }
    QList<ButtonRun> bottomButtons(const QImage &img) const
    {
        return buttonRuns(img, BUTTONS_Y, SECTION.x(), SECTION.x() + 806);
    }
    // Dark pixels in the 60 by 60 square around P.
    static int darkNear(const QImage &img, QPoint p)
    {
        int n = 0;
        for (int y = p.y() - 30; y < p.y() + 30; ++y)
            for (int xx = p.x() - 30; xx < p.x() + 30; ++xx) {
                const QRgb c = rgb(img, xx, y);
                n += std::max({qRed(c), qGreen(c), qBlue(c)}) < 0x90;
            }
        return n;
    }
    // A tap on row i, and the wait for its selected band (below its text, no longer white).
    void selectRow(int i)
    {
        const QPoint at(SECTION.x() + 300, ROW0_Y + 34 * i);
        x.click(win, at);
        bool held = false;
        waitForShown([&](const QImage &img) { return rgb(img, at.x(), at.y() + 12) != Style::PanelWhite; },
                     3000, &held);
        ASSERT_TRUE(held) << "row " << i << " not selected";
    }
    int countOf(const QString &action)
    {
        int n = 0;
        for (const QString &line : sim.logLines())
            n += line.contains("mail_frontend.php") && line.contains("action=" + action);
        return n;
    }
};

} // namespace

TEST_F(MailboxOnScreenTest, TheMailboxThroughItsTabAsTheScreenAndTheServiceSeeIt)
{
    ASSERT_TRUE(sim.waitForLog("<<< LOGI1\\|1001\\|", 10000));
    bool held = false;
    bool still = false; // a selected row's sender text runs on, so the band may never rest
    waitForShown([](const QImage &img) { return rgb(img, 600, 200) == Style::PanelWhite; }, 8000, &held);
    ASSERT_TRUE(held) << "not logged in";
    settled(&still); // the start section's opening

    // The tab: the loading indicator while the list is out.
    const int from = static_cast<int>(sim.logLines().size());
    x.click(win, MAILBOX_TAB);
    ASSERT_TRUE(sim.waitForLog("action=LIST", 4000, from)) << "no LIST";
    // The list and its buttons stay hidden while the indicator turns in the middle.
    const QImage loading = waitForShown(
        [&](const QImage &img) {
            return bottomButtons(img).isEmpty() && darkNear(img, SECTION + QPoint(403, 276)) > 20;
        },
        3000, &held);
    keep(QStringLiteral("e2e-mailbox-loading"), loading);
    ASSERT_TRUE(held) << "no loading indicator";

    // The rows, newest first, and the header's counts.
    const QImage list = waitForShown(
        [](const QImage &img) { return textIn(img, 0) > 30 && textIn(img, 3) > 30 && textIn(img, 4) < 5; },
        8000, &held);
    keep(QStringLiteral("e2e-mailbox-list"), settled(&still));
    ASSERT_TRUE(held) << "no rows";
    QList<ButtonRun> buttons = bottomButtons(list);
    ASSERT_EQ(buttons.size(), 7) << "the seven bottom buttons";
    EXPECT_TRUE(buttons[5].red) << "DELETE";
    EXPECT_FALSE(buttons[4].red);

    // MARK READ on the first row (42, the newest).
    selectRow(0);
    x.click(win, {buttons[3].middle, BUTTONS_Y});
    const auto read = sim.waitForLog("action=MARK_AS_READ", 4000, from);
    ASSERT_TRUE(read) << "no MARK_AS_READ";
    EXPECT_TRUE(read->contains("domainid=42")) << read->toStdString();
    keep(QStringLiteral("e2e-mailbox-read"), settled(&still));

    // DELETE on the second row (43): EMPTY shows at the top right.
    selectRow(1);
    x.click(win, {buttons[5].middle, BUTTONS_Y});
    ASSERT_TRUE(sim.waitForLog("action=DELETE_V2", 4000, from)) << "no DELETE_V2";
    const int emptyY = SECTION.y() + 13 + 16;
    const QImage deleted = waitForShown(
        [&](const QImage &img) {
            return !buttonRuns(img, emptyY, SECTION.x() + 600, SECTION.x() + 800).isEmpty();
        },
        4000, &held);
    keep(QStringLiteral("e2e-mailbox-deleted"), settled(&still));
    ASSERT_TRUE(held) << "no EMPTY";
    const QList<ButtonRun> empty = buttonRuns(deleted, emptyY, SECTION.x() + 600, SECTION.x() + 800);
    ASSERT_EQ(empty.size(), 1);
    EXPECT_TRUE(empty[0].red);

    // EMPTY: the overlay asks; its EMPTY sends EXPUNGE and the deleted row goes.
    x.click(win, {empty[0].middle, emptyY});
    const int cardButtonsY = SECTION.y() + 296 - 95 + 136 + 16;
    const QImage asking = waitForShown(
        [&](const QImage &img) {
            return buttonRuns(img, cardButtonsY, SECTION.x() + 200, SECTION.x() + 600).size() == 2;
        },
        3000, &held);
    keep(QStringLiteral("e2e-mailbox-confirm"), asking);
    ASSERT_TRUE(held) << "no overlay";
    const QList<ButtonRun> confirm = buttonRuns(asking, cardButtonsY, SECTION.x() + 200, SECTION.x() + 600);
    x.click(win, {confirm[1].middle, cardButtonsY});
    ASSERT_TRUE(sim.waitForLog("action=EXPUNGE", 4000, from)) << "no EXPUNGE";
    const QImage emptied = waitForShown(
        [&](const QImage &img) {
            return textIn(img, 2) > 30 && textIn(img, 3) < 5 &&
                   buttonRuns(img, cardButtonsY, SECTION.x() + 200, SECTION.x() + 600).isEmpty();
        },
        6000, &held);
    keep(QStringLiteral("e2e-mailbox-emptied"), settled(&still));
    ASSERT_TRUE(held) << "the deleted row is still shown";
    EXPECT_EQ(countOf("LIST"), 2) << "the background list";

    // A filter without rows: its cover.
    x.click(win, {SECTION.x() + 20 + 100, SECTION.y() + 14 + 18});
    // The list open on its dark panel, its last row in place.
    const QPoint lastRow(SECTION.x() + 20 + 10, SECTION.y() + 14 + 18 + 5 + 37 * 7 + 30);
    waitForShown(
        [&](const QImage &img) {
            return screen_test::near(rgb(img, lastRow.x(), lastRow.y()), 0x191919, 12);
        },
        3000, &held);
    ASSERT_TRUE(held) << "the filter did not open";
    x.click(win, {SECTION.x() + 20 + 100, SECTION.y() + 14 + 18 + 5 + 37 * 7 + 18}); // "   Conference"
    const QImage cover = waitForShown(
        [&](const QImage &img) { return textIn(img, 0) < 5 && textIn(img, 1) < 5; }, 3000, &held);
    keep(QStringLiteral("e2e-mailbox-cover-filter"), settled(&still));
    ASSERT_TRUE(held) << "rows under the Conference filter";

    // The mailbox emptied at the service, then the refresh button: the empty mailbox's own cover.
    ASSERT_TRUE(sim.command(QStringLiteral("mailbox 1001 clear")));
    const int lists = countOf("LIST");
    x.click(win, {buttons[0].middle, BUTTONS_Y});
    ASSERT_TRUE(sim.waitForLog("action=LIST", 4000, static_cast<int>(sim.logLines().size()) - 1));
    // The reload hides the list and its buttons while the indicator runs.
    waitForShown([&](const QImage &img) { return bottomButtons(img).isEmpty(); }, 4000, &held);
    ASSERT_TRUE(held) << "no reload";
    const QImage emptyBox = waitForShown(
        [&](const QImage &img) {
            int desc = 0;
            for (int y = SECTION.y() + 296 - 20; y < SECTION.y() + 296; ++y)
                for (int xx = SECTION.x() + 300; xx < SECTION.x() + 506; ++xx) {
                    const QRgb c = rgb(img, xx, y);
                    desc += std::max({qRed(c), qGreen(c), qBlue(c)}) < 0xA0;
                }
            return countOf("LIST") > lists && textIn(img, 0) < 5 && desc > 40 &&
                   bottomButtons(img).size() == 7;
        },
        8000, &held);
    keep(QStringLiteral("e2e-mailbox-cover-empty"), settled(&still));
    ASSERT_TRUE(held) << "no empty-mailbox cover";
}
