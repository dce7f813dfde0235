#pragma once
// A bitmap filter of a node (shadow, blur, glow, tint, colour matrix). Its parameters are
// properties, so tweens animate them by name; a change redraws the node.

#include <QImage>
#include <QObject>

class DisplayFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // How far the output may reach beyond the source, in pixels on each side.
    virtual int padding() const { return 0; }
    // Filters img (ARGB32 premultiplied, already padded by padding()) in place.
    virtual void apply(QImage &img) const = 0;

signals:
    void changed();

protected:
    void touch() { emit changed(); }
};

namespace display_filter {
// Separable box blur of an alpha (or any single) plane, two passes so it looks soft.
void blurPlane(std::vector<float> &plane, int w, int h, qreal blurX, qreal blurY);
int blurReach(qreal blurX, qreal blurY);
std::vector<float> alphaPlane(const QImage &img);
} // namespace display_filter

namespace display_filter {
// Puts a layer of one colour with the given coverage (0..1 per pixel) into img:
// under the source (outer glow, shadow), over it (inner glow), or alone (knockout).
enum class LayerMode { Under, Over };
void compositeLayer(QImage &img, const std::vector<float> &cover, const QColor &color, LayerMode mode,
                    bool knockout);
} // namespace display_filter
