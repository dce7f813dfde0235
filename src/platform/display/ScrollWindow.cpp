/*
 * Shows part of a content node either by clipping the node itself or by hiding it and showing an
 * image of it. A move of the content calls refresh(), which in live mode maps the clip again and
 * in snapshot mode moves the image to where the content would be. With a band set, the image
 * covers only the window and its surroundings, and refresh() renders it again when the window
 * nears its edge. The content is not owned and may die first; dispose() gives it back unclipped
 * and visible.
 */
#include "platform/display/ScrollWindow.h"

#include "platform/display/BitmapNode.h"

#include <QGraphicsItem>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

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
        // Only the position is watched here; a change of the content's scale needs a call to
        // refresh(), and a change of its look one to retake().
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
    // The mode is stored first because retake() and clipLive() return at once when it is not
    // theirs.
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
    // The live clip must go before the image is taken, or it would cut off what lies outside the
    // window. The content is hidden only afterwards, once the image can stand in for it.
    _content->clearMask();
    takeStill();
    _content->setVisible(false);
    _image->setVisible(true);
    refresh();
}

void ScrollWindow::takeStill(bool keepShared)
{
    if (_band > 0) {
        // The corners of a QRect are inclusive, hence the - 1. A window from 120.4 to 320.4 with a
        // band of 50 gives rows floor(70.4) = 70 to ceil(370.4) - 1 = 370, 301 in all.
        const QRectF win = windowInContent();
        // Whole pixels of the content, so that the image lands on the pixel grid as the content would.
        const QRect area(QPoint(int(std::floor(win.left())), int(std::floor(win.top() - _band))),
                         QPoint(int(std::ceil(win.right())) - 1, int(std::ceil(win.bottom() + _band)) - 1));
        _image->setImage(renderBand(area, keepShared));
        _stillArea = area;
    } else {
        // A hidden node's parts count as hidden when measured: show the content while it is measured.
        const bool hidden = _content->parentItem() && !_content->isVisibleTo(_content->parentItem());
        if (hidden)
            _content->setVisible(true);
        _stillArea = _content->contentBounds();
        _image->setImage(_content->renderArea(_stillArea));
        if (hidden)
            _content->setVisible(false);
    }
    _imageOrigin = _stillArea.topLeft();
}

QImage ScrollWindow::renderBand(const QRect &area, bool keepShared) const
{
    if (!_content->filters().isEmpty() || _content->hasGraphics())
        return _content->renderArea(area); // the content draws as a whole
    QImage img(area.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QRegion fresh(area);
    QPainter p(&img);
    p.translate(-area.topLeft());
    const QImage &before = _image->image();
    const QRect had = _stillArea.toAlignedRect();
    // Old pixels are reused only if the image matches its recorded area in size. Going from rows
    // 70-370 to 170-470 copies 170-370 and leaves just the 100 rows 371-470 to draw.
    if (keepShared && before.size() == had.size()) {
        const QRect shared = had & area;
        if (!shared.isEmpty()) {
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(shared.topLeft(), before, shared.translated(-had.topLeft()));
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            fresh -= shared;
        }
    }
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    for (const QRect &r : fresh) {
        p.save();
        // Without this clip, an item straddling the edge would be blended a second time over the
        // pixels copied from the old image.
        p.setClipRect(r);
        for (QGraphicsItem *item : _content->childItems()) {
            // Their own visibility: the content itself is hidden behind the image.
            if (!item->isVisibleTo(_content) || item->opacity() <= 0)
                continue;
            auto *child = dynamic_cast<DisplayNode *>(item);
            // Only the parts that reach this piece of the band are drawn: a long list draws a few rows.
            QRectF reach = item->boundingRect() | item->childrenBoundingRect();
            if (child) {
                // Paddings add up, since each filter can spread the result of the one before: 4
                // and 6 widen the reach by 10 on every side.
                int pad = 0;
                for (const DisplayFilter *f : child->filters())
                    pad += f->padding();
                reach.adjust(-pad, -pad, pad, pad);
            }
            if (!item->mapRectToParent(reach).intersects(r))
                continue;
            p.save();
            p.setOpacity(p.opacity() * item->opacity());
            // The item's transform applies first, then the painter's shift to the top-left of the
            // band.
            p.setWorldTransform(item->itemTransform(_content) * p.worldTransform());
            if (child) {
                DisplayNode::renderSubtree(&p, child, true);
            } else {
                QStyleOptionGraphicsItem opt;
                opt.exposedRect = item->boundingRect();
                item->paint(&p, &opt, nullptr);
            }
            p.restore();
        }
        p.restore();
    }
    return img;
}

QRectF ScrollWindow::windowInContent() const
{
    return mapRectToItem(_content, QRectF(0, 0, _w, _h));
}

void ScrollWindow::setStillBand(qreal band)
{
    band = std::max<qreal>(0, band);
    if (band == _band)
        return;
    _band = band;
    retake();
}

void ScrollWindow::refresh()
{
    if (_disposed || !_content)
        return;
    if (_mode == Mode::Live) {
        clipLive();
        return;
    }
    if (_band > 0) {
        // Half a band is kept in reserve on each side. With a band of 50 and an image starting at
        // 70, a window top below 95 renders it again, before the position is worked out from the
        // new origin.
        const QRectF win = windowInContent();
        if (win.top() < _stillArea.top() + _band / 2 || win.bottom() > _stillArea.bottom() - _band / 2)
            takeStill(true);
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
    // The clip lives in the content's coordinates and travels with it, so it must be mapped again
    // after every move to stay over the window.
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
    // A request made in live mode is dropped, not remembered for the next snapshot.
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
    // Set first, so that calls arriving during the clean-up return early and a second dispose(),
    // as from the destructor, does nothing.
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
    // contentRect() is empty from now on, so the change of bounds is announced.
    contentChanged();
}
