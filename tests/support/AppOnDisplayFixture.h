#pragma once
// The zdrvx binary against the ctisim binary on a private X display (XvfbSession), judged by what the X
// server shows. A test's SetUp starts the display and the server, prepares the data folder as its case
// needs and then starts the binary on it:
//
//     void SetUp() override
//     {
//         startDisplayAndServer(R"({"default": {"login": "PASS"}})");
//         if (IsSkipped() || HasFatalFailure())
//             return;
//         ... files into data ...
//         launchApp();
//     }
//
// TearDown ends the binary (SIGTERM, then SIGKILL), the server and the display.

#include "support/CtisimHarness.h"
#include "support/XvfbSession.h"

#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QRgb>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

// Pixel reading for grabs of the screen.
namespace screen_test {
// The zdrvx binary built beside ctisim.
QString zdrvxBinary();
// The pixel's colour without alpha, or 0x1000000 (no colour) outside the image.
QRgb rgb(const QImage &img, int x, int y);
// Whether every channel of A is within TOLERANCE of B's.
bool near(QRgb a, QRgb b, int tolerance);
// Pixels in R close to COLOUR.
int countNear(const QImage &img, const QRect &r, QRgb colour, int tolerance);
// Keeps IMG as NAME.png: in ZDRVX_SHOTS, else in shots/ beside the test binary.
void keep(const QString &name, const QImage &img);
// A returning person's settings file: one account, "Office" (1001), selected.
inline constexpr char ONE_ACCOUNT_SETTINGS[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<data>\n  <accounts>\n"
    "    <account nickname=\"Office\" username=\"1001\" password=\"pw\" ringtone=\"DEFAULT\" "
    "isSelected=\"true\"/>\n  </accounts>\n</data>\n";
} // namespace screen_test

class AppOnDisplayFixture : public ::testing::Test {
protected:
    // The window's size: the application's surface.
    static constexpr int W = 1024, H = 768;

    // Skips when Xvfb or the X test libraries are missing; starts a 1280x1024 display and the ctisim
    // binary with SCENARIO.
    void startDisplayAndServer(const QByteArray &scenario);
    // Puts XML into the data folder as the stored settings file, before launchApp().
    bool writeSettings(const QByteArray &xml);
    // Starts the binary on the display with the server's configuration and the data folder, and waits for
    // its window (win).
    void launchApp();
    void TearDown() override;

    // What the window shows now.
    QImage seen() { return x.grabWindow(win); }
    // Grabs until PRED holds for a whole window's grab or the time is up; gives the last grab.
    QImage waitForShown(const std::function<bool(const QImage &)> &pred, int timeoutMs, bool *held = nullptr);
    // Grabs until AREA of the window stays the same for STILLMS (slides and fades over) or the time is up;
    // gives the last grab and sets HELD to whether it settled.
    QImage waitForStill(const QRect &area, int stillMs, int timeoutMs, bool *held);

    XvfbSession x;
    XvfbSession::WindowId win = 0;
    CtisimProcess sim;
    QTemporaryDir data;
    QProcess app;
};
