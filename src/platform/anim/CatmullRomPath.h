#pragma once
// A smooth curve through given points (centripetal Catmull-Rom), walked with progress shared out by
// chord length.

#include <QList>
#include <QPointF>

class CatmullRomPath {
public:
    explicit CatmullRomPath(QList<QPointF> points);

    // The point at progress 0..1; progress outside that range extends the end segments.
    QPointF pointAt(double progress) const;
    // The progress at which the curve passes point i.
    double knotProgress(int i) const;
    int count() const { return int(_points.size()); }

private:
    QList<QPointF> _points;
    QList<double> _knots; // progress at each point: 0 .. 1
};
