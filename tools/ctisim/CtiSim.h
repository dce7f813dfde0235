#pragma once
// The whole test peer: the call-control server, the web service, the scenario, the log and the
// line commands that steer it (stdin in process mode, execute() in-process).

#include "ctisim/CtiScenario.h"
#include "ctisim/CtiServer.h"
#include "ctisim/CtiWeb.h"
#include "util/AppConfig.h"

#include <QFile>
#include <QObject>

#include <memory>

class CtiSim : public QObject {
    Q_OBJECT
public:
    explicit CtiSim(QObject *parent = nullptr);
    ~CtiSim() override;

    // Listens for the link on host:port and for HTTP on webHost:httpPort (0: any free port; an empty
    // webHost: host).
    bool listen(const QString &host, quint16 port, quint16 httpPort, QString *error = nullptr,
                const QString &webHost = {});
    // The keys and web paths; also given to the scrambler.
    void setConfig(const AppConfig &config);
    const AppConfig &config() const { return _config; }
    void setScenario(const CtiScenario &scenario);

    // Log lines go to FILE (appended), or to stdout when FILE is empty.
    bool setLogFile(const QString &file);
    void setLogToStdout(bool on) { _logToStdout = on; }
    // The latest log lines (at most 20,000).
    const QStringList &logLines() const { return _logLines; }

    CtiServer &server() { return _server; }
    CtiWeb &web() { return _web; }

    // Runs one control line and gives the answer line ("ok ..." or "error ...").
    QString execute(const QString &line);
    // The command list, for "help".
    static QString help();

signals:
    void quitRequested();

private:
    void log(const QString &line);

    AppConfig _config;
    CtiServer _server;
    CtiWeb _web;
    std::unique_ptr<QFile> _logFile;
    bool _logToStdout = false;
    QStringList _logLines;
};
