#pragma once
// The named easings of the animation engine, as Qt easing curves.

#include <QEasingCurve>

namespace Ease {
// The engine's default: a quadratic ease-out.
inline QEasingCurve standard()
{
    return QEasingCurve(QEasingCurve::OutQuad);
}
inline QEasingCurve linear()
{
    return QEasingCurve(QEasingCurve::Linear);
}

inline QEasingCurve quadIn()
{
    return QEasingCurve(QEasingCurve::InQuad);
}
inline QEasingCurve quadOut()
{
    return QEasingCurve(QEasingCurve::OutQuad);
}
inline QEasingCurve quadInOut()
{
    return QEasingCurve(QEasingCurve::InOutQuad);
}

inline QEasingCurve expoIn()
{
    return QEasingCurve(QEasingCurve::InExpo);
}
inline QEasingCurve expoOut()
{
    return QEasingCurve(QEasingCurve::OutExpo);
}
inline QEasingCurve expoInOut()
{
    return QEasingCurve(QEasingCurve::InOutExpo);
}

// "Strong" is the quintic power.
inline QEasingCurve strongIn()
{
    return QEasingCurve(QEasingCurve::InQuint);
}
inline QEasingCurve strongOut()
{
    return QEasingCurve(QEasingCurve::OutQuint);
}
inline QEasingCurve strongInOut()
{
    return QEasingCurve(QEasingCurve::InOutQuint);
}
} // namespace Ease
