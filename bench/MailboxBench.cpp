// The mailbox section of the real mobile surface in the live 1024x768 window against the in-process test
// peer: a mailbox of 2,000 messages, from the answer's body to the rows shown in the window: the answer
// read into items (timed on the body the service sends), then the frame in which the rows are built,
// sorted newest first and handed to the grid, with its paint. Target < 200 ms, median over the runs. The
// indicator's finish and the fades run on the manual clock; the work of all their frames is given too.
//
// usage: MailboxBench [--runs R] [--messages N]   (R loads, default 7; N messages, default 2000)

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
#include "support/CtisimHarness.h"
#include "util/SmartURLLoader.h"
#include "view/main/MainContentView.h"
#include "view/main/MobileWindow.h"
#include "view/main/mailbox/MailboxRequest.h"
#include "view/main/mailbox/MailboxView.h"
#include "view/widget/DataGridView.h"
#include "view/widget/ItemClasses.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsView>

#include <cstdio>
#include <cstring>
#include <memory>

using bench::paintFrame;

namespace {
const QString BOX = QStringLiteral("5550100");
constexpr int MAX_FRAMES = 600;

int intArg(int argc, char **argv, const char *name, int fallback)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return std::max(1, std::atoi(argv[i + 1]));
    return fallback;
}

SaveData::BaseData oneAccount()
{
    SaveData::BaseData data;
    data.accounts.append(std::make_shared<QVariantMap>(QVariantMap{{AccountData::F_NICKNAME, "Office"},
                                                                   {AccountData::F_USERNAME, BOX},
                                                                   {AccountData::F_PASSWORD, "pw"},
                                                                   {AccountData::F_IS_SELECTED, "true"}}));
    return data;
}
} // namespace

int main(int argc, char **argv)
{
    bench::useOffscreenByDefault();
    QApplication app(argc, argv);
    const int runs = bench::runsArg(argc, argv, 7);
    const int messages = intArg(argc, argv, "--messages", 2000);
    AssetSymbols::registerAll();
    ItemClasses::registerAll();
    Clock &clock = Clock::useManual();
    MainData::reset();
    MainData::MOBILE = true;

    CtisimHarness sim;
    QString error;
    if (!sim.start({}, &error)) {
        std::printf("mailbox: the test peer did not start: %s\n", qPrintable(error));
        return 1;
    }
    MainData::applyConfig(sim.config());
    sim.web().fillMailbox(BOX, messages);

    Stage stage(1024, 768);
    QGraphicsView *view = stage.view();
    if (!bench::showLiveWindow(view))
        return 0;

    SaveData store(oneAccount());
    MobileWindow surface(&stage, &store);
    surface.init([&](const QString &id) { return surface.deleteCall(id); });
    surface.intro({});
    for (int i = 0; i < MAX_FRAMES && !surface.contentFrame()->shownSection(); ++i)
        clock.advance(Ticker::frameMs);
    auto *section =
        qobject_cast<MailboxView *>(surface.contentFrame()->sections().value(MainData::MAIN_MAILBOX));
    if (!section) {
        std::printf("mailbox: no mailbox section\n");
        return 1;
    }
    auto *request = section->findChild<MailboxRequest *>();
    surface.contentFrame()->intro({{"tab", MainData::MAIN_MAILBOX}});
    // The first intro sent a list already; the runs reload.
    bench::pumpUntil([&] { return !section->isListOut(); });
    for (int i = 0; i < MAX_FRAMES && Tween::activeCount() > 0; ++i)
        clock.advance(Ticker::frameMs);

    // The answer's body as the service sends it, to time its reading apart: the request reads it before
    // it reports.
    QByteArray body;
    {
        SmartURLLoader loader;
        bool done = false;
        QObject::connect(&loader, &SmartURLLoader::complete, [&] { done = true; });
        QObject::connect(&loader, &SmartURLLoader::ioError, [&] { done = true; });
        loader.load(MailboxRequest::listRequest(BOX, QStringLiteral("pw")));
        bench::pumpUntil([&] { return done; });
        body = loader.data();
    }
    bench::Frames reading, applying, whole;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer r;
        r.start();
        const MailboxRequest::ListAnswer parsed = MailboxRequest::readList(body);
        reading.ms.push_back(r.nsecsElapsed() / 1e6);
        if (!parsed.loaded || parsed.items.size() != messages)
            std::printf("mailbox: the answer read %lld items\n", qlonglong(parsed.items.size()));
    }

    bool arrived = false;
    QObject::connect(
        request, &MailboxRequest::listed, request, [&] { arrived = true; }, Qt::DirectConnection);
    int loadCompletes = 0;
    MainDispatcher::addEventListener(MainEvent::MAILBOX_LOAD_COMPLETE,
                                     [&](const BasicEvent &) { ++loadCompletes; });

    int rows = 0;
    bool settled = true;
    for (int run = 0; run < runs; ++run) {
        arrived = false;
        const int before = loadCompletes;
        section->reloadMailbox();
        paintFrame();
        bench::pumpUntil([&] { return arrived; });
        // The indicator's finish, then the frame that fills the grid and its paint, then the fades.
        double all = 0;
        QElapsedTimer t;
        for (int i = 0; i < MAX_FRAMES && (loadCompletes == before || Tween::activeCount() > 0); ++i) {
            const bool filling = loadCompletes == before;
            t.start();
            clock.advance(Ticker::frameMs);
            paintFrame();
            const double ms = t.nsecsElapsed() / 1e6;
            all += ms;
            if (filling && loadCompletes != before)
                applying.ms.push_back(ms);
        }
        whole.ms.push_back(all);
        settled = settled && loadCompletes == before + 1 && section->container()->alpha() == 1;
        if (auto *grid = dynamic_cast<DataGridView *>(section->grid()))
            rows = grid->dataLen();
    }
    const double median = reading.median() + applying.median();
    std::printf(
        "mailbox: %d messages, 1024x768: the answer read %.1f ms + rows built, sorted and shown with "
        "their first frame %.1f ms = %.1f ms (median of %d runs, %d rows) (target < 200) %s%s; with the "
        "indicator's finish and the fades' frames %.1f ms (p90 %.1f)\n",
        messages, reading.median(), applying.median(), median, runs, rows, median < 200 ? "OK" : "ABOVE",
        settled ? "" : " (did not settle)", whole.median(), whole.p90());
    surface.contentFrame()->clear();
    return 0;
}
