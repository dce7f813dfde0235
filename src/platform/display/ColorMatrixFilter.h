#pragma once
// A 4x5 colour matrix over unpremultiplied 0..255 channels, rows R, G, B, A of
// (r, g, b, a, offset). contrast and brightness build the matrix used for the pressed look.

#include "platform/display/DisplayFilter.h"

#include <array>

class ColorMatrixFilter : public DisplayFilter {
    Q_OBJECT
    Q_PROPERTY(qreal contrast READ contrast WRITE setContrast)
    Q_PROPERTY(qreal brightness READ brightness WRITE setBrightness)
public:
    using Matrix = std::array<qreal, 20>;
    explicit ColorMatrixFilter(QObject *parent = nullptr);
    ColorMatrixFilter(qreal contrast, qreal brightness, QObject *parent = nullptr);

    // Contrast c spreads each channel about mid grey, then brightness b scales it:
    //   out = b * ((in - 128) * c + 128)      (1 and 1 leave the picture unchanged)
    qreal contrast() const { return _contrast; }
    qreal brightness() const { return _brightness; }
    void setContrast(qreal c);
    void setBrightness(qreal b);
    // An explicit matrix replaces the contrast/brightness one until either is set again.
    void setMatrix(const Matrix &m);
    const Matrix &matrix() const { return _m; }
    static Matrix identity();

    void apply(QImage &img) const override;

private:
    void rebuild();
    qreal _contrast = 1, _brightness = 1;
    Matrix _m;
};
