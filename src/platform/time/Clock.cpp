#include "platform/time/Clock.h"

#include <QCoreApplication>

namespace {
Clock *g_clock = nullptr;
// Ids stay unique across clock swaps in tests, so a stale id never cancels someone else's call.
quint64 g_nextId = 1;
}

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
    return schedule(std::max<qint64>(0, delayMs), 0, owner, std::move(fn));
}

Clock::TimerId Clock::callEvery(qint64 periodMs, const QObject *owner, std::function<void()> fn)
{
    const qint64 period = std::max<qint64>(1, periodMs);
    return schedule(period, period, owner, std::move(fn));
}

Clock::TimerId Clock::schedule(qint64 delayMs, qint64 period, const QObject *owner, std::function<void()> fn)
{
    const TimerId id = g_nextId++;
    Entry e;
    e.due = nowMs() + delayMs;
    e.period = period;
    e.owner = owner;
    e.hasOwner = owner != nullptr;
    e.fn = std::move(fn);
    e.seq = _nextSeq++;
    _queue.emplace(std::make_pair(e.due, e.seq), id);
    _entries.emplace(id, std::move(e));
    rearm();
    return id;
}

void Clock::cancel(TimerId id)
{
    auto it = _entries.find(id);
    if (it == _entries.end())
        return;
    _queue.erase(std::make_pair(it->second.due, it->second.seq));
    _entries.erase(it);
    rearm();
}

bool Clock::isPending(TimerId id) const { return _entries.count(id) != 0; }

int Clock::pendingCount() const { return int(_entries.size()); }

qint64 Clock::msToNext() const
{
    if (_queue.empty())
        return -1;
    return std::max<qint64>(0, _queue.begin()->first.first - nowMs());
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
        auto first = _queue.begin();
        const qint64 due = first->first.first;
        if (due > until)
            break;
        const TimerId id = first->second;
        _queue.erase(first);
        auto it = _entries.find(id);
        if (it == _entries.end())
            continue;
        if (_manual && due > _manualNow)
            _manualNow = due;
        Entry &e = it->second;
        if (e.hasOwner && e.owner.isNull()) {
            _entries.erase(it);
            continue;
        }
        std::function<void()> fn;
        if (e.period > 0) {
            // Re-queue before running so the callback may cancel its own timer.
            // Real time skips beats missed while the loop was busy instead of bursting.
            e.due = _manual ? due + e.period : std::max(due + e.period, nowMs());
            e.seq = _nextSeq++;
            _queue.emplace(std::make_pair(e.due, e.seq), id);
            fn = e.fn;
        } else {
            fn = std::move(e.fn);
            _entries.erase(it);
        }
        if (fn)
            fn();
    }
    if (_manual && until > _manualNow)
        _manualNow = until;
    rearm();
}

void Clock::rearm()
{
    if (_manual)
        return;
    if (_queue.empty()) {
        _timer.stop();
        return;
    }
    const qint64 wait = msToNext();
    if (!_timer.isActive() || _timer.remainingTime() > wait || _timer.remainingTime() < 0)
        _timer.start(int(std::min<qint64>(wait, 24LL * 3600 * 1000)));
}

void Clock::onTimer() { runUntil(nowMs()); }

void ClockTimer::start(qint64 delayMs, std::function<void()> fn)
{
    stop();
    _id = Clock::instance().callLater(delayMs, nullptr, std::move(fn));
}

void ClockTimer::startRepeating(qint64 periodMs, std::function<void()> fn)
{
    stop();
    _id = Clock::instance().callEvery(periodMs, nullptr, std::move(fn));
}

void ClockTimer::stop()
{
    if (_id) {
        Clock::instance().cancel(_id);
        _id = 0;
    }
}

bool ClockTimer::isActive() const { return _id && Clock::instance().isPending(_id); }
