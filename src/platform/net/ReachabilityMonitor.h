#pragma once
// Watches whether one web address answers: probes it on its own rhythm (on the one clock) and
// reports the first result and every change.

#include "platform/time/Clock.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

class ReachabilityMonitor : public QObject {
    Q_OBJECT
public:
    // Probes once and answers through done(reachable); must answer exactly once.
    using Prober = std::function<void(const QUrl &, std::function<void(bool)> done)>;

    static constexpr qint64 INTERVAL_UP_MS = 15000;   // while the address answers
    static constexpr qint64 INTERVAL_DOWN_MS = 3000;  // while it does not: notice the return soon
    static constexpr qint64 PROBE_TIMEOUT_MS = 10000; // a probe without an answer counts as down
    // While it answers, a probe waits up to this much longer for another wake-up of the clock (a heartbeat),
    // so that an idle process is never woken for a probe alone.
    static constexpr qint64 UP_TOLERANCE_MS = 45000;

    explicit ReachabilityMonitor(const QUrl &url, QObject *parent = nullptr);
    ~ReachabilityMonitor() override;

    // Replaces the HTTP probe (tests).
    void setProber(Prober prober) { _prober = std::move(prober); }

    void start();
    void stop();
    bool isRunning() const { return _running; }
    // The last result; nothing before the first probe has answered.
    std::optional<bool> available() const { return _available; }
    const QUrl &url() const { return _url; }

    // Called with the state on the first result and on every change.
    std::function<void(bool available)> onStatus;

signals:
    void statusChanged(bool available);

private:
    void probe();
    void finish(quint64 generation, bool reachable);
    void httpProbe(const QUrl &url, std::function<void(bool)> done);

    QUrl _url;
    Prober _prober;
    bool _running = false;
    bool _probing = false;
    quint64 _generation = 0;
    std::optional<bool> _available;
    ClockTimer _next;
    ClockTimer _timeout;
    QNetworkAccessManager *_nam = nullptr;
};
