// The content frame of the real mobile surface in the live 1024x768 window: the 1.5 s slide-in of a normal
// start (from SETUP_COMPLETE to the start section's cover fade), then section switches by clicks on the tabs
// (the tab overlays cross-fade, the old tab slides back and the white cover fades off the glowing panel).
// Every frame on the frame ticker's steps (target < 8 ms a frame, medians).
//
// usage: ContentFrameBench [--runs R]   (R slide-ins, default 5; each on a fresh surface)

#include "assets/symbols/AssetSymbols.h"
#include "data/AccountData.h"
#include "data/MainData.h"
#include "data/SaveData.h"
#include "dispatcher/MainDispatcher.h"
#include "event/MainEvent.h"
#include "platform/anim/Ticker.h"
#include "platform/anim/Tween.h"
#include "platform/display/Stage.h"
#include "platform/time/Clock.h"
#include "support/BenchSupport.h"
#include "view/main/MainContentTabView.h"
#include "view/main/MainContentView.h"
#include "view/main/MobileWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsView>
#include <QTest>
#include <QWindow>

#include <cstdio>
#include <memory>

using bench::paintFrame;

namespace {
// A cap on the frames of one animation, in case something never settles.
constexpr int MAX_FRAMES = 400;

// A stored account, selected and (once the surface is built) logged in: the tabs answer as they do for a user
// with an account.
SaveData::BaseData oneAccount()
{
    SaveData::BaseData data;
    data.accounts.append(std::make_shared<QVariantMap>(QVariantMap{{AccountData::F_NICKNAME, "Office"},
                                                                   {AccountData::F_USERNAME, "1001"},
                                                                   {AccountData::F_IS_SELECTED, "true"}}));
    return data;
}

struct Surface {
    explicit Surface(Stage &stage) : store(oneAccount()), window(&stage, &store)
    {
        window.init([this](const QString &id) { return window.deleteCall(id); });
        store.classAccounts().value(0)->setLoggedIn(true);
    }
    SaveData store;
    MobileWindow window;
};

// Frames until every tween has ended; true when they did within the cap.
bool runFrames(Clock &clock, bench::Frames &frames)
{
    QElapsedTimer t;
    for (int i = 0; i < MAX_FRAMES && Tween::activeCount() > 0; ++i) {
        t.start();
        clock.advance(Ticker::frameMs);
        paintFrame();
        frames.ms.push_back(t.nsecsElapsed() / 1e6);
    }
    return Tween::activeCount() == 0;
}

// A person's click on a tab: the pointer travels there, presses and lets go inside.
void clickTab(QGraphicsView *view, MainContentTabView *tab)
{
    const QPoint at = bench::windowPoint(view, tab->mapToScene(tab->control()->pressArea().center()));
    QWindow *window = view->windowHandle();
    QTest::mouseMove(window, at);
    QTest::mousePress(window, Qt::LeftButton, {}, at);
    QTest::mouseRelease(window, Qt::LeftButton, {}, at);
}
} // namespace

int main(int argc, char **argv)
{
    bench::useOffscreenByDefault();
    QApplication app(argc, argv);
    const int runs = bench::runsArg(argc, argv, 5);
    AssetSymbols::registerAll();
    Clock &clock = Clock::useManual();

    Stage stage(1024, 768);
    QGraphicsView *view = stage.view();
    if (!bench::showLiveWindow(view))
        return 0;
    paintFrame();

    // The slide-in: the holder enters from the right over 1.5 s; the start section then opens under its
    // cover.
    bench::Frames slide, inView, opening;
    int setupCompletes = 0;
    MainDispatcher::addEventListener(MainEvent::SETUP_COMPLETE,
                                     [&](const BasicEvent &) { ++setupCompletes; });
    bool settled = true;
    std::unique_ptr<Surface> surface;
    for (int run = 0; run < runs; ++run) {
        surface.reset();
        MainData::reset();
        MainData::ANIMATE = true;
        surface = std::make_unique<Surface>(stage);
        clock.advance(1000);
        paintFrame();
        DisplayNode *holder = surface->window.contentHolder();
        QElapsedTimer t;
        t.start();
        surface->window.intro({});
        paintFrame();
        slide.ms.push_back(t.nsecsElapsed() / 1e6);
        // Until the holder rests at x 0, its end opening the start section.
        for (int i = 0; i < MAX_FRAMES && surface->window.contentFrame()->shownSection() == nullptr; ++i) {
            t.start();
            clock.advance(Ticker::frameMs);
            paintFrame();
            slide.ms.push_back(t.nsecsElapsed() / 1e6);
            // The ease starts slowly: the first frames move the holder outside the window and paint nothing.
            if (holder->x() < stage.stageWidth())
                inView.ms.push_back(slide.ms.back());
        }
        settled = settled && holder->x() == 0;
        settled = runFrames(clock, opening) && settled;
    }
    std::printf(
        "live: content slide-in, 1024x768: median %.2f ms a frame (p90 %.2f, %zu frames of %d slide-ins, "
        "%d SETUP_COMPLETE); with the frame in the window median %.2f ms (p90 %.2f, longest %.2f, %zu "
        "frames); the start section's opening after it median %.2f ms (p90 %.2f) (target < 8) %s%s\n",
        slide.median(), slide.p90(), slide.ms.size(), runs, setupCompletes, inView.median(), inView.p90(),
        inView.max(), inView.ms.size(), opening.median(), opening.p90(),
        inView.median() < 8 && opening.median() < 8 ? "OK" : "ABOVE", settled ? "" : " (did not settle)");

    // Section switches by tab clicks on the surface that slid in last.
    MainContentView *frame = surface->window.contentFrame();
    bench::Frames frames, clicks;
    QElapsedTimer t;
    const QStringList order{MainData::MAIN_MAILBOX,     MainData::MAIN_CALL_HISTORY, MainData::MAIN_SETTINGS,
                            MainData::MAIN_MAKE_A_CALL, MainData::MAIN_ACCOUNTS,     MainData::MAIN_ABOUT};
    int switched = 0;
    for (int round = 0; round < 4; ++round)
        for (const QString &name : order) {
            MainSectionView *before = frame->shownSection();
            t.start();
            clickTab(view, frame->tab(name));
            paintFrame();
            clicks.ms.push_back(t.nsecsElapsed() / 1e6);
            if (frame->shownSection() != before && frame->shownSection() == frame->sections().value(name))
                ++switched;
            settled = runFrames(clock, frames) && settled;
        }
    const double median = frames.median();
    std::printf("live: tab switch by a click, 1024x768: median %.2f ms a frame (p90 %.2f, %zu frames of %zu "
                "clicks, %d switched); the click itself median %.2f ms (p90 %.2f) (target < 8) %s%s\n",
                median, frames.p90(), frames.ms.size(), clicks.ms.size(), switched, clicks.median(),
                clicks.p90(), median < 8 && switched == int(clicks.ms.size()) ? "OK" : "ABOVE",
                settled ? "" : " (did not settle)");
    surface.reset();
    return 0;
}
