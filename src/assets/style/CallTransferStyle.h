#pragma once
// The call card's transfer panel: a strip of numbered location buttons paged by two arrows, a light name
// bubble over the button under the pointer, the number field and the panel buttons on the dark sheet.

#include "assets/Style.h"

#include <QEasingCurve>
#include <QFont>
#include <QRgb>
#include <QString>

struct CallTransferStyle {
    // The strip, by presentation.
    struct Strip {
        QString itemClass; // the option's registry name
        qreal spacing;     // from one option's x to the next
        int visible;       // options the window shows at once
        qreal optionX;     // the drawn button within its slot: centred 16 px in on both, where the
        qreal optionWidth; // bubble's offset points
        qreal optionHeight;
    };
    Strip mobile{QStringLiteral("CallTransferMobileOption"), 40, 8, 0, 32, 34};
    Strip desktop{QStringLiteral("CallTransferOption"), 32, 10, 4, 24, 30};
    qreal windowWidth = 320; // the strip's clipping window at its origin
    qreal windowHeight = 34;

    // Only these can be typed into the field (and are kept of a picked number).
    QString allowedChars = QStringLiteral("0-9+#*");

    // Paging: the strip slides to the step's place.
    int slideMs = 500;
    QEasingCurve slideEase = QEasingCurve(QEasingCurve::OutExpo);
    qreal arrowDisabledAlpha = 0.2;

    // The option under the pointer brightens, and returns when the pointer leaves.
    qreal overContrast = 1.4;
    qreal overBrightness = 1.4;
    int overMs = 300;
    QEasingCurve overEase = QEasingCurve(QEasingCurve::OutQuad);

    // The name bubble: at an option's x + the strip's x + offset; its body between the two offsets.
    qreal bubbleOffset = 38;
    qreal bodyLeft = -18;
    qreal bodyRight = -139;
    int bubbleMs = 300; // the moves, the fade in and the fade out
    QEasingCurve bubbleEase = QEasingCurve(QEasingCurve::OutExpo);

    // --- the drawing
    // The sheet (its size, fill and buttons are the action panels' own).
    qreal containerX = 22; // with the options' 16 px, the bubble's offset points at their middle
    qreal stripY = 118;
    qreal fieldY = 44;
    qreal trayPad = 4; // the tray behind the strip reaches this far around the window
    QRgb tray = Style::Slate900;
    QRgb trayFrame = Style::Slate600;
    QRgb sectionText = Style::TextMuted;
    int sectionTextSize = 11;
    QFont sectionFont() const { return Style::font(sectionTextSize, true); }
    qreal arrowWidth = 28;
    qreal arrowHeight = 24;
    qreal arrowGap = 6;
    qreal arrowY = 9;
    QRgb arrowFill = Style::Slate700;
    QRgb arrowFrame = Style::Slate400;
    QRgb arrowMark = Style::TextPrimary;

    // The option buttons.
    QRgb optionFill = Style::Slate600;
    QRgb optionFrame = Style::Slate400;
    QRgb optionText = Style::TextPrimary;
    qreal optionRadius = 6;
    int optionTextSize = 14;
    QFont optionFont() const { return Style::font(optionTextSize, true); }

    // The bubble: a light tip whose arrow points down at the option.
    qreal bodyWidth = 160;
    qreal bodyHeight = 26;
    qreal tipHeight = 6; // the arrow, between the body and the bubble's origin
    qreal tipWidth = 12;
    qreal bodyPadding = 8;
    qreal bodyRadius = 6;
    QRgb bodyFill = Style::PanelWhite;
    QRgb bodyFrame = Style::PanelFrame;
    QRgb bodyText = Style::TextOnPanel;
    int bodyTextSize = 12;
    QFont bodyFont() const { return Style::font(bodyTextSize); }
};

inline const CallTransferStyle &callTransferStyle()
{
    static const CallTransferStyle s;
    return s;
}
