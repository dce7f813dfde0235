#pragma once
// The mailbox section: its layout, the grid's column shares, the cover, the confirm overlay, the
// new-messages notice and their timings.

#include "assets/Style.h"

#include <QFont>
#include <QRgb>

struct MailboxStyle {
    // Layout (w and h are the section's size).
    qreal gridX = 20;
    qreal gridY = 66;
    qreal gridWidthLess = 40;   // grid width w - 40
    qreal gridHeightLess = 130; // grid height h - 130
    qreal buttonsFromBottom = 52;
    qreal emptyRight = 10; // EMPTY at x = w - 10 - its width
    qreal emptyY = 13;
    qreal filterX = 20;
    qreal filterY = 14;
    qreal filterWidth = 215;
    qreal filterItemHeight = 37;
    qreal filterMaskStartY = 18;
    qreal filterHitHeight = 36;
    qreal coverHeightLess = 64; // the cover's background: w x (h - 64)
    qreal coverTitleAbove = 40; // title at half h - 40, description at half h - 20
    qreal coverDescAbove = 20;
    qreal confirmGap = 20; // CANCEL and EMPTY side by side
    qreal noticeBelow = 4; // the notice's origin below the refresh button's top

    // Column shares of the grid's width, in column order: icon, Type, From, To, Date/Time, Length.
    qreal shareIcon = 0.05;
    qreal shareType = 0.21;
    qreal shareFrom = 0.32;
    qreal shareTo = 0.14;
    qreal shareDate = 0.215;
    qreal shareSize = 0.065;

    // Durations (ms).
    int coverFadeMs = 500;
    int showFadeMs = 500; // the filter and the container
    int overlayFadeMs = 300;
    int overlayCloseMs = 500;
    int overlayCloseWaitMs = 200;
    int spinnerTurnMs = 700; // one turn backwards
    int noticeInWaitMs = 1500;
    int noticeInMs = 500;
    int noticeOutMs = 400;
    qreal noticeStartScale = 0.3;
    qreal noticeOutScale = 0.2;

    // The cover: a white sheet over the grid with a quiet headline.
    QRgb coverFill = Style::PanelWhite;
    QRgb coverTitle = Style::TextOnPanel;
    QRgb coverDesc = Style::TextOnPanelMuted;
    QRgb coverIcon = Style::PanelFrame;
    int coverTitleSize = Style::TextTitle;
    int coverDescSize = Style::TextBody;
    QFont coverTitleFont() const { return Style::font(coverTitleSize, true); }
    QFont coverDescFont() const { return Style::font(coverDescSize, true); }

    // The confirm overlay: a dimmed veil with a dark card in its middle.
    QRgb veil = Style::Slate900;
    qreal veilAlpha = 0.72;
    qreal cardWidth = 360;
    qreal cardHeight = 190;
    QRgb cardFill = Style::Slate800;
    QRgb cardFrame = Style::Slate600;
    QRgb cardTitle = Style::TextPrimary;
    QRgb cardText = Style::TextMuted;
    QRgb cardIcon = Style::Red;
    qreal cardButtonsY = 136; // the overlay buttons' top inside the card
    qreal spinnerRadius = 16;
    qreal spinnerStroke = 4;
    QRgb spinnerTrack = Style::Slate600;
    QRgb spinnerArc = Style::RedLight;
    int cardTitleSize = Style::TextTitle;
    int cardTextSize = Style::TextBody;
    QFont cardTitleFont() const { return Style::font(cardTitleSize, true); }
    QFont cardTextFont() const { return Style::font(cardTextSize); }

    // The notice: a light bubble whose tail points down at its origin.
    qreal noticeWidth = 230;
    qreal noticeHeight = 52;
    qreal noticeTail = 9;
    qreal noticeTailInset = 34; // the tail's tip from the bubble's left edge
    qreal noticeRadius = Style::RadiusCard;
    QRgb noticeFill = Style::PanelWhite;
    QRgb noticeFrame = Style::PanelFrame;
    int noticeTextSize = Style::TextBody;
    QFont noticeFont() const { return Style::font(noticeTextSize, true); }
};

inline const MailboxStyle &mailboxStyle()
{
    static const MailboxStyle s;
    return s;
}
