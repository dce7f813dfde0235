/*
 * Builds the shadow from the image's own alpha: the plane is shifted, blurred, scaled and laid
 * under the picture.
 */
#include "platform/display/DropShadowFilter.h"

#include <cmath>

int DropShadowFilter::padding() const
{
    // The whole offset is added whatever the angle, rounded up: a distance of -3.2 adds 4.
    return display_filter::blurReach(_blurX, _blurY) + int(std::ceil(std::abs(_distance)));
}

void DropShadowFilter::apply(QImage &img) const
{
    using namespace display_filter;
    const int w = img.width(), h = img.height();
    const std::vector<float> a = alphaPlane(img);
    const qreal rad = _angle * M_PI / 180.0;
    // Whole pixels only: distance 4 at 45 degrees gives 2.83, so 3 each way.
    const int dx = int(std::lround(std::cos(rad) * _distance));
    const int dy = int(std::lround(std::sin(rad) * _distance));
    std::vector<float> shadow(a.size(), 0.0f);
    for (int y = 0; y < h; ++y) {
        const int sy = y - dy;
        if (sy < 0 || sy >= h)
            continue;
        for (int x = 0; x < w; ++x) {
            const int sx = x - dx;
            // Pixels whose source lies outside the image stay 0.
            if (sx >= 0 && sx < w)
                shadow[size_t(y) * w + x] = a[size_t(sy) * w + sx];
        }
    }
    blurPlane(shadow, w, h, _blurX, _blurY);
    for (float &v : shadow)
        v = std::min(1.0f, v * float(_strength)) * float(_alpha);
    compositeLayer(img, shadow, _color, LayerMode::Under, _knockout);
}
