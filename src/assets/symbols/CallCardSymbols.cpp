// The call card's body.
// "CallStatusIcon": the status badge, one frame per status word ("call", "search", "voicemail",
// "connected", "hold", "record", "fax"); its origin is the badge's top-left corner.
// "CallWait": the Meet-Me waiting overlay, a dark sheet the size of the card with its title, a line of
// text and the placed "CallItemBut" mcHangup.
// placeCardParts(): the thirteen buttons in a grid of four columns along the card's bottom (buttons that
// never show together share a place; those of a live call start hidden) and mcWait over the whole card.
// The three panels are the card's to make when first opened.

#include "assets/symbols/CallCardSymbols.h"

#include "assets/style/CallCardStyle.h"
#include "assets/style/CallItemButStyle.h"
#include "assets/symbols/AssetSymbols.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/display/TextNode.h"

#include <QPainterPath>

#include <cmath>

namespace {
const QStringList &statusFrames()
{
    static const QStringList f = {QStringLiteral("call"),      QStringLiteral("search"),
                                  QStringLiteral("voicemail"), QStringLiteral("connected"),
                                  QStringLiteral("hold"),      QStringLiteral("record"),
                                  QStringLiteral("fax")};
    return f;
}

// A handset, its ear piece top left and its mouth piece bottom right, within a box of size s at (x, y).
void handset(Graphics &g, qreal x, qreal y, qreal s, QRgb colour)
{
    QPainterPath p;
    p.moveTo(x + 0.18 * s, y + 0.05 * s);
    p.cubicTo(x - 0.05 * s, y + 0.20 * s, x + 0.05 * s, y + 0.62 * s, x + 0.38 * s, y + 0.85 * s);
    p.cubicTo(x + 0.60 * s, y + 1.00 * s, x + 0.86 * s, y + 1.02 * s, x + 0.95 * s, y + 0.82 * s);
    p.lineTo(x + 0.74 * s, y + 0.62 * s);
    p.cubicTo(x + 0.66 * s, y + 0.70 * s, x + 0.58 * s, y + 0.72 * s, x + 0.50 * s, y + 0.66 * s);
    p.cubicTo(x + 0.40 * s, y + 0.58 * s, x + 0.34 * s, y + 0.50 * s, x + 0.32 * s, y + 0.42 * s);
    p.cubicTo(x + 0.28 * s, y + 0.34 * s, x + 0.30 * s, y + 0.30 * s, x + 0.38 * s, y + 0.24 * s);
    p.closeSubpath();
    g.lineStyle();
    g.beginFill(colour);
    g.drawPath(p);
    g.endFill();
}

void drawStatus(DisplayNode &n, int frame)
{
    const CallCardStyle &st = callCardStyle();
    const qreal s = st.iconSize, c = s / 2;
    const QString word = statusFrames().value(frame - 1);
    const QRgb fills[] = {st.iconCall, st.iconSearch, st.iconVoicemail, st.iconConnected,
                          st.iconHold, st.iconRecord, st.iconFax};
    Graphics &g = n.graphics();
    g.clear();
    g.beginFill(fills[std::clamp(frame - 1, 0, 6)]);
    g.drawCircle(c, c, c);
    g.endFill();
    const QRgb m = st.iconMark;
    if (word == QLatin1String("call")) {
        handset(g, s * 0.27, s * 0.27, s * 0.46, m);
        // Rings beside the handset.
        g.lineStyle(1.8, m);
        g.moveTo(s * 0.62, s * 0.22);
        g.curveTo(s * 0.78, s * 0.24, s * 0.80, s * 0.40);
        g.moveTo(s * 0.60, s * 0.32);
        g.curveTo(s * 0.68, s * 0.33, s * 0.70, s * 0.42);
        g.lineStyle();
    } else if (word == QLatin1String("search")) {
        g.lineStyle(2.6, m);
        g.beginFill(fills[1]);
        g.drawCircle(s * 0.44, s * 0.44, s * 0.17);
        g.endFill();
        g.moveTo(s * 0.57, s * 0.57);
        g.lineTo(s * 0.74, s * 0.74);
        g.lineStyle();
    } else if (word == QLatin1String("voicemail")) {
        g.lineStyle(2.4, m);
        g.beginFill(fills[2]);
        g.drawCircle(s * 0.33, s * 0.52, s * 0.11);
        g.drawCircle(s * 0.67, s * 0.52, s * 0.11);
        g.endFill();
        g.moveTo(s * 0.33, s * 0.63);
        g.lineTo(s * 0.67, s * 0.63);
        g.lineStyle();
    } else if (word == QLatin1String("connected")) {
        handset(g, s * 0.26, s * 0.28, s * 0.46, m);
        g.lineStyle(2.2, m);
        g.moveTo(s * 0.58, s * 0.34);
        g.lineTo(s * 0.66, s * 0.42);
        g.lineTo(s * 0.80, s * 0.24);
        g.lineStyle();
    } else if (word == QLatin1String("hold")) {
        g.beginFill(m);
        g.drawRoundRect(s * 0.34, s * 0.29, s * 0.11, s * 0.42, 3);
        g.drawRoundRect(s * 0.55, s * 0.29, s * 0.11, s * 0.42, 3);
        g.endFill();
    } else if (word == QLatin1String("record")) {
        g.lineStyle(2, m);
        g.beginFill(fills[5]);
        g.drawCircle(c, c, s * 0.24);
        g.endFill();
        g.lineStyle();
        g.beginFill(m);
        g.drawCircle(c, c, s * 0.13);
        g.endFill();
    } else {
        // A page with a folded corner and lines of text.
        QPainterPath page;
        page.moveTo(s * 0.32, s * 0.24);
        page.lineTo(s * 0.58, s * 0.24);
        page.lineTo(s * 0.70, s * 0.36);
        page.lineTo(s * 0.70, s * 0.76);
        page.lineTo(s * 0.32, s * 0.76);
        page.closeSubpath();
        g.beginFill(m);
        g.drawPath(page);
        g.endFill();
        g.lineStyle(1.4, fills[6]);
        for (qreal y : {0.46, 0.56, 0.66}) {
            g.moveTo(s * 0.39, s * y);
            g.lineTo(s * 0.63, s * y);
        }
        g.lineStyle();
    }
}

DisplayNode *makeStatusIcon()
{
    auto *root = new DisplayNode;
    root->setMouseEnabled(false);
    root->setFrames(statusFrames(), drawStatus);
    root->gotoFrame(1);
    return root;
}

DisplayNode *placeItemBut(const QString &name, DisplayNode *parent, qreal x, qreal y)
{
    DisplayNode *b = SymbolLibrary::getInstance().create(QStringLiteral("CallItemBut"));
    if (!b)
        return nullptr;
    b->setName(name);
    b->setPos(x, y);
    parent->addChild(b);
    return b;
}

DisplayNode *makeWait()
{
    const CallCardStyle &st = callCardStyle();
    const CallItemButStyle &bs = callItemButStyle();
    auto *root = new DisplayNode;
    auto *bg = new DisplayNode(QStringLiteral("mcBG"), root);
    Graphics &g = bg->graphics();
    g.lineStyle(1, st.waitFrame);
    g.beginFill(st.waitFill, st.waitAlpha);
    g.drawRoundRectComplex(0.5, 0.5, st.width - 1, st.height - 1, st.waitRadius, st.waitRadius, st.waitRadius,
                           st.waitRadius);
    g.endFill();
    auto *icon = SymbolLibrary::getInstance().create(QStringLiteral("CallStatusIcon"));
    icon->setName(QStringLiteral("mcIcon"));
    icon->gotoFrame(QStringLiteral("search"));
    icon->setPos(std::round((st.width - st.iconSize) / 2), 34);
    root->addChild(icon);
    auto *title = new TextNode(QStringLiteral("txtTitle"), root);
    title->setMouseEnabled(false);
    title->setFont(st.waitTitleFont());
    title->setColor(QColor::fromRgb(st.waitTitle));
    title->setAlignment(Qt::AlignHCenter);
    title->setWidth(st.width);
    title->setText(QStringLiteral("MEET ME"));
    title->setY(80);
    auto *text = new TextNode(QStringLiteral("txtText"), root);
    text->setMouseEnabled(false);
    text->setFont(st.waitTextFont());
    text->setColor(QColor::fromRgb(st.waitText));
    text->setAlignment(Qt::AlignHCenter);
    text->setWidth(st.width);
    text->setText(QStringLiteral("Waiting to join the conference"));
    text->setY(104);
    placeItemBut(QStringLiteral("mcHangup"), root, std::round((st.width - bs.width) / 2),
                 st.height - st.buttonBottom - bs.height);
    return root;
}
} // namespace

void CallCardSymbols::placeCardParts(DisplayNode *clip)
{
    if (!clip)
        return;
    const CallCardStyle &st = callCardStyle();
    const CallItemButStyle &bs = callItemButStyle();
    const int cols = int(st.buttonColumns);
    const qreal gridWidth = cols * bs.width + (cols - 1) * st.buttonGap;
    const qreal left = std::round((st.width - gridWidth) / 2);
    const qreal bottomRow = st.height - st.buttonBottom - bs.height;
    const qreal topRow = bottomRow - st.buttonRowGap - bs.height;
    const auto at = [&](const char *name, int row, int col) {
        return placeItemBut(QLatin1String(name), clip, left + col * (bs.width + st.buttonGap),
                            row == 0 ? topRow : bottomRow);
    };
    // Top row: the panels and the call's routing.
    at("mcMeetMe", 0, 0);
    at("mcViewInfo", 0, 1);
    at("mcQuickReply", 0, 2);
    at("mcTransfer", 0, 3);
    // Bottom row: the ringing call's choices, replaced by the live call's as the status moves on.
    at("mcVoicemail", 1, 0);
    at("mcExpedite", 1, 1);
    at("mcWC", 1, 1);
    at("mcRecordStart", 1, 1);
    at("mcRecordStop", 1, 1);
    at("mcDecline", 1, 2);
    at("mcHold", 1, 2);
    at("mcResume", 1, 2);
    at("mcHangup", 1, 3);
    // The live call's buttons come in hidden: a call whose first state shows none of them (an outbound
    // fax, a Meet-Me caller) never has two buttons in one place.
    for (const char *name : {"mcWC", "mcRecordStart", "mcRecordStop", "mcHold", "mcResume"})
        if (DisplayNode *b = clip->childByName(QLatin1String(name)))
            b->setVisible(false);

    // The panels are not placed: the card makes each the first time it opens (most calls never do).
    if (DisplayNode *wait = SymbolLibrary::getInstance().create(QStringLiteral("CallWait"))) {
        wait->setName(QStringLiteral("mcWait"));
        clip->addChild(wait);
    }
}

void AssetSymbols::registerCallCard()
{
    SymbolLibrary &lib = SymbolLibrary::getInstance();
    lib.registerSymbol(QStringLiteral("CallStatusIcon"), makeStatusIcon);
    lib.registerSymbol(QStringLiteral("CallWait"), makeWait);
}
