#pragma once
// The generic push button: a label and an optional icon on a skin of two caps and a stretch that fit
// them, green or red.

#include "assets/Style.h"

#include <QFont>
#include <QRgb>
#include <QString>

struct GenButStyle {
    // Layout: the space between each edge and the content, between label and icon, and the icon's room.
    qreal edgePadding = 15;
    qreal iconPadding = 5;
    qreal iconWidth = 16;
    QString defaultColour = QStringLiteral("green");

    // The drawing.
    qreal height = Style::ButtonHeight;
    qreal capWidth = Style::ButtonCap;
    qreal radius = Style::RadiusButton;
    // The darker pair of each colour, so that the white label reads on it (also when pressed).
    QRgb greenTop = Style::Green;
    QRgb greenBottom = Style::GreenDark;
    QRgb redTop = Style::Red;
    QRgb redBottom = Style::RedDark;
    QRgb text = Style::TextPrimary;
    QRgb icon = Style::TextPrimary;
    qreal iconStroke = 2;
    int textSize = Style::TextButton;
    QFont font() const { return Style::font(textSize, true); }
};

inline const GenButStyle &genButStyle()
{
    static const GenButStyle s;
    return s;
}
