/*
 * Holds the tint's colour and strength for apply, and calls touch after each setter; with the
 * default amount of 0 the image stays as it is.
 */
#pragma once
// Tints a node towards one colour: out = in * (1 - amount) + color * amount; alpha unchanged.

#include "platform/display/DisplayFilter.h"

#include <QColor>

class TintFilter : public DisplayFilter {
    Q_OBJECT
    Q_PROPERTY(qreal amount READ amount WRITE setAmount)
    Q_PROPERTY(QColor color READ color WRITE setColor)
public:
    explicit TintFilter(QColor color = Qt::black, qreal amount = 0, QObject *parent = nullptr)
        : DisplayFilter(parent), _color(color), _amount(amount)
    {
    }
    qreal amount() const { return _amount; }
    void setAmount(qreal a)
    {
        // The bounds keep the result between the source and the tint: 1.5 is stored as 1, which
        // gives the pure tint colour.
        _amount = std::clamp(a, 0.0, 1.0);
        touch();
    }
    QColor color() const { return _color; }
    void setColor(const QColor &c)
    {
        _color = c;
        touch();
    }
    void apply(QImage &img) const override;

private:
    QColor _color;
    qreal _amount;
};
