#pragma once
// The one graphics effect of a filtered or cached node: draws the node's subtree from a cached
// bitmap and runs its filters over it in order (Qt allows a single effect per item).

#include <QGraphicsEffect>
#include <QList>
#include <QPointer>

class DisplayFilter;

class FilterEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    explicit FilterEffect(QObject *parent = nullptr);
    void setFilters(const QList<DisplayFilter *> &filters);
    int padding() const;
    QRectF boundingRectFor(const QRectF &sourceRect) const override;

protected:
    void draw(QPainter *painter) override;
    void sourceChanged(ChangeFlags flags) override;

private:
    void invalidate();
    QList<QPointer<DisplayFilter>> _filters;
    QList<QMetaObject::Connection> _links;
    QImage _cached;
    qint64 _cachedKey = 0;
    QPoint _cachedOffset;
};
