#pragma once
// The single-line text field: a white box with a light frame between two rounded caps, dark text.

#include "assets/Style.h"

#include <QFont>
#include <QRgb>

struct InputStyle {
    qreal padding = 12; // inner space left and right of the text

    // The drawing.
    qreal height = 32;
    qreal capWidth = 8;
    qreal radius = Style::RadiusField;
    qreal frameWidth = 1;
    QRgb fill = Style::PanelWhite;
    QRgb frame = Style::PanelFrame;
    QRgb text = Style::TextOnPanel;
    qreal textHeight = 22; // the editable line, centred in the box
    int textSize = 14;
    QFont font() const { return Style::font(textSize); }
};

inline const InputStyle &inputStyle()
{
    static const InputStyle s;
    return s;
}
