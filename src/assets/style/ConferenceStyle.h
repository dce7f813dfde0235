#pragma once
// The conference panel: its layout, the bottom bar and its buttons, the confirm overlay and the motion
// of the start-up slide, the layout switch and the fades.

#include "assets/Style.h"

#include <QEasingCurve>
#include <QFont>
#include <QRgb>

struct ConferenceStyle {
    // Layout.
    qreal width = 800;
    qreal height = 510;
    qreal tabHeight = 22;
    qreal listColumnWidth = 217;
    qreal barOffset = 84; // the bar's y is the height less this
    qreal sceneStartX = -872;
    qreal listStartX = 800; // outside the right edge until the conference starts
    // The table's place in the scene strip (its origin), and the table area it shows in.
    qreal tableX = 1163;
    qreal tableY = 240;
    int maxTableMembers = 10; // more force the list layout

    // Motion, in milliseconds.
    int slideDelayMs = 500;
    int slideMs = 4000;
    int switchMs = 1000;
    QEasingCurve moveEase = QEasingCurve(QEasingCurve::InOutQuint);
    int tabFadeMs = 500;
    qreal tabDisabledAlpha = 0.3;
    int labelFadeMs = 500;
    int confirmFadeMs = 250;
    int hoverMs = 300;
    qreal hoverAmount = 1.3; // contrast and brightness of a button's background under the pointer
    QEasingCurve fadeEase = QEasingCurve(QEasingCurve::OutQuad);
    int tickMs = 1000;

    // Tabs.
    QRgb tabRow = Style::Slate900;
    QRgb tabSelected = Style::Slate700;
    QRgb tabLine = Style::Slate600;
    QRgb tabText = Style::TextPrimary;
    QRgb tabTextMuted = Style::Slate400;
    qreal tabTextSize = 11;
    QFont tabFont() const { return Style::font(int(tabTextSize), true); }

    // The bottom bar.
    qreal barWidth = 548;
    qreal barHeight = 68;
    qreal barRadius = Style::RadiusCard;
    QRgb barFill = Style::Slate800;
    qreal barAlpha = 0.94;
    QRgb barLine = Style::Slate600;
    qreal barPadding = 14;
    qreal timeTextSize = 18;
    QFont timeFont() const { return Style::font(int(timeTextSize), true); }
    QRgb timeText = Style::TextPrimary;
    qreal membersTextSize = 11;
    QFont membersFont() const { return Style::font(int(membersTextSize), true); }
    QRgb membersText = Style::TextMuted;
    QString memberCountHex = QStringLiteral("#39e256");

    // Buttons of the bar and the overlay.
    qreal butWidth = 180;
    qreal butHeight = 44;
    qreal butGap = 10;
    qreal butRadius = Style::RadiusButton;
    qreal iconSize = 18;
    qreal butTextSize = 12;
    QFont butFont() const { return Style::font(int(butTextSize), true); }
    QRgb butText = Style::TextPrimary;
    QRgb recordFill = Style::Slate700;
    QRgb recordLine = Style::Slate600;
    QRgb recordIcon = Style::Red;
    QRgb hangupFill = Style::Red;
    QRgb hangupLine = Style::RedDark;
    QRgb hangupIcon = Style::TextPrimary;

    // Person label (in the scene strip, at the table area's top-left).
    qreal labelX = 872 + 14;
    qreal labelY = 14;
    qreal labelWidth = 220;
    qreal labelHeight = 52;
    QRgb labelFill = Style::PanelWhite;
    QRgb labelFrame = Style::PanelFrame;
    QRgb labelBadge = Style::Green;
    QRgb labelBadgeText = Style::PanelWhite;
    QRgb labelNumber = Style::TextOnPanel;
    QRgb labelCaller = Style::TextOnPanelMuted;

    // The confirm overlay.
    QRgb confirmBackdrop = Style::Slate900;
    qreal confirmBackdropAlpha = 0.82;
    qreal confirmWidth = 300;
    qreal confirmHeight = 150;
    QRgb confirmFill = Style::PanelWhite;
    QRgb confirmFrame = Style::PanelFrame;
    QRgb confirmDisc = 0xFDECEB;
};

inline const ConferenceStyle &conferenceStyle()
{
    static const ConferenceStyle s;
    return s;
}
