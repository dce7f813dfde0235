/*
 * Recolours pixels in place through a 4x5 matrix. Setting contrast or brightness folds both into
 * that matrix in rebuild(), while setMatrix() overwrites it directly, and apply() reads the matrix
 * alone. Both routes store the matrix before touch(), so whoever hears changed() finds the new
 * one.
 */
#include "platform/display/ColorMatrixFilter.h"

#include <cmath>

ColorMatrixFilter::ColorMatrixFilter(QObject *parent) : DisplayFilter(parent), _m(identity()) {}

ColorMatrixFilter::ColorMatrixFilter(qreal contrast, qreal brightness, QObject *parent)
    : DisplayFilter(parent), _contrast(contrast), _brightness(brightness)
{
    rebuild();
}

ColorMatrixFilter::Matrix ColorMatrixFilter::identity()
{
    return {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
}

void ColorMatrixFilter::setContrast(qreal c)
{
    _contrast = c;
    rebuild();
}

void ColorMatrixFilter::setBrightness(qreal b)
{
    _brightness = b;
    rebuild();
}

void ColorMatrixFilter::setMatrix(const Matrix &m)
{
    _m = m;
    touch();
}

void ColorMatrixFilter::rebuild()
{
    // The header's formula multiplied out: slope b * c, offset b * 128 * (1 - c). With c 0.5 and b
    // 1, 200 becomes 100 + 64 = 164 and 128 stays.
    const qreal k = _brightness * _contrast;
    const qreal off = _brightness * 128.0 * (1.0 - _contrast);
    _m = {k, 0, 0, 0, off, 0, k, 0, 0, off, 0, 0, k, 0, off, 0, 0, 0, 1, 0};
    touch();
}

void ColorMatrixFilter::apply(QImage &img) const
{
    // Avoids the unpremultiply round trip, whose rounding could shift translucent pixels.
    if (_m == identity())
        return;
    auto clamp255 = [](qreal v) { return int(std::clamp<qreal>(std::round(v), 0, 255)); };
    for (int y = 0; y < img.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb px = line[x];
            const int a0 = qAlpha(px);
            // A premultiplied pixel keeps no colour at alpha 0, so it stays empty whatever the
            // alpha row adds.
            if (a0 == 0)
                continue;
            const QRgb u = qUnpremultiply(px);
            const qreal r = qRed(u), g = qGreen(u), b = qBlue(u), a = a0;
            const int nr = clamp255(_m[0] * r + _m[1] * g + _m[2] * b + _m[3] * a + _m[4]);
            const int ng = clamp255(_m[5] * r + _m[6] * g + _m[7] * b + _m[8] * a + _m[9]);
            const int nb = clamp255(_m[10] * r + _m[11] * g + _m[12] * b + _m[13] * a + _m[14]);
            const int na = clamp255(_m[15] * r + _m[16] * g + _m[17] * b + _m[18] * a + _m[19]);
            line[x] = qPremultiply(qRgba(nr, ng, nb, na));
        }
    }
}
