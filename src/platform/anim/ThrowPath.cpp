#include "platform/anim/ThrowPath.h"

#include <algorithm>
#include <cmath>

namespace {
// The ease's slope at the start: how many times faster than linear it leaves.
double startSlope(const QEasingCurve &ease)
{
    // Two forward differences combined (Richardson), so the curvature at the start does not bias it.
    const double h = 1e-4;
    const double f0 = ease.valueForProgress(0);
    const double coarse = (ease.valueForProgress(h) - f0) / h;
    const double fine = (ease.valueForProgress(h / 2) - f0) / (h / 2);
    const double slope = 2 * fine - coarse;
    // An ease that leaves at rest cannot carry a start speed; treat it as linear.
    return slope > 1e-3 ? slope : 1.0;
}
} // namespace

ThrowPath::ThrowPath(double start, const ThrowParams &params, const QEasingCurve &ease)
    : _ease(ease), _start(start)
{
    const double lo = std::min(params.min, params.max);
    const double hi = std::max(params.min, params.max);
    const qint64 least = std::max<qint64>(0, std::min(params.minDurationMs, params.maxDurationMs));
    const qint64 most = std::max<qint64>(0, std::max(params.minDurationMs, params.maxDurationMs));
    const double speed = std::isfinite(params.velocity) ? params.velocity : 0.0;

    const double natural =
        params.resistance > 0 ? std::abs(speed) / params.resistance * 1000.0 : double(most);
    _naturalMs = qint64(std::llround(std::clamp(natural, double(least), double(most))));

    if (start < lo || start > hi) {
        _returning = true;
        _end = std::clamp(start, lo, hi);
        _change = _end - start;
        _naturalMs = std::clamp(std::max<qint64>(0, params.overshootMs), least, most);
        _durationMs = _naturalMs;
        return;
    }

    _change = _naturalMs > 0 ? speed * (double(_naturalMs) / 1000.0) / startSlope(ease) : 0.0;
    const double naturalEnd = start + _change;
    if (naturalEnd >= lo && naturalEnd <= hi) {
        _end = naturalEnd;
        _durationMs = _naturalMs;
        return;
    }

    // Find when the natural motion reaches the bound (the ease rises monotonically).
    _bounded = true;
    _end = naturalEnd > hi ? hi : lo;
    const double share = (_end - start) / _change; // 0..1 of the natural change
    double a = 0, b = 1;
    for (int i = 0; i < 50; ++i) {
        const double mid = (a + b) / 2;
        (_ease.valueForProgress(mid) < share ? a : b) = mid;
    }
    const double u = b;
    _hitMs = u * double(_naturalMs);
    const double du = 1e-4;
    const double u0 = std::max(0.0, u - du), u1 = std::min(1.0, u + du);
    const double slope = (_ease.valueForProgress(u1) - _ease.valueForProgress(u0)) / (u1 - u0);
    _hitSpeed = _change * slope / double(_naturalMs);
    _bounceMs = std::min(double(std::max<qint64>(0, params.overshootMs)), double(_naturalMs) - _hitMs);
    _durationMs = std::max<qint64>(least, qint64(std::ceil(_hitMs + _bounceMs)));
}

double ThrowPath::naturalAt(double ms) const
{
    if (_naturalMs <= 0)
        return _start + _change;
    return _start + _change * _ease.valueForProgress(std::clamp(ms / double(_naturalMs), 0.0, 1.0));
}

double ThrowPath::valueAt(double ms) const
{
    if (ms >= double(_durationMs))
        return _end;
    if (ms <= 0)
        return _start;
    if (!_bounded)
        return naturalAt(ms);
    if (ms <= _hitMs)
        return naturalAt(ms);
    const double after = ms - _hitMs;
    if (after >= _bounceMs)
        return _end;
    // Out past the bound and back, leaving at the speed of the hit and arriving at rest:
    // w(1-w)^4 has slope 1 at 0 and is flat at 1.
    const double w = after / _bounceMs;
    const double rest = 1 - w;
    return _end + _hitSpeed * _bounceMs * w * rest * rest * rest * rest;
}
