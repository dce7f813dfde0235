#pragma once
// The look of the presentation in one place: palette, type, radii, shadows and durations.
// Every drawing and view takes its values from here.

#include <QColor>
#include <QFont>
#include <QString>

namespace Style {

// Palette: dark slate surfaces, light text, green for the positive action, red for the destructive.
constexpr QRgb Slate900 = 0x151B23; // the stage behind everything
constexpr QRgb Slate800 = 0x1E2631; // cards
constexpr QRgb Slate700 = 0x28323F; // raised parts, rows
constexpr QRgb Slate600 = 0x36424F; // outlines, separators
constexpr QRgb Slate400 = 0x6B7A8C; // muted marks
constexpr QRgb TextPrimary = 0xEEF2F6;
constexpr QRgb TextMuted = 0xA7B3C1;
constexpr QRgb Green = 0x2FB36B;
constexpr QRgb GreenLight = 0x45C97F;
constexpr QRgb GreenDark = 0x23965A;
constexpr QRgb Red = 0xE0524A;
constexpr QRgb RedLight = 0xEC6B62;
constexpr QRgb RedDark = 0xC23F38;
constexpr QRgb Accent = 0x3D8BFD;
constexpr QRgb Shadow = 0x000000;
// Content panels: white boxes with light grey frames and dark slate text.
constexpr QRgb PanelWhite = 0xFFFFFF;
constexpr QRgb PanelFrame = 0xD9D9D9;
constexpr QRgb PanelAlt = 0xF4F6F8;    // alternating rows, hover on white
constexpr QRgb TextOnPanel = 0x1E2631; // dark slate on white
constexpr QRgb TextOnPanelMuted = 0x5C6B7C;

// Type: DejaVu Sans throughout, sizes in pixels.
inline const QString FontFamily = QStringLiteral("DejaVu Sans");
constexpr int TextSmall = 11;
constexpr int TextBody = 13;
constexpr int TextButton = 13;
constexpr int TextTitle = 16;
constexpr int TextHeadline = 22;
inline QFont font(int px, bool bold = false)
{
    QFont f(FontFamily);
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}

// Shapes.
constexpr qreal RadiusButton = 8;
constexpr qreal RadiusCard = 12;
constexpr qreal RadiusField = 6;
constexpr qreal ButtonHeight = 32;
constexpr qreal ButtonCap = 8; // left and right cap width of stretchable skins
constexpr qreal IconSize = 16;

// Soft card shadow.
constexpr qreal ShadowDistance = 3;
constexpr qreal ShadowAngle = 90;
constexpr qreal ShadowAlpha = 0.45;
constexpr qreal ShadowBlur = 14;

// Motion, in milliseconds.
constexpr int DurationPress = 300; // the pressed look in and out
constexpr int DurationFade = 200;
constexpr int DurationSlide = 500;
constexpr int DurationSpin = 700; // one turn of the section spinner

// The pressed look: contrast and brightness both raised to this.
constexpr qreal PressedAmount = 1.3;

} // namespace Style
