#pragma once
// The mobile main surface: its layout limits and movements, and the sizes and look of the items floating
// on it.

#include "assets/Style.h"

#include <QRgb>

struct MobileWindowStyle {
    // Geometry published as WINDOW_MAIN until the stage's size is known.
    qreal designWidth = 915;
    qreal designHeight = 629;
    qreal headerHeight = 120;
    qreal miniHeaderHeight = 58;
    qreal callOffset = 40;       // right and down per call card already open
    qreal miniLimitWidth = 915;  // narrower: the content frame's narrow layout
    qreal miniLimitHeight = 629; // lower: the header's low layout
    // The content slides in from this far beyond the right edge.
    qreal slideInExtra = 150;
    int slideInMs = 1500;
    int holderMoveMs = 750; // the content holder between the low and the normal layout
    int wizardIntroDelayMs = 500;

    qreal messageWidth = 466;
    qreal messageHeight = 298;
    qreal messageTranscriptHeight = 400;
    qreal faxMargin = 60; // a fax card is the stage less this much each way

    // The card standing in for the message card.
    QRgb cardFill = Style::Slate800;
    QRgb cardFrame = Style::Slate600;
    QRgb cardHeader = Style::Slate700;
    qreal cardHeaderHeight = 36;
    qreal cardRadius = Style::RadiusCard;
    qreal cardPadding = 14;
    QRgb cardTitle = Style::TextPrimary;
    QRgb cardText = Style::TextMuted;
    int cardTitleSize = Style::TextTitle;
    int cardTextSize = Style::TextBody;
};

inline const MobileWindowStyle &mobileWindowStyle()
{
    static const MobileWindowStyle s;
    return s;
}
