#pragma once
// The drop-down selector: a field that shows the choice and a dark panel of rows that slides down from
// behind it; rows light up under the pointer.

#include "assets/Style.h"

#include <QEasingCurve>
#include <QFont>
#include <QRgb>

struct DropDownStyle {
    // The panel: its inset from the field's edges and around the rows, its slide, its look.
    qreal padding = 5;
    int slideMs = 500; // open and close; at once with animations off
    QEasingCurve slideEase = QEasingCurve(QEasingCurve::OutExpo);
    QRgb panelFill = 0x191919;
    qreal panelRadius = 10;
    QRgb glowColour = 0x000000;
    qreal glowAlpha = 0.75;
    qreal glowBlur = 5;
    qreal glowStrength = 1;
    qreal clipHeight = 100; // the panel's clip before the first rows come

    // Rows: the background's opacity at rest by index, and the look under the pointer.
    qreal evenRowAlpha = 0.1;
    qreal oddRowAlpha = 0;
    int hoverMs = 300; // in and out; at once with animations off
    QEasingCurve hoverEase = QEasingCurve(QEasingCurve::OutQuad);
    QRgb hoverTint = 0x4D4D4D;

    // The drawing of the selection field.
    qreal fieldWidth = 215;
    qreal fieldHeight = 36;
    qreal fieldRadius = Style::RadiusField;
    QRgb fieldFill = Style::Slate700;
    QRgb fieldFrame = Style::Slate600;
    qreal fieldFrameWidth = 1;
    QRgb fieldText = Style::TextPrimary;
    qreal fieldTextPadding = 12;
    QRgb arrow = Style::TextMuted;
    qreal arrowWidth = 10; // the chevron, its right end arrowRight short of the field's edge
    qreal arrowRight = 14;
    qreal arrowStroke = 2;
    int fieldTextSize = Style::TextBody;
    QFont fieldFont() const { return Style::font(fieldTextSize, true); }

    // The drawings of the rows: a light bar (inset inside the panel's rounded corners) behind a light
    // label; lit, the bar is opaque and the label tinted dark.
    struct Row {
        qreal width, height;
        int textSize;
        bool bold;
    };
    Row mainRow{205, 37, Style::TextBody, true};            // the header's account selector
    Row mailboxRow{205, 37, Style::TextBody, false};        // the mailbox's type filter
    Row makeACallRow{228, 38, Style::TextTitle - 2, false}; // the make-a-call lists
    qreal rowBarInset = 5;
    qreal rowBarRadius = 5;
    QRgb rowBar = Style::PanelWhite;
    QRgb rowText = Style::TextPrimary;
    qreal rowTextPadding = 12;
    QFont rowFont(const Row &row) const { return Style::font(row.textSize, row.bold); }
};

inline const DropDownStyle &dropDownStyle()
{
    static const DropDownStyle s;
    return s;
}
