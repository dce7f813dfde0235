#pragma once
// The themed background of a whole surface: the theme picture in a rounded clip, with a soft inner
// shadow along the edges.

#include "assets/Style.h"

#include <QRgb>

struct BGStyle {
    QRgb shadow = Style::Shadow;
    qreal shadowAlpha = 0.5;
    qreal shadowStrength = 1;
};

inline const BGStyle &bgStyle()
{
    static const BGStyle s;
    return s;
}
