// The mailbox message bar at the right edge of a header band in the live 1024x768 window: the first load
// of a run (the strip's 2 s slide-in, the gauge's fill, then the auto-cycle's three number rolls), and taps
// on the bar that roll the numbers. Every frame on the frame ticker's steps (target < 8 ms a frame, medians).
//
// usage: MessageBarBench [--runs R]   (R first loads, default 5; each on a fresh bar)

#include "assets/symbols/AssetSymbols.h"
#include "data/MainData.h"
#include "data/ThemeData.h"
#include "platform/anim/Ticker.h"
#include "platform/anim/Tween.h"
#include "platform/display/Stage.h"
#include "platform/time/Clock.h"
#include "support/BenchSupport.h"
#include "view/main/header/MainHeaderMessageBarView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsView>
#include <QTest>
#include <QWindow>

#include <cstdio>
#include <memory>

using bench::paintFrame;

namespace {
constexpr int MAX_FRAMES = 1200; // a first load's 10 s and some

QVariantMap sample()
{
    return {{"quota_usage", "38273024"}, {"quota_limit", "104857600"},
            {"new_voicemails", "3"},     {"new_callrecs", "1"},
            {"new_sms", "12"},           {"old_voicemails", "48"},
            {"old_sms", "131"},          {"deleted_voicemails", "7"},
            {"deleted_faxes", "1"}};
}

// Frames while something animates or an auto step waits; only the animated ones are timed.
bool runFrames(Clock &clock, const MainHeaderMessageBarView &bar, bench::Frames &frames)
{
    QElapsedTimer t;
    for (int i = 0; i < MAX_FRAMES && (Tween::activeCount() > 0 || bar.isAutoStepPending()); ++i) {
        const bool animating = Tween::activeCount() > 0;
        t.start();
        clock.advance(Ticker::frameMs);
        paintFrame();
        if (animating)
            frames.ms.push_back(t.nsecsElapsed() / 1e6);
    }
    return Tween::activeCount() == 0 && !bar.isAutoStepPending();
}
} // namespace

int main(int argc, char **argv)
{
    bench::useOffscreenByDefault();
    QApplication app(argc, argv);
    const int runs = bench::runsArg(argc, argv, 5);
    AssetSymbols::registerAll();
    ThemeData::COLOR_TEXT_HIGHLIGHT_HEX = QStringLiteral("#4fb3e8");
    Clock &clock = Clock::useManual();

    Stage stage(1024, 768);
    QGraphicsView *view = stage.view();
    if (!bench::showLiveWindow(view))
        return 0;
    auto *band = new DisplayNode(QStringLiteral("header"), stage.root());
    band->graphics().beginFill(0x1E2631);
    band->graphics().drawRect(0, 0, 1024, 140);
    band->graphics().endFill();
    paintFrame();

    bench::Frames load;
    bool settled = true;
    std::unique_ptr<MainHeaderMessageBarView> bar;
    for (int run = 0; run < runs; ++run) {
        bar.reset();
        MainData::reset();
        MainData::ANIMATE = true;
        bar = std::make_unique<MainHeaderMessageBarView>(band);
        bar->setPos(1024, 106);
        bar->initialize();
        clock.advance(1100); // NEW's numbers open while out of sight
        paintFrame();
        bar->populate(sample());
        settled = runFrames(clock, *bar, load) && settled && bar->mcInside->x() == -700;
    }
    std::printf("live: message bar first load, 1024x768: median %.2f ms a frame (p90 %.2f, max %.2f, %zu "
                "animated frames of %d loads: slide-in, gauge, three rolls) (target < 8) %s%s\n",
                load.median(), load.p90(), load.max(), load.ms.size(), runs,
                load.median() < 8 ? "OK" : "ABOVE", settled ? "" : " (did not settle)");

    // Taps on the bar, as a person makes them: each rolls the shown kind's numbers out and the next one's in.
    bench::Frames rolls;
    QWindow *window = view->windowHandle();
    const QPoint at = bench::windowPoint(view, bar->mcHit->mapToScene(bar->mcHit->boundingRect().center()));
    int stepped = 0;
    for (int tap = 0; tap < 12; ++tap) {
        const int before = bar->currentKind();
        QTest::mouseMove(window, at);
        QTest::mouseClick(window, Qt::LeftButton, {}, at);
        paintFrame();
        if (bar->currentKind() == (before + 1) % 3)
            ++stepped;
        settled = runFrames(clock, *bar, rolls) && settled;
    }
    std::printf(
        "live: message bar tap and roll, 1024x768: median %.2f ms a frame (p90 %.2f, %zu frames of 12 "
        "taps, %d stepped) (target < 8) %s%s\n",
        rolls.median(), rolls.p90(), rolls.ms.size(), stepped,
        rolls.median() < 8 && stepped == 12 ? "OK" : "ABOVE", settled ? "" : " (did not settle)");
    bar.reset();
    return 0;
}
