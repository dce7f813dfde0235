#pragma once
// The globe loading indicator: sixteen dots that spin up into a globe and fly home into the logo
// figure, a caption, four message-kind badges along the section's bottom and a one-time hint.

#include "assets/Style.h"

#include <QFont>
#include <QRgb>

struct SectionPreloaderStyle {
    qreal width = 410; // the fixed size the section centres
    qreal height = 210;
    int dotCount = 16;
    qreal dotRadius = 5;
    // Dots below this index are the globe's lower half (dark), the rest the upper half (green).
    int upperFirstDot = 9;
    QRgb lowerDot = Style::TextOnPanel;
    QRgb upperDot = Style::Green;

    // Spin-up: step in degrees per frame and radius in whole pixels, both with an exponential ease-out.
    qreal spinStepStart = 4;
    qreal spinStepEnd = 8;
    int spinStepMs = 5000;
    int radiusStart = 1;
    int radiusEnd = 62;
    int radiusMs = 3000;
    int fadeMs = 500; // the indicator in and out, the hint in and out

    // Spokes from the centre to each orbiting dot.
    qreal spokeWidth = 2;
    QRgb lowerSpoke = 0x000000;
    qreal lowerSpokeAlpha = 0.35;
    QRgb upperSpoke = 0x1B5715;
    qreal upperSpokeAlpha = 0.6;

    // Outro: dot i leaves releaseStepMs * i after the outro and flies flightMs to its logo place.
    int releaseStepMs = 50;
    int flightMs = 1000;

    // The hint: starts hintDelayMs after the first intro; the arrow goes down and back tripCount times.
    int hintDelayMs = 500;
    qreal arrowTop = 30;
    qreal arrowBottom = 285;
    int arrowPauseMs = 300;
    int arrowMoveMs = 700;
    int tripCount = 2;
    qreal hintX = 30; // in the section
    qreal hintY = 22;

    // Badges: x at these shares of the section's width, y at badgeY of its height.
    qreal badgeVM = 0.2;
    qreal badgeFax = 0.4;
    qreal badgeRec = 0.6;
    qreal badgeSMS = 0.8;
    qreal badgeY = 0.88;

    // The drawing.
    qreal globeY = 88; // the globe's centre, horizontally centred
    qreal captionY = 170;
    qreal captionHeight = 28;
    qreal captionWidth = 220;
    QRgb captionFill = Style::Slate800; // a chrome chip, so the theme's text colour reads on it
    QRgb captionText = Style::TextMuted;
    int captionSize = Style::TextBody;
    qreal badgeIcon = 32; // circle diameter
    qreal badgeLabelWidth = 100;
    QRgb badgeFill = Style::PanelAlt;
    QRgb badgeRing = Style::PanelFrame;
    QRgb badgeGlyph = Style::TextOnPanelMuted;
    QRgb badgeText = Style::TextOnPanelMuted;
    int badgeTextSize = Style::TextSmall;
    QRgb hintRail = Style::PanelFrame;
    QRgb hintMark = Style::Green;
    QRgb hintText = Style::TextOnPanelMuted;
    QFont captionFont() const { return Style::font(captionSize); }
    QFont badgeFont() const { return Style::font(badgeTextSize, true); }
    QFont hintFont() const { return Style::font(Style::TextSmall, true); }
};

inline const SectionPreloaderStyle &sectionPreloaderStyle()
{
    static const SectionPreloaderStyle s;
    return s;
}
