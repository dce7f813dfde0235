#pragma once
// The one clock: every timer, delayed call, heartbeat and tween of the process runs on it.
// Real time in the application (one Qt timer, armed only while something is scheduled);
// manual time in tests, moved on with advance().

#include "platform/callback/CallbackList.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <map>
#include <unordered_map>
#include <utility>

class Clock : public QObject {
    Q_OBJECT
public:
    using TimerId = CallbackId;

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
    // destroyed first, fn never runs. An empty fn schedules nothing (0). For a call that is re-armed,
    // cancelled or dies with its holder, use a ClockTimer.
    TimerId callLater(qint64 delayMs, const QObject *owner, std::function<void()> fn);
    // Runs fn once, no sooner than delayMs and at most toleranceMs later: at the first wake-up of the clock
    // in that span (another call falling due), else at its end. For periodic checks that need not wake an
    // idle process on their own.
    TimerId callWithin(qint64 delayMs, qint64 toleranceMs, const QObject *owner, std::function<void()> fn);
    // Runs fn every periodMs (at least 1) until cancelled or the owner dies.
    TimerId callEvery(qint64 periodMs, const QObject *owner, std::function<void()> fn);
    // Cancels a scheduled call; unknown or finished ids are ignored. Safe inside a callback.
    void cancel(TimerId id);
    // Cancels every call bound to owner (a view's clear()); how many are bound to it now.
    void cancelOf(const QObject *owner);
    int pendingOf(const QObject *owner) const;
    bool isPending(TimerId id) const;
    // Number of calls scheduled now (an idle process has none).
    int pendingCount() const;
    // Milliseconds until the next scheduled call, or -1 when nothing is scheduled.
    qint64 msToNext() const;
    // Milliseconds until the clock must next wake up (a call with a tolerance may wait for a later one),
    // or -1 when nothing is scheduled.
    qint64 msToNextWake() const;

    // Manual clock only: moves time on by ms, running every call that falls due, in time order,
    // with nowMs() equal to each call's due time while it runs (for a call with a tolerance, the time of
    // the wake-up it runs at).
    void advance(qint64 ms);
    // Manual clock only: runs calls already due (delay 0) without moving time.
    void runDue() { advance(0); }

private:
    explicit Clock(bool manual, const QDateTime &start);
    struct Timing {
        qint64 due = 0;
        qint64 latest = 0; // due plus the tolerance: when the clock must wake up for it
        qint64 period = 0; // 0: single shot
        quint64 seq = 0;
    };
    TimerId schedule(qint64 delayMs, qint64 period, qint64 tolerance, const QObject *owner,
                     std::function<void()> fn);
    void enqueue(TimerId id, const Timing &t);
    void drop(TimerId id);
    void runUntil(qint64 until);
    void rearm();
    void onTimer();

    bool _manual;
    QElapsedTimer _elapsed;
    qint64 _manualNow = 0;
    QDateTime _start;
    quint64 _nextSeq = 1;
    CallbackList<> _calls; // the callbacks with their owners, by id
    std::unordered_map<TimerId, Timing> _timing;
    std::multimap<std::pair<qint64, quint64>, TimerId> _queue;     // (due, seq) -> id
    std::multimap<std::pair<qint64, quint64>, TimerId> _deadlines; // (latest, seq) -> id
    // The wake-up the real timer is armed for.
    qint64 _timerTarget = 0;
    QTimer _timer;
};

// The one timer handle on the clock: a re-armable single-shot or repeating call. start() cancels what
// was scheduled before; with an owner the call never runs once the owner is gone; the handle's
// destructor cancels it, so nothing calls back into whoever holds it. Movable, not copyable.
class ClockTimer {
public:
    ClockTimer() = default;
    ~ClockTimer() { stop(); }
    ClockTimer(ClockTimer &&o) noexcept : _id(std::exchange(o._id, 0)) {}
    ClockTimer &operator=(ClockTimer &&o) noexcept
    {
        if (this != &o) {
            stop();
            _id = std::exchange(o._id, 0);
        }
        return *this;
    }
    ClockTimer(const ClockTimer &) = delete;
    ClockTimer &operator=(const ClockTimer &) = delete;

    void start(qint64 delayMs, std::function<void()> fn) { start(nullptr, delayMs, std::move(fn)); }
    void start(const QObject *owner, qint64 delayMs, std::function<void()> fn);
    // The call may run up to toleranceMs late, at another call's wake-up (Clock::callWithin).
    void startWithin(const QObject *owner, qint64 delayMs, qint64 toleranceMs, std::function<void()> fn);
    void startRepeating(qint64 periodMs, std::function<void()> fn)
    {
        startRepeating(nullptr, periodMs, std::move(fn));
    }
    void startRepeating(const QObject *owner, qint64 periodMs, std::function<void()> fn);
    void stop();
    bool isActive() const;
    // The same, in the words of a delayed call.
    void cancel() { stop(); }
    bool isPending() const { return isActive(); }

private:
    Clock::TimerId _id = 0;
};
