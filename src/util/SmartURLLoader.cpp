/*
 * Runs one web request at a time for each loader, over a network manager that is created on first
 * use. load() closes the running reply and keeps the new one in _reply, which marks the load as
 * current. finished() and fail() both clear _reply and stop the time limit before they emit, so
 * isLoading() is already false inside a handler.
 */
#include "util/SmartURLLoader.h"

#include <QCoreApplication>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

SmartURLLoader::SmartURLLoader(QObject *parent) : QObject(parent) {}

SmartURLLoader::SmartURLLoader(const Request &request, QObject *parent) : QObject(parent)
{
    load(request);
}

SmartURLLoader::~SmartURLLoader()
{
    close();
}

namespace {
// Owned by the application so that it goes with it at the latest; the plain pointer keeps it reachable when
// the process ends by exit() with the application alive.
QNetworkAccessManager *manager = nullptr;
QPointer<QNetworkAccessManager> alive;
} // namespace

void SmartURLLoader::endNetwork()
{
    QCoreApplication::processEvents();
    // processEvents() leaves deferred deletions alone, so replies handed to deleteLater() are
    // deleted here, while their manager still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The guarded pointer is null if the application has already deleted the manager, and deleting
    // null does nothing.
    delete alive.data();
    manager = nullptr;
}

QNetworkAccessManager &SmartURLLoader::network()
{
    // alive turns null when the manager is deleted, whoever deletes it; the plain pointer would
    // not show that.
    if (!alive) {
        manager = new QNetworkAccessManager(QCoreApplication::instance());
        alive = manager;
        // Certificates are checked by Qt's defaults; only redirects need allowing explicitly.
        manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    }
    return *manager;
}

QByteArray SmartURLLoader::formBody(const Fields &fields)
{
    QByteArray body;
    for (const auto &[name, value] : fields) {
        // The fields a = "1 2" and b = "x&y" give a=1%202&b=x%26y.
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return body;
}

SmartURLLoader::Request SmartURLLoader::formPost(const QUrl &url, const Fields &fields)
{
    Request request;
    request.url = url;
    request.method = "POST";
    request.body = formBody(fields);
    request.contentType = "application/x-www-form-urlencoded";
    return request;
}

QString SmartURLLoader::fillTemplate(QString templ, const Fields &values)
{
    // The replacements run one after another on the same text. An encoded value holds no angle
    // brackets, so it cannot form a placeholder for a later field.
    for (const auto &[name, value] : values)
        templ.replace(QLatin1Char('<') + name + QLatin1Char('>'),
                      QString::fromLatin1(QUrl::toPercentEncoding(value)));
    return templ;
}

void SmartURLLoader::load(const Request &request)
{
    close();
    _request = request;
    _data.clear();
    _httpStatus = 0;
    QNetworkRequest req(request.url);
    if (!request.contentType.isEmpty())
        req.setHeader(QNetworkRequest::ContentTypeHeader, request.contentType);
    QNetworkReply *reply = request.method == "GET"
                               ? network().get(req)
                               : network().sendCustomRequest(req, request.method, request.body);
    _reply = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        if (reply == _reply)
            finished();
    });
    // The limit is read only here, so setTimeout() acts from the next load on.
    if (_timeoutMs > 0)
        _timeout.start(_timeoutMs, [this] { fail(QStringLiteral("timeout")); });
}

void SmartURLLoader::close()
{
    _timeout.stop();
    if (QNetworkReply *reply = _reply) {
        // Cleared and disconnected before abort(), which emits finished() itself and would
        // otherwise report the closed load as an error.
        _reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void SmartURLLoader::finished()
{
    QNetworkReply *reply = _reply;
    _reply = nullptr;
    _timeout.stop();
    // Deletion is deferred because this runs inside the reply's own signal; the reply can still be
    // read below.
    reply->deleteLater();
    // Without an HTTP answer the attribute is invalid and gives 0. It is set before the error
    // check, so an ioError handler can read the status too.
    _httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError) {
        // errorString() can quote the URL; report only the error kind.
        emit ioError(this, QStringLiteral("network error %1").arg(int(reply->error())));
        return;
    }
    _data = reply->readAll();
    emit complete(this);
}

void SmartURLLoader::fail(const QString &reason)
{
    close();
    emit ioError(this, reason);
}
