#pragma once
// The header's account selector on top of the toolkit's drop-down: its hint text and its dimming while
// the connection is lost.

#include "assets/Style.h"

#include <QFont>
#include <QRgb>

struct MainAccountDropDownStyle {
    qreal dimAlpha = 0.2;
    int dimMs = 500; // out and back
    // "SELECT AN ACCOUNT" above the field.
    qreal instruX = 2;
    qreal instruY = -21;
    QRgb instruText = Style::TextMuted;
    QFont instruFont() const
    {
        QFont f = Style::font(Style::TextSmall, true);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
        return f;
    }
};

inline const MainAccountDropDownStyle &mainAccountDropDownStyle()
{
    static const MainAccountDropDownStyle s;
    return s;
}
