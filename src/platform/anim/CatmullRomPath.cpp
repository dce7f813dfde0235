#include "platform/anim/CatmullRomPath.h"

#include <QLineF>

#include <algorithm>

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
    const double t = (progress - _knots[seg]) / span;

    const QPointF &p1 = _points[seg];
    const QPointF &p2 = _points[seg + 1];
    // Ends are mirrored, so the curve leaves the first point and reaches the last one straight on.
    const QPointF p0 = seg > 0 ? _points[seg - 1] : 2 * p1 - p2;
    const QPointF p3 = seg + 2 < n ? _points[seg + 2] : 2 * p2 - p1;
    const double t2 = t * t;
    const double t3 = t2 * t;
    return 0.5 * ((2 * p1) + (p2 - p0) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t2 +
                  (3 * p1 - p0 - 3 * p2 + p3) * t3);
}
