#pragma once
// The about section: its fixed colours and timings, the layout shares of the section's height, and the
// artwork of the logo plate, the contact blocks, the side decorations and the instruction overlay.

#include "assets/Style.h"

#include <QFont>
#include <QRgb>
#include <QString>

struct AboutStyle {
    // The colours of the HTML texts.
    QString highlightHex = QStringLiteral("#02ae05");
    QString darkHex = QStringLiteral("#393939");
    QString domainHex = QStringLiteral("#B7B7B7");
    QString mailSubject = QStringLiteral("Zantrel%20CTI%20Support"); // already percent-encoded
    QString submitLabel = QStringLiteral("SUBMIT LOG");
    QString sendingLabel = QStringLiteral("SENDING...");

    // Timing.
    int versionFadeMs = 500; // the version line and the button in and out
    int instruDelayMs = 500; // after the first intro
    int instruFadeMs = 500;  // the overlay in and out
    int arrowWaitMs = 300;   // before each move of the arrow
    int arrowMoveMs = 700;   // one move down or up
    int arrowPasses = 2;     // down and up
    qreal arrowTop = -7;
    qreal arrowBottom = 240;
    qint64 logTimeoutMs = 30000; // a log post with no answer by then has failed

    // The section's size as drawn (the white area of the 1024 by 768 surface).
    qreal designWidth = 806;
    qreal designHeight = 592;
    // Layout: the tops of the elements as shares of the section's height.
    qreal logoShare = 0.25; // the logo's bottom edge
    qreal versionShare = 0.35;
    qreal buttonShare = 0.285;
    qreal buttonHideShare = 0.5;
    qreal websiteShare = 0.45;
    qreal websiteHideShare = 0.6;
    qreal supportShare = 0.58;
    qreal emailBelowSupport = 78;
    qreal copyrightShare = 0.95;
    // Hide mode leaves the blocks and the notice line where the artwork puts them.
    qreal supportHideShare = 0.72;
    qreal copyrightHideShare = 0.95;
    qreal sideInShare = 0.15;    // mcLeft and mcRight, in from each edge
    qreal sideHeightShare = 0.8; // their height
    qreal sideLowHeight = 360;   // while the section is lower than sideLowBelow
    qreal sideLowBelow = 450;

    // Type.
    int versionSize = 15;
    int buildDateSize = 18;     // the build date in the version line
    int buildDateHideSize = 20; // the build date in the website line
    int websiteSize = 16;
    int valueSize = 15;
    int copyrightSize = Style::TextSmall;
    QRgb text = Style::TextOnPanel;
    QRgb muted = Style::TextOnPanelMuted;
    QFont versionFont() const { return Style::font(versionSize, true); }
    QFont websiteFont() const { return Style::font(websiteSize); }
    QFont valueFont() const { return Style::font(valueSize); }
    QFont copyrightFont() const { return Style::font(copyrightSize); }
    QFont instruFont() const { return Style::font(Style::TextBody, true); }

    // The dark plate under the logo (the theme's logos are drawn for the dark chrome).
    qreal platePadX = 28;
    qreal platePadY = 12;
    qreal plateRadius = Style::RadiusCard;
    QRgb plate = Style::Slate800;
    QRgb plateEdge = Style::Slate600;

    // The support and e-mail blocks: a light card with a round icon at its left.
    qreal blockWidth = 380;
    qreal blockHeight = 52;
    qreal blockRadius = 10;
    QRgb blockFill = Style::PanelAlt;
    QRgb blockEdge = Style::PanelFrame;
    qreal iconRadius = 16;
    qreal iconInset = 12; // from the block's left edge to the icon's circle
    QRgb iconFill = Style::Green;
    QRgb iconGlyph = Style::PanelWhite;
    qreal valueLeft = 56;

    // The side decorations.
    QRgb sideLine = Style::PanelFrame;
    QRgb sideDot = Style::Green;
    qreal sideDotRadius = 3;

    // The instruction overlay, at the section's top left beside the tabs.
    qreal instruX = 14;
    qreal instruY = 22;
    qreal arrowRadius = 14;
    QRgb arrowFill = Style::Green;
    QRgb arrowGlyph = Style::PanelWhite;
    QRgb captionFill = Style::Slate800;
    QRgb captionText = Style::TextPrimary;
    qreal captionHeight = 28;
    qreal captionPad = 12;
    QString caption = QStringLiteral("Pick a section");

    // The button.
    qreal buttonWidth = 168;
};

inline const AboutStyle &aboutStyle()
{
    static const AboutStyle s;
    return s;
}
