#pragma once
// Delayed calls on the one clock, bound to an owner: a call never runs after its owner is destroyed,
// and cancelOf(owner) drops every call and timer of an owner (for a view's clear()).

#include "platform/time/Clock.h"

#include <QObject>

#include <functional>

// A delayed call its holder can re-arm and cancel, and that dies with the holder: the clock's timer
// handle (start(owner, delayMs, fn), cancel(), isPending()). The last start wins.
using DelayedCall = ClockTimer;

class Delay {
public:
    // Runs fn once after delayMs (0: at the next turn of the clock), unless the owner dies or is
    // cancelled with cancelOf. Nothing to keep: a call to re-arm or cancel alone is a DelayedCall.
    static Clock::TimerId call(const QObject *owner, qint64 delayMs, std::function<void()> fn)
    {
        return Clock::instance().callLater(delayMs, owner, std::move(fn));
    }
    // Every delayed call, DelayedCall and timer bound to owner. Tweens are not delayed calls: they
    // stop with Tween::killOf.
    static void cancelOf(const QObject *owner) { Clock::instance().cancelOf(owner); }
    static int pendingOf(const QObject *owner) { return Clock::instance().pendingOf(owner); }
};
