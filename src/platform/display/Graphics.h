#pragma once
// The drawing list of a node: fills, gradients, bitmap fills, line styles, rectangles,
// rounded rectangles and paths, recorded once and painted on every frame.

#include <QBrush>
#include <QImage>
#include <QPainterPath>
#include <QPen>

#include <functional>
#include <vector>

class QPainter;

class Graphics {
public:
    explicit Graphics(std::function<void()> changed = {}) : _changed(std::move(changed)) {}

    void clear();

    // A solid fill; alpha 0 still counts for hit tests.
    void beginFill(QRgb rgb, qreal alpha = 1.0);
    // A vertical linear gradient over [top, top + height]; ratios 0..255 as stops.
    void beginVerticalGradientFill(const std::vector<QRgb> &colors, const std::vector<qreal> &alphas,
                                   const std::vector<int> &ratios, qreal top, qreal height);
    // A bitmap fill, repeating from the node's origin.
    void beginBitmapFill(const QImage &image, bool repeat = true, bool smooth = false);
    void endFill();

    // thickness 0 is a hairline; thickness < 0 turns lines off.
    void lineStyle(qreal thickness = -1, QRgb rgb = 0, qreal alpha = 1.0, bool pixelHinting = false);

    void drawRect(qreal x, qreal y, qreal w, qreal h);
    // ellipseW/H: the corner ellipse's width and height (radius = half).
    void drawRoundRect(qreal x, qreal y, qreal w, qreal h, qreal ellipseW, qreal ellipseH = -1);
    // Corner radii: top-left, top-right, bottom-left, bottom-right.
    void drawRoundRectComplex(qreal x, qreal y, qreal w, qreal h, qreal tl, qreal tr, qreal bl, qreal br);
    void drawCircle(qreal x, qreal y, qreal r);
    void drawEllipse(qreal x, qreal y, qreal w, qreal h);
    void drawPath(const QPainterPath &path);
    void moveTo(qreal x, qreal y);
    void lineTo(qreal x, qreal y);
    void curveTo(qreal cx, qreal cy, qreal x, qreal y);

    bool isEmpty() const { return _items.empty() && _open.isEmpty(); }
    QRectF bounds() const;
    // Filled areas (whatever their alpha) and stroked lines.
    bool contains(const QPointF &p) const;
    // The union of the filled areas, for masks.
    QPainterPath fillPath() const;
    void paint(QPainter *painter) const;

private:
    struct Item {
        QPainterPath path;
        QBrush brush;
        QPen pen;
        bool filled = false;
        bool stroked = false;
        bool smooth = true;
        QImage once; // a bitmap fill shown once, at the origin
    };
    void add(const QPainterPath &path);
    void flushOpen();
    void push(const QPainterPath &path);
    void notify();

    std::function<void()> _changed;
    std::vector<Item> _items;
    QBrush _brush;
    bool _filling = false;
    bool _smoothBitmap = true;
    QImage _once;
    QPen _pen;
    bool _stroking = false;
    QPainterPath _open; // moveTo/lineTo/curveTo being drawn
    mutable QRectF _bounds;
    mutable bool _boundsValid = false;
};
