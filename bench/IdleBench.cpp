// Logged in and idle: what wakes the application between two heartbeats. The application as main() builds it
// (the real mobile surface, the real clock) against the ctisim binary; from one heartbeat to the next every
// event its main thread handles is counted by kind and receiver, every timer event by its timer, and every
// thread's wake-ups (context switches) and the process's CPU time are read from the kernel. Only the
// heartbeat's own clock fire and the socket may appear (target: no other timer, < 0.1 % of a core).
//
// usage: IdleBench [--beats N] [--after K]   (N heartbeat intervals counted from heartbeat K on; default 1
//        and 1; each interval is 45 s)

#include "ZDRVXMobile.h"
#include "controller/MainController.h"
#include "controller/socket/MainSocket.h"
#include "data/AccountData.h"
#include "data/SaveData.h"
#include "platform/time/Clock.h"
#include "support/AppAgainstSim.h"
#include "support/BenchSupport.h"
#include "support/CtisimHarness.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMetaEnum>
#include <QTemporaryDir>
#include <QTimer>
#include <QTimerEvent>

#include <sys/resource.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// The kernel's count of one thread's wake-ups (voluntary and forced context switches), by thread.
struct ThreadWakes {
    std::map<std::string, long> byThread; // "name (tid)" -> switches
};

ThreadWakes readThreadWakes()
{
    ThreadWakes w;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(tid + QStringLiteral("/comm")));
        QFile status(tasks.filePath(tid + QStringLiteral("/status")));
        if (!comm.open(QIODevice::ReadOnly) || !status.open(QIODevice::ReadOnly))
            continue;
        long switches = 0;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("voluntary_ctxt_switches:") || line.startsWith("nonvoluntary_ctxt_switches:"))
                switches += line.mid(line.indexOf(':') + 1).trimmed().toLong();
        }
        const std::string name =
            QString::fromUtf8(comm.readAll().trimmed()).toStdString() + " (" + tid.toStdString() + ")";
        w.byThread[name] = switches;
    }
    return w;
}

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

std::string describe(const QObject *o)
{
    if (!o)
        return "(none)";
    std::string s = o->metaObject()->className();
    if (!o->objectName().isEmpty())
        s += " \"" + o->objectName().toStdString() + "\"";
    if (o->parent())
        s += " in " + std::string(o->parent()->metaObject()->className());
    return s;
}

// Counts what the main thread handles while the window is open, and notices the heartbeats as they go out.
class CountingApp : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        const bool outermost = _depth == 0;
        if (_counting) {
            if (outermost)
                ++_wakes[std::string(QMetaEnum::fromType<QEvent::Type>().valueToKey(event->type())) + " to " +
                         describe(receiver)];
            if (event->type() == QEvent::Timer) {
                const bool clockTimer = isClockTimer(receiver);
                clockTimer ? ++_clockFires
                           : ++_timers[describe(receiver) + " timer " +
                                       std::to_string(static_cast<QTimerEvent *>(event)->timerId())];
            }
        }
        ++_depth;
        const bool done = QApplication::notify(receiver, event);
        --_depth;
        if (outermost && _socket && _socket->beatCount() != _beats) {
            _beats = _socket->beatCount();
            if (onBeat)
                onBeat(_beats);
        }
        return done;
    }

    void watchSocket(MainSocket *socket)
    {
        _socket = socket;
        _beats = socket ? socket->beatCount() : 0;
    }
    void startCounting()
    {
        _wakes.clear();
        _timers.clear();
        _clockFires = 0;
        _counting = true;
    }
    void stopCounting() { _counting = false; }

    std::function<void(int beats)> onBeat;
    std::map<std::string, int> _wakes;
    std::map<std::string, int> _timers;
    int _clockFires = 0;

private:
    // The one clock's own Qt timer is a member of the clock.
    static bool isClockTimer(const QObject *receiver)
    {
        const auto *clock = reinterpret_cast<const char *>(&Clock::instance());
        const auto *at = reinterpret_cast<const char *>(receiver);
        return at >= clock && at < clock + sizeof(Clock);
    }

    bool _counting = false;
    int _depth = 0;
    MainSocket *_socket = nullptr;
    int _beats = 0;
};

} // namespace

int main(int argc, char **argv)
{
    bench::useOffscreenByDefault();
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    int intervals = 1, after = 1;
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "--beats") == 0)
            intervals = std::max(1, atoi(argv[++i]));
        else if (qstrcmp(argv[i], "--after") == 0)
            after = std::max(1, atoi(argv[++i]));
    }
    CountingApp app(argc, argv);
    QTemporaryDir data;
    CtisimProcess sim;
    QString error;
    if (!bench::prepareAppAgainstSim(data, sim, R"({"default": {"login": "FAIL"},
                                                   "accounts": {"1001": {"login": "PASS", "web": "PASS"}}})",
                                     &error)) {
        std::printf("idle: %s\n", qPrintable(error));
        return 1;
    }

    bool failed = false;
    {
        ZDRVXMobile application;
        // The controller is built at the first turn of the clock, before this.
        Clock::instance().callLater(0, &app,
                                    [&] { app.watchSocket(MainController::getInstance()->socket()); });

        ThreadWakes before;
        double cpuBefore = 0;
        QElapsedTimer window;
        int firstBeat = -1;
        app.onBeat = [&](int beats) {
            if (beats < after)
                return;
            if (firstBeat < 0) {
                firstBeat = beats;
                before = readThreadWakes();
                cpuBefore = cpuSeconds();
                window.start();
                app.startCounting();
                return;
            }
            if (beats - firstBeat < intervals)
                return;
            app.stopCounting();
            const double wall = window.nsecsElapsed() / 1e9;
            const double cpu = cpuSeconds() - cpuBefore;
            const ThreadWakes wakes = readThreadWakes();
            std::printf("idle: logged in, %d heartbeat interval(s) from heartbeat %d on, %.1f s\n", intervals,
                        after, wall);
            std::printf("idle: CPU %.3f s = %.4f%% of one core (target < 0.1%%: %s), VmRSS %.1f MB\n", cpu,
                        100 * cpu / wall, 100 * cpu / wall < 0.1 ? "met" : "MISSED",
                        bench::residentKb() / 1024.0);
            std::printf("idle: the one clock fired %d time(s) (the heartbeats: %d)\n", app._clockFires,
                        intervals);
            for (const auto &[what, n] : app._timers)
                std::printf("idle:   other timer: %s: %d\n", what.c_str(), n);
            for (const auto &[what, n] : app._wakes)
                std::printf("idle:   main thread handled: %s: %d\n", what.c_str(), n);
            for (const auto &[thread, n] : wakes.byThread) {
                const auto was = before.byThread.find(thread);
                const long woke = n - (was == before.byThread.end() ? 0 : was->second);
                if (woke > 0)
                    std::printf("idle:   thread %s woke %ld time(s)\n", thread.c_str(), woke);
            }
            const bool clean = app._timers.empty() && app._clockFires == intervals;
            std::printf("idle: timers between heartbeats other than the heartbeat: %s\n",
                        clean ? "none (OK)" : "FOUND");
            failed = !clean;
            QCoreApplication::exit(0);
        };
        // A run that never sees its heartbeats ends with a note instead of hanging.
        QTimer::singleShot((after + intervals + 2) * MainSocket::HEARTBEAT_SECONDS * 1000, &app, [&] {
            std::printf("idle: the heartbeats did not come in time\n");
            failed = true;
            QCoreApplication::exit(1);
        });
        QApplication::exec();
        const auto accounts = MainController::getInstance()->saveData()->classAccounts();
        if (accounts.isEmpty() || !accounts[0]->loggedIn()) {
            std::printf("idle: the account was not logged in\n");
            failed = true;
        }
    }
    return failed ? 1 : 0;
}
