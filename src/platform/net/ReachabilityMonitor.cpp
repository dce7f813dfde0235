/*
 * Runs a self-renewing probe loop: start() begins it, finish() takes each result and books the
 * next probe, and stop() breaks the chain. An answer and the timeout compete to end a probe, and
 * the first to reach finish() settles it. The generation number ties a result to its own probe, so
 * that a late one cannot be taken for the answer of a newer probe.
 */
#include "platform/net/ReachabilityMonitor.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

ReachabilityMonitor::ReachabilityMonitor(const QUrl &url, QObject *parent) : QObject(parent), _url(url)
{
    _prober = [this](const QUrl &u, std::function<void(bool)> done) { httpProbe(u, std::move(done)); };
}

ReachabilityMonitor::~ReachabilityMonitor()
{
    stop();
}

void ReachabilityMonitor::start()
{
    if (_running)
        return;
    _running = true;
    probe();
}

void ReachabilityMonitor::stop()
{
    _running = false;
    // Cleared here so that a start() right after stop() can probe at once; the guard in probe()
    // would otherwise turn it away.
    _probing = false;
    ++_generation; // an answer still under way is ignored
    _next.stop();
    _timeout.stop();
}

void ReachabilityMonitor::probe()
{
    if (!_running || _probing)
        return;
    _probing = true;
    const quint64 gen = ++_generation;
    // Armed before the prober runs, because the prober may answer within the call, as httpProbe()
    // does for an invalid address, and finish() must then find the timeout to cancel it.
    _timeout.start(PROBE_TIMEOUT_MS, [this, gen] { finish(gen, false); });
    QPointer<ReachabilityMonitor> self(this);
    _prober(_url, [self, gen](bool reachable) {
        if (self)
            self->finish(gen, reachable);
    });
}

void ReachabilityMonitor::finish(quint64 generation, bool reachable)
{
    if (generation != _generation || !_probing)
        return;
    _probing = false;
    _timeout.stop();
    // An empty _available counts as a change, so the first result is reported even when it is
    // false.
    const bool changed = !_available || *_available != reachable;
    _available = reachable;
    // Booked before the report below, so that a handler calling stop() also cancels this next
    // probe. With the address up it comes after 15000 to 60000 ms, with it down after 3000 ms.
    if (_running && reachable)
        _next.startWithin(nullptr, INTERVAL_UP_MS, UP_TOLERANCE_MS, [this] { probe(); });
    else if (_running)
        _next.start(INTERVAL_DOWN_MS, [this] { probe(); });
    if (changed) {
        if (onStatus)
            onStatus(reachable);
        emit statusChanged(reachable);
    }
}

void ReachabilityMonitor::httpProbe(const QUrl &url, std::function<void(bool)> done)
{
    if (!url.isValid() || url.isEmpty()) {
        done(false);
        return;
    }
    if (!_nam)
        _nam = new QNetworkAccessManager(this);
    QNetworkRequest req(url);
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    req.setTransferTimeout(int(PROBE_TIMEOUT_MS));
    QNetworkReply *reply = _nam->head(req);
    connect(reply, &QNetworkReply::finished, this, [this, reply, url, done] {
        reply->deleteLater();
        // Without an HTTP response the attribute is empty and toInt() gives 0, which counts as
        // unreachable.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Some servers refuse HEAD; they are still there, so ask with GET.
        if (status == 405 || status == 501) {
            QNetworkReply *get = _nam->get(QNetworkRequest(url));
            connect(get, &QNetworkReply::readyRead, get, [get] { get->abort(); }); // the head is enough
            connect(get, &QNetworkReply::finished, this, [get, done] {
                get->deleteLater();
                const int s = get->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                // Judged by status alone: after the abort() above, the reply carries an error even
                // though the server answered.
                done(s >= 200 && s < 400);
            });
            return;
        }
        done(reply->error() == QNetworkReply::NoError && status >= 200 && status < 400);
    });
}
