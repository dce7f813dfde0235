#include "platform/display/WidgetNode.h"

#include <QGraphicsProxyWidget>
#include <QWidget>

WidgetNode::WidgetNode(QWidget *widget, const QString &name, DisplayNode *parent)
    : DisplayNode(name, parent), _widget(widget)
{
    widget->setMinimumSize(1, 1); // the node decides its size, not the widget's own hints
    _proxy = new QGraphicsProxyWidget(this);
    _proxy->setWidget(widget);
    resizeWidget(widget->width(), widget->height());
}

WidgetNode::~WidgetNode()
{
    delete _proxy; // and the widget, while this node is whole
}

void WidgetNode::resizeWidget(qreal w, qreal h)
{
    const QSizeF size(std::max<qreal>(0, w), std::max<qreal>(0, h));
    _proxy->resize(size);
    if (size == _size)
        return;
    _size = size;
    contentChanged();
}
