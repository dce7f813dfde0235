/*
 * Draws an image over whatever the base node paints, and reports a content box covering both.
 */
#include "platform/display/BitmapNode.h"

#include <QPainter>

BitmapNode::BitmapNode(const QImage &image, const QString &name, DisplayNode *parent)
    : DisplayNode(name, parent), _image(image)
{
}

void BitmapNode::setImage(const QImage &image)
{
    _image = image;
    contentChanged();
}

void BitmapNode::setSmoothing(bool on)
{
    _smooth = on;
    // Smoothing leaves the box unchanged, so a repaint and fresh caches are enough.
    update();
    redrawCaches();
}

QRectF BitmapNode::contentRect() const
{
    QRectF r = DisplayNode::contentRect();
    if (_image.isNull())
        return r;
    // Size in logical units: 200x100 pixels at ratio 2 cover 100x50.
    const QRectF b(QPointF(0, 0), _image.deviceIndependentSize());
    return r.isNull() ? b : r.united(b);
}

void BitmapNode::paintContent(QPainter *painter) const
{
    DisplayNode::paintContent(painter);
    if (_image.isNull())
        return;
    // Keeps the smoothing hint from leaking into later painting.
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, _smooth);
    painter->drawImage(QPointF(0, 0), _image);
    painter->restore();
}
