#pragma once
// A node that shows a ready-made widget (a table, a list) inside the scene through a proxy. The widget
// gets its presses only where the stage's hit test finds this node, so covering nodes still cover it.

#include "platform/display/DisplayNode.h"

class QGraphicsProxyWidget;
class QWidget;

class WidgetNode : public DisplayNode {
    Q_OBJECT
public:
    // Takes ownership of widget; it stands at the node's origin.
    explicit WidgetNode(QWidget *widget, const QString &name = {}, DisplayNode *parent = nullptr);
    ~WidgetNode() override;

    QWidget *widget() const { return _widget; }
    QGraphicsProxyWidget *proxy() const { return _proxy; }

    // Sizing resizes the widget; nothing is scaled.
    qreal width() const override { return _size.width(); }
    qreal height() const override { return _size.height(); }
    void setWidth(qreal w) override { resizeWidget(w, _size.height()); }
    void setHeight(qreal h) override { resizeWidget(_size.width(), h); }
    void resizeWidget(qreal w, qreal h);

    QRectF contentRect() const override { return QRectF(QPointF(), _size); }
    bool hitContent(const QPointF &local) const override { return contentRect().contains(local); }
    void paintContent(QPainter *) const override {} // the proxy paints the widget

private:
    QGraphicsProxyWidget *_proxy = nullptr;
    QWidget *_widget = nullptr;
    QSizeF _size;
};
