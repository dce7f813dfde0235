#pragma once
// The action button of a call card: a rounded green or red pill with a light bold label; dimmed when
// disabled; a brightening colour matrix while pressed or under the pointer.

#include "assets/Style.h"

#include <QEasingCurve>
#include <QFont>
#include <QRgb>

struct CallItemButStyle {
    qreal disabledAlpha = 0.3;
    qreal pressedContrast = 1.4; // 1 and 1 leave the picture unchanged
    qreal pressedBrightness = 1.4;
    int pressedMs = 300; // in and out; at once with animations off
    QEasingCurve pressedEase = QEasingCurve(QEasingCurve::OutQuad);

    // The drawing.
    qreal width = 88;
    qreal height = 30;
    qreal radius = 7;
    QRgb greenTop = Style::GreenLight;
    QRgb greenBottom = Style::GreenDark;
    QRgb redTop = Style::RedLight;
    QRgb redBottom = Style::RedDark;
    QRgb text = Style::PanelWhite;
    int textSize = 11;
    QFont font() const { return Style::font(textSize, true); }
};

inline const CallItemButStyle &callItemButStyle()
{
    static const CallItemButStyle s;
    return s;
}
