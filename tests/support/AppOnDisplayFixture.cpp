/*
 * Runs the built binary as its own process on a private X display and judges it by grabbed pixels.
 * The display and the simulator come up first, because launchApp hands the display's environment
 * and the simulator's configuration path to the binary. The window id found there is what the
 * later grabs read, and the two waits repeat such grabs until a condition holds or time runs out.
 * TearDown ends the binary before the server and the display it uses.
 */
#include "support/AppOnDisplayFixture.h"

#include "data/SettingsFile.h"
#include "support/DisplayFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>

namespace screen_test {
QString zdrvxBinary()
{
    return QDir(QFileInfo(QStringLiteral(ZDRVX_CTISIM)).absolutePath()).filePath("zdrvx");
}

QRgb rgb(const QImage &img, int x, int y)
{
    // The value outside the image is one above the largest masked colour, 0xFFFFFF, so it equals
    // no real pixel.
    return img.valid(x, y) ? img.pixel(x, y) & 0xFFFFFF : 0x1000000;
}

bool near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

int countNear(const QImage &img, const QRect &r, QRgb colour, int tolerance)
{
    int n = 0;
    // QRect's bottom() and right() are inclusive, hence <=: a rectangle at 10 with width 5 covers
    // x 10 to 14.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += near(rgb(img, x, y), colour, tolerance);
    return n;
}

void keep(const QString &name, const QImage &img)
{
    if (!display_test::writeShot(name, img)) {
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/shots");
        QDir().mkpath(folder);
        img.save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }
}
} // namespace screen_test

void AppOnDisplayFixture::startDisplayAndServer(const QByteArray &scenario)
{
    // GTEST_SKIP and the ASSERT macros return from this function alone, so the calling SetUp has
    // to check before it goes on.
    if (!XvfbSession::available())
        GTEST_SKIP() << "Xvfb (package xvfb) or the X test libraries (libxtst-dev) are missing";
    QString error;
    ASSERT_TRUE(x.start({1280, 1024}, &error)) << error.toStdString();
    ASSERT_TRUE(sim.start(scenario, {}, &error)) << error.toStdString();
    ASSERT_TRUE(data.isValid());
}

bool AppOnDisplayFixture::writeSettings(const QByteArray &xml)
{
    QFile f(data.filePath(SettingsFile::FILE_NAME));
    // The flush pushes buffered bytes out here, so a late write error still turns the result
    // false.
    return f.open(QIODevice::WriteOnly) && f.write(xml) == xml.size() && f.flush();
}

void AppOnDisplayFixture::launchApp()
{
    app.setProcessEnvironment(x.environment());
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app.start(screen_test::zdrvxBinary(), {"--config", sim.configFile(), "--data-dir", data.path()});
    ASSERT_TRUE(app.waitForStarted(5000)) << app.errorString().toStdString();
    const auto found = x.waitForWindow(QStringLiteral("zdrvx"));
    ASSERT_TRUE(found) << "no window titled zdrvx on " << x.display().toStdString();
    win = *found;
}

void AppOnDisplayFixture::TearDown()
{
    if (app.state() != QProcess::NotRunning) {
        app.terminate();
        if (!app.waitForFinished(5000)) {
            app.kill();
            app.waitForFinished(3000);
        }
    }
    sim.stop();
    x.stop();
}

QImage AppOnDisplayFixture::waitForShown(const std::function<bool(const QImage &)> &pred, int timeoutMs,
                                         bool *held)
{
    QImage img;
    const bool ok = XvfbSession::waitUntil(
        [&] {
            img = seen();
            // The size is tested first, so PRED can read fixed positions without meeting a smaller
            // or null grab.
            return img.size() == QSize(W, H) && pred(img);
        },
        timeoutMs);
    if (held)
        *held = ok;
    return img;
}

QImage AppOnDisplayFixture::waitForStill(const QRect &area, int stillMs, int timeoutMs, bool *held)
{
    QImage last, img;
    QElapsedTimer same;
    *held = XvfbSession::waitUntil(
        [&] {
            img = seen();
            // LAST changes when the area does, and that restarts the timer: with 300 ms asked for
            // and a change at 200 ms, the wait ends at 500 ms at the earliest. A null grab leaves
            // LAST null, so the timer restarts on the next pass too.
            if (last.isNull() || img.copy(area) != last.copy(area)) {
                last = img;
                same.start();
            }
            return same.elapsed() >= stillMs;
        },
        timeoutMs);
    return img;
}
