#pragma once
// The pointer tooltip: a light rounded label that shows after a short delay near the pointer.

#include "assets/Style.h"

#include <QFont>
#include <QRgb>

struct ToolTipStyle {
    int showDelayMs = 750; // from the request to the show
    int fadeInMs = 200;
    int fadeOutMs = 200;
    qreal padding = 8; // left and right of the text
    qreal height = 24;
    qreal cornerEllipse = 8;
    qreal labelDropY = 2; // the label sits this much below the centre line
    // The tip starts this far right of a pointer at the left edge (and ends as far short of the right
    // edge for a pointer there); it keeps pointerGapY above or below the pointer.
    qreal pointerGapX = 20;
    qreal pointerGapY = 10;
    QRgb fillTop = 0xFFFFFF;
    QRgb fillBottom = 0xDEDEDE;
    QRgb outline = 0xFFFFFF;
    qreal outlineWidth = 1;
    qreal shadowAlpha = 0.5;
    qreal shadowBlur = 6;
    qreal shadowDistance = 3;
    qreal shadowAngle = Style::ShadowAngle;
    QRgb text = Style::TextOnPanel;
    int textSize = Style::TextSmall;
    QFont font() const { return Style::font(textSize); }
};

inline const ToolTipStyle &toolTipStyle()
{
    static const ToolTipStyle s;
    return s;
}
