#pragma once
// The make-a-call section: the two number fields on the left, the dial pad panel on the right, the
// INITIATE CALL button and the result overlay; the fixed sizes and timings of the section and its keys.

#include "assets/Style.h"

#include <QEasingCurve>
#include <QFont>
#include <QRectF>
#include <QRgb>
#include <QString>

struct MakeACallStyle {
    // Layout of the section.
    qreal padWidth = 283;      // the pad panel, right of the left side
    qreal fieldsTop = 170;     // the to-field's top
    qreal fieldsReserve = 272; // h = min(maxFieldHeight, (H - fieldsReserve) / 2)
    qreal maxFieldHeight = 180;
    qreal fieldGap = 2;
    qreal iconLeft = 83;         // the icon's left edge, left of the pad panel
    qreal iconY = 56;            // beside the account drop, below its caption
    qreal pickLeft = 29;         // the pick marker, left of the pad panel
    qreal arrowGap = 20;         // the arrows above the to-field and below the my-field
    qreal arrowShiftBelow = 500; // narrower left sides move the arrows' insides left...
    qreal arrowShiftMax = 50;    // ...by half the shortfall, at most this
    qreal backKeyAbovePad = 40;
    qreal accountCaptionY = 30;
    qreal accountDropY = 56;

    // The account drop and the number drops.
    qreal dropWidth = 238;
    qreal dropRowSpacing = 38;
    qreal dropListStart = 21;
    QRectF accountHit{0, 0, 241, 47};
    QRectF numberHit{193, 0, 48, 47};

    // The number fields.
    qreal fieldInnerHeight = 68;
    qreal captionAbove = 34; // caption top = h / 2 - captionAbove
    qreal numberBelowCaption = 23;
    int maxChars = 20;
    qreal numberBase = 14;    // the number's left edge when not scrolled
    qreal numberWindow = 173; // the visible width of the number
    qreal caretGap = 3;
    QString numberRestrict = QStringLiteral("0-9+#*a-zA-Z");
    qreal clearX = 250; // CLEAR HISTORY, from the drop's left edge
    qreal clearLook = 1.2;
    int clearLookMs = 300;

    // The pad.
    int locationHideAbove = 5; // the caption fades out when the display holds more characters
    qreal locationAlpha = 0.4;
    int locationFadeMs = 500;
    int repeatFirstMs = 600; // caret keys and the back key
    int repeatEveryMs = 100;
    int keyDownMs = 100;
    int keyUpDelayMs = 100;
    int keyUpMs = 250;
    int hoverMs = 200;
    qreal hoverContrast = 0.8, hoverBrightness = 0.9;
    int pickMs = 500;
    QEasingCurve pickEase = QEasingCurve(QEasingCurve::InOutExpo);

    // The result overlay.
    int resultFadeMs = 500;
    int resultHideMs = 3000;

    // Artwork.
    QRgb padFill = Style::PanelAlt;
    QRgb padFrame = Style::PanelFrame;
    QRgb keyFill = Style::PanelWhite;
    QRgb keyFrame = Style::PanelFrame;
    QRgb keyDown = Style::Green;
    QRgb keyText = Style::TextOnPanel;
    QRgb keyLetters = Style::TextOnPanelMuted;
    QRgb displayText = Style::TextOnPanel;
    QRgb locationText = Style::TextOnPanelMuted;
    QRgb fieldFill = 0xF9FAFB;
    QRgb fieldFocus = Style::Green;
    QRgb numberFill = Style::PanelWhite;
    QRgb numberFrame = Style::PanelFrame;
    QRgb numberText = Style::TextOnPanel;
    QRgb captionText = Style::TextOnPanel;
    QRgb mutedText = Style::TextOnPanelMuted;
    QRgb caret = Style::Green;
    QRgb button = Style::Green;
    QRgb buttonDark = Style::GreenDark;
    QRgb overlay = Style::Slate900;
    qreal overlayAlpha = 0.72;
    QRgb resultPanel = Style::PanelWhite;
    QRgb resultTitle = Style::Slate800;
    qreal keyWidth = 74, keyHeight = 54, keyGap = 9;
    qreal keyRadius = 12;
    qreal displayHeight = 70;
    qreal resultWidth = 440, resultHeight = 190;
    int numberSize = 20;
    int keySize = 24;
    int lettersSize = 10;
    int displaySize = 26;
    QFont numberFont() const { return Style::font(numberSize); }
    QFont keyFont() const { return Style::font(keySize); }
    QFont lettersFont() const { return Style::font(lettersSize, true); }
    QFont displayFont() const { return Style::font(displaySize); }
    QFont captionFont() const { return Style::font(Style::TextTitle, true); }
};

inline const MakeACallStyle &makeACallStyle()
{
    static const MakeACallStyle s;
    return s;
}
