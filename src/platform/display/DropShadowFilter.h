/*
 * Keeps the parameters that padding() and apply() read, and exposes all but knockout as Qt
 * properties. Each setter stores its value, limited where a range matters, and then calls touch(),
 * so the new value is already in place when touch() runs.
 */
#pragma once
// A soft shadow of a node, offset by distance along angle (degrees, 45 = down right).

#include "platform/display/DisplayFilter.h"

#include <QColor>

class DropShadowFilter : public DisplayFilter {
    Q_OBJECT
    Q_PROPERTY(qreal distance READ distance WRITE setDistance)
    Q_PROPERTY(qreal angle READ angle WRITE setAngle)
    Q_PROPERTY(qreal alpha READ alpha WRITE setAlpha)
    Q_PROPERTY(qreal blurX READ blurX WRITE setBlurX)
    Q_PROPERTY(qreal blurY READ blurY WRITE setBlurY)
    Q_PROPERTY(qreal strength READ strength WRITE setStrength)
    Q_PROPERTY(QColor color READ color WRITE setColor)
public:
    explicit DropShadowFilter(qreal distance = 4, qreal angle = 45, QColor color = Qt::black, qreal alpha = 1,
                              qreal blurX = 4, qreal blurY = 4, qreal strength = 1, QObject *parent = nullptr)
        : DisplayFilter(parent), _distance(distance), _angle(angle), _color(color), _alpha(alpha),
          _blurX(blurX), _blurY(blurY), _strength(strength)
    {
    }
    qreal distance() const { return _distance; }
    qreal angle() const { return _angle; }
    QColor color() const { return _color; }
    qreal alpha() const { return _alpha; }
    qreal blurX() const { return _blurX; }
    qreal blurY() const { return _blurY; }
    qreal strength() const { return _strength; }
    bool knockout() const { return _knockout; }
    // The sign is kept: a negative distance throws the shadow the opposite way, and padding()
    // takes the absolute value.
    void setDistance(qreal d) { _distance = d, touch(); }
    void setAngle(qreal a) { _angle = a, touch(); }
    void setColor(const QColor &c) { _color = c, touch(); }
    // Held to 0..1, so 1.5 is stored as 1; apply() multiplies the capped coverage by it.
    void setAlpha(qreal a) { _alpha = std::clamp(a, 0.0, 1.0), touch(); }
    void setBlurX(qreal v) { _blurX = std::max<qreal>(0, v), touch(); }
    void setBlurY(qreal v) { _blurY = std::max<qreal>(0, v), touch(); }
    // There is no upper limit, since apply() caps the product: strength 3 turns a blurred 0.4 into
    // 1, not 1.2.
    void setStrength(qreal s) { _strength = std::max<qreal>(0, s), touch(); }
    void setKnockout(bool on) { _knockout = on, touch(); }

    int padding() const override;
    void apply(QImage &img) const override;

private:
    qreal _distance, _angle;
    QColor _color;
    qreal _alpha, _blurX, _blurY, _strength;
    bool _knockout = false;
};
