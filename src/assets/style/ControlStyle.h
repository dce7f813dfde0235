#pragma once
// What every pressed thing shares: the pressed look (a colour matrix raising contrast and brightness)
// and how long it takes to come and go.

#include "assets/Style.h"

#include <QEasingCurve>

struct ControlStyle {
    qreal pressedContrast = Style::PressedAmount; // 1 leaves the picture unchanged
    qreal pressedBrightness = Style::PressedAmount;
    int pressedMs = Style::DurationPress; // in and out; at once with animations off
    QEasingCurve pressedEase = QEasingCurve(QEasingCurve::OutQuad);
};

inline const ControlStyle &controlStyle()
{
    static const ControlStyle s;
    return s;
}
