/*
 * Records shapes, each with the fill and line style in force, and replays them in that order when
 * painted. Complete shapes go through add(), while moveTo, lineTo and curveTo grow one open path
 * that already counts for painting, bounds and hits before it is recorded. The fill and line style
 * calls flush that path first, so it keeps the style it was drawn under. Adding a shape or growing
 * the path drops the cached bounds and calls the change callback.
 */
#include "platform/display/Graphics.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>

namespace {
QColor colorOf(QRgb rgb, qreal alpha)
{
    QColor c = QColor::fromRgb(rgb);
    c.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return c;
}
} // namespace

void Graphics::clear()
{
    _items.clear();
    // The open path is thrown away, not flushed: nothing drawn before survives.
    _open = QPainterPath();
    _filling = false;
    _stroking = false;
    _brush = QBrush();
    _once = QImage();
    _pen = QPen();
    notify();
}

void Graphics::beginFill(QRgb rgb, qreal alpha)
{
    // Must come before the brush changes, or the open path would be recorded with the new fill.
    flushOpen();
    _brush = QBrush(colorOf(rgb, alpha));
    _once = QImage();
    _filling = true;
    _smoothBitmap = true;
}

void Graphics::beginVerticalGradientFill(const std::vector<QRgb> &colors, const std::vector<qreal> &alphas,
                                         const std::vector<int> &ratios, qreal top, qreal height)
{
    flushOpen();
    // The minimum height keeps the two ends of the gradient apart when height is 0 or negative.
    QLinearGradient g(0, top, 0, top + std::max<qreal>(height, 1e-3));
    // Lists of unequal length are cut to the shortest. A ratio of 51 becomes the stop 51 / 255 =
    // 0.2.
    const size_t n = std::min({colors.size(), alphas.size(), ratios.size()});
    for (size_t i = 0; i < n; ++i)
        g.setColorAt(std::clamp(ratios[i], 0, 255) / 255.0, colorOf(colors[i], alphas[i]));
    g.setSpread(QGradient::PadSpread);
    _brush = QBrush(g);
    _once = QImage();
    _filling = true;
    _smoothBitmap = true;
}

void Graphics::beginBitmapFill(const QImage &image, bool repeat, bool smooth)
{
    flushOpen();
    // Without repeat the image goes to _once, which paint() draws at the origin clipped to the
    // shape. The brush then paints nothing, but the shape still counts as filled for contains()
    // and fillPath().
    _brush = repeat ? QBrush(image) : QBrush(Qt::NoBrush);
    _once = repeat ? QImage() : image;
    _filling = true;
    _smoothBitmap = smooth;
}

void Graphics::endFill()
{
    flushOpen();
    _filling = false;
    _brush = QBrush();
    _once = QImage();
}

void Graphics::lineStyle(qreal thickness, QRgb rgb, qreal alpha, bool pixelHinting)
{
    flushOpen();
    if (thickness < 0) {
        _stroking = false;
        return;
    }
    _pen = QPen(colorOf(rgb, alpha), thickness);
    // A cosmetic pen keeps its width on the device however the node is scaled.
    _pen.setCosmetic(thickness == 0);
    _pen.setJoinStyle(Qt::RoundJoin);
    _pen.setCapStyle(pixelHinting ? Qt::SquareCap : Qt::RoundCap);
    _stroking = true;
}

void Graphics::drawRect(qreal x, qreal y, qreal w, qreal h)
{
    QPainterPath p;
    p.addRect(x, y, w, h);
    add(p);
}

void Graphics::drawRoundRect(qreal x, qreal y, qreal w, qreal h, qreal ellipseW, qreal ellipseH)
{
    // A negative height means a round corner: ellipseW 10 alone gives a radius of 5 both ways.
    if (ellipseH < 0)
        ellipseH = ellipseW;
    QPainterPath p;
    p.addRoundedRect(QRectF(x, y, w, h), ellipseW / 2, ellipseH / 2);
    add(p);
}

void Graphics::drawRoundRectComplex(qreal x, qreal y, qreal w, qreal h, qreal tl, qreal tr, qreal bl,
                                    qreal br)
{
    // Two corners on one side may together take that side's length and no more: each corner shrinks
    // by the tighter of its two sides, so one big corner beside square ones keeps its full radius.
    w = std::max<qreal>(0, w);
    h = std::max<qreal>(0, h);
    tl = std::max<qreal>(0, tl);
    tr = std::max<qreal>(0, tr);
    bl = std::max<qreal>(0, bl);
    br = std::max<qreal>(0, br);
    // For a side of 100 with corners 80 and 40 the factor is 100 / 120, which leaves about 66.7
    // and 33.3. A sum of 0 gives 1, so nothing is divided by zero.
    auto fit = [](qreal side, qreal a, qreal b) { return a + b > side ? side / (a + b) : 1.0; };
    const qreal top = fit(w, tl, tr), bottom = fit(w, bl, br), left = fit(h, tl, bl), right = fit(h, tr, br);
    tl *= std::min(top, left);
    tr *= std::min(top, right);
    bl *= std::min(bottom, left);
    br *= std::min(bottom, right);
    QPainterPath p;
    // Runs clockwise from the end of the top-left corner. Each arc turns a quarter by -90, as Qt
    // counts angles counterclockwise; a corner of radius 0 is just the point where two lines meet.
    p.moveTo(x + tl, y);
    p.lineTo(x + w - tr, y);
    if (tr > 0)
        p.arcTo(x + w - 2 * tr, y, 2 * tr, 2 * tr, 90, -90);
    p.lineTo(x + w, y + h - br);
    if (br > 0)
        p.arcTo(x + w - 2 * br, y + h - 2 * br, 2 * br, 2 * br, 0, -90);
    p.lineTo(x + bl, y + h);
    if (bl > 0)
        p.arcTo(x, y + h - 2 * bl, 2 * bl, 2 * bl, 270, -90);
    p.lineTo(x, y + tl);
    if (tl > 0)
        p.arcTo(x, y, 2 * tl, 2 * tl, 180, -90);
    p.closeSubpath();
    add(p);
}

void Graphics::drawCircle(qreal x, qreal y, qreal r)
{
    drawEllipse(x - r, y - r, 2 * r, 2 * r);
}

void Graphics::drawEllipse(qreal x, qreal y, qreal w, qreal h)
{
    QPainterPath p;
    p.addEllipse(QRectF(x, y, w, h));
    add(p);
}

void Graphics::drawPath(const QPainterPath &path)
{
    add(path);
}

void Graphics::moveTo(qreal x, qreal y)
{
    _open.moveTo(x, y);
    notify();
}

void Graphics::lineTo(qreal x, qreal y)
{
    // Without a moveTo the path starts at the origin. That also holds after a flush, which leaves
    // no current point behind.
    if (_open.elementCount() == 0)
        _open.moveTo(0, 0);
    _open.lineTo(x, y);
    notify();
}

void Graphics::curveTo(qreal cx, qreal cy, qreal x, qreal y)
{
    if (_open.elementCount() == 0)
        _open.moveTo(0, 0);
    _open.quadTo(cx, cy, x, y);
    notify();
}

void Graphics::add(const QPainterPath &path)
{
    // The open path was begun earlier, so it is recorded first and stays below the new shape.
    flushOpen();
    push(path);
    notify();
}

void Graphics::flushOpen()
{
    if (_open.elementCount() == 0)
        return;
    QPainterPath p = std::exchange(_open, QPainterPath());
    // A filled path gets its closing edge here, so its outline is stroked all the way round too.
    if (_filling)
        p.closeSubpath();
    push(p);
}

// Records a shape with the fill and line style in force now.
void Graphics::push(const QPainterPath &path)
{
    // With neither fill nor line the shape is dropped, and a later style does not bring it back.
    if (!_filling && !_stroking)
        return;
    _items.push_back({path, _brush, _pen, _filling, _stroking, _smoothBitmap, _once});
}

void Graphics::notify()
{
    // Cleared before the callback, so that a listener asking for bounds() gets fresh ones.
    _boundsValid = false;
    if (_changed)
        _changed();
}

QRectF Graphics::bounds() const
{
    if (_boundsValid)
        return _bounds;
    QRectF r;
    auto addItem = [&r](const QPainterPath &path, bool stroked, const QPen &pen) {
        QRectF b = path.boundingRect();
        if (stroked) {
            // Half the pen lies outside the path. Hairlines count as 1 wide, so a 10 by 10
            // rectangle reports 11 by 11 from -0.5.
            const qreal h = std::max<qreal>(pen.widthF(), 1) / 2;
            b.adjust(-h, -h, h, h);
        }
        r = r.isNull() ? b : r.united(b);
    };
    for (const Item &it : _items)
        addItem(it.path, it.stroked, it.pen);
    if (_open.elementCount())
        addItem(_open, _stroking, _pen);
    _bounds = r;
    _boundsValid = true;
    return r;
}

bool Graphics::contains(const QPointF &p) const
{
    auto hit = [&p](const QPainterPath &path, bool filled, bool stroked, const QPen &pen) {
        if (filled && path.contains(p))
            return true;
        if (stroked) {
            QPainterPathStroker s;
            // The same minimum width as in bounds(), so a hairline can be hit.
            s.setWidth(std::max<qreal>(pen.widthF(), 1));
            return s.createStroke(path).contains(p);
        }
        return false;
    };
    for (const Item &it : _items)
        if (hit(it.path, it.filled, it.stroked, it.pen))
            return true;
    return _open.elementCount() && hit(_open, _filling, _stroking, _pen);
}

QPainterPath Graphics::fillPath() const
{
    QPainterPath all;
    // Under the odd-even rule, two overlapping rectangles would leave a hole where they cross.
    all.setFillRule(Qt::WindingFill);
    for (const Item &it : _items)
        if (it.filled)
            all.addPath(it.path);
    if (_filling && _open.elementCount()) {
        // Closes a copy, so that _open itself can still be continued by lineTo.
        QPainterPath o = _open;
        o.closeSubpath();
        all.addPath(o);
    }
    return all;
}

void Graphics::paint(QPainter *painter) const
{
    auto draw = [painter](const QPainterPath &path, bool filled, const QBrush &brush, const QImage &once,
                          bool stroked, const QPen &pen, bool smooth) {
        painter->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        if (filled && !once.isNull()) {
            painter->save();
            // Intersecting keeps the clip the painter came with; the restore below takes only this
            // one away.
            painter->setClipPath(path, Qt::IntersectClip);
            painter->drawImage(QPointF(0, 0), once);
            painter->restore();
        } else if (filled) {
            painter->fillPath(path, brush);
        }
        // The line goes on after the fill, so its inner half stays visible.
        if (stroked)
            painter->strokePath(path, pen);
    };
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    for (const Item &it : _items)
        draw(it.path, it.filled, it.brush, it.once, it.stroked, it.pen, it.smooth);
    // The unfinished path comes last, above the recorded items, and is closed as flushOpen() would
    // close it, so recording it later does not change its look.
    if (_open.elementCount()) {
        QPainterPath open = _open;
        if (_filling)
            open.closeSubpath();
        draw(open, _filling, _brush, _once, _stroking, _pen, _smoothBitmap);
    }
    painter->restore();
}
