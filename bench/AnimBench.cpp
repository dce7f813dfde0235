// Cost of one engine frame with 50 running tweens (three properties each), and of starting a tween.
#include "platform/anim/Ticker.h"
#include "platform/anim/Tween.h"
#include "platform/time/Clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>

#include <cstdio>
#include <memory>
#include <vector>

namespace {
// Runs tweens on fifty plain objects under a hand-moved clock, so the timings hold engine work and
// no waiting. The same objects go through stepped frames, then restarts, then teardown.
class Probe : public QObject {
    Q_OBJECT
    Q_PROPERTY(qreal x MEMBER x)
    Q_PROPERTY(qreal y MEMBER y)
    Q_PROPERTY(qreal alpha MEMBER alpha)
public:
    qreal x = 0;
    qreal y = 0;
    qreal alpha = 0;
};
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Clock &clock = Clock::useManual();
    std::vector<std::unique_ptr<Probe>> probes;
    for (int i = 0; i < 50; ++i)
        probes.push_back(std::make_unique<Probe>());

    const int frames = 20000;
    // Repeating without end keeps the tweens busy for the whole measured stretch, far longer than
    // one 1000 ms pass.
    for (auto &p : probes)
        Tween::to(p.get(), 1000, {{"x", 500}, {"y", 300}, {"alpha", 1}},
                  {.ease = Ease::strongOut(), .repeat = -1, .yoyo = true, .round = true});
    QElapsedTimer timer;
    timer.start();
    clock.advance(qint64(frames) * Ticker::frameMs);
    const double frameUs = double(timer.nsecsElapsed()) / frames / 1000.0;
    // 50 tweens times 3 properties make 150 steps, so 15 us a frame prints as 100.0 ns a step.
    std::printf("frame with 50 tweens x 3 properties: %.2f us (%.1f ns per property step)\n", frameUs,
                frameUs * 1000.0 / 150.0);

    const int starts = 100000;
    timer.restart();
    // The clock stands still here, so no frame is timed; each probe is the target 2000 times.
    for (int i = 0; i < starts; ++i)
        Tween::to(probes[i % 50].get(), 300, {{"x", double(i)}});
    std::printf("start (and overwrite) of a tween: %.2f us\n",
                double(timer.nsecsElapsed()) / starts / 1000.0);
    // One target is released by an explicit kill, the other 49 by destruction alone; one more
    // frame then runs before the count.
    Tween::killOf(probes[0].get());
    probes.clear();
    clock.advance(Ticker::frameMs);
    std::printf("idle afterwards: %d scheduled\n", clock.pendingCount());
    return 0;
}

#include "AnimBench.moc"
