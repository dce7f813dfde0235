// The mobile call card in the application as main() builds it (the real surface, the real clock, its live
// window) against the ctisim binary, with one stored account that rings:
// - from the CALLSTART packet's arrival (the first event the client socket receives after the server sent
//   it) to the end of the first paint of the window that shows the new card (target < 20 ms), and how much
//   of it goes until the card is built; a card's drawing and set-up timed alone;
// - ten cards on screen, the front one dragged by its band with window-system mouse moves: each move and
//   the frame it causes (target < 8 ms a frame);
// - the resident memory each live call with its card adds.
//
// usage: CallCardBench [--calls N] [--moves N] [--memory-calls N]

#include "ZDRVXMobile.h"
#include "controller/MainController.h"
#include "controller/socket/MainSocket.h"
#include "data/AccountData.h"
#include "data/CallData.h"
#include "data/SettingsFile.h"
#include "platform/display/Stage.h"
#include "platform/shell/AppShell.h"
#include "support/AppAgainstSim.h"
#include "support/BenchSupport.h"
#include "support/CtisimHarness.h"
#include "util/AppConfig.h"
#include "util/Blender.h"
#include "view/call/ActiveCallItemView.h"
#include "view/main/MobileWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

namespace {

bool isUnder(const QObject *o, const QObject *root)
{
    for (; o; o = o->parent())
        if (o == root)
            return true;
    return false;
}

// Marks the arrival of a packet (the first event to the client socket once armed) and the end of the first
// paint of the window after the card is there.
class CardApp : public QApplication {
public:
    using QApplication::QApplication;

    const QObject *socket = nullptr;
    const QWidget *viewport = nullptr;
    std::function<bool()> cardShown;
    bool armed = false;
    QElapsedTimer clock;
    qint64 arrivedNs = -1, builtNs = -1, paintedNs = -1;

    void arm()
    {
        armed = true;
        arrivedNs = builtNs = paintedNs = -1;
        clock.start();
    }

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (armed && arrivedNs < 0 && socket && isUnder(receiver, socket))
            arrivedNs = clock.nsecsElapsed();
        const bool r = QApplication::notify(receiver, event);
        if (armed && arrivedNs >= 0 && builtNs < 0 && cardShown && cardShown())
            builtNs = clock.nsecsElapsed();
        if (armed && arrivedNs >= 0 && paintedNs < 0 && event->type() == QEvent::Paint &&
            receiver == viewport && cardShown && cardShown()) {
            paintedNs = clock.nsecsElapsed();
            armed = false;
        }
        return r;
    }
};

using bench::pumpUntil;

QString refOf(const std::optional<QString> &answer)
{
    return answer && answer->startsWith(QLatin1String("ok ")) ? answer->mid(3).trimmed() : QString();
}

} // namespace

int main(int argc, char **argv)
{
    bench::useOffscreenByDefault();
    int calls = 30, moves = 300, memoryCalls = 50;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--calls") == 0)
            calls = std::max(1, atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--moves") == 0)
            moves = std::max(10, atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--memory-calls") == 0)
            memoryCalls = std::max(1, atoi(argv[++i]));
    }
    CardApp app(argc, argv);
    QTemporaryDir data;
    CtisimProcess sim;
    QString error;
    if (!bench::prepareAppAgainstSim(data, sim, R"({"default": {"login": "PASS"}})", &error)) {
        std::printf("callcard: %s\n", qPrintable(error));
        return 1;
    }

    int failed = 0;
    {
        ZDRVXMobile application;
        auto *view = qobject_cast<QGraphicsView *>(application.surfaceWidget());
        MobileWindow *surface = nullptr;
        if (!pumpUntil([&] {
                MainController *c = MainController::getInstance();
                surface = c ? dynamic_cast<MobileWindow *>(c->surface()) : nullptr;
                return surface && c->socket() &&
                       sim.logLines().join('\n').contains(QLatin1String("<<< LOGI1|1001|"));
            })) {
            std::printf("callcard: no login\n");
            return 1;
        }
        // The content slid in and settled.
        QTest::qWait(2500);
        if (!view || !view->isVisible()) {
            std::printf("callcard: no live window\n");
            return 1;
        }
        app.socket = MainController::getInstance()->socket();
        app.viewport = view->viewport();

        // --- from the packet to the painted card
        bench::Frames arrival, built;
        for (int i = 0; i < calls; ++i) {
            QString ref;
            // The answer to the command may come after the card is painted: any card will do, the last one is
            // gone.
            app.cardShown = [&] { return !surface->callCards().isEmpty(); };
            app.arm();
            ref = refOf(sim.command(QStringLiteral("call 1001 555%1 Caller").arg(7000 + i)));
            if (ref.isEmpty() || !pumpUntil([&] { return app.paintedNs >= 0; }, 5000)) {
                std::printf("callcard: call %d never painted\n", i);
                return 1;
            }
            arrival.ms.push_back((app.paintedNs - app.arrivedNs) / 1e6);
            built.ms.push_back((app.builtNs - app.arrivedNs) / 1e6);
            sim.command(QStringLiteral("end %1").arg(ref));
            pumpUntil([&] { return surface->callCards().isEmpty(); }, 5000);
            QTest::qWait(50);
        }
        std::printf(
            "callcard: CALLSTART arrival to the card's first painted frame, %d calls: median %.2f ms, "
            "p90 %.2f ms, max %.2f ms (target < 20 ms: %s)\n",
            calls, arrival.median(), arrival.p90(), arrival.max(), arrival.median() < 20 ? "met" : "MISSED");
        std::printf("callcard:   of which to the end of the event that made the card (parsed, routed, built, "
                    "ringing): median %.2f ms\n",
                    built.median());
        failed += arrival.median() >= 20;

        // --- building a card alone, off the live window's painting: the symbol, then the set-up
        {
            bench::Frames symbol, setup;
            auto account = std::make_shared<AccountData>(
                std::make_shared<QVariantMap>(QVariantMap{{"nickname", "Office"}, {"silent", "true"}}), 0,
                [] {});
            DisplayNode layer;
            view->scene()->addItem(&layer);
            layer.setVisible(false);
            for (int i = 0; i < 50; ++i) {
                QElapsedTimer t;
                t.start();
                ActiveCallItemView *card = ActiveCallItemView::create();
                symbol.ms.push_back(t.nsecsElapsed() / 1e6);
                t.start();
                layer.addChild(card);
                card->initialize(std::make_shared<CallData>(QVariantMap{
                                     {"messagingRefNum", QString::number(90000 + i)}, {"number", "5557001"}}),
                                 account, true);
                setup.ms.push_back(t.nsecsElapsed() / 1e6);
                card->clear();
                delete card;
            }
            view->scene()->removeItem(&layer);
            std::printf("callcard: building a card: the drawing median %.2f ms, its set-up median %.2f ms\n",
                        symbol.median(), setup.median());
        }

        // --- ten cards, the front one dragged
        QStringList refs;
        for (int i = 0; i < 10; ++i) {
            refs << refOf(sim.command(QStringLiteral("call 1001 555%1 Caller").arg(8000 + i)));
            sim.command(QStringLiteral("status %1 CONNECT 5553000").arg(refs.last()));
        }
        pumpUntil([&] { return surface->callCards().size() == 10; }, 5000);
        // The ten ringtones (each plays once) over: the cards as they stand through a call.
        QTest::qWait(3000);
        ActiveCallItemView *front = surface->callCard(refs.last());
        bench::Frames drag;
        if (front && front->mcHit) {
            const QPointF grip = front->mcHit->localToGlobal({60, 20});
            QWidget *w = view->viewport();
            QTest::mousePress(w, Qt::LeftButton, {}, view->mapFromScene(grip));
            bench::paintFrame();
            for (int i = 0; i < moves; ++i) {
                // Round and round, 120 px across, so the card's whole body keeps moving over the others.
                const double a = i * 0.2;
                const QPointF at = grip + QPointF(120 * std::cos(a) - 120, 90 * std::sin(a));
                QElapsedTimer t;
                t.start();
                QMouseEvent ev(QEvent::MouseMove, view->mapFromScene(at),
                               w->mapToGlobal(view->mapFromScene(at)), Qt::NoButton, Qt::LeftButton, {});
                QApplication::sendEvent(w, &ev);
                bench::paintFrame();
                drag.ms.push_back(t.nsecsElapsed() / 1e6);
            }
            QTest::mouseRelease(w, Qt::LeftButton, {},
                                view->mapFromScene(front->mcHit->localToGlobal({60, 20})));
            std::printf(
                "callcard: ten cards, the front one dragged, %d moves: median %.2f ms, p90 %.2f ms, max "
                "%.2f ms a frame (target < 8 ms: %s); it went from %.0f,%.0f to %.0f,%.0f\n",
                moves, drag.median(), drag.p90(), drag.max(), drag.median() < 8 ? "met" : "MISSED", grip.x(),
                grip.y(), front->mcHit->localToGlobal({60, 20}).x(),
                front->mcHit->localToGlobal({60, 20}).y());
            failed += drag.median() >= 8;
        } else {
            std::printf("callcard: no front card to drag\n");
            failed += 1;
        }
        for (const QString &ref : refs)
            sim.command(QStringLiteral("end %1").arg(ref));
        pumpUntil([&] { return surface->callCards().isEmpty(); }, 5000);
        QTest::qWait(300);

        // --- memory per live call with its card
        const long before = bench::residentKb();
        refs.clear();
        for (int i = 0; i < memoryCalls; ++i) {
            refs << refOf(sim.command(QStringLiteral("call 1001 556%1 Caller").arg(1000 + i)));
            sim.command(QStringLiteral("status %1 CONNECT 5553000").arg(refs.last()));
        }
        pumpUntil([&] { return surface->callCards().size() == memoryCalls; }, 10000);
        bench::paintFrame();
        QTest::qWait(500);
        const long with = bench::residentKb();
        std::printf("callcard: %d live calls with their cards add %.1f MB resident, %.0f kB a card\n",
                    memoryCalls, (with - before) / 1024.0, double(with - before) / memoryCalls);
        for (const QString &ref : refs)
            sim.command(QStringLiteral("end %1").arg(ref));
        pumpUntil([&] { return surface->callCards().isEmpty(); }, 10000);
    }
    sim.stop();
    return failed ? 2 : 0;
}
