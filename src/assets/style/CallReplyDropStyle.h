#pragma once
// The quick-reply list: an opener, a dark list that slides open upwards under a reveal cover, rows that
// alternate faint and clear and light up under the pointer, and a slim scroll bar.

#include "assets/Style.h"

#include <QEasingCurve>
#include <QFont>
#include <QRgb>
#include <QSizeF>

struct CallReplyDropStyle {
    // By presentation: row spacing, the rows window, and mcInside's y open and closed.
    qreal mobileSpacing = 36;
    QSizeF mobileWindow = {219, 155};
    qreal mobileOpenY = -72;
    qreal desktopSpacing = 28;
    QSizeF desktopWindow = {222, 105};
    qreal desktopOpenY = -51;
    qreal closedY = 14;

    int slideMs = 300; // open and close, the slide and the reveal
    QEasingCurve slideEase = QEasingCurve(QEasingCurve::OutExpo);
    int scrollMs = 500;
    QEasingCurve scrollEase = QEasingCurve(QEasingCurve::OutExpo);
    qreal arrowStep = 1; // px per arrow step

    // Rows: resting opacity of the bar, and the pointer's highlight.
    qreal evenRowAlpha = 0.1;
    qreal oddRowAlpha = 0;
    int hoverInMs = 300;
    int hoverOutMs = 200; // the bar; the tint goes in hoverInMs
    QEasingCurve hoverEase = QEasingCurve(QEasingCurve::OutQuad);
    QRgb rowBar = 0xE6ECF3;
    QRgb rowText = Style::TextPrimary;
    QRgb hoverTint = 0x333333; // dark grey
    qreal rowPadding = 10;
    int rowTextSize = 12;
    int desktopRowTextSize = 10; // two lines fit the shorter desktop row
    QFont rowFont(bool desktop = false) const
    {
        return Style::font(desktop ? desktopRowTextSize : rowTextSize);
    }

    // The opener and the list.
    qreal openerWidth = 240;
    qreal openerHeight = 30;
    qreal radius = Style::RadiusField;
    QRgb openerFill = Style::Slate700;
    QRgb openerFrame = Style::Slate400;
    QRgb openerText = Style::TextPrimary;
    QRgb arrow = Style::TextMuted;
    int openerTextSize = 11;
    QFont openerFont() const { return Style::font(openerTextSize, true); }
    QRgb listFill = Style::Slate900;
    QRgb listFrame = Style::Slate600;
    qreal listPadding = 4; // around the rows window
    qreal scrollWidth = 12;
    qreal arrowHeight = 12;
    qreal thumbHeight = 28;
    QRgb track = Style::Slate700;
    QRgb thumb = Style::Slate400;
};

inline const CallReplyDropStyle &callReplyDropStyle()
{
    static const CallReplyDropStyle s;
    return s;
}
