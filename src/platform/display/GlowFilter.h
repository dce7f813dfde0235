/*
 * Holds the settings of a glow and reports the room it needs around the node. The inner flag picks
 * one of two ways through apply() and also decides padding(), so both must agree on it. Setters
 * store first and call touch() afterwards.
 */
#pragma once
// A soft glow of one colour around a node's edges (outer) or inside them (inner); knockout
// hides the node itself so that only the glow shows.

#include "platform/display/DisplayFilter.h"

#include <QColor>

class GlowFilter : public DisplayFilter {
    Q_OBJECT
    Q_PROPERTY(qreal alpha READ alpha WRITE setAlpha)
    Q_PROPERTY(qreal blurX READ blurX WRITE setBlurX)
    Q_PROPERTY(qreal blurY READ blurY WRITE setBlurY)
    Q_PROPERTY(qreal strength READ strength WRITE setStrength)
    Q_PROPERTY(QColor color READ color WRITE setColor)
public:
    explicit GlowFilter(QColor color = QColor(255, 0, 0), qreal alpha = 1, qreal blurX = 6, qreal blurY = 6,
                        qreal strength = 2, bool inner = false, bool knockout = false,
                        QObject *parent = nullptr)
        : DisplayFilter(parent), _color(color), _alpha(alpha), _blurX(blurX), _blurY(blurY),
          _strength(strength), _inner(inner), _knockout(knockout)
    {
    }
    QColor color() const { return _color; }
    qreal alpha() const { return _alpha; }
    qreal blurX() const { return _blurX; }
    qreal blurY() const { return _blurY; }
    qreal strength() const { return _strength; }
    bool inner() const { return _inner; }
    bool knockout() const { return _knockout; }
    void setColor(const QColor &c) { _color = c, touch(); }
    void setAlpha(qreal a) { _alpha = std::clamp(a, 0.0, 1.0), touch(); }
    // A negative blur becomes 0, so blurReach() gets no negative size from here.
    void setBlurX(qreal v) { _blurX = std::max<qreal>(0, v), touch(); }
    void setBlurY(qreal v) { _blurY = std::max<qreal>(0, v), touch(); }
    // Values above 1 harden the glow: at strength 2 a blurred coverage of 0.5 or more is already
    // full.
    void setStrength(qreal s) { _strength = std::max<qreal>(0, s), touch(); }
    void setInner(bool on) { _inner = on, touch(); }
    void setKnockout(bool on) { _knockout = on, touch(); }

    // An inner glow is multiplied by the node's own alpha in apply(), so it needs no room outside;
    // an outer one spreads as far as the blur reaches.
    int padding() const override { return _inner ? 0 : display_filter::blurReach(_blurX, _blurY); }
    void apply(QImage &img) const override;

private:
    QColor _color;
    qreal _alpha, _blurX, _blurY, _strength;
    bool _inner, _knockout;
};
