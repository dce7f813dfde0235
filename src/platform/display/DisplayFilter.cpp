/*
 * Turns an image's alpha into a plane of floats, softens such planes and paints them back as a
 * layer of one colour. Planes hold w * h values row by row without gaps, so a plane must come from
 * an image of the same size as the one it is composited into.
 */
#include "platform/display/DisplayFilter.h"

#include <QColor>

#include <cmath>

namespace display_filter {

namespace {
// One box pass of radius r along rows (stride 1) or columns (stride w); edges read as 0.
void boxPass(std::vector<float> &src, std::vector<float> &dst, int len, int count, int step, int lineStep,
             int r)
{
    // The divisor counts the full window even where it hangs over an edge, so values fade towards
    // the border. With r = 1, a lone 1 becomes three cells of 1/3.
    const float inv = 1.0f / float(2 * r + 1);
    for (int line = 0; line < count; ++line) {
        const int base = line * lineStep;
        float sum = 0;
        // Seeds the sum with the window of cell 0. Each later cell adds one value and drops one,
        // so the cost doesn't grow with r.
        for (int i = 0; i <= std::min(r, len - 1); ++i)
            sum += src[base + i * step];
        for (int i = 0; i < len; ++i) {
            dst[base + i * step] = sum * inv;
            const int add = i + r + 1;
            const int sub = i - r;
            if (add < len)
                sum += src[base + add * step];
            if (sub >= 0)
                sum -= src[base + sub * step];
        }
    }
}
} // namespace

// The extra pixel covers the rounding of the radius: blur 6 gives radius 2, two passes reach 4,
// and 6 / 2 + 1 is 4.
int blurReach(qreal blurX, qreal blurY)
{
    // Two passes of radius blur/4 reach about blur/2 on each side.
    return int(std::ceil(std::max(blurX, blurY) / 2.0)) + 1;
}

void blurPlane(std::vector<float> &plane, int w, int h, qreal blurX, qreal blurY)
{
    // A blur below 2 rounds to radius 0, and that axis is then skipped.
    const int rx = int(std::lround(std::max<qreal>(0, blurX) / 4.0));
    const int ry = int(std::lround(std::max<qreal>(0, blurY) / 4.0));
    std::vector<float> tmp(plane.size());
    for (int pass = 0; pass < 2; ++pass) {
        if (rx > 0) {
            // The running sum still needs source cells it has already passed, so the pass writes
            // to a second buffer and the two are swapped.
            boxPass(plane, tmp, w, h, 1, w, rx);
            plane.swap(tmp);
        }
        if (ry > 0) {
            boxPass(plane, tmp, h, w, w, 1, ry);
            plane.swap(tmp);
        }
    }
}

std::vector<float> alphaPlane(const QImage &img)
{
    const int w = img.width(), h = img.height();
    std::vector<float> a(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < w; ++x)
            a[size_t(y) * w + x] = qAlpha(line[x]) / 255.0f;
    }
    return a;
}

void compositeLayer(QImage &img, const std::vector<float> &cover, const QColor &color, LayerMode mode,
                    bool knockout)
{
    const int w = img.width(), h = img.height();
    const float cr = color.red(), cg = color.green(), cb = color.blue();
    for (int y = 0; y < h; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const float la = std::clamp(cover[size_t(y) * w + x], 0.0f, 1.0f);
            const QRgb s = line[x];
            const float sa = qAlpha(s) / 255.0f;
            float r, g, b, a;
            if (mode == LayerMode::Under) {
                // The layer shows only through what the source leaves open: coverage 0.5 under
                // alpha 0.5 adds 0.25, for a total of 0.75.
                const float k = la * (1 - sa);
                if (knockout) {
                    r = cr * k, g = cg * k, b = cb * k, a = k;
                } else {
                    r = qRed(s) + cr * k, g = qGreen(s) + cg * k, b = qBlue(s) + cb * k, a = sa + k;
                }
            } else {
                if (knockout) {
                    r = cr * la, g = cg * la, b = cb * la, a = la;
                } else {
                    r = cr * la + qRed(s) * (1 - la), g = cg * la + qGreen(s) * (1 - la);
                    b = cb * la + qBlue(s) * (1 - la), a = la + sa * (1 - la);
                }
            }
            const int ia = std::clamp(int(std::lround(a * 255)), 0, 255);
            // A premultiplied channel must not exceed its alpha, which separate rounding could
            // otherwise cause.
            auto c = [ia](float v) { return std::clamp(int(std::lround(v)), 0, ia); };
            line[x] = qRgba(c(r), c(g), c(b), ia);
        }
    }
}

} // namespace display_filter
