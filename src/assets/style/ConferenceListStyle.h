#pragma once
// The conference member list: its two layouts, the groups and their rows, and the motion between them.

#include "assets/Style.h"

#include <QEasingCurve>
#include <QFont>
#include <QRgb>

struct ConferenceListStyle {
    // Visible areas and the scroll area below them.
    qreal columnWidth = 217; // beside the table
    qreal columnHeight = 488;
    qreal listWidth = 800; // the list layout
    qreal listHeight = 390;
    qreal scrollYTable = 490;
    qreal scrollYList = 360;
    qreal scrollLength = 800;

    // Groups.
    qreal headerHeight = 22;
    qreal rowHeight = 42; // as a group counts its rows
    qreal groupWidth = 218;
    qreal listColumnWidth = 265;
    int rowsPerColumn = 8;
    qreal listRowsHeight = 338;
    qreal groupGap = 2;

    // Parts of a row: beside the table, in the list layout, while asking to confirm.
    qreal numXTable = 0;
    qreal numXList = 5;
    qreal linesXTable = 34;
    qreal linesXList = 42;
    qreal linesXConfirm = 80;
    qreal closeXTable = 184;
    qreal closeXList = 227;
    qreal rowWidthTable = 216; // the "small" background; a row counts its width + 2
    qreal rowWidthList = 263;  // the "big" one: 263 + 2 = one list column

    // Motion, in milliseconds.
    int moveMs = 750; // group moves, folding, the rows' mask
    QEasingCurve moveEase = QEasingCurve(QEasingCurve::OutExpo);
    int joinMs = 1000; // size update after a join or leave
    int scrollMs = 500;
    int stripBackMs = 1000;
    QEasingCurve scrollEase = QEasingCurve(QEasingCurve::OutExpo);
    int confirmMs = 500;
    QEasingCurve confirmFadeEase = QEasingCurve(QEasingCurve::OutQuad);
    QEasingCurve confirmSlideEase = QEasingCurve(QEasingCurve::OutExpo);
    int hoverMs = 300;
    QEasingCurve hoverEase = QEasingCurve(QEasingCurve::OutQuad);
    qreal hoverAmount = 1.3; // contrast and brightness
    qreal foldedArrow = 90;  // degrees

    // Drawing.
    QRgb headerFill = 0xE9EDF2;
    QRgb headerLine = Style::PanelFrame;
    QRgb headerText = Style::TextOnPanel;
    QRgb arrow = Style::TextOnPanelMuted;
    QRgb rowFill = Style::PanelWhite;
    QRgb rowLine = Style::PanelFrame;
    QRgb badgeFill = 0xE3E8EE;
    QRgb numText = Style::TextOnPanel;
    QRgb nameText = Style::TextOnPanel;
    QRgb numberText = Style::TextOnPanelMuted;
    QRgb askMark = 0x8C97A4; // the grey question mark after the name
    QRgb closeFill = 0xF1F3F6;
    QRgb closeMark = Style::TextOnPanelMuted;
    QRgb confirmFill = 0xFDECEB;
    QRgb confirmLine = 0xF3C4C0;
    QRgb confirmBut = Style::Red;
    QRgb confirmIcon = Style::PanelWhite;
    QRgb panelFill = Style::PanelWhite;
    qreal badgeSize = 26;
    qreal closeSize = 26;
    qreal confirmButX = 6;
    qreal confirmButWidth = 66;
    qreal confirmButHeight = 30;
    int headerTextSize = Style::TextSmall;
    int nameTextSize = Style::TextBody;
    int numberTextSize = Style::TextSmall;
    QFont headerFont() const { return Style::font(headerTextSize, true); }
    QFont numFont() const { return Style::font(Style::TextSmall, true); }
    QFont nameFont() const { return Style::font(nameTextSize, true); }
    QFont numberFont() const { return Style::font(numberTextSize); }

    QString askText = QStringLiteral("Hangup on");
};

inline const ConferenceListStyle &conferenceListStyle()
{
    static const ConferenceListStyle s;
    return s;
}
