// "Mailbox": the mailbox section's drawn parts, laid out by the view to the section's size. Parts:
// mcCover (mcBG, the white sheet over an empty list; mcIcon, a quiet envelope; txtTitle; txtDesc),
// mcConfirm (mcBG, the veil; mcInside, the centred card with its wording, mcIcon and the spinner
// mcLoader turning about its centre), mcNewMessages (the bubble whose tail tip is its origin; txtLabel).
// "MailboxDropDown": the mailbox's type filter field, the selector's field drawing.

#include "assets/style/MailboxStyle.h"
#include "assets/symbols/AssetSymbols.h"
#include "platform/display/DropShadowFilter.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/display/TextNode.h"

#include <QPainterPath>

#include <cmath>

namespace {
// The design size the parts are drawn at; the view redraws the backgrounds to the section's size.
constexpr qreal DesignW = 794, DesignH = 620;

TextNode *centredText(const QString &name, DisplayNode *parent, const QFont &font, QRgb colour, qreal width,
                      const QString &sample)
{
    auto *text = new TextNode(name, parent);
    text->setMouseEnabled(false);
    text->setFont(font);
    text->setColor(QColor::fromRgb(colour));
    text->setAlignment(Qt::AlignHCenter);
    text->setWidth(width);
    text->setText(sample);
    text->setAutoSize(TextNode::AutoSize::None);
    return text;
}

QPainterPath envelope(qreal w, qreal h)
{
    QPainterPath p;
    p.addRoundedRect(QRectF(0, 0, w, h), 6, 6);
    p.moveTo(4, 5);
    p.lineTo(w / 2, h * 0.58);
    p.lineTo(w - 4, 5);
    return p;
}

void makeCover(DisplayNode *root)
{
    const MailboxStyle &st = mailboxStyle();
    auto *cover = new DisplayNode(QStringLiteral("mcCover"), root);
    auto *bg = new DisplayNode(QStringLiteral("mcBG"), cover);
    Graphics &g = bg->graphics();
    g.beginFill(st.coverFill);
    g.drawRect(0, 0, DesignW, DesignH - st.coverHeightLess);
    g.endFill();

    auto *icon = new DisplayNode(QStringLiteral("mcIcon"), cover);
    Graphics &i = icon->graphics();
    i.lineStyle(3, st.coverIcon, 1);
    i.drawPath(envelope(64, 44));
    icon->setMouseEnabled(false);
    icon->setPos(std::round(DesignW / 2 - 32), std::round(DesignH / 2 - st.coverTitleAbove - 66));

    TextNode *title = centredText(QStringLiteral("txtTitle"), cover, st.coverTitleFont(), st.coverTitle,
                                  DesignW, QStringLiteral("MAILBOX"));
    title->setY(std::round(DesignH / 2 - st.coverTitleAbove));
    TextNode *desc = centredText(QStringLiteral("txtDesc"), cover, st.coverDescFont(), st.coverDesc, DesignW,
                                 QStringLiteral("Your mailbox is currently empty."));
    desc->setY(std::round(DesignH / 2 - st.coverDescAbove));
}

void makeConfirm(DisplayNode *root)
{
    const MailboxStyle &st = mailboxStyle();
    auto *confirm = new DisplayNode(QStringLiteral("mcConfirm"), root);
    auto *veil = new DisplayNode(QStringLiteral("mcBG"), confirm);
    Graphics &v = veil->graphics();
    v.beginFill(st.veil, st.veilAlpha);
    v.drawRect(0, 0, DesignW, DesignH);
    v.endFill();

    auto *inside = new DisplayNode(QStringLiteral("mcInside"), confirm);
    auto *card = new DisplayNode(QStringLiteral("mcCard"), inside);
    Graphics &c = card->graphics();
    c.beginFill(st.cardFill);
    c.lineStyle(1, st.cardFrame, 1, true);
    c.drawRoundRect(0.5, 0.5, st.cardWidth - 1, st.cardHeight - 1, 2 * Style::RadiusCard);
    c.endFill();
    card->addFilter(new DropShadowFilter(Style::ShadowDistance, Style::ShadowAngle,
                                         QColor::fromRgb(Style::Shadow), Style::ShadowAlpha,
                                         Style::ShadowBlur, Style::ShadowBlur));

    // A bin: the lid, its handle and the can with two ribs.
    auto *icon = new DisplayNode(QStringLiteral("mcIcon"), inside);
    Graphics &b = icon->graphics();
    b.lineStyle(2.5, st.cardIcon, 1);
    QPainterPath bin;
    bin.moveTo(2, 6);
    bin.lineTo(26, 6);
    bin.moveTo(10, 6);
    bin.lineTo(10, 2);
    bin.lineTo(18, 2);
    bin.lineTo(18, 6);
    bin.moveTo(5, 6);
    bin.lineTo(7, 30);
    bin.lineTo(21, 30);
    bin.lineTo(23, 6);
    bin.moveTo(11.5, 12);
    bin.lineTo(12, 24);
    bin.moveTo(16.5, 12);
    bin.lineTo(16, 24);
    b.drawPath(bin);
    icon->setPos(std::round(st.cardWidth / 2 - 14), 22);

    TextNode *title = centredText(QStringLiteral("txtTitle"), inside, st.cardTitleFont(), st.cardTitle,
                                  st.cardWidth, QStringLiteral("EMPTY THE MAILBOX?"));
    title->setY(64);
    TextNode *text =
        centredText(QStringLiteral("txtText"), inside, st.cardTextFont(), st.cardText, st.cardWidth,
                    QStringLiteral("Every message marked deleted is removed for good."));
    text->setY(90);

    // The spinner: a track with a bright quarter, turning about its centre where the buttons stand.
    auto *loader = new DisplayNode(QStringLiteral("mcLoader"), inside);
    Graphics &l = loader->graphics();
    const qreal r = st.spinnerRadius;
    l.lineStyle(st.spinnerStroke, st.spinnerTrack, 1);
    l.drawCircle(0, 0, r);
    QPainterPath arc;
    arc.arcMoveTo(QRectF(-r, -r, 2 * r, 2 * r), 90);
    arc.arcTo(QRectF(-r, -r, 2 * r, 2 * r), 90, 100);
    l.lineStyle(st.spinnerStroke, st.spinnerArc, 1);
    l.drawPath(arc);
    loader->setPos(std::round(st.cardWidth / 2), std::round(st.cardButtonsY + Style::ButtonHeight / 2));
}

void makeNotice(DisplayNode *root)
{
    const MailboxStyle &st = mailboxStyle();
    auto *notice = new DisplayNode(QStringLiteral("mcNewMessages"), root);
    auto *bg = new DisplayNode(QStringLiteral("mcBG"), notice);
    const qreal w = st.noticeWidth, h = st.noticeHeight, t = st.noticeTail, r = st.noticeRadius;
    // The tail's tip is the origin; the bubble stands above it and reaches right, into the panel.
    const qreal left = -st.noticeTailInset;
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(left, -t - h, w, h), r, r);
    QPainterPath tail;
    tail.moveTo(-t, -t - 1);
    tail.lineTo(0, 0);
    tail.lineTo(t, -t - 1);
    tail.closeSubpath();
    Graphics &g = bg->graphics();
    g.beginFill(st.noticeFill);
    g.lineStyle(1, st.noticeFrame, 1);
    g.drawPath(bubble.united(tail));
    g.endFill();
    bg->addFilter(new DropShadowFilter(2, Style::ShadowAngle, QColor::fromRgb(Style::Shadow), 0.25, 8, 8));

    auto *label = new TextNode(QStringLiteral("txtLabel"), notice);
    label->setMouseEnabled(false);
    label->setFont(st.noticeFont());
    label->setColor(QColor::fromRgb(Style::TextOnPanel));
    label->setAlignment(Qt::AlignHCenter);
    label->setWidth(w);
    label->setHtmlText(QStringLiteral("You may have New messages,<br>Click here to refresh!"));
    label->setHeight(label->textHeight() + 2 * TextNode::Gutter);
    label->setPos(left, std::round(-t - h / 2 - label->height() / 2));
}

DisplayNode *makeMailbox()
{
    auto *root = new DisplayNode;
    makeCover(root);
    makeConfirm(root);
    makeNotice(root);
    return root;
}
} // namespace

void AssetSymbols::registerMailbox()
{
    SymbolLibrary &lib = SymbolLibrary::getInstance();
    lib.registerSymbol(QStringLiteral("Mailbox"), makeMailbox);
    // The filter is the shared selector's field.
    lib.registerSymbol(QStringLiteral("MailboxDropDown"),
                       [] { return SymbolLibrary::getInstance().create(QStringLiteral("DropDown")); });
}
