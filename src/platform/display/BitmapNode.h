#pragma once
// A bitmap at the node's origin, drawn with or without smoothing; its whole box takes the pointer.

#include "platform/display/DisplayNode.h"

class BitmapNode : public DisplayNode {
    Q_OBJECT
public:
    explicit BitmapNode(const QImage &image = {}, const QString &name = {}, DisplayNode *parent = nullptr);
    const QImage &image() const { return _image; }
    void setImage(const QImage &image);
    bool smoothing() const { return _smooth; }
    void setSmoothing(bool on);

    QRectF contentRect() const override;
    bool hitContent(const QPointF &local) const override { return contentRect().contains(local); }
    void paintContent(QPainter *painter) const override;

private:
    QImage _image;
    bool _smooth = false;
};
