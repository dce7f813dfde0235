#pragma once
// A repeating timer on the one clock (10 ms unless told otherwise), bound to an owner: the clock's timer
// handle with a period. It stops when stopped, when the owner dies and when the timer itself is destroyed.

#include "platform/time/Clock.h"

#include <QObject>

#include <functional>

class RepeatTimer {
public:
    static constexpr qint64 defaultPeriodMs = 10;

    explicit RepeatTimer(qint64 periodMs = defaultPeriodMs) : _periodMs(std::max<qint64>(1, periodMs)) {}

    // (Re)starts: the first tick comes one period from now.
    void start(const QObject *owner, std::function<void()> fn);
    void stop();
    bool isRunning() const;
    qint64 periodMs() const { return _periodMs; }
    // Takes effect at the next start().
    void setPeriodMs(qint64 periodMs) { _periodMs = std::max<qint64>(1, periodMs); }

private:
    qint64 _periodMs;
    ClockTimer _timer;
};
