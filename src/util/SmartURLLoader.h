#pragma once
// A web loader over the one shared network manager that keeps its request and three context values for the
// completion handler, with an optional time limit on the one clock.

#include "platform/time/Clock.h"

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantList>

class SmartURLLoader : public QObject {
    Q_OBJECT
public:
    // What to load: a GET without a body, a POST with one.
    struct Request {
        QUrl url;
        QByteArray method = "GET";
        QByteArray body;
        QByteArray contentType;
    };
    using Fields = QList<QPair<QString, QString>>;

    explicit SmartURLLoader(QObject *parent = nullptr);
    // Starts loading the request at once.
    explicit SmartURLLoader(const Request &request, QObject *parent = nullptr);
    ~SmartURLLoader() override;

    // The manager every loader of the process shares.
    static QNetworkAccessManager &network();
    // Ends the shared manager and the requests under way while the event loop still runs: left to the
    // application's own end, an aborted request's connection on the network thread can outlive it.
    static void endNetwork();

    // A form POST of fields, encoded so that "+", "&" and "=" in a value survive.
    static Request formPost(const QUrl &url, const Fields &fields);
    // fields as application/x-www-form-urlencoded text.
    static QByteArray formBody(const Fields &fields);
    // templ with every "<name>" replaced by its value, percent-encoded for a URL query.
    static QString fillTemplate(QString templ, const Fields &values);

    // Starts loading; a load still running is aborted without reporting.
    void load(const Request &request);
    // Aborts the running load without reporting.
    void close();
    bool isLoading() const { return _reply != nullptr; }
    const Request &request() const { return _request; }

    // Ends a load that has not finished within ms (on the one clock) with ioError; 0: no limit.
    void setTimeout(qint64 ms) { _timeoutMs = ms; }

    // The answer of the last completed load.
    const QByteArray &data() const { return _data; }
    int httpStatus() const { return _httpStatus; }

    // Context for the completion handler.
    QString gridAction;
    QVariantList gridItems;
    bool isHistory = false;

signals:
    // The server answered (the body is in data()).
    void complete(SmartURLLoader *loader);
    // No answer: network failure, an HTTP error status or the time limit. reason holds no request data.
    void ioError(SmartURLLoader *loader, const QString &reason);

private:
    void finished();
    void fail(const QString &reason);

    Request _request;
    QPointer<QNetworkReply> _reply;
    QByteArray _data;
    int _httpStatus = 0;
    qint64 _timeoutMs = 0;
    ClockTimer _timeout;
};
