#pragma once
// The one graphics effect of a filtered or cached node (Qt allows a single effect per item): draws the
// node's subtree into a bitmap, runs its filters over it in order, and reuses the result while only the
// node's position or its own alpha (or an ancestor's) changes. The image is made again when something
// the node shows changes, when a filter changes or when the node is scaled or turned on the device.

#include <QGraphicsEffect>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPointer>
#include <QTransform>

class DisplayFilter;
class DisplayNode;

class FilterEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    explicit FilterEffect(DisplayNode *node);
    void setFilters(const QList<DisplayFilter *> &filters);
    int padding() const;
    QRectF boundingRectFor(const QRectF &sourceRect) const override;

    // Drops the image and the bounds: the next draw makes them again.
    void invalidate() { _valid = _boundsValid = false; }
    // What the subtree paints, in the node's coordinates (DisplayNode::paintedBounds): the node's
    // bounds, so that Qt repaints all of it when the node moves, since it never draws the children itself.
    QRectF sourceBounds() const;
    // Draws the node through its image: world maps the node's coordinates to painter's device, whose
    // translation is taken to whole pixels (an image is never drawn between pixels).
    void drawCached(QPainter *painter);

protected:
    void draw(QPainter *painter) override;
    void sourceChanged(ChangeFlags flags) override;

private:
    void rebuild(const QTransform &linear, qreal dpr, QPainter::RenderHints hints);

    DisplayNode *_node;
    QList<QPointer<DisplayFilter>> _filters;
    QList<QMetaObject::Connection> _links;
    bool _valid = false;
    mutable bool _boundsValid = false;
    mutable QRectF _bounds;
    QTransform _linear;
    qreal _dpr = 1;
    QImage _image;
    QPoint _offset; // the image's top-left in device pixels from the node's snapped origin
    qreal _seenOpacity = -1;
};
