#pragma once
// What the benches share: the --runs option, the offscreen default, the live window shown and one frame of
// it, window points, frame times with their quantiles, waits on the event loop and the resident memory of the
// process.

#include <QPoint>
#include <QPointF>

#include <functional>
#include <vector>

class QGraphicsView;

namespace bench {
// The number after --runs on the command line (at least 1), or FALLBACK when it is not given.
int runsArg(int argc, char **argv, int fallback);

// The offscreen platform unless the caller chose one; call before the application is made.
void useOffscreenByDefault();

// Times of one kind of frame, in ms. A quantile is the time at q of the sorted list (no interpolation).
struct Frames {
    std::vector<double> ms;
    double at(double q) const;
    double median() const { return at(0.5); }
    double p90() const { return at(0.9); }
    double max() const;
};

// One frame of the live window: the scene hands its changes to the view and the view paints them.
void paintFrame();

// Shows the stage's view at the screen's top-left corner. False, and a line saying the live part is
// skipped, when the window is never exposed.
bool showLiveWindow(QGraphicsView *view);

// A scene point in the pixels of the view's window, where window-system events go.
QPoint windowPoint(const QGraphicsView *view, const QPointF &scenePos);

// Turns the event loop until PRED holds (true) or TIMEOUTMS have passed (false).
bool pumpUntil(const std::function<bool()> &pred, int timeoutMs = 10000);

// The resident memory of this process in kB, or -1 when it cannot be read.
long residentKb();
} // namespace bench
