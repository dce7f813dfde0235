#pragma once
// The action panels of a call card (transfer, quick reply, Meet-Me): a dark slate sheet over the card
// with a title, a white text field and the panel buttons; they fade in and out in a fixed time.

#include "assets/Style.h"

#include <QEasingCurve>
#include <QFont>
#include <QRgb>

struct CallSectionStyle {
    int fadeMs = 300; // in and out, with animations on or off
    QEasingCurve fadeEase = QEasingCurve(QEasingCurve::OutQuad);

    // The panel button's pressed look: in and out in a fixed time, with animations on or off.
    qreal pressedContrast = 1.4;
    qreal pressedBrightness = 1.4;
    int pressedMs = 300;
    QEasingCurve pressedEase = QEasingCurve(QEasingCurve::OutQuad);

    // The sheet.
    qreal width = 381;
    qreal height = 212;
    qreal radius = Style::RadiusCard;
    QRgb fill = Style::Slate800;
    qreal fillAlpha = 1; // opaque: the card under it must not show through
    QRgb frame = Style::Slate600;
    qreal padding = 16;
    QRgb title = Style::TextPrimary;
    QRgb hint = Style::TextMuted;
    int titleSize = 14;
    int hintSize = 11;
    QFont titleFont() const { return Style::font(titleSize, true); }
    QFont hintFont() const { return Style::font(hintSize); }

    // The text field.
    qreal fieldHeight = 34;
    QRgb fieldFill = Style::PanelWhite;
    QRgb fieldFrame = Style::PanelFrame;
    QRgb fieldText = Style::TextOnPanel;
    int fieldTextSize = 14;
    QFont fieldFont() const { return Style::font(fieldTextSize); }

    // The panel buttons: green (confirm) and plain (cancel) frames.
    qreal buttonWidth = 96;
    qreal buttonHeight = 32;
    qreal buttonRadius = Style::RadiusButton;
    QRgb greenTop = Style::GreenLight;
    QRgb greenBottom = Style::GreenDark;
    QRgb plainFill = Style::Slate700;
    QRgb plainFrame = Style::Slate400;
    QRgb buttonText = Style::PanelWhite;
    int buttonTextSize = 12;
    QFont buttonFont() const { return Style::font(buttonTextSize, true); }
};

inline const CallSectionStyle &callSectionStyle()
{
    static const CallSectionStyle s;
    return s;
}
