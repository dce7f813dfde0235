#include "platform/display/FilterEffect.h"

#include "platform/display/DisplayFilter.h"

#include <QPainter>

FilterEffect::FilterEffect(QObject *parent) : QGraphicsEffect(parent) {}

void FilterEffect::setFilters(const QList<DisplayFilter *> &filters)
{
    for (const auto &c : std::exchange(_links, {}))
        disconnect(c);
    _filters.clear();
    for (DisplayFilter *f : filters) {
        _filters.append(f);
        _links.append(connect(f, &DisplayFilter::changed, this, [this] {
            invalidate();
            updateBoundingRect();
            update();
        }));
    }
    invalidate();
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
    const int p = padding();
    return sourceRect.adjusted(-p, -p, p, p);
}

void FilterEffect::invalidate()
{
    _cachedKey = 0;
}

void FilterEffect::sourceChanged(ChangeFlags)
{
    invalidate();
}

void FilterEffect::draw(QPainter *painter)
{
    QPoint offset;
    const QPixmap pm =
        sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::PadToEffectiveBoundingRect);
    if (pm.isNull())
        return;
    // The source pixmap comes from Qt's cache while nothing inside changed; so does our result.
    if (!_cachedKey || _cachedKey != pm.cacheKey() || _cachedOffset != offset) {
        QImage img = pm.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (const auto &f : _filters)
            if (f)
                f->apply(img);
        _cached = img;
        _cachedKey = pm.cacheKey();
        _cachedOffset = offset;
    }
    painter->save();
    painter->setWorldTransform(QTransform());
    painter->drawImage(offset, _cached);
    painter->restore();
}
