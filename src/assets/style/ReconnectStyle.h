#pragma once
// The connection-lost overlay: backdrop, box, texts and spinner timing.

#include "assets/Style.h"

#include <QFont>
#include <QRgb>

struct ReconnectStyle {
    qreal boxWidth = 370;
    qreal boxHeight = 212;
    QRgb backdrop = 0x000000;
    qreal backdropAlpha = 0.5;
    int fadeMs = 500;       // the overlay in and out
    int loaderFadeMs = 500; // the spinner in and out on an update
    int turnMs = 700;       // one turn of the spinner, 0 to -360 degrees, linear
    qreal turn = -360;

    // Artwork.
    qreal boxRadius = Style::RadiusCard;
    QRgb box = Style::Slate800;
    QRgb boxEdge = Style::Slate600;
    qreal boxShadowAlpha = 0.6;
    qreal boxShadowBlur = 24;
    QRgb title = Style::TextPrimary;
    QRgb desc = Style::TextMuted;
    QRgb status = Style::TextPrimary;
    qreal textMargin = 24;
    qreal titleY = 24;
    qreal descY = 58;
    qreal loaderY = 136; // the spinner's centre
    qreal statusY = 168;
    QFont titleFont() const { return Style::font(Style::TextTitle, true); }
    QFont descFont() const { return Style::font(Style::TextBody); }
    QFont statusFont() const { return Style::font(Style::TextBody, true); }
};

inline const ReconnectStyle &reconnectStyle()
{
    static const ReconnectStyle s;
    return s;
}
