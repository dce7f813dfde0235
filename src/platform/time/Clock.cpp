#include "platform/time/Clock.h"

#include <QCoreApplication>

namespace {
Clock *g_clock = nullptr;
} // namespace

Clock &Clock::instance()
{
    if (!g_clock)
        g_clock = new Clock(false, QDateTime());
    return *g_clock;
}

Clock &Clock::useManual(const QDateTime &start)
{
    delete g_clock;
    g_clock = new Clock(true, start);
    return *g_clock;
}

Clock &Clock::useReal()
{
    delete g_clock;
    g_clock = new Clock(false, QDateTime());
    return *g_clock;
}

Clock::Clock(bool manual, const QDateTime &start) : _manual(manual), _start(start)
{
    _elapsed.start();
    _timer.setSingleShot(true);
    _timer.setTimerType(Qt::PreciseTimer);
    connect(&_timer, &QTimer::timeout, this, &Clock::onTimer);
}

qint64 Clock::nowMs() const { return _manual ? _manualNow : _elapsed.elapsed(); }

QDateTime Clock::currentDateTime() const
{
    if (!_manual)
        return QDateTime::currentDateTime();
    return _start.addMSecs(_manualNow);
}

Clock::TimerId Clock::callLater(qint64 delayMs, const QObject *owner, std::function<void()> fn)
{
    return schedule(std::max<qint64>(0, delayMs), 0, 0, owner, std::move(fn));
}

Clock::TimerId Clock::callWithin(qint64 delayMs, qint64 toleranceMs, const QObject *owner,
                                 std::function<void()> fn)
{
    return schedule(std::max<qint64>(0, delayMs), 0, std::max<qint64>(0, toleranceMs), owner, std::move(fn));
}

Clock::TimerId Clock::callEvery(qint64 periodMs, const QObject *owner, std::function<void()> fn)
{
    const qint64 period = std::max<qint64>(1, periodMs);
    return schedule(period, period, 0, owner, std::move(fn));
}

Clock::TimerId Clock::schedule(qint64 delayMs, qint64 period, qint64 tolerance, const QObject *owner,
                               std::function<void()> fn)
{
    // Ids come from the one callback registry, unique across clock swaps in tests, so a stale id never
    // cancels someone else's call.
    const TimerId id = _calls.add(owner, std::move(fn));
    if (!id)
        return 0;
    Timing t;
    t.due = nowMs() + delayMs;
    t.latest = t.due + tolerance;
    t.period = period;
    enqueue(id, t);
    rearm();
    return id;
}

void Clock::enqueue(TimerId id, const Timing &timing)
{
    Timing t = timing;
    t.seq = _nextSeq++;
    _queue.emplace(std::make_pair(t.due, t.seq), id);
    _deadlines.emplace(std::make_pair(t.latest, t.seq), id);
    _timing[id] = t;
}

void Clock::drop(TimerId id)
{
    auto it = _timing.find(id);
    if (it == _timing.end())
        return;
    _queue.erase(std::make_pair(it->second.due, it->second.seq));
    _deadlines.erase(std::make_pair(it->second.latest, it->second.seq));
    _timing.erase(it);
}

void Clock::cancel(TimerId id)
{
    _calls.remove(id);
    drop(id);
    rearm();
}

void Clock::cancelOf(const QObject *owner)
{
    for (TimerId id : _calls.removeOwner(owner))
        drop(id);
    rearm();
}

int Clock::pendingOf(const QObject *owner) const
{
    return int(_calls.idsOf(owner).size());
}

bool Clock::isPending(TimerId id) const { return _timing.count(id) != 0; }

int Clock::pendingCount() const { return int(_timing.size()); }

qint64 Clock::msToNext() const
{
    if (_queue.empty())
        return -1;
    return std::max<qint64>(0, _queue.begin()->first.first - nowMs());
}

qint64 Clock::msToNextWake() const
{
    if (_deadlines.empty())
        return -1;
    return std::max<qint64>(0, _deadlines.begin()->first.first - nowMs());
}

void Clock::advance(qint64 ms)
{
    Q_ASSERT(_manual);
    if (!_manual)
        return;
    runUntil(_manualNow + std::max<qint64>(0, ms));
}

void Clock::runUntil(qint64 until)
{
    while (!_queue.empty()) {
        // A wake-up runs every call due by then. Real time wakes up now; manual time at the next time a call
        // must run by, so that a call with a tolerance runs when another one falls due, as it would live.
        const qint64 wake = _manual ? _deadlines.begin()->first.first : until;
        auto first = _queue.begin();
        const qint64 due = first->first.first;
        if (wake > until || due > wake)
            break;
        const TimerId id = first->second;
        auto it = _timing.find(id);
        if (it == _timing.end()) {
            _queue.erase(first);
            continue;
        }
        if (_manual && wake > _manualNow)
            _manualNow = wake;
        Timing t = it->second;
        drop(id);
        const bool repeating = t.period > 0;
        if (repeating) {
            // Re-queue before running so the callback may cancel its own timer.
            // Real time skips beats missed while the loop was busy instead of bursting.
            const qint64 slack = t.latest - t.due;
            t.due = _manual ? due + t.period : std::max(due + t.period, nowMs());
            t.latest = t.due + slack;
            enqueue(id, t);
        }
        if (!_calls.call(id, !repeating) && repeating)
            drop(id); // its owner died
    }
    if (_manual && until > _manualNow)
        _manualNow = until;
    rearm();
}

void Clock::rearm()
{
    if (_manual)
        return;
    if (_deadlines.empty()) {
        _timer.stop();
        return;
    }
    // Armed for the earliest wake-up only: a timer left armed for a cancelled call would wake the process
    // for nothing (a probe's timeout, cancelled by its answer).
    const qint64 target = _deadlines.begin()->first.first;
    if (_timer.isActive() && target == _timerTarget)
        return;
    _timerTarget = target;
    _timer.start(int(std::min<qint64>(msToNextWake(), 24LL * 3600 * 1000)));
}

void Clock::onTimer() { runUntil(nowMs()); }

void ClockTimer::start(const QObject *owner, qint64 delayMs, std::function<void()> fn)
{
    stop();
    _id = Clock::instance().callLater(delayMs, owner, std::move(fn));
}

void ClockTimer::startWithin(const QObject *owner, qint64 delayMs, qint64 toleranceMs,
                             std::function<void()> fn)
{
    stop();
    _id = Clock::instance().callWithin(delayMs, toleranceMs, owner, std::move(fn));
}

void ClockTimer::startRepeating(const QObject *owner, qint64 periodMs, std::function<void()> fn)
{
    stop();
    _id = Clock::instance().callEvery(periodMs, owner, std::move(fn));
}

void ClockTimer::stop()
{
    if (_id)
        Clock::instance().cancel(std::exchange(_id, 0));
}

bool ClockTimer::isActive() const { return _id && Clock::instance().isPending(_id); }
