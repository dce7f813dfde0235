// The mobile call card.
// "ActiveCallItem": one child mcInside (origin at the card's top-left) holding the card: mcBG (the dark card
// with its header band), the placed "CallStatusIcon" mcStatus, txtCaller, txtStatus, txtTime, txtAccount, the
// connected-to mark mcConnect (hidden) and txtConnectedTo in the band, the card's buttons and mcWait
// (CallCardSymbols::placeCardParts; the card puts its panels over mcWait when they first open), and on top of
// them the band's drag handle mcHit (a clear fill over the band left of the hide control) and the hide
// control mcClose.

#include "assets/style/ActiveCallItemStyle.h"
#include "assets/symbols/AssetSymbols.h"
#include "assets/symbols/CallCardSymbols.h"
#include "assets/symbols/SymbolParts.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/display/TextNode.h"

#include <QPainterPath>

#include <cmath>

namespace {
// The card's text parts grow from their left edge.
TextNode *label(const QString &name, DisplayNode *parent, const QFont &font, QRgb colour)
{
    return SymbolParts::label(name, parent, font, colour, TextNode::AutoSize::Left);
}

DisplayNode *makeBackground()
{
    const ActiveCallItemStyle &st = activeCallItemStyle();
    // The body also takes the presses that land on it, so they never reach what lies below the card.
    DisplayNode *bg = SymbolParts::cardFrame(st.width, st.height, st.radius, st.frame, st.fill);
    Graphics &g = bg->graphics();
    g.lineStyle();
    g.beginFill(st.band);
    g.drawRoundRectComplex(1, 1, st.width - 2, st.bandHeight - 1, st.radius - 1, st.radius - 1, 0, 0);
    g.endFill();
    return bg;
}

// A link: two arrows, a call passed on to another number.
DisplayNode *makeConnectMark()
{
    const ActiveCallItemStyle &st = activeCallItemStyle();
    const qreal s = st.connectSize;
    auto *mark = new DisplayNode(QStringLiteral("mcConnect"));
    mark->setMouseEnabled(false);
    Graphics &g = mark->graphics();
    g.beginFill(st.connectMark);
    g.drawCircle(s / 2, s / 2, s / 2);
    g.endFill();
    g.lineStyle(1.8, st.fill);
    g.moveTo(s * 0.25, s * 0.5);
    g.lineTo(s * 0.72, s * 0.5);
    g.moveTo(s * 0.52, s * 0.3);
    g.lineTo(s * 0.74, s * 0.5);
    g.lineTo(s * 0.52, s * 0.7);
    g.lineStyle();
    mark->setVisible(false);
    return mark;
}

DisplayNode *makeClose()
{
    const ActiveCallItemStyle &st = activeCallItemStyle();
    const qreal s = st.closeSize;
    auto *close = new DisplayNode(QStringLiteral("mcClose"));
    Graphics &g = close->graphics();
    g.beginFill(st.closeFill);
    g.drawCircle(s / 2, s / 2, s / 2);
    g.endFill();
    // A bar: the card goes out of the way, the call goes on.
    g.beginFill(st.closeMark);
    g.drawRoundRect(s * 0.3, s / 2 - 1.25, s * 0.4, 2.5, 2.5);
    g.endFill();
    close->setPos(st.width - st.closeRight - s, std::round((st.bandHeight - s) / 2));
    return close;
}

DisplayNode *makeActiveCallItem()
{
    const ActiveCallItemStyle &st = activeCallItemStyle();
    auto *root = new DisplayNode;
    auto *inside = new DisplayNode(QStringLiteral("mcInside"), root);
    inside->addChild(makeBackground());

    if (DisplayNode *icon = SymbolLibrary::getInstance().create(QStringLiteral("CallStatusIcon"))) {
        icon->setName(QStringLiteral("mcStatus"));
        icon->setPos(st.iconX, st.iconY);
        inside->addChild(icon);
    }
    TextNode *caller = label(QStringLiteral("txtCaller"), inside, st.callerFont(), st.caller);
    caller->setPos(st.textX - TextNode::Gutter, st.callerY);
    // A long name or number is cut off before the card's edge.
    caller->setClipRect(QRectF(0, 0, st.width - st.callerRight - caller->x(), st.callerSize * 2));
    TextNode *status = label(QStringLiteral("txtStatus"), inside, st.statusFont(), st.status);
    status->setPos(st.textX - TextNode::Gutter, st.statusY);
    TextNode *time = label(QStringLiteral("txtTime"), inside, st.timeFont(), st.time);
    time->setAutoSize(TextNode::AutoSize::Right);
    time->setText(QStringLiteral("00:00:00"));
    time->setX(st.width - st.timeRight + TextNode::Gutter - time->width());
    time->setY(st.timeY);

    TextNode *account = label(QStringLiteral("txtAccount"), inside, st.accountFont(), st.account);
    account->setPos(st.accountX, std::round((st.bandHeight - st.accountSize - 2 * TextNode::Gutter - 4) / 2));
    inside->addChild(makeConnectMark());
    TextNode *connected = label(QStringLiteral("txtConnectedTo"), inside, st.connectFont(), st.connectText);
    connected->setY(std::round((st.bandHeight - st.connectTextSize - 2 * TextNode::Gutter - 4) / 2));

    CallCardSymbols::placeCardParts(inside);

    auto *hit = new DisplayNode(QStringLiteral("mcHit"), inside);
    hit->graphics().beginFill(st.band, 0);
    hit->graphics().drawRect(0, 0, st.width - st.closeRight - st.closeSize - 4, st.bandHeight);
    hit->graphics().endFill();
    inside->addChild(makeClose());
    return root;
}
} // namespace

void AssetSymbols::registerActiveCall()
{
    SymbolLibrary::getInstance().registerSymbol(QStringLiteral("ActiveCallItem"), makeActiveCallItem);
}
