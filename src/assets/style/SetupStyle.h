#pragma once
// The first-run wizard: its steps and parallax, the option tiles, the login form with its button and
// spinner, and the artwork of the decorations.

#include "assets/Style.h"

#include <QFont>
#include <QRgb>
#include <QString>

struct SetupStyle {
    // Steps: every slide of the screens and of the two decoration layers.
    int transitionMs = 1500;
    qreal mobileIntroFactor = 1.5; // the mobile path's first step is this much longer
    // How far each layer moves left at each step, in wizard widths (rounded to whole pixels).
    qreal mobileIntroBack = 1.5, mobileIntroFront = 2;
    qreal desktopIntroBack = 0.5, desktopIntroFront = 1.5;
    qreal loginBack = 1, loginFront = 1.5;
    qreal importBack = 2, importFront = 3;
    qreal passedBack = 1, passedFront = 1.5;

    // Screen 1.
    qreal screen1InsideWidth = 512;
    qreal importWaitX = 300; // the import tile waits here until the screen comes in
    qreal importDelayShare = 0.33;
    qreal tileGap = 16;

    // Screen 2.
    qreal buttonRestX = 170;
    qreal buttonErrorX = 320; // room for the result text
    int buttonMoveMs = 500;
    int resultFadeMs = 500;
    int spinnerInMs = 200;
    int spinnerOutMs = 400;
    int spinnerTurnMs = 400; // one turn, 0 to -360 degrees, linear, endless
    qreal spinnerTurn = -360;
    int passwordFocusDelayMs = 1000;
    QString errorColour = QStringLiteral("#FF4A4A");

    // Option tiles: the label and description lines, lifted by lineLift per description line beyond one.
    qreal labelY = 31;
    qreal descY = 70;
    qreal lineLift = 10;

    // --- artwork
    qreal tileWidth = 512;
    qreal tileHeight = 118;
    qreal tileRadius = Style::RadiusCard;
    QRgb tileFill = Style::Slate800;
    QRgb tileFrame = Style::Slate600;
    QRgb tileFillOver = Style::Slate700; // a tile that can be chosen, under the pointer
    QRgb tileFrameOver = Style::Green;
    qreal iconSize = 64;
    qreal iconX = 24;
    qreal textX = 112;
    QRgb iconLogin = Style::Green;
    QRgb iconImport = Style::Accent;
    QRgb iconGlyph = Style::PanelWhite;
    QRgb label = Style::TextPrimary;
    QFont labelFont() const { return Style::font(20, true); }
    QFont descFont() const { return Style::font(Style::TextBody); }

    qreal formWidth = 512;
    qreal fieldTop = 142; // the number field; the password field follows
    qreal fieldHeight = 44;
    qreal fieldGap = 12;
    qreal fieldPadding = 16;
    qreal fieldRadius = 10;
    QRgb fieldFill = Style::PanelWhite;
    QRgb fieldFrame = Style::PanelFrame;
    QRgb fieldText = Style::TextOnPanel;
    QFont fieldFont() const { return Style::font(16); }
    qreal buttonTop = 274;
    qreal buttonWidth = 172;
    qreal buttonHeight = 44;
    QRgb buttonFillTop = Style::GreenLight;
    QRgb buttonFillBottom = Style::GreenDark;
    QRgb buttonText = Style::PanelWhite;
    QFont buttonFont() const { return Style::font(16, true); }
    qreal spinnerRadius = 9;
    qreal spinnerInset = 24; // the spinner's centre from the button's right edge
    QRgb result = Style::TextPrimary;
    QFont resultFont() const { return Style::font(Style::TextBody, true); }
    qreal resultGap = 14; // between the result text and the button at its error place
    qreal formHeight() const { return buttonTop + buttonHeight; }

    // Decorations: soft glows and thin rings on the chrome, turning and floating slowly.
    QRgb glowBlue = Style::Accent;
    QRgb glowGreen = Style::Green;
    QRgb ring = Style::TextMuted;
    qreal glowAlpha = 0.22;
    qreal ringAlpha = 0.28;
    int floatMs = 4000; // one way of a float, eased, back and forth
    qreal floatBy = 16; // pixels up and down
    int turnMs = 40000; // one slow turn of a ring
};

inline const SetupStyle &setupStyle()
{
    static const SetupStyle s;
    return s;
}
