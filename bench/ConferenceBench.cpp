// A Meet-Me conference on the mobile surface in the live 1024x768 window: 30 members join within one second
// (one every 33 ms, each as the controller hands it over: the pending start record, then its "MEETMESTATUS"),
// the card opens, its panel slides the table in, figures hop to their seats and the eleventh member switches
// the panel to the list. Every frame on the frame ticker's steps for 8 s from the first join is timed, with
// the joins that land in it (target < 8 ms a frame: median and worst frame).
//
// usage: ConferenceBench [--runs R] [--members N]   (R conferences one after another, default 3; N members)

#include "assets/symbols/AssetSymbols.h"
#include "data/AccountData.h"
#include "data/MainData.h"
#include "data/SaveData.h"
#include "platform/anim/Ticker.h"
#include "platform/display/Stage.h"
#include "platform/time/Clock.h"
#include "support/BenchSupport.h"
#include "view/conf/ActiveConfItemView.h"
#include "view/main/MobileWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGraphicsView>

#include <cstdio>
#include <cstring>
#include <memory>

using bench::paintFrame;

int main(int argc, char **argv)
{
    bench::useOffscreenByDefault();
    QApplication app(argc, argv);
    const int runs = bench::runsArg(argc, argv, 3);
    int members = 30;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--members") == 0)
            members = std::max(1, atoi(argv[++i]));
    }
    AssetSymbols::registerAll();
    MainData::CALLS_SILENCE = true;
    Clock &clock = Clock::useManual();

    Stage stage(1024, 768);
    QGraphicsView *view = stage.view();
    if (!bench::showLiveWindow(view))
        return 0;
    SaveData store(SaveData::BaseData{});
    auto surface = std::make_unique<MobileWindow>(&stage, &store);
    surface->init([&](const QString &id) { return surface->deleteCall(id); });
    surface->intro({});
    // The content slid in and settled.
    for (int i = 0; i < 200; ++i) {
        clock.advance(Ticker::frameMs);
        paintFrame();
    }
    auto account = std::make_shared<AccountData>(
        std::make_shared<QVariantMap>(QVariantMap{{"nickname", "Office"}}), 0, [] {});
    const char *roles[] = {"MOD", "MEM", "MEM", "LIS", "MEM"};

    // The first join builds the card (its drawing, the panel, the table, the list): timed apart from the
    // frames that animate.
    bench::Frames all, joins, opening;
    bool complete = true;
    for (int run = 0; run < runs; ++run) {
        const QString conf = QString::number(700 + run);
        const qint64 every = 1000 / members;
        int joined = 0;
        qint64 elapsed = 0;
        // From the first join over the joins (1 s), the start-up slide (0.5 s + 4 s), the list switch and the
        // last hops (1 s) and a little more.
        for (int frame = 0; frame < 8'000 / Ticker::frameMs; ++frame) {
            QElapsedTimer t;
            t.start();
            bool joinedHere = false;
            while (joined < members && joined * every <= elapsed) {
                const QString ref = QString::number(5'000'000 + run * 1000 + joined);
                surface->pendingConfMembers().insert(
                    ref, {{"messagingRefNum", ref},
                          {"number", QStringLiteral("555%1").arg(1000 + joined)},
                          {"contactInfo", joined % 3 ? QStringLiteral("Caller %1").arg(joined) : QString()}});
                surface->conferenceStatus({{"messagingRefNum", ref},
                                           {"status", "MEETMESTATUS"},
                                           {"extra1", conf},
                                           {"extra2", roles[joined % 5]}},
                                          account);
                ++joined;
                joinedHere = true;
            }
            clock.advance(Ticker::frameMs);
            elapsed += Ticker::frameMs;
            paintFrame();
            const double ms = t.nsecsElapsed() / 1e6;
            if (frame == 0) {
                opening.ms.push_back(ms);
                continue;
            }
            all.ms.push_back(ms);
            if (joinedHere)
                joins.ms.push_back(ms);
        }
        auto *card = surface->panel(conf);
        complete = complete && card && card->members().size() == members;
        // The conference ends: every member's CALLEND, the card closes.
        for (int i = 0; i < members; ++i)
            surface->endConferenceItem({{"messagingRefNum", QString::number(5'000'000 + run * 1000 + i)}});
        complete = complete && surface->confs().isEmpty();
        for (int i = 0; i < 30; ++i) {
            clock.advance(Ticker::frameMs);
            paintFrame();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const bool met = all.median() < 8 && all.max() < 8;
    std::printf(
        "live: %d members joining a Meet-Me conference within one second, 1024x768, %d runs: median %.2f "
        "ms a frame (p90 %.2f, worst %.2f, %zu frames); frames with a join: median %.2f, worst %.2f "
        "(%zu) (target < 8) %s%s\n",
        members, runs, all.median(), all.p90(), all.max(), all.ms.size(), joins.median(), joins.max(),
        joins.ms.size(), met ? "met" : "MISSED", complete ? "" : " (INCOMPLETE: members missing)");
    std::printf("live: the frame of the first join, which builds the card: median %.2f ms, worst %.2f ms\n",
                opening.median(), opening.max());
    surface.reset();
    return met && complete ? 0 : 2;
}
