#pragma once
// The one clock: every timer, delayed call, heartbeat and tween of the process runs on it.
// Real time in the application (one Qt timer, armed only while something is scheduled);
// manual time in tests, moved on with advance().

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <map>
#include <unordered_map>

class Clock : public QObject {
    Q_OBJECT
public:
    using TimerId = quint64;

    // The process-wide clock. Real unless useManual() was called first.
    static Clock &instance();
    // Switches the process-wide clock to manual time (tests). Cancels everything scheduled.
    static Clock &useManual(const QDateTime &start = QDateTime(QDate(2026, 12, 26), QTime(0, 15, 48), Qt::UTC));
    // Back to real time (tests that need a real event loop, e.g. sockets against ctisim with short waits).
    static Clock &useReal();

    bool isManual() const { return _manual; }

    // Milliseconds since the clock started; monotonic.
    qint64 nowMs() const;
    // The wall time: real local time, or the manual start plus the advanced time.
    QDateTime currentDateTime() const;

    // Runs fn once after delayMs (0: at the next tick / next advance). When owner is given and is
    // destroyed first, fn never runs.
    TimerId callLater(qint64 delayMs, const QObject *owner, std::function<void()> fn);
    // Runs fn every periodMs (at least 1) until cancelled or the owner dies.
    TimerId callEvery(qint64 periodMs, const QObject *owner, std::function<void()> fn);
    // Cancels a scheduled call; unknown or finished ids are ignored. Safe inside a callback.
    void cancel(TimerId id);
    bool isPending(TimerId id) const;
    // Number of calls scheduled now (an idle process has none).
    int pendingCount() const;
    // Milliseconds until the next scheduled call, or -1 when nothing is scheduled.
    qint64 msToNext() const;

    // Manual clock only: moves time on by ms, running every call that falls due, in time order,
    // with nowMs() equal to each call's due time while it runs.
    void advance(qint64 ms);
    // Manual clock only: runs calls already due (delay 0) without moving time.
    void runDue() { advance(0); }

private:
    explicit Clock(bool manual, const QDateTime &start);
    struct Entry {
        qint64 due = 0;
        qint64 period = 0; // 0: single shot
        QPointer<const QObject> owner;
        bool hasOwner = false;
        std::function<void()> fn;
        quint64 seq = 0;
    };
    TimerId schedule(qint64 delayMs, qint64 period, const QObject *owner, std::function<void()> fn);
    void runUntil(qint64 until);
    void rearm();
    void onTimer();

    bool _manual;
    QElapsedTimer _elapsed;
    qint64 _manualNow = 0;
    QDateTime _start;
    quint64 _nextSeq = 1;
    std::unordered_map<TimerId, Entry> _entries;
    std::multimap<std::pair<qint64, quint64>, TimerId> _queue; // (due, seq) -> id
    QTimer _timer;
};

// A re-armable single-shot or repeating timer owned by one object: start() cancels what was
// scheduled before, and the destructor cancels it, so nothing calls back into a destroyed owner.
class ClockTimer {
public:
    ClockTimer() = default;
    ~ClockTimer() { stop(); }
    ClockTimer(const ClockTimer &) = delete;
    ClockTimer &operator=(const ClockTimer &) = delete;

    void start(qint64 delayMs, std::function<void()> fn);
    void startRepeating(qint64 periodMs, std::function<void()> fn);
    void stop();
    bool isActive() const;

private:
    Clock::TimerId _id = 0;
};
