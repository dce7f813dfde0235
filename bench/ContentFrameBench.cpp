// A section switch of the content frame in the live 1024x768 window: the tab overlays cross-fade, the old
// tab slides back and the white cover fades off the glowing panel. Every frame of the switch, from the
// click to the end of the cover's fade, on the frame ticker's steps (target < 8 ms a frame, medians).

#include "assets/symbols/AssetSymbols.h"
#include "data/MainData.h"
#include "data/SaveData.h"
#include "platform/anim/Ticker.h"
#include "platform/anim/Tween.h"
#include "platform/display/Stage.h"
#include "platform/time/Clock.h"
#include "support/BenchSupport.h"
#include "view/main/MainContentView.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

using bench::paintFrame;

int main(int argc, char **argv)
{
    bench::useOffscreenByDefault();
    QApplication app(argc, argv);
    AssetSymbols::registerAll();
    Clock &clock = Clock::useManual();
    MainData::ANIMATE = true;

    Stage stage(1024, 768);
    auto *holder = new DisplayNode(QStringLiteral("holder"), stage.root());
    holder->setY(120);
    SaveData store(SaveData::BaseData{});
    auto *frame = new MainContentView(holder);
    frame->setWhiteWidth(1024 - frame->paddingLeft() - frame->paddingRight());
    frame->setWhiteHeight(648 - frame->paddingTop() - frame->paddingBottom());
    frame->initialize(&store);
    frame->intro({});

    if (!bench::showLiveWindow(stage.view()))
        return 0;
    clock.advance(1000);
    paintFrame();

    bench::Frames frames, clicks;
    QElapsedTimer t;
    const QStringList order{MainData::MAIN_MAILBOX,     MainData::MAIN_CALL_HISTORY, MainData::MAIN_SETTINGS,
                            MainData::MAIN_MAKE_A_CALL, MainData::MAIN_ACCOUNTS,     MainData::MAIN_ABOUT};
    for (int round = 0; round < 4; ++round)
        for (const QString &name : order) {
            t.start();
            frame->intro({{QStringLiteral("tab"), name}}); // the switch a click runs
            paintFrame();
            clicks.ms.push_back(t.nsecsElapsed() / 1e6);
            while (Tween::activeCount() > 0) {
                t.start();
                clock.advance(Ticker::frameMs);
                paintFrame();
                frames.ms.push_back(t.nsecsElapsed() / 1e6);
            }
        }
    const double median = frames.median();
    std::printf("live: tab switch, 1024x768: median %.2f ms a frame (p90 %.2f, %zu frames of %zu switches); "
                "the switch itself median %.2f ms (p90 %.2f) (target < 8) %s\n",
                median, frames.p90(), frames.ms.size(), clicks.ms.size(), clicks.median(), clicks.p90(),
                median < 8 ? "OK" : "ABOVE");
    delete frame;
    return 0;
}
