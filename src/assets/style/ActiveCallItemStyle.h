#pragma once
// The mobile call card: a dark floating card with a header band (account, connected-to number, logo, the
// hide control; the band is the drag handle), the caller, status and clock below it and the card's buttons
// along the bottom.

#include "assets/Style.h"

#include <QFont>
#include <QRgb>

struct ActiveCallItemStyle {
    // The size the surface places the card by.
    qreal width = 381;
    qreal height = 212;
    // The connected-to mark stands this far right of the account text's right edge, and the connected-to
    // text this far right of the mark.
    qreal connectMarkGap = 15;
    qreal connectTextGap = 28;

    qreal radius = Style::RadiusCard;
    QRgb fill = Style::Slate800;
    QRgb frame = Style::Slate600;
    QRgb band = Style::Slate700;
    qreal bandHeight = 40;

    // The theme's logo at the band's right end, beside the hide control, where the panels that open over
    // the card leave room.
    qreal logoRight = 42; // its right edge from the card's right edge
    qreal logoY = 6;
    qreal logoSize = 28;

    qreal accountX = 14;
    QRgb account = Style::TextPrimary;
    int accountSize = 13;
    QFont accountFont() const { return Style::font(accountSize, true); }
    qreal connectSize = 16;
    QRgb connectMark = Style::Green;
    QRgb connectText = Style::TextMuted;
    int connectTextSize = 12;
    QFont connectFont() const { return Style::font(connectTextSize, true); }

    // The hide control: a round button with a bar at the band's right end.
    qreal closeSize = 26;
    qreal closeRight = 8; // from the card's right edge
    QRgb closeFill = Style::Slate600;
    QRgb closeMark = Style::TextPrimary;

    // Caller, status and clock between the band and the buttons.
    qreal iconX = 14;
    qreal iconY = 60;
    qreal textX = 58;
    QRgb caller = Style::TextPrimary;
    int callerSize = 18;
    QFont callerFont() const { return Style::font(callerSize, true); }
    qreal callerY = 52;
    qreal callerRight = 14; // a longer caller is cut off here
    QRgb status = Style::TextMuted;
    int statusSize = 12;
    QFont statusFont() const { return Style::font(statusSize, true); }
    qreal statusY = 82;
    QRgb time = Style::TextPrimary;
    int timeSize = Style::TextHeadline;
    QFont timeFont() const { return Style::font(timeSize, true); }
    qreal timeRight = 14; // from the card's right edge
    qreal timeY = 76;
};

inline const ActiveCallItemStyle &activeCallItemStyle()
{
    static const ActiveCallItemStyle s;
    return s;
}
