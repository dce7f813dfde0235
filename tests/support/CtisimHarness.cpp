/*
 * Gives tests a simulated server in two forms that share the same kind of generated configuration.
 * The in-process form listens first and builds the configuration from the ports it got; the
 * process form picks ports, writes the configuration and scenario to a temporary folder and
 * launches the binary on them. Control then goes over the child's standard input and output, one
 * line each way, with output gathered in a buffer that readLine cuts into lines. The waits in the
 * process form run a nested event loop between checks, so the test's own sockets and timers keep
 * working.
 */
#include "support/CtisimHarness.h"

#include "util/Blender.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTcpServer>
#include <QTimer>

#include <algorithm>

namespace {

void pump(int ms)
{
    QEventLoop loop;
    // The loop is the timer's context object, so the quit is tied to the loop's lifetime.
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool failWith(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

} // namespace

CtisimHarness::~CtisimHarness() = default;

bool CtisimHarness::start(const CtiScenario &scenario, QString *error)
{
    _sim = std::make_unique<CtiSim>();
    // Port 0 lets the system choose, so the real numbers can be read back only after listening,
    // which is why the configuration is generated below.
    if (!_sim->listen(QStringLiteral("127.0.0.1"), 0, 0, error))
        return false;
    _config = AppConfig::generate(QStringLiteral("127.0.0.1"), _sim->server().port(),
                                  QStringLiteral("http://127.0.0.1:%1").arg(_sim->web().port()));
    // The new configuration becomes current before Blender reloads and before the simulator gets
    // its copy of the settings, so both sides work with the same ports.
    AppConfig::setCurrent(_config);
    Blender::reloadConfig();
    _sim->setConfig(_config);
    _sim->setScenario(scenario);
    return true;
}

QUrl CtisimHarness::webUrl(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(_sim->web().port()).arg(path));
}

std::optional<QString> CtisimHarness::waitForReceived(const QString &pattern, int timeoutMs, int from)
{
    return server().waitForReceived(QRegularExpression(pattern), timeoutMs, from);
}

CtisimProcess::~CtisimProcess()
{
    stop();
}

std::pair<quint16, quint16> CtisimProcess::freePorts()
{
    QTcpServer a;
    QTcpServer b;
    // Both sockets stay open until the return, which makes the system hand out two different
    // ports.
    a.listen(QHostAddress::LocalHost, 0);
    b.listen(QHostAddress::LocalHost, 0);
    return {a.serverPort(), b.serverPort()};
}

QString CtisimProcess::configFile() const
{
    return _dir ? _dir->filePath(QStringLiteral("ctisim.ini")) : QString();
}

QString CtisimProcess::logFile() const
{
    return _dir ? _dir->filePath(QStringLiteral("ctisim.log")) : QString();
}

bool CtisimProcess::start(const QByteArray &scenarioJson, const QStringList &extraArgs, QString *error)
{
    // The old process must end before the folder is replaced, because replacing _dir deletes the
    // folder holding its configuration and log.
    stop();
    _dir = std::make_unique<QTemporaryDir>();
    if (!_dir->isValid())
        return failWith(error, QStringLiteral("no temporary folder"));
    const auto [port, httpPort] = freePorts();
    _config = AppConfig::generate(QStringLiteral("127.0.0.1"), port,
                                  QStringLiteral("http://127.0.0.1:%1").arg(httpPort));
    if (!_config.save(configFile()))
        return failWith(error, QStringLiteral("cannot write the configuration"));
    QStringList args{QStringLiteral("--config"), configFile(), QStringLiteral("--log"), logFile()};
    if (!scenarioJson.isEmpty()) {
        const QString file = _dir->filePath(QStringLiteral("scenario.json"));
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly) || f.write(scenarioJson) != scenarioJson.size())
            return failWith(error, QStringLiteral("cannot write the scenario"));
        args << QStringLiteral("--scenario") << file;
    }
    args << extraArgs;
    // Kept for restart(), which launches again with the same files and ports.
    _args = args;
    return launch(error);
}

bool CtisimProcess::restart(QString *error)
{
    if (!_dir)
        return failWith(error, QStringLiteral("ctisim was never started"));
    stop();
    return launch(error);
}

bool CtisimProcess::launch(QString *error)
{
    // Output left from an earlier run would otherwise be taken for the new run's ready line.
    _stdout.clear();
    // Standard error stays out of the answer lines and can be quoted when the start fails.
    _process.setProcessChannelMode(QProcess::SeparateChannels);
    _process.start(QStringLiteral(ZDRVX_CTISIM), _args);
    if (!_process.waitForStarted(5000))
        return failWith(error, QStringLiteral("ctisim does not start: %1").arg(_process.errorString()));
    const std::optional<QString> ready = readLine(10000);
    if (!ready || !ready->startsWith(QLatin1String("ready")))
        return failWith(
            error, QStringLiteral("ctisim is not ready: %1 %2")
                       .arg(ready.value_or(QString()), QString::fromUtf8(_process.readAllStandardError())));
    return true;
}

void CtisimProcess::stop()
{
    if (_process.state() != QProcess::NotRunning) {
        // The simulator gets 3 seconds to quit by itself, then is killed; the second wait lets
        // QProcess notice the end, so a following start finds it not running.
        _process.write("quit\n");
        if (!_process.waitForFinished(3000)) {
            _process.kill();
            _process.waitForFinished(3000);
        }
    }
}

std::optional<QString> CtisimProcess::readLine(int timeoutMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    for (;;) {
        // The buffer is searched before the time and the process state are checked, so a complete
        // line already read is returned even with a timeout of 0 or after the process has ended.
        const qsizetype nl = _stdout.indexOf('\n');
        if (nl >= 0) {
            const QString line = QString::fromUtf8(_stdout.left(nl));
            // What follows the newline stays for the next call: "ok\nrea" gives "ok" and keeps
            // "rea" until the rest arrives.
            _stdout.remove(0, nl + 1);
            return line;
        }
        if (elapsed.elapsed() >= timeoutMs || _process.state() == QProcess::NotRunning)
            return std::nullopt;
        // Pumping (not blocking) keeps in-process peers of the test, such as its own client, running.
        pump(5);
        _stdout += _process.readAllStandardOutput();
    }
}

std::optional<QString> CtisimProcess::command(const QString &line, int timeoutMs)
{
    if (_process.state() != QProcess::Running)
        return std::nullopt;
    _process.write(line.toUtf8() + '\n');
    // Answers are matched to commands by order alone: the next line in the buffer counts as the
    // reply.
    return readLine(timeoutMs);
}

QStringList CtisimProcess::logLines() const
{
    QFile f(logFile());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

std::optional<QString> CtisimProcess::waitForLog(const QString &pattern, int timeoutMs, int from)
{
    const QRegularExpression re(pattern);
    QElapsedTimer elapsed;
    elapsed.start();
    for (;;) {
        const QStringList lines = logLines();
        // FROM counts non-empty lines, since logLines() drops empty ones: in "a\n\nb\n" a FROM of
        // 1 starts at "b". A negative FROM starts at the first line, and a log that cannot be
        // opened reads as no lines, so the wait goes on.
        for (qsizetype i = std::max<qsizetype>(from, 0); i < lines.size(); ++i) {
            if (re.match(lines[i]).hasMatch())
                return lines[i];
        }
        if (elapsed.elapsed() >= timeoutMs)
            return std::nullopt;
        pump(10);
    }
}
