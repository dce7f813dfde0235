/*
 * Blurs an image in place by splitting it into four float planes, blurring each one, and packing
 * the rounded results back into pixels.
 */
#include "platform/display/BlurFilter.h"

#include <cmath>

void BlurFilter::apply(QImage &img) const
{
    // One positive amount is enough to go on.
    if (_blurX <= 0 && _blurY <= 0)
        return;
    const int w = img.width(), h = img.height();
    std::vector<float> ch[4];
    for (auto &c : ch)
        c.resize(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        // Rows are read as 32-bit pixels; the const access avoids detaching shared image data.
        const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * w + x;
            ch[0][i] = qRed(line[x]);
            ch[1][i] = qGreen(line[x]);
            ch[2][i] = qBlue(line[x]);
            ch[3][i] = qAlpha(line[x]);
        }
    }
    for (auto &c : ch)
        display_filter::blurPlane(c, w, h, _blurX, _blurY);
    for (int y = 0; y < h; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * w + x;
            // Alpha comes first because it caps the colours: with alpha 100, a red of 100.6 rounds
            // to 101 and is cut to 100.
            const int a = std::clamp(int(std::lround(ch[3][i])), 0, 255);
            auto c = [a](float v) { return std::clamp(int(std::lround(v)), 0, a); };
            line[x] = qRgba(c(ch[0][i]), c(ch[1][i]), c(ch[2][i]), a); // stays premultiplied
        }
    }
}
