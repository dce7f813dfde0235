// The controller under a stream of calls over loopback against the in-process simulated server: every call
// starts, gets five statuses and ends, and its end makes the call-log entry (the file is written at the next
// turn of the event loop, on the writer thread).
//
// What is timed: every event the application's own objects receive (the client socket's reads, and through
// them parsing, routing, the surface, the store and the save) and the clock moves that run its timers (among
// them the turn that hands a save to the writer). The SAVE handling is timed on its own, between a SAVE
// listener added before the adapter's and one added after it, and taken out of the controller's figure. The
// simulated server's work is not counted.
//
// Also: a connection loss under many live calls (handled, written and reconnecting), the longest the UI
// thread is held by one save at many stored entries (the document is built and written on the writer thread),
// and the resident memory that calls of an account that is not stored leave behind (against the ctisim
// binary, whose own bookkeeping stays out of the figure).
//
// The calls go to the tests' table-keeping surface, which does for the controller what the cards do but draws
// nothing, so the figure stays the controller's own: on the real surface the placeholder call card (building
// it, and laying its texts out again at every status) takes a call to about 1.1 ms.
//
// usage: CallBench [--calls N] [--runs R] [--entries N] [--save-runs R] [--live N] [--memory-calls N]

#include "controller/MainController.h"
#include "controller/socket/MainSocket.h"
#include "controller/stage/MobileController.h"
#include "data/CallData.h"
#include "data/CallLogData.h"
#include "data/MainData.h"
#include "data/SaveData.h"
#include "data/SettingsFile.h"
#include "dispatcher/MainDispatcher.h"
#include "event/MainEvent.h"
#include "platform/shell/AppShell.h"
#include "platform/time/Clock.h"
#include "support/BenchSupport.h"
#include "support/CtisimHarness.h"
#include "support/TableMobileWindow.h"
#include "util/Blender.h"
#include "util/PackageInfo.h"
#include "util/XMLBlend.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

class BenchShell : public AppShell {
public:
    void exit(int) override {}
    bool openUrl(const QUrl &) override { return true; }
};

// Times what the application's own objects receive, at the outermost level only.
class BenchApp : public QApplication {
public:
    using QApplication::QApplication;

    std::function<bool(const QObject *)> isClient;
    qint64 clientNs = 0;

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (_depth > 0 || !isClient || !isClient(receiver)) {
            ++_depth;
            const bool r = QApplication::notify(receiver, event);
            --_depth;
            return r;
        }
        ++_depth;
        QElapsedTimer t;
        t.start();
        const bool r = QApplication::notify(receiver, event);
        clientNs += t.nsecsElapsed();
        --_depth;
        return r;
    }

private:
    int _depth = 0;
};

BenchApp *benchApp()
{
    return static_cast<BenchApp *>(QCoreApplication::instance());
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}

using bench::pumpUntil;

bool isUnder(const QObject *o, const QObject *root)
{
    for (; o; o = o->parent()) {
        if (o == root)
            return true;
    }
    return false;
}

QList<CallLogData::Entry> syntheticLog(int n)
{
    QList<CallLogData::Entry> log;
    log.reserve(n);
    const QDateTime start(QDate(2026, 1, 1), QTime(8, 0), Qt::UTC);
    static const QStringList statuses = {"CONNECT", "VM", "call", "HOLD_OFF", "FAX"};
    for (int i = 0; i < n; ++i) {
        const QString id = QString::number(2000000000LL + i);
        log.append(CallLogData::create(
            QStringLiteral("Office"), QStringLiteral("1001"), id,
            QStringLiteral("555%1").arg(i % 10000, 4, 10, QLatin1Char('0')),
            i % 3 ? QStringLiteral("Caller %1").arg(i) : QStringLiteral("Unavailable"), i % 600,
            start.addSecs(i * 97), statuses[i % statuses.size()],
            i % 4 ? QString() : QStringLiteral("Voicemail left"), QStringLiteral("10.0.0.%1").arg(i % 250),
            QStringLiteral("http://127.0.0.1/rec?GetFile=%1&ip=10.0.0.1").arg(i), QString::number(700000 + i),
            i % 5 == 0));
    }
    return log;
}

// A plain settings document with the one account Office (1001), as a first save would find it.
bool seedSettings(const QString &path, QString *error)
{
    const QString doc = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<data>\n  <settings>\n    <transferLocations>\n"
        "      <location ID=\"0\" name=\"Desk\" number=\"5550001\"/>\n    </transferLocations>\n"
        "    <bolAnimated>true</bolAnimated>\n  </settings>\n  <accounts>\n"
        "    <account nickname=\"Office\" username=\"1001\" password=\"pw\" ringtone=\"DEFAULT\" "
        "isSelected=\"true\" autoPlayWC=\"true\" autoGetWC=\"true\" showAccountStatus=\"true\" "
        "showCallStatus=\"true\" silent=\"false\" popOutlookContact=\"false\"/>\n"
        "  </accounts>\n  <startSection>About</startSection>\n</data>\n");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(doc.toUtf8()) < 0) {
        *error = QStringLiteral("cannot write the settings file");
        return false;
    }
    return true;
}

// One application against one simulated server, set up as the entry does it.
class Session {
public:
    // externalPeer: the ctisim binary instead of the in-process simulator (for memory figures).
    bool start(QString *error, bool externalPeer = false)
    {
        Clock::useManual();
        MainDispatcher::reset();
        MainData::reset();
        if (!_dir.isValid()) {
            *error = QStringLiteral("no temporary folder");
            return false;
        }
        _shell.setStorageFolder(_dir.path());
        AppShell::setInstance(&_shell);

        if (externalPeer) {
            if (!_peer.start({}, {}, error))
                return false;
            AppConfig::setCurrent(_peer.config());
            Blender::reloadConfig();
            MainData::applyConfig(_peer.config());
        } else {
            CtiScenario scenario;
            scenario.fallback.login = QStringLiteral("PASS");
            if (!_sim.start(scenario, error))
                return false;
            MainData::applyConfig(_sim.config());
        }
        MainData::INTERNET_ACCESS = true;
        if (!seed(error))
            return false;

        MainDispatcher::addEventListener(MainEvent::SAVE, [this](const BasicEvent &) { _save.start(); });
        MainController::setSurfaceFactory([](Stage *) { return std::make_unique<TableMobileWindow>(); });
        _adapter = std::make_unique<MobileController>(
            nullptr, PackageInfo::thisBuild(), _shell, // the core never draws on the stage
            [](const QUrl &, std::function<void(bool)> done) { done(true); });
        _adapter->initialize();
        Clock::instance().runDue();
        MainDispatcher::addEventListener(MainEvent::SAVE, [this](const BasicEvent &) {
            if (_save.isValid())
                saveNs += _save.nsecsElapsed();
            _save.invalidate();
            ++saves;
        });
        MainDispatcher::addEventListener(MainEvent::ACCOUNT_LOGINS_COMPLETE,
                                         [this](const BasicEvent &) { _loggedIn = true; });
        controller()->initialize(_adapter.get());

        benchApp()->isClient = [this](const QObject *o) {
            MainController *c = MainController::getInstance();
            return isUnder(o, c->socket()) || isUnder(o, c) || isUnder(o, _adapter.get()) ||
                   isUnder(o, &_stage);
        };
        if (!pumpUntil([this] { return _loggedIn; })) {
            *error = QStringLiteral("the account did not log in");
            return false;
        }
        return true;
    }

    ~Session()
    {
        benchApp()->isClient = nullptr;
        MainController::destroyInstance();
        MainController::setSurfaceFactory({});
        _adapter.reset();
        MainDispatcher::reset();
        AppShell::setInstance(nullptr);
        MainData::reset();
    }

    MainController *controller() { return MainController::getInstance(); }
    SaveData *store() { return controller()->saveData(); }
    TableMobileWindow *surface() { return static_cast<TableMobileWindow *>(controller()->surface()); }
    CtiServer &server() { return _sim.server(); }
    CtisimProcess &peer() { return _peer; }
    SettingsFile &settingsFile() { return _adapter->settingsFile(); }
    QString settingsPath() const { return _dir.filePath(SettingsFile::FILE_NAME); }

    // One call: start and five statuses, two seconds of call, the end with its log entry.
    bool runCall()
    {
        static const QStringList statuses = {"START", "CALLING", "CONNECT", "HOLD_ON", "HOLD_OFF"};
        const int before = store()->dataCallLog().size();
        const CtiCall call =
            server().newCall(QStringLiteral("1001"), QStringLiteral("5551234"), QStringLiteral("Ann Lee"));
        server().callStart(call);
        for (const QString &s : statuses)
            server().status(call, s, s == "CALLING" ? QStringLiteral("10.1.2.3") : QString());
        if (!pumpUntil([&] {
                const auto *card = surface()->card(call.messagingRefNum);
                return card && card->statuses.size() == statuses.size();
            }))
            return false;
        advanceTimed(2000);
        server().callEnd(call);
        return pumpUntil([&] { return store()->dataCallLog().size() == before + 1; });
    }

    void advanceTimed(qint64 ms)
    {
        QElapsedTimer t;
        t.start();
        Clock::instance().advance(ms);
        benchApp()->clientNs += t.nsecsElapsed();
    }

    qint64 saveNs = 0;
    int saves = 0;

private:
    bool seed(QString *error) { return seedSettings(settingsPath(), error); }

    QTemporaryDir _dir;
    BenchShell _shell;
    CtisimHarness _sim;
    CtisimProcess _peer;
    QObject _stage;
    std::unique_ptr<MobileController> _adapter;
    QElapsedTimer _save;
    bool _loggedIn = false;
};

// Starts s; says why when it cannot.
bool started(Session &s, bool externalPeer = false)
{
    QString error;
    if (s.start(&error, externalPeer))
        return true;
    std::fprintf(stderr, "setup failed: %s\n", qPrintable(error));
    return false;
}

struct CallRun {
    double ownUsPerCall = 0;  // controller's own time, saves taken out
    double saveUsPerCall = 0; // settings file writes
    double wallUsPerCall = 0; // loopback round included, simulated server included
    double ownP50 = 0, ownP99 = 0;
    qint64 fileBytes = 0;
};

// calls calls on a log that starts with startEntries entries.
std::optional<CallRun> callRun(int calls, int startEntries)
{
    Session s;
    if (!started(s))
        return std::nullopt;
    if (startEntries > 0)
        s.store()->setDataCallLog(syntheticLog(startEntries));

    // A few calls to warm the caches and the allocator.
    for (int i = 0; i < 5; ++i) {
        if (!s.runCall())
            return std::nullopt;
    }

    std::vector<double> own;
    own.reserve(calls);
    qint64 clientTotal = 0;
    qint64 saveTotal = 0;
    QElapsedTimer wall;
    wall.start();
    for (int i = 0; i < calls; ++i) {
        benchApp()->clientNs = 0;
        s.saveNs = 0;
        if (!s.runCall()) {
            std::fprintf(stderr, "call %d did not complete\n", i);
            return std::nullopt;
        }
        clientTotal += benchApp()->clientNs;
        saveTotal += s.saveNs;
        own.push_back(static_cast<double>(benchApp()->clientNs - s.saveNs) / 1000.0);
    }
    const double wallNs = static_cast<double>(wall.nsecsElapsed());
    if (s.controller()->endedCalls().size() != calls + 5) {
        std::fprintf(stderr, "ended calls: %lld, expected %d\n",
                     static_cast<long long>(s.controller()->endedCalls().size()), calls + 5);
        return std::nullopt;
    }
    CallRun r;
    r.ownUsPerCall = static_cast<double>(clientTotal - saveTotal) / 1000.0 / calls;
    r.saveUsPerCall = static_cast<double>(saveTotal) / 1000.0 / calls;
    r.wallUsPerCall = wallNs / 1000.0 / calls;
    r.ownP50 = percentile(own, 0.5);
    r.ownP99 = percentile(own, 0.99);
    r.fileBytes = QFileInfo(s.settingsPath()).size();
    return r;
}

struct SaveRun {
    double saveMs = 0;
    double encipherMs = 0; // of it: enciphering the document text
    double loadMs = 0;
    qint64 fileBytes = 0;
};

// The whole-file save (and a typed read back) with entries call-log entries.
std::optional<SaveRun> saveRun(int entries, int repeats)
{
    Session s;
    if (!started(s))
        return std::nullopt;
    s.store()->setDataCallLog(syntheticLog(entries));
    std::vector<double> saves;
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer t;
        t.start();
        if (!s.settingsFile().save()) {
            std::fprintf(stderr, "save failed\n");
            return std::nullopt;
        }
        saves.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    SaveRun r;
    r.saveMs = median(saves);
    r.fileBytes = QFileInfo(s.settingsPath()).size();

    // Read back as a start would: the plain document of the current save, typed in one pass.
    const QString text = s.settingsFile().currentDocumentText();
    std::vector<double> enciphers;
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer t;
        t.start();
        const auto cipher = XMLBlend::encryptBytes(text.toUtf8(), SaveData::LOCK_KEY());
        enciphers.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        if (!cipher) {
            std::fprintf(stderr, "enciphering failed\n");
            return std::nullopt;
        }
    }
    r.encipherMs = median(enciphers);
    std::vector<double> loads;
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer t;
        t.start();
        const auto typed = SettingsFile::readTyped(text);
        loads.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        if (!typed || typed->callLog.size() != entries) {
            std::fprintf(stderr, "read back gave the wrong call log\n");
            return std::nullopt;
        }
    }
    r.loadMs = median(loads);
    return r;
}

struct LossRun {
    double handledMs = 0; // every card gone, every entry made, the overlay up and the reconnect armed
    double writtenMs = 0; // and the file on disk
};

// A connection loss while live calls of a stored account are up.
std::optional<LossRun> lossRun(int live)
{
    Session s;
    if (!started(s))
        return std::nullopt;
    int shown = 0;
    MainDispatcher::addEventListener(MainEvent::RECONNECT_SHOW, [&shown](const BasicEvent &) { ++shown; });
    for (int i = 0; i < live; ++i)
        s.server().callStart(s.server().newCall(QStringLiteral("1001"), QString::number(5550000 + i)));
    if (!pumpUntil([&] { return s.surface()->calls().size() == live; }, 60000)) {
        std::fprintf(stderr, "the calls did not all start\n");
        return std::nullopt;
    }
    s.settingsFile().flush();
    const int writes = s.settingsFile().writeCount();

    QElapsedTimer t;
    t.start();
    s.server().closeConnection();
    if (!pumpUntil([&] { return shown == 1 && s.surface()->calls().isEmpty(); }, 60000)) {
        std::fprintf(stderr, "the loss was not handled\n");
        return std::nullopt;
    }
    LossRun r;
    r.handledMs = static_cast<double>(t.nsecsElapsed()) / 1e6;
    // The event loop's next turn hands the save to the writer; then it is on disk.
    Clock::instance().runDue();
    if (!s.settingsFile().flush()) {
        std::fprintf(stderr, "the save failed\n");
        return std::nullopt;
    }
    r.writtenMs = static_cast<double>(t.nsecsElapsed()) / 1e6;
    if (s.settingsFile().writeCount() != writes + 1 || s.store()->dataCallLog().size() != live ||
        !s.controller()->isReconnecting()) {
        std::fprintf(stderr, "after the loss: %d writes, %lld entries, reconnecting %d\n",
                     s.settingsFile().writeCount() - writes,
                     static_cast<long long>(s.store()->dataCallLog().size()),
                     s.controller()->isReconnecting());
        return std::nullopt;
    }
    return r;
}

struct BlockRun {
    double medianMs = 0, maxMs = 0; // the UI thread's part of one save
    double writerMs = 0;            // the writer's part (build, encipher, write), median
};

// Saves at entries stored entries: what the UI thread does for each (the change, and the turn that takes the
// snapshot and hands it over) against what the writer thread does meanwhile.
std::optional<BlockRun> blockRun(int entries, int saves)
{
    Session s;
    if (!started(s))
        return std::nullopt;
    s.store()->setDataCallLog(syntheticLog(entries));
    s.settingsFile().flush();
    const auto more = syntheticLog(saves);
    std::vector<double> blocks, writer;
    for (int i = 0; i < saves; ++i) {
        QElapsedTimer t;
        t.start();
        s.store()->addCallToLog(more[i]);
        Clock::instance().runDue();
        blocks.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        t.restart();
        if (!s.settingsFile().flush()) {
            std::fprintf(stderr, "the save failed\n");
            return std::nullopt;
        }
        writer.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    BlockRun r;
    r.medianMs = median(blocks);
    r.maxMs = *std::max_element(blocks.begin(), blocks.end());
    r.writerMs = median(writer);
    return r;
}

struct MemoryRun {
    long afterFirstKb = 0, afterAllKb = 0;
};

// calls calls, in tenths, for an account that is not stored: each starts, connects and ends.
std::optional<MemoryRun> memoryRun(int calls)
{
    Session s;
    if (!started(s, true))
        return std::nullopt;
    int started = 0;
    MainDispatcher::addEventListener(MainEvent::CALLS_STARTED, [&started](const BasicEvent &) { ++started; });
    const int batch = std::max(1, calls / 10);
    MemoryRun r;
    for (int done = 0; done < calls; done += batch) {
        const auto answer = s.peer().command(QStringLiteral("calls %1 9999 5551234 ended").arg(batch), 60000);
        if (!answer || !answer->startsWith(QLatin1String("ok"))) {
            std::fprintf(stderr, "ctisim did not make the calls\n");
            return std::nullopt;
        }
        if (!pumpUntil([&] { return started == done + batch && s.surface()->calls().isEmpty(); }, 60000)) {
            std::fprintf(stderr, "the calls did not all pass (%d of %d)\n", started, done + batch);
            return std::nullopt;
        }
        QCoreApplication::processEvents();
        if (done == 0)
            r.afterFirstKb = bench::residentKb();
    }
    r.afterAllKb = bench::residentKb();
    if (!s.store()->dataCallLog().isEmpty() || !s.controller()->endedCalls().isEmpty()) {
        std::fprintf(stderr, "calls of an unknown account were logged\n");
        return std::nullopt;
    }
    return r;
}

int intArg(const QStringList &args, const QString &name, int fallback)
{
    const int i = args.indexOf(name);
    if (i < 0 || i + 1 >= args.size())
        return fallback;
    bool ok = false;
    const int v = args[i + 1].toInt(&ok);
    return ok && v > 0 ? v : fallback;
}

} // namespace

int main(int argc, char **argv)
{
    bench::useOffscreenByDefault();
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", "/tmp");
    BenchApp app(argc, argv);
    const QStringList args = app.arguments();
    const int calls = intArg(args, "--calls", 1000);
    const int runs = intArg(args, "--runs", 5);
    const int entries = intArg(args, "--entries", 10000);
    const int saveRuns = intArg(args, "--save-runs", 9);

    std::printf("CallBench: %d calls per run (start, 5 statuses, end, call-log entry), %d runs\n", calls,
                runs);
    std::vector<double> own, save, wall, p50, p99;
    qint64 bytes = 0;
    for (int r = 0; r < runs; ++r) {
        const auto run = callRun(calls, 0);
        if (!run)
            return 1;
        own.push_back(run->ownUsPerCall);
        save.push_back(run->saveUsPerCall);
        wall.push_back(run->wallUsPerCall);
        p50.push_back(run->ownP50);
        p99.push_back(run->ownP99);
        bytes = run->fileBytes;
        std::printf("  run %d: controller %.1f us/call, save %.1f us/call, wall %.1f us/call\n", r + 1,
                    run->ownUsPerCall, run->saveUsPerCall, run->wallUsPerCall);
    }
    std::printf("controller own time per call (median of runs): mean %.1f us, p50 %.1f us, p99 %.1f us "
                "(target < 1000 us: %s)\n",
                median(own), median(p50), median(p99), median(own) < 1000 ? "met" : "MISSED");
    std::printf("SAVE handling per call (log growing 0..%d): %.1f us\n", calls, median(save));
    std::printf("wall time per call over loopback, simulated server included: %.1f us\n", median(wall));
    std::printf("settings file after the run: %lld bytes\n", static_cast<long long>(bytes));

    const int lateCalls = std::max(20, calls / 10);
    std::vector<double> lateOwn, lateSave;
    for (int r = 0; r < runs; ++r) {
        const auto run = callRun(lateCalls, entries);
        if (!run)
            return 1;
        lateOwn.push_back(run->ownUsPerCall);
        lateSave.push_back(run->saveUsPerCall);
    }
    std::printf("with %d stored entries (%d calls, median of %d runs): controller %.1f us/call, "
                "SAVE handling %.3f ms/call\n",
                entries, lateCalls, runs, median(lateOwn), median(lateSave) / 1000.0);

    const int live = intArg(args, "--live", 1000);
    std::vector<double> handled, written;
    for (int r = 0; r < runs; ++r) {
        const auto run = lossRun(live);
        if (!run)
            return 1;
        handled.push_back(run->handledMs);
        written.push_back(run->writtenMs);
    }
    std::printf("connection loss with %d live calls (median of %d): handled and reconnecting in %.0f ms, "
                "file written in %.0f ms (target < 1000 ms: %s)\n",
                live, runs, median(handled), median(written), median(written) < 1000 ? "met" : "MISSED");

    std::vector<double> blockMedian, blockMax, writer;
    for (int r = 0; r < runs; ++r) {
        const auto run = blockRun(entries, 20);
        if (!run)
            return 1;
        blockMedian.push_back(run->medianMs);
        blockMax.push_back(run->maxMs);
        writer.push_back(run->writerMs);
    }
    std::printf("one save at %d entries (median of %d runs of 20): UI thread %.2f ms, longest %.2f ms "
                "(target < 16 ms: %s); writer thread %.1f ms\n",
                entries, runs, median(blockMedian), median(blockMax),
                median(blockMax) < 16 ? "met" : "MISSED", median(writer));

    const int memoryCalls = intArg(args, "--memory-calls", 10000);
    std::vector<double> growth;
    for (int r = 0; r < std::min(runs, 3); ++r) {
        const auto run = memoryRun(memoryCalls);
        if (!run)
            return 1;
        growth.push_back(static_cast<double>(run->afterAllKb - run->afterFirstKb) / 1024.0);
        std::printf("  memory run %d: %ld kB after the first tenth, %ld kB after all\n", r + 1,
                    run->afterFirstKb, run->afterAllKb);
    }
    std::printf("resident memory after %d calls of an unknown account, over the first tenth (median): "
                "%+.2f MB (target within 2 MB: %s)\n",
                memoryCalls, median(growth), std::abs(median(growth)) < 2 ? "met" : "MISSED");

    const auto saved = saveRun(entries, saveRuns);
    if (!saved)
        return 1;
    std::printf(
        "save with %d call-log entries: %.2f ms (median of %d), of it enciphering %.2f ms; file %lld bytes; "
        "typed read of the plain text %.2f ms\n",
        entries, saved->saveMs, saveRuns, saved->encipherMs, static_cast<long long>(saved->fileBytes),
        saved->loadMs);
    return 0;
}
