/*
 * Blends an image towards the tint colour in place, pixel by pixel.
 */
#include "platform/display/TintFilter.h"

#include <cmath>

void TintFilter::apply(QImage &img) const
{
    if (_amount <= 0)
        return;
    const qreal k = _amount, keep = 1 - _amount;
    const qreal tr = _color.red() * k, tg = _color.green() * k, tb = _color.blue() * k;
    for (int y = 0; y < img.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const int a = qAlpha(line[x]);
            if (a == 0)
                continue;
            // Pixels are premultiplied, so colour is mixed in plain form and multiplied by the
            // unchanged alpha again: red 200 at amount 0.25 towards 0 becomes 150.
            const QRgb u = qUnpremultiply(line[x]);
            line[x] = qPremultiply(qRgba(int(std::lround(qRed(u) * keep + tr)),
                                         int(std::lround(qGreen(u) * keep + tg)),
                                         int(std::lround(qBlue(u) * keep + tb)), a));
        }
    }
}
