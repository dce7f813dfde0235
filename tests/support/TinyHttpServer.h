#pragma once
// A tiny HTTP/1.1 server for tests: fixed answers per path, counts the requests it served.

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTcpServer>

class TinyHttpServer : public QObject {
    Q_OBJECT
public:
    struct Answer {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/octet-stream";
    };

    TinyHttpServer();

    void setAnswer(const QString &path, Answer answer) { _answers.insert(path, std::move(answer)); }
    void setAnswer(const QString &path, int status, const QByteArray &body,
                   const QByteArray &type = "application/octet-stream")
    {
        setAnswer(path, Answer{status, body, type});
    }
    // Connections are accepted and then never answered (a hanging server).
    void setSilent(bool silent) { _silent = silent; }

    quint16 port() const { return _server.serverPort(); }
    // "http://127.0.0.1:<port>" + path
    QString url(const QString &path) const;
    int hits(const QString &path) const { return _hits.value(path); }
    int totalHits() const { return _total; }
    QByteArray lastMethod() const { return _lastMethod; }

private:
    void serve(QTcpSocket *socket);

    QTcpServer _server;
    QHash<QString, Answer> _answers;
    QHash<QString, int> _hits;
    int _total = 0;
    bool _silent = false;
    QByteArray _lastMethod;
};
