#include "platform/display/FilterEffect.h"

#include "platform/display/DisplayFilter.h"
#include "platform/display/DisplayNode.h"

#include <QPaintDevice>
#include <QPainter>

#include <cmath>

FilterEffect::FilterEffect(DisplayNode *node) : _node(node) {}

void FilterEffect::setFilters(const QList<DisplayFilter *> &filters)
{
    for (const auto &c : std::exchange(_links, {}))
        disconnect(c);
    _filters.clear();
    for (DisplayFilter *f : filters) {
        _filters.append(f);
        _links.append(connect(f, &DisplayFilter::changed, this, [this] {
            // What the ancestors' images hold of this node changes too.
            _node->redrawCaches();
            updateBoundingRect();
            update();
        }));
    }
    _node->redrawCaches();
    updateBoundingRect();
    update();
}

int FilterEffect::padding() const
{
    int pad = 0;
    for (const auto &f : _filters)
        if (f)
            pad += f->padding();
    return pad;
}

QRectF FilterEffect::boundingRectFor(const QRectF &sourceRect) const
{
    // One pixel more: the image stands at whole pixels, up to half a pixel off the node's own place.
    const int p = padding() + 1;
    return sourceRect.adjusted(-p, -p, p, p);
}

QRectF FilterEffect::sourceBounds() const
{
    if (!_boundsValid) {
        _bounds = _node->paintedBounds();
        _boundsValid = true;
    }
    return _bounds;
}

void FilterEffect::sourceChanged(ChangeFlags flags)
{
    if (!(flags & SourceInvalidated))
        return;
    // The nodes report their own changes (DisplayNode::redrawCaches); this catches what else draws
    // inside (the input fields). Qt reports every fade of the node or an ancestor here as well: a
    // change of the opacity the node is seen with keeps the image.
    const qreal seen = _node->effectiveOpacity();
    if (seen != _seenOpacity) {
        _seenOpacity = seen;
        return;
    }
    _valid = false; // Qt repaints the node; its ancestors hear of it the same way
}

void FilterEffect::draw(QPainter *painter)
{
    drawCached(painter);
}

void FilterEffect::drawCached(QPainter *painter)
{
    const QTransform world = painter->worldTransform();
    const QTransform linear(world.m11(), world.m12(), world.m21(), world.m22(), 0, 0);
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    if (!_valid || linear != _linear || dpr != _dpr)
        rebuild(linear, dpr, painter->renderHints());
    if (_image.isNull())
        return;
    const QPointF at(std::floor(world.dx() * dpr + 0.5) + _offset.x(),
                     std::floor(world.dy() * dpr + 0.5) + _offset.y());
    painter->save();
    painter->setWorldTransform(QTransform());
    painter->drawImage(at / dpr, _image);
    painter->restore();
}

void FilterEffect::rebuild(const QTransform &linear, qreal dpr, QPainter::RenderHints hints)
{
    _valid = true;
    _linear = linear;
    _dpr = dpr;
    _seenOpacity = _node->effectiveOpacity();
    _image = QImage();
    const QRectF bounds = sourceBounds();
    if (bounds.isEmpty())
        return;
    const QTransform device = linear * QTransform::fromScale(dpr, dpr);
    const int pad = int(std::ceil(padding() * dpr));
    const QRect dev = device.mapRect(bounds).toAlignedRect().adjusted(-pad, -pad, pad, pad);
    if (dev.isEmpty())
        return;
    QImage img(dev.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setRenderHints(hints);
        p.setWorldTransform(device * QTransform::fromTranslate(-dev.left(), -dev.top()));
        DisplayNode::renderSubtree(&p, _node, false);
    }
    for (const auto &f : _filters)
        if (f)
            f->apply(img);
    img.setDevicePixelRatio(dpr);
    _image = std::move(img);
    _offset = dev.topLeft();
}
