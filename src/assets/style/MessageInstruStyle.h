#pragma once
// The header's one-time hint over the message bar: its fades, the arrow's trips and its drawing.

#include "assets/Style.h"

#include <QFont>
#include <QRgb>

struct MessageInstruStyle {
    int fadeMs = 500;
    int pauseMs = 300; // before each leg of a trip
    int legMs = 900;   // out or back
    qreal reach = 240; // the arrow's x at the far end
    int trips = 2;

    qreal width = 300;
    qreal height = 24;
    QRgb fill = Style::Slate700;
    QRgb edge = Style::Accent;
    QRgb text = Style::TextPrimary;
    QRgb arrow = Style::Accent;
    qreal arrowX = 18; // the arrow's tip, at the arrow's x 0
    qreal arrowY = 30;
    QFont font() const { return Style::font(Style::TextSmall); }
};

inline const MessageInstruStyle &messageInstruStyle()
{
    static const MessageInstruStyle s;
    return s;
}
