#pragma once
// Runs the simulated server and web service for a test: in-process on the test's own event loop
// (CtisimHarness), or as the ctisim binary with a written configuration (CtisimProcess).

#include "ctisim/CtiSim.h"
#include "util/AppConfig.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>
#include <optional>

class CtisimHarness {
public:
    CtisimHarness() = default;
    ~CtisimHarness();

    // Listens on free local ports, makes a fresh configuration for them (AppConfig::generate), makes it
    // the current one for both sides and applies the scenario.
    bool start(const CtiScenario &scenario = {}, QString *error = nullptr);

    const AppConfig &config() const { return _config; }
    CtiSim &sim() { return *_sim; }
    CtiServer &server() { return _sim->server(); }
    CtiWeb &web() { return _sim->web(); }

    // An address under the web service's root ("/php/checkpw2.php" ...).
    QUrl webUrl(const QString &path) const;

    // Real-time waits that pump the event loop (the one clock is not moved).
    std::optional<QString> waitForReceived(const QString &pattern, int timeoutMs = 5000, int from = 0);
    bool waitForConnection(int timeoutMs = 5000) { return server().waitForConnection(timeoutMs); }
    bool waitForDisconnection(int timeoutMs = 5000) { return server().waitForDisconnection(timeoutMs); }

private:
    std::unique_ptr<CtiSim> _sim;
    AppConfig _config;
};

class CtisimProcess {
public:
    CtisimProcess() = default;
    ~CtisimProcess();

    // Writes a fresh configuration for free local ports (and the scenario, when given) into a temporary
    // folder and starts the ctisim binary on it with its log in that folder; waits for it to be ready.
    bool start(const QByteArray &scenarioJson = {}, const QStringList &extraArgs = {},
               QString *error = nullptr);
    void stop();
    // Stops the running simulator and starts a new one on the same ports, configuration, scenario and
    // log (which it appends to), as a server restart looks to a client.
    bool restart(QString *error = nullptr);

    const AppConfig &config() const { return _config; }
    QString configFile() const;
    QString logFile() const;
    QString folder() const { return _dir ? _dir->path() : QString(); }
    QProcess &process() { return _process; }

    // Sends one control line and gives the answer line ("ok ..."/"error ..."), or nothing on a timeout.
    std::optional<QString> command(const QString &line, int timeoutMs = 5000);
    QStringList logLines() const;
    // The first log line matching PATTERN, looking from line FROM on (to skip what an earlier run wrote).
    std::optional<QString> waitForLog(const QString &pattern, int timeoutMs = 5000, int from = 0);

    // Two free local ports (bound and released at once).
    static std::pair<quint16, quint16> freePorts();

private:
    std::optional<QString> readLine(int timeoutMs);
    bool launch(QString *error);

    std::unique_ptr<QTemporaryDir> _dir;
    QProcess _process;
    QByteArray _stdout;
    QStringList _args;
    AppConfig _config;
};
