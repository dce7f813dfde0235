#pragma once
// The main header: its layout in the normal and the mini layout, the delays of the account selector, the
// fades of its buttons, and the artwork of the band, logo, restore-calls buttons and window buttons.

#include "assets/Style.h"

#include <QEasingCurve>
#include <QFont>
#include <QRectF>
#include <QRgb>
#include <QString>

struct MainHeaderStyle {
    // Layout by width w: the selector at w - selectorRight, the hint beside it, the bar at the right edge.
    struct Layout {
        qreal bgHeight;
        qreal barY;
        qreal selectorRight;
        qreal selectorY;
        qreal hintDX; // from the selector's x
        qreal hintDY; // from the selector's y
        qreal logoX, logoY;
        qreal restoreY;
    };
    Layout normal{140, 106, 226, 61, -340, 7, 28, 57, 62};
    Layout mini{88, 58, 224, 31, -400, -10, 22, 20, 14};
    qreal macLogoShift = 62; // mini on a Mac desktop: the logo clears the window buttons
    qreal designWidth = 1024; // where the drawing puts its parts before the view lays them out

    // The account selector.
    qreal selectorWidth = 215;
    qreal selectorItemHeight = 37;
    qreal selectorListTop = 18;
    QRectF selectorHit{0, 0, 215, 36};
    QString selectorDefault = QStringLiteral("Select an Account");
    QString selectorItemClass = QStringLiteral("MainDropDownItem");
    int rebuildDelayMs = 50; // a burst of saves and logins gives one rebuild
    int choiceDelayMs = 500; // between a choice and the account change
    int selectorFadeMs = 500;

    // The message bar and its hint.
    int barSlideMs = 1000; // to the right edge on a resize
    QEasingCurve barSlideEase = QEasingCurve(QEasingCurve::OutExpo);
    int hintDelayMs = 2500; // after the first mailbox load of the run
    qreal barShownSlide = 700; // how far the bar's strip slides left of the bar when shown (normal layout)

    // Restore-calls buttons.
    int restoreFadeMs = 500;
    qreal restoreWidth = 176, restoreHeight = 34;
    qreal restoreMiniWidth = 150, restoreMiniHeight = 28;
    qreal restoreRadius = 17, restoreMiniRadius = 14;
    QRgb restoreFill = Style::Green;
    QRgb restoreEdge = Style::GreenLight;
    QRgb restoreText = 0xFFFFFF;
    QString restoreLabel = QStringLiteral("RESTORE CALLS");
    QFont restoreFont() const { return Style::font(12, true); }
    QFont restoreMiniFont() const { return Style::font(11, true); }

    // Window buttons: fades of the Windows-style ones.
    int winFadeInMs = 200;
    int winFadeOutMs = 300;
    // Windows-style: three cells leftwards from the group's origin at the right edge.
    qreal winCellWidth = 40, winCellHeight = 24, winInset = 5, winCellGap = 2, winCellRadius = 6;
    qreal winGlyph = 10;
    QRgb winGlyphRest = Style::TextMuted;
    QRgb winGlyphLit = 0xFFFFFF;
    QRgb winCellLit = Style::Slate600;
    QRgb winCloseLit = Style::Red;
    // Mac-style: three dots from the group's origin at the top left.
    qreal macX = 16, macY = 14, macRadius = 6, macPitch = 20;
    QRgb macClose = 0xFF5F57, macMin = 0xFEBC2E, macMax = 0x28C840;
    QRgb macGlyph = 0x4A2A12;
    qreal macDownAlpha = 0.35; // the dark veil of a pressed dot

    // The band: a tiled dark slate texture that fades into the surface over its lowest part.
    int tileWidth = 8;
    QRgb bgTop = 0x101720;
    QRgb bgBottom = 0x18212C;
    qreal bgFade = 20;          // the lowest pixels fade out
    qreal bgGrainAlpha = 0.035; // the fine diagonal grain of the tile
    QRgb bgEdge = 0xFFFFFF;
    qreal bgEdgeAlpha = 0.06; // the top edge catching the light
    // The swish under the logo (normal layout) and the drag lip (mini layout).
    QRgb swish = Style::Accent;
    qreal swishAlpha = 0.16;
    qreal swishLineAlpha = 0.45;
    QRgb lip = Style::Slate400;
    qreal lipAlpha = 0.7;
};

inline const MainHeaderStyle &mainHeaderStyle()
{
    static const MainHeaderStyle s;
    return s;
}
