#include "platform/display/GlowFilter.h"

void GlowFilter::apply(QImage &img) const
{
    using namespace display_filter;
    const int w = img.width(), h = img.height();
    std::vector<float> a = alphaPlane(img);
    if (_inner) {
        // Coverage grows from the edges inwards: blur the outside (1 - alpha), which also counts
        // everything past the image border as outside, keep it within the shape.
        const int pad = blurReach(_blurX, _blurY);
        const int pw = w + 2 * pad, ph = h + 2 * pad;
        std::vector<float> out(size_t(pw) * ph, 1.0f);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                out[size_t(y + pad) * pw + x + pad] = 1.0f - a[size_t(y) * w + x];
        blurPlane(out, pw, ph, _blurX, _blurY);
        std::vector<float> cover(a.size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t i = size_t(y) * w + x;
                cover[i] = std::min(1.0f, out[size_t(y + pad) * pw + x + pad] * float(_strength)) *
                           float(_alpha) * a[i];
            }
        compositeLayer(img, cover, _color, LayerMode::Over, _knockout);
        return;
    }
    blurPlane(a, w, h, _blurX, _blurY);
    for (float &v : a)
        v = std::min(1.0f, v * float(_strength)) * float(_alpha);
    compositeLayer(img, a, _color, LayerMode::Under, _knockout);
}
