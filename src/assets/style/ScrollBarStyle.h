#pragma once
// The scroll bar: how the engine glides the thumb and repeats a held arrow, and the themed vertical bar
// (a light tray on the content panels with two arrows, a groove and a thumb, each with a hover overlay).

#include "assets/Style.h"

#include <QEasingCurve>
#include <QRgb>

struct ScrollBarStyle {
    // The engine.
    int glideMs = 400; // animated thumb moves
    QEasingCurve glideEase = QEasingCurve(QEasingCurve::OutExpo);
    int arrowRepeatDelayMs = 200; // from an arrow press to the start of its repeat
    int arrowRepeatMs = 10;       // one step per period while held
    qreal precision = 100;        // values are multiples of 1 / precision

    // The themed bar.
    qreal defaultHeight = 300;
    qreal arrowHeight = 30; // the track clip sits below the up arrow
    qreal arrowStep = 3;
    qreal trackOverlap = 4; // the track runs this much longer than the room between the arrows
    int overMs = 300;       // hover fades in and out, whatever ANIMATE says
    QEasingCurve overEase = QEasingCurve(QEasingCurve::OutQuad);
    qreal enabledAlpha = 1;
    qreal disabledAlpha = 0.1;

    // The drawing.
    qreal width = 18;
    qreal trayFrame = 1;
    qreal capLength = 9; // the tray's rounded ends
    qreal thumbLength = 40;
    qreal thumbWidth = 10;
    qreal grooveWidth = 4;
    qreal chevronWidth = 10;
    qreal chevronHeight = 5;
    qreal chevronStroke = 2;
    qreal arrowHover = 16; // the hover disc behind a chevron
    QRgb trayFill = Style::PanelAlt;
    QRgb trayEdge = Style::PanelFrame;
    QRgb groove = Style::PanelFrame;
    QRgb thumb = Style::Slate400;
    QRgb thumbOver = Style::Slate600;
    QRgb chevron = Style::TextOnPanelMuted;
    QRgb chevronOver = Style::TextOnPanel;
    QRgb arrowHoverFill = Style::PanelFrame;
};

inline const ScrollBarStyle &scrollBarStyle()
{
    static const ScrollBarStyle s;
    return s;
}
