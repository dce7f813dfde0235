#pragma once
// One kind's four numbers in the message bar: their boxes and the mask bars that roll them in and out.

#include "assets/Style.h"

#include <QFont>
#include <QRgb>

struct MessageCountStyle {
    qreal dropY = 21; // the bars' y at the end of an outro: the numbers roll away downwards
    qreal barWidth = 28;
    qreal barHeight = 21;
    qreal maskY = 4;
    qreal slotWidth = 56; // as the bar's icon slots
    qreal numberWidth = 28;
    qreal badgeAlpha = 0.2;
    qreal badgeRadius = 5;
    qreal accentHeight = 2;
    QRgb text = Style::TextPrimary;
    int textSize = 12; // shrunk for numbers wider than the box
    QFont font() const { return Style::font(textSize, true); }
};

inline const MessageCountStyle &messageCountStyle()
{
    static const MessageCountStyle s;
    return s;
}
