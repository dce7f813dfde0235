#pragma once
// The planned motion of a throw: its duration, its resting value and its value at any time.

#include "platform/anim/Throw.h"

#include <QEasingCurve>

class ThrowPath {
public:
    ThrowPath(double start, const ThrowParams &params, const QEasingCurve &ease = Ease::standard());

    qint64 durationMs() const { return _durationMs; }
    double end() const { return _end; }
    // The value at time ms since the start (clamped to the throw's duration).
    double valueAt(double ms) const;
    // The natural (unbounded) duration: speed over resistance, within the least and greatest duration.
    qint64 naturalDurationMs() const { return _naturalMs; }

private:
    double naturalAt(double ms) const;

    QEasingCurve _ease;
    double _start = 0;
    double _change = 0; // of the natural motion over _naturalMs
    qint64 _naturalMs = 0;
    double _end = 0;
    qint64 _durationMs = 0;
    // Past a bound: the natural motion until _hitMs, then out and back to the bound in _bounceMs.
    bool _bounded = false;
    double _hitMs = 0;
    double _hitSpeed = 0; // units per ms
    double _bounceMs = 0;
    // Starting outside the bounds: straight back in over the whole duration.
    bool _returning = false;
};
