#pragma once
// The mobile Meet-Me conference card: a dark floating card frame around the conference panel, with a header
// band (title, account nickname, the theme's logo) and a footer grip; both bands drag the card.

#include "assets/Style.h"

#include <QFont>
#include <QRgb>

struct ActiveConfItemStyle {
    // The size the surface centres the card by; the panel inside keeps its own 800 by 510.
    qreal width = 800;
    qreal height = 550;
    qreal panelWidth = 800;
    qreal panelHeight = 510;
    // Header above the panel, footer below it: together the 40 pixels the card adds to the panel.
    qreal headerHeight = 30;
    qreal footerHeight = 10;

    qreal radius = Style::RadiusCard;
    QRgb fill = Style::Slate800;
    QRgb frame = Style::Slate600;
    QRgb band = Style::Slate700;

    qreal titleX = 14;
    int titleSize = 13;
    QFont titleFont() const { return Style::font(titleSize, true); }
    // The nickname after the title.
    qreal subTitleGap = 12;
    QRgb subTitle = Style::TextMuted;
    int subTitleSize = 12;
    QFont subTitleFont() const { return Style::font(subTitleSize, true); }

    // The theme's logo at the header's right end.
    qreal logoRight = 10; // its right edge from the card's right edge
    qreal logoSize = 22;

    // The footer's grip: short bars in its middle that show it can be taken hold of.
    QRgb grip = Style::Slate400;
    int gripBars = 3;
    qreal gripWidth = 18;
    qreal gripGap = 4;
};

inline const ActiveConfItemStyle &activeConfItemStyle()
{
    static const ActiveConfItemStyle s;
    return s;
}
