#pragma once
// The conference table: seats, figures, hops, cups and steam, and the room picture around it.

#include "assets/Style.h"

#include <QEasingCurve>
#include <QFont>
#include <QPointF>
#include <QRgb>

struct ConferenceTableStyle {
    // Hops: each a straight linear move while the pictures rise towards the jump height and land.
    qreal jumpHeight = 60;
    qreal hopLength = 45; // 0.75 of the jump height, rounded
    int hopMs = 300;
    // Where a figure comes from and goes back to, around the table's origin (outside the table area).
    qreal startX = 350;
    qreal startY = 250;

    // Cup drop, steam and the cup's fade when its seat is left.
    qreal cupDropHeight = 50;
    int cupDropDelayMs = 1000;
    int cupDropMs = 1000;
    QEasingCurve cupDropEase = QEasingCurve(QEasingCurve::OutBounce);
    qreal cupMirrorX = 19; // a mirrored cup's x, so that it keeps its place
    int steamPauseMaxTenths = 30;
    qreal steamAlpha = 0.75;
    qreal steamRise = 40;
    int steamMs = 2000;
    int cupAwayMs = 500;

    // The room strip and the table's place in it: after the strip slid to x -872 the table's origin
    // stands in the middle of the 583 x 488 table area.
    qreal roomWidth = 1455;
    qreal roomHeight = 488;
    qreal entryWidth = 872;
    QPointF tableInRoom = QPointF(1163, 240);

    // Drawing.
    qreal tableHalfWidth = 228;
    qreal tableHalfDepth = 74;
    qreal tableEdge = 14;
    QRgb tableTop = 0xE0C29A;
    QRgb tableTopLight = 0xE8CEAB;
    QRgb tableEdgeColour = 0xAE8A5F;
    QRgb tableLeg = 0x4A5563;
    QRgb tableShadow = 0x000000;
    qreal tableShadowAlpha = 0.12;
    QRgb cupBody = 0xFFFFFF;
    QRgb cupBack = 0xE9EEF3;
    QRgb cupRim = 0x9AA7B5;
    QRgb cupNumber = Style::TextOnPanel;
    QRgb steam = 0xFFFFFF;
    int cupNumberSize = 10;
    QFont cupNumberFont() const { return Style::font(cupNumberSize, true); }

    // Figures by role: moderators in a dark suit with a gold tie and headset, participants in a green
    // sweater, listeners in a grey hoodie with headphones.
    QRgb skin = 0xF0C7A4;
    QRgb skinShade = 0xD9A982;
    QRgb moderatorBody = 0x24324A;
    QRgb moderatorAccent = 0xF2B33D;
    QRgb moderatorHair = 0x3B2A20;
    QRgb participantBody = Style::Green;
    QRgb participantAccent = 0x1F7F4C;
    QRgb participantHair = 0x6B4428;
    QRgb listenerBody = 0x8792A2;
    QRgb listenerAccent = 0x4C5767;
    QRgb listenerHair = 0x2C2C34;
    QRgb legs = 0x2B3440;
    qreal figureWidth = 56;
    qreal figureHeight = 104;
};

inline const ConferenceTableStyle &conferenceTableStyle()
{
    static const ConferenceTableStyle s;
    return s;
}
