// The zdrvx binary against the ctisim binary on a private X display, one call request as a person makes it:
// the "Make A Call" tab; a number to call typed on the pad and INITIATE CALL without a location gives the
// missing-requirement overlay, which goes by itself; the location typed too, INITIATE CALL reaches the
// server as the exact MAKECALL line, and the server's scripted answers show on the overlay: accepted (gone
// after 3 s) and an error (there until clicked). Each state is grabbed from the screen and kept as a PNG
// (ZDRVX_SHOTS, else tests/shots/ in the build folder).
#include "assets/Style.h"
#include "assets/style/MainContentStyle.h"
#include "assets/style/MakeACallStyle.h"
#include "support/AppOnDisplayFixture.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

using screen_test::countNear;
using screen_test::keep;
using screen_test::rgb;

class MakeACallOnScreenTest : public AppOnDisplayFixture {
protected:
    // The white box's top-left on the 1024x768 surface and its size.
    static QPoint box() { return {190, 148}; }
    static QSize boxSize() { return {W - 190 - 28, H - 120 - 56}; }
    static int left() { return boxSize().width() - int(makeACallStyle().padWidth); }
    static int fieldHeight()
    {
        return std::min(180, int(std::floor((boxSize().height() - 272) / 2.0 + 0.5)));
    }
    // The middle of a pad key (row and column of the five by three grid), on the screen.
    static QPoint key(int row, int col)
    {
        const MakeACallStyle &st = makeACallStyle();
        const qreal padW = 3 * st.keyWidth + 2 * st.keyGap;
        const qreal padH = st.displayHeight + 5 * st.keyHeight + 4 * st.keyGap;
        const int x0 = left() + int(std::floor((st.padWidth - padW) / 2 + 0.5));
        const int y0 = int(std::floor(boxSize().height() / 2.0 - padH / 2 + 0.5));
        return box() +
               QPoint(int(x0 + col * (st.keyWidth + st.keyGap) + st.keyWidth / 2),
                      int(y0 + st.displayHeight + row * (st.keyHeight + st.keyGap) + st.keyHeight / 2));
    }
    static QPoint digit(QChar c)
    {
        const int d = c.digitValue();
        if (d == 0)
            return key(3, 1);
        return key((d - 1) / 3, (d - 1) % 3);
    }
    static QPoint button()
    {
        const int h = fieldHeight();
        const int band = 170 + 2 * h + 2;
        return box() + QPoint(left() / 2, (band + boxSize().height()) / 2);
    }
    static QPoint myField() { return box() + QPoint(30, 170 + fieldHeight() + 2 + 20); }
    // A point of the section beside the result panel: dark under the overlay.
    static QPoint beside() { return box() + QPoint(40, 40); }
    // The result panel's text area.
    static QRect resultText()
    {
        const MakeACallStyle &st = makeACallStyle();
        const QPoint c = box() + QPoint(boxSize().width() / 2, boxSize().height() / 2);
        return QRect(c.x() - int(st.resultWidth / 2) + 10, c.y() - int(st.resultHeight / 2) + 50,
                     int(st.resultWidth) - 20, int(st.resultHeight) - 60);
    }
    // The overlay's backdrop over the white box once faded in.
    static QRgb fullyFaded()
    {
        const MakeACallStyle &st = makeACallStyle();
        const auto mix = [&](int c) {
            return int(std::lround(c * st.overlayAlpha + 255 * (1 - st.overlayAlpha)));
        };
        return qRgb(mix(qRed(st.overlay)), mix(qGreen(st.overlay)), mix(qBlue(st.overlay)));
    }
    static bool overlayUp(const QImage &img)
    {
        const QRgb c = rgb(img, beside().x(), beside().y());
        return std::max({qRed(c), qGreen(c), qBlue(c)}) < 0x90;
    }
    static bool sectionShown(const QImage &img)
    {
        return rgb(img, box().x() + left() + 8, box().y() + 8) == makeACallStyle().padFill &&
               rgb(img, beside().x(), beside().y()) == Style::PanelWhite;
    }

    void SetUp() override
    {
        startDisplayAndServer(R"({"default": {"login": "PASS"}})");
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(writeSettings(screen_test::ONE_ACCOUNT_SETTINGS));
        launchApp();
    }
    void tap(QPoint p) { x.click(win, p); }
    void typeOnPad(const QString &digits)
    {
        for (const QChar c : digits)
            tap(digit(c));
    }
};

TEST_F(MakeACallOnScreenTest, ARequestTypedOnThePadAndItsAnswersAsTheScreenAndTheServerSeeThem)
{
    ASSERT_TRUE(sim.waitForLog("<<< LOGI1\\|1001\\|", 10000));
    bool held = false;
    waitForShown([](const QImage &img) { return rgb(img, 600, 200) == Style::PanelWhite; }, 8000, &held);
    ASSERT_TRUE(held) << "not logged in";

    // The tab of the section, second in the column; again while the content still slides in.
    const MainContentStyle &frame = mainContentStyle();
    QImage shown;
    held = false;
    for (int i = 0; i < 5 && !held; ++i) {
        x.click(win, QPoint(100, int(148 + frame.tabSpacing + frame.tabHeight / 2)));
        shown = waitForShown(sectionShown, 1500, &held);
    }
    keep(QStringLiteral("e2e-make-a-call"), shown);
    ASSERT_TRUE(held) << "the section did not open";

    // The number to call on the pad (the to-field has the focus), no location: the missing requirement.
    typeOnPad(QStringLiteral("5551234"));
    keep(QStringLiteral("e2e-make-a-call-typed"), seen());
    tap(button());
    QImage missing = waitForShown(
        [](const QImage &img) { return overlayUp(img) && countNear(img, resultText(), Style::Red, 40) > 30; },
        3000, &held);
    keep(QStringLiteral("e2e-make-a-call-missing"), missing);
    ASSERT_TRUE(held) << "no missing-requirement overlay";
    waitForShown([](const QImage &img) { return !overlayUp(img); }, 5000, &held);
    ASSERT_TRUE(held) << "the overlay did not go by itself";
    EXPECT_FALSE(sim.waitForLog("MAKECALL", 200)) << "nothing sent";

    // The location too: the exact request reaches the server; the overlay waits for the answer.
    tap(myField());
    typeOnPad(QStringLiteral("5559876"));
    const int from = static_cast<int>(sim.logLines().size());
    tap(button());
    const auto line = sim.waitForLog(
        QStringLiteral("<<< send1\\|JNXCTIREG1\\|localhost\\|00000000\\|MAKECALL\\|"), 4000, from);
    ASSERT_TRUE(line) << "no MAKECALL line";
    EXPECT_EQ(
        *line,
        QStringLiteral("<<< send1|JNXCTIREG1|localhost|00000000|MAKECALL|C1001|1001|1001|5559876|5551234|"));
    waitForShown(overlayUp, 3000, &held);
    ASSERT_TRUE(held) << "no waiting overlay";
    // Once its fade-in is over (the dark behind stops changing).
    waitForShown(
        [](const QImage &img) {
            return screen_test::near(rgb(img, beside().x(), beside().y()), fullyFaded(), 8);
        },
        2000);
    keep(QStringLiteral("e2e-make-a-call-waiting"), seen());

    // Accepted: the answer in the success colour, gone 3 s later.
    ASSERT_TRUE(sim.command(QStringLiteral("makecallresult status=0&result=Request accepted")));
    QImage accepted = waitForShown(
        [](const QImage &img) {
            return overlayUp(img) && countNear(img, resultText(), Style::Green, 40) > 30;
        },
        3000, &held);
    keep(QStringLiteral("e2e-make-a-call-accepted"), accepted);
    ASSERT_TRUE(held) << "the accepted answer did not show";
    QElapsedTimer gone;
    gone.start();
    waitForShown([](const QImage &img) { return !overlayUp(img); }, 6000, &held);
    ASSERT_TRUE(held) << "the accepted answer stayed";
    EXPECT_GT(gone.elapsed(), 2000);

    // An error stays until clicked.
    const int again = static_cast<int>(sim.logLines().size());
    tap(button());
    ASSERT_TRUE(sim.waitForLog(QStringLiteral("MAKECALL"), 4000, again));
    ASSERT_TRUE(sim.command(QStringLiteral("makecallresult status=1&result=Error: the line is busy")));
    QImage error = waitForShown(
        [](const QImage &img) { return overlayUp(img) && countNear(img, resultText(), Style::Red, 40) > 30; },
        3000, &held);
    ASSERT_TRUE(held) << "the error did not show";
    keep(QStringLiteral("e2e-make-a-call-error"), error);
    // Watched for 4 s: it never goes by itself.
    waitForShown([](const QImage &img) { return !overlayUp(img); }, 4000, &held);
    EXPECT_FALSE(held) << "the error went by itself";
    tap(resultText().center());
    waitForShown([](const QImage &img) { return !overlayUp(img); }, 3000, &held);
    EXPECT_TRUE(held) << "a click did not dismiss the error";
}

} // namespace
