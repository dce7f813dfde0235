#pragma once
// The mailbox message bar of the header: the strip's rest places and slides, the kinds' colours, the
// gauge, the quota and total texts and the icons.

#include "assets/Style.h"

#include <QFont>
#include <QRgb>
#include <QString>

struct MessageBarStyle {
    // Motion and places (the strip's x is relative to the bar, which stands at the header's right edge).
    qreal hiddenY = -28;
    qreal shownY = 0;
    qreal slideNormal = -700;
    qreal slideMini = -910;
    int raiseMs = 500;    // intro: up to the hidden place first
    int slideInMs = 2000; // intro: from the right edge to the slide target
    int gaugeMs = 1000;   // the gauge fills
    int autoStepMs = 2500;
    int autoSteps = 3; // NEW, OLD, DELETED and back to NEW
    int outroMs = 1000;
    int miniSlideMs = 1000;
    double countRollSeconds = 1;

    // The kinds in their stepping order.
    QString typeNew = QStringLiteral("new"), typeOld = QStringLiteral("old"), typeDel = QStringLiteral("del");
    QString hexNew = QStringLiteral("#09e813"), hexOld = QStringLiteral("#f1861a"),
            hexDel = QStringLiteral("#ec1926");

    // Artwork: a rounded dark strip on the header's chrome.
    qreal width = 680;
    qreal height = 28;
    qreal radius = 14;
    QRgb fill = Style::Slate900;
    qreal fillAlpha = 0.55;
    QRgb edge = Style::Slate600;
    QRgb divider = Style::Slate600;
    QRgb icon = Style::TextMuted;
    qreal iconStroke = 1.6;
    QRgb text = Style::TextPrimary;
    // The gauge: a disk glyph, then a track that the mask reveals from the left.
    qreal diskX = 12;
    qreal trackX = 22;
    qreal trackWidth = 70;
    qreal trackHeight = 6;
    QRgb track = Style::Slate600;
    QRgb gaugeFrom = Style::Green;
    QRgb gaugeTo = Style::Accent;
    qreal labelX = 100; // in the gauge
    qreal labelWidth = 140;
    qreal divider1X = 252;
    qreal messagesX = 260;
    qreal messagesWidth = 172;
    qreal divider2X = 440;
    qreal iconsX = 450;   // the first icon's slot
    qreal slotWidth = 56; // icon and number
    qreal countX = 469;   // the count views, one number per slot
    // Both texts keep to one line: a text wider than its room is set smaller.
    int labelSize = Style::TextSmall;
    int messagesSize = 12;
    QFont labelFont() const { return Style::font(labelSize); }
    QFont messagesFont() const { return Style::font(messagesSize, true); }
};

inline const MessageBarStyle &messageBarStyle()
{
    static const MessageBarStyle s;
    return s;
}
