// ctisim: the simulated call-control server and web service used by the tests and the demo run.
#include "ctisim/CtiSim.h"
#include "util/AppConfig.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QUrl>

#include <cstdio>
#include <unistd.h>

namespace {

// Writes or serves a simulator configuration, depending on the command line. With --write-config,
// main generates a configuration, saves it and exits. Otherwise it loads one, hands it to a CtiSim
// with the log target and scenario, starts listening and enters the event loop. The ready line is
// printed only after listen succeeds, so a caller that waits for it knows both servers are up.
// From then on complete stdin lines go to execute, and each result goes to stdout through answer.
// Start-up failures reported through fail go to stderr and give exit status 2.
int fail(const QString &message)
{
    std::fprintf(stderr, "ctisim: %s\n", qPrintable(message));
    return 2;
}

// The flush matters when stdout is a pipe: the C library then buffers in blocks, and a program
// waiting for the line would not see it.
void answer(const QString &line)
{
    const QByteArray out = line.toUtf8() + '\n';
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ctisim"));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Simulated call-control server and web service.\n"
                       "Control lines are read from stdin (\"help\" lists them)."));
    parser.addHelpOption();
    const QCommandLineOption writeConfig(QStringLiteral("write-config"),
                                         QStringLiteral("Write a configuration with fresh keys and exit."),
                                         QStringLiteral("FILE"));
    const QCommandLineOption config(QStringLiteral("config"), QStringLiteral("The configuration to serve."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption scenario(QStringLiteral("scenario"),
                                      QStringLiteral("The answers per account (JSON)."),
                                      QStringLiteral("FILE"));
    const QCommandLineOption logFile(
        QStringLiteral("log"), QStringLiteral("Append the log here, not to stdout."), QStringLiteral("FILE"));
    const QCommandLineOption port(
        QStringLiteral("port"),
        QStringLiteral("Server port (default: the configuration's; 7399 when writing)."),
        QStringLiteral("PORT"));
    const QCommandLineOption httpPort(
        QStringLiteral("http-port"),
        QStringLiteral("Web port (default: the configuration's; 8081 when writing)."),
        QStringLiteral("PORT"));
    const QCommandLineOption host(
        QStringLiteral("host"), QStringLiteral("Host written into a new configuration (default 127.0.0.1)."),
        QStringLiteral("HOST"));
    parser.addOptions({writeConfig, config, scenario, logFile, port, httpPort, host});
    parser.process(app);

    // Gives the fallback, with ok untouched, when the option is absent. Otherwise text that is no
    // number, or a value such as 70000, clears ok. Zero passes here, so a caller that needs a real
    // port checks for it.
    auto portValue = [&](const QCommandLineOption &o, int fallback, bool *ok) {
        if (!parser.isSet(o))
            return fallback;
        const int v = parser.value(o).toInt(ok);
        *ok = *ok && v >= 0 && v <= 65535;
        return v;
    };
    bool ok = true;

    if (parser.isSet(writeConfig)) {
        const int p = portValue(port, 7399, &ok);
        // The second call is skipped after a failure, because toInt sets ok afresh and a good web
        // port would hide a bad server port.
        const int hp = ok ? portValue(httpPort, 8081, &ok) : 0;
        if (!ok || p == 0 || hp == 0)
            return fail(QStringLiteral("--port and --http-port take a port number 1..65535"));
        const QString h = parser.isSet(host) ? parser.value(host) : QStringLiteral("127.0.0.1");
        const AppConfig c = AppConfig::generate(h, p, QStringLiteral("http://%1:%2").arg(h).arg(hp));
        if (!c.save(parser.value(writeConfig)))
            return fail(QStringLiteral("cannot write %1").arg(parser.value(writeConfig)));
        return 0;
    }

    QString error;
    const std::optional<AppConfig> loaded = AppConfig::load(parser.value(config), &error);
    if (!loaded)
        return fail(error);
    AppConfig c = *loaded;
    // Zero is accepted when serving, unlike when writing. The ready line reads the ports back from
    // the running servers, so it need not echo the numbers given here.
    const int p = portValue(port, c.port, &ok);
    // The web port comes from the configured base address: one ending in :8081 gives 8081, one
    // without a port gives 80.
    const int hp = ok ? portValue(httpPort, QUrl(c.webBase).port(80), &ok) : 0;
    if (!ok)
        return fail(QStringLiteral("--port and --http-port take a port number 0..65535"));
    AppConfig::setCurrent(c);

    CtiSim sim;
    sim.setConfig(c);
    if (parser.isSet(logFile)) {
        if (!sim.setLogFile(parser.value(logFile)))
            return fail(QStringLiteral("cannot write the log %1").arg(parser.value(logFile)));
    } else {
        // Without --log, log lines and answers share stdout, so a program reading the answers must
        // expect both.
        sim.setLogToStdout(true);
    }
    // Without --scenario the simulator gets a default-constructed scenario.
    CtiScenario script;
    if (parser.isSet(scenario)) {
        const auto s = CtiScenario::load(parser.value(scenario), &error);
        if (!s)
            return fail(error);
        script = *s;
    }
    sim.setScenario(script);
    // The casts lose nothing, since portValue has already limited both values to 0..65535.
    if (!sim.listen(c.host, quint16(p), quint16(hp), &error, QUrl(c.webBase).host()))
        return fail(error);
    // Queued, so a quit requested inside execute takes effect only after control returns to the
    // event loop, when the answer to that line has been written.
    QObject::connect(&sim, &CtiSim::quitRequested, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    answer(QStringLiteral("ready %1 %2").arg(sim.server().port()).arg(sim.web().port()));

    // Control lines on stdin; at its end the simulator keeps serving (a demo runs it in the background).
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    // Holds bytes whose newline has not arrived yet, since one read may end in the middle of a
    // line.
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buf[4096];
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        // Zero is the end of input and a negative value an error. The notifier is switched off
        // because a descriptor at its end stays readable and would fire without pause.
        if (n <= 0) {
            input.setEnabled(false);
            return;
        }
        pending.append(buf, n);
        qsizetype nl;
        // One read can bring several lines: "a\nb\nc" runs a and b and leaves c pending. Decoding
        // waits for the whole line, so a UTF-8 character split between two reads is joined first.
        while ((nl = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(nl)).trimmed();
            pending.remove(0, nl + 1);
            if (!line.isEmpty())
                answer(sim.execute(line));
        }
    });
    return app.exec();
}
