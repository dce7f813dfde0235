#include "platform/display/ScrollWindow.h"

#include "platform/display/BitmapNode.h"

ScrollWindow::ScrollWindow(DisplayNode *content, qreal width, qreal height, const QString &name,
                           DisplayNode *parent)
    : DisplayNode(name, parent), _content(content), _w(std::max<qreal>(0, width)),
      _h(std::max<qreal>(0, height))
{
    setMouseEnabled(false);
    setClipRect(QRectF(0, 0, _w, _h));
    _image = new BitmapNode({}, QStringLiteral("bmStill"), this);
    _image->setSmoothing(false);
    _image->setMouseEnabled(false);
    _image->setVisible(false);
    if (_content) {
        for (auto sig : {&QGraphicsObject::xChanged, &QGraphicsObject::yChanged})
            _links.append(connect(_content, sig, this, [this] { refresh(); }));
    }
    clipLive();
}

ScrollWindow::~ScrollWindow()
{
    dispose();
}

void ScrollWindow::setMode(Mode mode)
{
    if (_disposed || mode == _mode)
        return;
    _mode = mode;
    if (mode == Mode::Snapshot) {
        retake();
    } else {
        _image->setVisible(false);
        _image->setImage({});
        setListening(false);
        if (_content)
            _content->setVisible(true);
        clipLive();
    }
}

void ScrollWindow::retake()
{
    if (_disposed || _mode != Mode::Snapshot || !_content)
        return;
    _content->clearMask();
    _image->setImage(_content->snapshot(1.0, &_imageOrigin));
    _content->setVisible(false);
    _image->setVisible(true);
    refresh();
}

void ScrollWindow::refresh()
{
    if (_disposed || !_content)
        return;
    if (_mode == Mode::Live) {
        clipLive();
        return;
    }
    // The content's transform without scaling: place the image where the content would draw it.
    const QPointF at = _content->mapToItem(this, _imageOrigin);
    _image->setPos(at);
    _image->setScaleX(_content->scaleX());
    _image->setScaleY(_content->scaleY());
}

void ScrollWindow::clipLive()
{
    if (_disposed || !_content || _mode != Mode::Live)
        return;
    // The clip is the window's rectangle, seen from the content.
    QPainterPath window;
    window.addRect(QRectF(0, 0, _w, _h));
    _content->setClipPath(mapToItem(_content, window));
}

void ScrollWindow::setWindowSize(qreal width, qreal height)
{
    _w = std::max<qreal>(0, width);
    _h = std::max<qreal>(0, height);
    setClipRect(QRectF(0, 0, _w, _h));
    if (_mode == Mode::Snapshot)
        retake();
    else
        clipLive();
}

void ScrollWindow::setListening(bool on)
{
    _listening = on && _mode == Mode::Snapshot && !_disposed;
    setMouseEnabled(_listening);
}

bool ScrollWindow::hitContent(const QPointF &local) const
{
    return _listening && QRectF(0, 0, _w, _h).contains(local);
}

void ScrollWindow::dispose()
{
    if (_disposed)
        return;
    _disposed = true;
    for (const auto &c : std::exchange(_links, {}))
        disconnect(c);
    setListening(false);
    if (_content) {
        _content->clearMask();
        _content->setVisible(true);
    }
    _image->setVisible(false);
    _image->setImage({});
    contentChanged();
}
