#pragma once
// The content frame and its section tabs: paddings, the white panel, the tab column and its motion.

#include "assets/Style.h"

#include <QFont>
#include <QRgb>

struct MainContentStyle {
    // The frame.
    qreal panelRadius = 10;
    qreal paddingLeft = 190;
    qreal paddingLeftMini = 90;
    qreal paddingRight = 28;
    qreal paddingTop = 28;
    qreal paddingBottom = 28;
    QRgb panel = Style::PanelWhite;
    QRgb panelGlow = Style::Shadow;
    qreal panelGlowAlpha = 0.75;
    qreal panelGlowBlur = 21;
    qreal panelGlowStrength = 1;
    int moveMs = 750;      // the frame to new paddings, exponential ease-out
    int coverFadeMs = 750; // the white cover at a switch

    // The tab column.
    qreal tabSpacing = 64;
    qreal selectX = 24; // the selected-state overlay
    qreal insideRestX = 43;
    qreal insideOverX = 23;
    qreal iconX = -176;
    qreal iconXMini = -76;
    qreal textYOneLine = 17;
    qreal textYTwoLines = 11;
    int overMs = 300;
    int outMs = 300;
    int selectInMs = 300;
    int selectOutMs = 200;
    int disableMs = 500;
    qreal disabledAlpha = 0.5;

    // Tab artwork (left of the panel, drawn leftwards from the inside's origin).
    qreal tabWidth = 190;
    qreal tabWidthMini = 90;
    qreal tabHeight = 54;
    qreal tabRadius = 10;
    qreal iconSize = 24;
    qreal textX = -144;      // left edge of the label, in the inside's coordinates
    qreal textWidth = 96;    // a longer label wraps to two lines
    qreal selectOverlap = 2; // the overlay reaches this far into the panel, so no seam shows
    QRgb tab = Style::Slate700;
    QRgb tabEdge = Style::Slate600;
    QRgb tabText = Style::TextMuted;
    QRgb tabIcon = Style::TextMuted;
    QRgb selectText = Style::TextOnPanel;
    QRgb selectIcon = Style::Green;
    int textSize = Style::TextSmall;
    QFont font() const { return Style::font(textSize, true); }
};

inline const MainContentStyle &mainContentStyle()
{
    static const MainContentStyle s;
    return s;
}
