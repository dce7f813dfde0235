#pragma once
// Cancellable delayed calls on the one clock, bound to an owner: a call never runs after its owner
// is destroyed, and cancelOf(owner) drops every call of an owner (for a view's clear()).

#include "platform/time/Clock.h"

#include <QObject>

#include <functional>

// One delayed call. Copyable; cancel() and start() are harmless when it already ran.
class DelayedCall {
public:
    DelayedCall() = default;
    // Cancels what this handle had scheduled and schedules fn instead (the last trigger wins).
    void start(const QObject *owner, qint64 delayMs, std::function<void()> fn);
    void cancel();
    bool isPending() const;

private:
    friend class Delay;
    explicit DelayedCall(Clock::TimerId id) : _id(id) {}
    Clock::TimerId _id = 0;
};

class Delay {
public:
    // Runs fn once after delayMs (0: at the next turn of the clock), unless cancelled or owner dies.
    static DelayedCall call(const QObject *owner, qint64 delayMs, std::function<void()> fn);
    static void cancelOf(const QObject *owner);
    static int pendingOf(const QObject *owner);
};
