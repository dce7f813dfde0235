/*
 * Polls a condition between short runs of the event loop; one that already holds returns true
 * without any wait.
 */
#include "support/EventLoopWait.h"

#include <QElapsedTimer>
#include <QTest>

bool waitUntil(const std::function<bool()> &pred, int timeoutMs, int stepMs)
{
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QTest::qWait(stepMs);
    }
    return true;
}
