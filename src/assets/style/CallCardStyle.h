#pragma once
// The call card's body: the button grid below the caller and status, and the Meet-Me waiting overlay.

#include "assets/Style.h"

#include <QFont>
#include <QRgb>

struct CallCardStyle {
    qreal width = 381;
    qreal height = 212;
    // Buttons in a grid of four columns and two rows along the bottom of the card.
    qreal buttonColumns = 4;
    qreal buttonGap = 6;
    qreal buttonRowGap = 8;
    qreal buttonBottom = 12; // from the last row to the card's bottom edge

    // The status icon: a round badge with a pictogram per status word.
    qreal iconSize = 34;
    QRgb iconCall = Style::Green;
    QRgb iconSearch = Style::Accent;
    QRgb iconVoicemail = 0xB07CE8;
    QRgb iconConnected = Style::Green;
    QRgb iconHold = 0xE8A23D;
    QRgb iconRecord = Style::Red;
    QRgb iconFax = Style::Slate400;
    QRgb iconMark = Style::PanelWhite;

    // The waiting overlay over a Meet-Me call.
    QRgb waitFill = Style::Slate800;
    qreal waitAlpha = 1;
    QRgb waitFrame = Style::Slate600;
    qreal waitRadius = Style::RadiusCard;
    QRgb waitTitle = Style::TextPrimary;
    QRgb waitText = Style::TextMuted;
    int waitTitleSize = 16;
    int waitTextSize = 12;
    QFont waitTitleFont() const { return Style::font(waitTitleSize, true); }
    QFont waitTextFont() const { return Style::font(waitTextSize); }
};

inline const CallCardStyle &callCardStyle()
{
    static const CallCardStyle s;
    return s;
}
