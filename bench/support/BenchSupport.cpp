/*
 * Gives the benches their common tools for setup, input, timing and waiting. A bench shows its
 * window, turns a scene point into a window point for a simulated pointer event, and calls
 * paintFrame() inside its own timing. The times collect in Frames, which sorts a copy when asked
 * for a quantile.
 */
#include "support/BenchSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsView>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace bench {
int runsArg(int argc, char **argv, int fallback)
{
    int runs = fallback;
    // Stops one short of the end, so a trailing --runs without a number is ignored. The last of
    // several wins, and text that is no number becomes 1.
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "--runs") == 0)
            runs = std::max(1, atoi(argv[++i]));
    }
    return runs;
}

void useOffscreenByDefault()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

double Frames::at(double q) const
{
    if (ms.empty())
        return 0;
    std::vector<double> v = ms;
    std::sort(v.begin(), v.end());
    // With 15 times, q = 0.5 takes index 7 and q = 0.9 index 13 (13.5 cut down); the clamp keeps q
    // = 1 at index 14.
    return v[std::min(v.size() - 1, size_t(q * double(v.size())))];
}

double Frames::max() const
{
    return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end());
}

void paintFrame()
{
    QCoreApplication::processEvents();
    // The second pass delivers what the first one posted, such as the repaint that follows a scene
    // change.
    QCoreApplication::processEvents();
}

bool pumpUntil(const std::function<bool()> &pred, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return true;
}

bool showLiveWindow(QGraphicsView *view)
{
    view->move(0, 0);
    view->show();
    if (QTest::qWaitForWindowExposed(view))
        return true;
    std::printf("live window: not exposed, skipped\n");
    return false;
}

QPoint windowPoint(const QGraphicsView *view, const QPointF &scenePos)
{
    return view->viewport()->mapTo(view->window(), view->mapFromScene(scenePos));
}

long residentKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}
} // namespace bench
