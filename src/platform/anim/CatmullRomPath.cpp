#include "platform/anim/CatmullRomPath.h"

#include <QLineF>

#include <algorithm>
#include <cmath>

CatmullRomPath::CatmullRomPath(QList<QPointF> points) : _points(std::move(points))
{
    double total = 0;
    _knots.reserve(_points.size());
    for (int i = 0; i < _points.size(); ++i) {
        if (i > 0)
            total += QLineF(_points[i - 1], _points[i]).length();
        _knots.append(total);
    }
    for (double &knot : _knots)
        knot = total > 0 ? knot / total : 0;
    if (!_knots.isEmpty())
        _knots.last() = 1.0;
}

double CatmullRomPath::knotProgress(int i) const
{
    if (i < 0 || i >= _knots.size())
        return 0;
    return _knots[i];
}

QPointF CatmullRomPath::pointAt(double progress) const
{
    const int n = int(_points.size());
    if (n == 0)
        return {};
    if (n == 1)
        return _points[0];
    // The segment holding progress; zero-length segments are never chosen inside the range.
    int seg = int(std::upper_bound(_knots.begin(), _knots.end(), progress) - _knots.begin()) - 1;
    seg = std::clamp(seg, 0, n - 2);
    while (seg < n - 2 && _knots[seg + 1] <= _knots[seg])
        ++seg;
    const double span = _knots[seg + 1] - _knots[seg];
    if (span <= 0)
        return progress < 0.5 ? _points.first() : _points.last();
    const double u = (progress - _knots[seg]) / span;

    const QPointF &p1 = _points[seg];
    const QPointF &p2 = _points[seg + 1];
    // Neighbours are the nearest distinct points; at the ends they are mirrored, so the curve leaves
    // the first point and reaches the last one straight on.
    int before = seg - 1;
    while (before >= 0 && _points[before] == p1)
        --before;
    int after = seg + 2;
    while (after < n && _points[after] == p2)
        ++after;
    const QPointF p0 = before >= 0 ? _points[before] : 2 * p1 - p2;
    const QPointF p3 = after < n ? _points[after] : 2 * p2 - p1;

    // Centripetal parametrisation (Barry-Goldman): no loops or cusps where spacing is uneven.
    auto step = [](const QPointF &a, const QPointF &b) {
        return std::max(1e-9, std::sqrt(QLineF(a, b).length()));
    };
    const double t0 = 0;
    const double t1 = t0 + step(p0, p1);
    const double t2 = t1 + step(p1, p2);
    const double t3 = t2 + step(p2, p3);
    const double t = t1 + u * (t2 - t1);
    const QPointF a1 = (t1 - t) / (t1 - t0) * p0 + (t - t0) / (t1 - t0) * p1;
    const QPointF a2 = (t2 - t) / (t2 - t1) * p1 + (t - t1) / (t2 - t1) * p2;
    const QPointF a3 = (t3 - t) / (t3 - t2) * p2 + (t - t2) / (t3 - t2) * p3;
    const QPointF b1 = (t2 - t) / (t2 - t0) * a1 + (t - t0) / (t2 - t0) * a2;
    const QPointF b2 = (t3 - t) / (t3 - t1) * a2 + (t - t1) / (t3 - t1) * a3;
    return (t2 - t) / (t2 - t1) * b1 + (t - t1) / (t2 - t1) * b2;
}
