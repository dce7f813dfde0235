/*
 * Holds two blur extents whose setters emit changed() through touch(), and from which padding()
 * derives the margin around the picture.
 */
#pragma once
// Softens a node by blurX by blurY pixels.

#include "platform/display/DisplayFilter.h"

class BlurFilter : public DisplayFilter {
    Q_OBJECT
    Q_PROPERTY(qreal blurX READ blurX WRITE setBlurX)
    Q_PROPERTY(qreal blurY READ blurY WRITE setBlurY)
public:
    explicit BlurFilter(qreal blurX = 4, qreal blurY = 4, QObject *parent = nullptr)
        : DisplayFilter(parent), _blurX(blurX), _blurY(blurY)
    {
    }
    qreal blurX() const { return _blurX; }
    qreal blurY() const { return _blurY; }
    void setBlurX(qreal v)
    {
        // A negative extent is stored as 0.
        _blurX = std::max<qreal>(0, v);
        touch();
    }
    void setBlurY(qreal v)
    {
        _blurY = std::max<qreal>(0, v);
        touch();
    }
    // The larger extent sets one margin for both axes: 4 by 4 gives 3 pixels.
    int padding() const override { return display_filter::blurReach(_blurX, _blurY); }
    void apply(QImage &img) const override;

private:
    qreal _blurX, _blurY;
};
