// The header's mailbox message bar, its count views and its one-time hint.
// "MainHeaderMessageBar": the strip mcInside, 680 by 28 from its top-left: mcBack, mcHit (the whole
// strip), mcDisk (the gauge: a disk glyph, mcTrack, mcFill revealed by mcMask from the left, txtLabel),
// txtMessages (the total line), the four icon glyphs, the count views mcNew, mcOld and mcDel (each a
// "MainHeaderMessageCount") and, on top, the icon hit areas mcVM, mcRec, mcSMS and mcFax.
// "MainHeaderMessageCount": the numbers txtC, txtR, txtS and txtF in four slots, mcLook (a tinted badge
// under each number, frames "new", "old" and "del") and mcMask with one bar mc1..mc4 over each slot;
// the mask shapes the numbers and the badges.
// "MainHeaderInstru": mcBox with txtInstru, and the arrow mcArrow pointing down at the bar.

#include "assets/Style.h"
#include "assets/style/MessageBarStyle.h"
#include "assets/style/MessageCountStyle.h"
#include "assets/style/MessageInstruStyle.h"
#include "assets/symbols/AssetSymbols.h"
#include "platform/display/DropShadowFilter.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/display/TextNode.h"

#include <QPainterPath>

#include <cmath>

namespace {
// Line icons in a 16 by 16 box.
QPainterPath voicemailIcon()
{
    // The circles reach down to 8.5 + 3.2 = 11.7, the height of the line that joins them, so the
    // line touches both.
    QPainterPath p;
    p.addEllipse(QPointF(4, 8.5), 3.2, 3.2);
    p.addEllipse(QPointF(12, 8.5), 3.2, 3.2);
    p.moveTo(4, 11.7);
    p.lineTo(12, 11.7);
    return p;
}

QPainterPath recordingIcon() // a microphone
{
    // The cradle's curve has its lowest point near y 12.4, where the stem starts at 12.3, so the
    // two strokes meet without a gap.
    QPainterPath p;
    p.addRoundedRect(QRectF(5.5, 1.5, 5, 8.5), 2.5, 2.5);
    p.moveTo(3, 7.5);
    p.cubicTo(3, 14, 13, 14, 13, 7.5);
    p.moveTo(8, 12.3);
    p.lineTo(8, 15);
    p.moveTo(5.5, 15);
    p.lineTo(10.5, 15);
    return p;
}

QPainterPath smsIcon() // a speech bubble
{
    // The tail starts and ends at y 12, the bottom edge of the bubble, and is left open there
    // because the bubble's own outline closes it.
    QPainterPath p;
    p.moveTo(4.5, 12);
    p.lineTo(4, 15);
    p.lineTo(8, 12);
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(1.5, 2, 13, 10), 3, 3);
    p.addPath(bubble);
    return p;
}

QPainterPath faxIcon() // a machine with a sheet in and one out
{
    // The upper sheet stops at the machine's top edge, y 6. The lower one starts at 10, inside the
    // body that ends at 12.5, so it seems to come out of a slot.
    QPainterPath p;
    p.moveTo(4.5, 6);
    p.lineTo(4.5, 1.5);
    p.lineTo(11.5, 1.5);
    p.lineTo(11.5, 6);
    p.addRoundedRect(QRectF(1.5, 6, 13, 6.5), 1.5, 1.5);
    p.moveTo(4.5, 10);
    p.lineTo(4.5, 15);
    p.lineTo(11.5, 15);
    p.lineTo(11.5, 10);
    return p;
}

QPainterPath diskIcon() // a storage cylinder
{
    // The sides start at y 3.5, the middle of the top ellipse, where it is widest; the two lower
    // curves span the same width from 1.5 to 12.5.
    QPainterPath p;
    p.addEllipse(QRectF(1.5, 1.5, 11, 4));
    p.moveTo(1.5, 3.5);
    p.lineTo(1.5, 12.5);
    p.cubicTo(1.5, 15.2, 12.5, 15.2, 12.5, 12.5);
    p.lineTo(12.5, 3.5);
    p.moveTo(1.5, 8);
    p.cubicTo(1.5, 10.7, 12.5, 10.7, 12.5, 8);
    return p;
}

// Strokes the path without a fill, in the stroke and colour shared by the bar's icons. The mouse
// is off so that a glyph leaves the pointer to the hit areas; x and y place the top left of the
// icon's box.
DisplayNode *glyph(const QString &name, const QPainterPath &path, qreal x, qreal y, DisplayNode *parent)
{
    const MessageBarStyle &st = messageBarStyle();
    auto *node = new DisplayNode(name, parent);
    node->setMouseEnabled(false);
    node->graphics().lineStyle(st.iconStroke, st.icon, 1);
    node->graphics().drawPath(path);
    node->setPos(x, y);
    return node;
}

// A one-line text box that follows its text, centred on the strip's height.
TextNode *stripText(const QString &name, const QFont &font, DisplayNode *parent, const QString &sample)
{
    // The height is read after the font and text are set, since it depends on them: in a strip of
    // 28 a text 17 high gives 5.5, rounded to 6. The x position is left to the caller.
    const MessageBarStyle &st = messageBarStyle();
    auto *t = new TextNode(name, parent);
    t->setFont(font);
    t->setColor(QColor::fromRgb(st.text));
    t->setAutoSize(TextNode::AutoSize::Left);
    t->setMouseEnabled(false);
    t->setText(sample);
    t->setY(std::round((st.height - t->height()) / 2));
    return t;
}

// Added to its parent at once, so a later hit area lies over an earlier one and wins where they
// overlap. The node is returned so that the caller can shift it.
DisplayNode *hitArea(const QString &name, QRectF r, DisplayNode *parent)
{
    auto *hit = new DisplayNode(name, parent);
    hit->graphics().beginFill(0x000000, 0); // takes the pointer, shows nothing
    hit->graphics().drawRect(r.x(), r.y(), r.width(), r.height());
    hit->graphics().endFill();
    return hit;
}

DisplayNode *makeCount()
{
    const MessageCountStyle &st = messageCountStyle();
    auto *root = new DisplayNode;
    auto *look = new DisplayNode(QStringLiteral("mcLook"), root);
    look->setMouseEnabled(false);
    const QStringList kinds{QStringLiteral("new"), QStringLiteral("old"), QStringLiteral("del")};
    const MessageBarStyle &bar = messageBarStyle();
    // Runs parallel to kinds: the position in the list ties a colour to its frame, so both lists
    // need the same order.
    const QStringList colours{bar.hexNew, bar.hexOld, bar.hexDel};
    // The colours are captured by copy because the function is kept by the node and runs after
    // makeCount has returned.
    look->setFrames(kinds, [colours](DisplayNode &node, int frame) {
        const MessageCountStyle &st = messageCountStyle();
        // Frames count from 1 and the list from 0, so frame 2, "old", takes the second colour.
        const QRgb c = QColor(colours.value(frame - 1)).rgb();
        Graphics &g = node.graphics();
        g.clear();
        for (int k = 0; k < 4; ++k) {
            const qreal x = k * st.slotWidth;
            g.beginFill(c, st.badgeAlpha);
            // The last argument is the full width of the corner's ellipse, hence twice the radius.
            g.drawRoundRect(x, st.maskY, st.barWidth, st.barHeight - 1, 2 * st.badgeRadius);
            g.endFill();
            g.beginFill(c, 1);
            // The accent is 6 units shorter at each end and ends level with the badge: with maskY
            // 3, barHeight 22 and accentHeight 2 the badge covers y 3 to 24 and the accent 22 to
            // 24.
            g.drawRoundRect(x + 6, st.maskY + st.barHeight - 1 - st.accentHeight, st.barWidth - 12,
                            st.accentHeight, st.accentHeight);
            g.endFill();
        }
    });
    look->gotoFrame(1);
    const char *names[] = {"txtC", "txtR", "txtS", "txtF"};
    QList<DisplayNode *> numbers;
    for (int k = 0; k < 4; ++k) {
        // One line that grows from the slot's centre.
        auto *t = new TextNode(QString::fromLatin1(names[k]), root);
        t->setFont(st.font());
        t->setColor(QColor::fromRgb(st.text));
        t->setText(QStringLiteral("0"));
        t->setAutoSize(TextNode::AutoSize::Center);
        t->setMouseEnabled(false);
        // Placed after the text is set, because the width is needed. With a slotWidth of 40, a
        // numberWidth of 36 and a text 8 wide, the third number starts at 80 + 14 = 94. The final
        // -1 lifts the number by one unit.
        t->setPos(k * st.slotWidth + std::round((st.numberWidth - t->width()) / 2),
                  std::round(st.maskY + (st.barHeight - 1 - t->height()) / 2) - 1);
        numbers << t;
    }
    // The bars use the same slotWidth as the badges and numbers, so bar k covers slot k and can
    // change what shows there without touching the other slots.
    auto *mask = new DisplayNode(QStringLiteral("mcMask"), root);
    mask->setY(st.maskY);
    for (int k = 0; k < 4; ++k) {
        auto *b = new DisplayNode(QStringLiteral("mc%1").arg(k + 1), mask);
        b->graphics().beginFill(0xFFFFFF);
        b->graphics().drawRect(0, 0, st.barWidth, st.barHeight);
        b->graphics().endFill();
        b->setX(k * st.slotWidth);
    }
    // One mask serves the badges and the four numbers, so a number and its badge are cut by the
    // same bar and appear or vanish together.
    look->setMask(mask);
    for (DisplayNode *t : numbers)
        t->setMask(mask);
    return root;
}

// Stacks the strip so that the pointer finds the right target: mcHit lies low and covers
// everything, the visible parts have the mouse off, and the four icon areas come last. Over an
// icon its own area answers, elsewhere mcHit does.
DisplayNode *makeBar()
{
    const MessageBarStyle &st = messageBarStyle();
    auto *root = new DisplayNode;
    auto *inside = new DisplayNode(QStringLiteral("mcInside"), root);

    auto *back = new DisplayNode(QStringLiteral("mcBack"), inside);
    back->setMouseEnabled(false);
    Graphics &g = back->graphics();
    g.lineStyle(1, st.edge, 1);
    g.beginFill(st.fill, st.fillAlpha);
    // The half unit puts the one unit wide line on pixel centres: with a width of 680 it runs from
    // 0.5 to 679.5 and its stroke fills exactly 0 to 680.
    g.drawRoundRect(0.5, 0.5, st.width - 1, st.height - 1, 2 * st.radius);
    g.endFill();
    g.lineStyle(1, st.divider, 1);
    for (qreal x : {st.divider1X, st.divider2X}) {
        g.moveTo(x + 0.5, 7);
        g.lineTo(x + 0.5, st.height - 7);
    }

    hitArea(QStringLiteral("mcHit"), QRectF(0, 0, st.width, st.height), inside);

    auto *disk = new DisplayNode(QStringLiteral("mcDisk"), inside);
    disk->setMouseEnabled(false);
    // The parts of the gauge are placed relative to this node, so trackX and labelX count from
    // diskX and not from the strip's left edge.
    disk->setX(st.diskX);
    glyph(QStringLiteral("mcDiskIcon"), diskIcon(), 0, std::round((st.height - 16) / 2), disk);
    const qreal trackY = std::round((st.height - st.trackHeight) / 2);
    auto *track = new DisplayNode(QStringLiteral("mcTrack"), disk);
    track->graphics().beginFill(st.track);
    track->graphics().drawRoundRect(st.trackX, trackY, st.trackWidth, st.trackHeight, st.trackHeight);
    track->graphics().endFill();
    auto *fill = new DisplayNode(QStringLiteral("mcFill"), disk);
    fill->graphics().beginVerticalGradientFill({st.gaugeFrom, st.gaugeTo}, {1, 1}, {0, 255}, trackY,
                                               st.trackHeight);
    fill->graphics().drawRoundRect(st.trackX, trackY, st.trackWidth, st.trackHeight, st.trackHeight);
    fill->graphics().endFill();
    // Scaled horizontally from its left edge: 0 shows nothing, 1 the whole track.
    auto *mask = new DisplayNode(QStringLiteral("mcMask"), disk);
    // Drawn from x = 0 and then moved, since scaling works from the node's origin. Drawn at x = 20
    // instead, a scale of 0.5 would also pull its left edge to 10.
    mask->graphics().beginFill(0xFFFFFF);
    mask->graphics().drawRect(0, 0, st.trackWidth, st.height);
    mask->graphics().endFill();
    mask->setX(st.trackX);
    fill->setMask(mask);
    stripText(QStringLiteral("txtLabel"), st.labelFont(), disk, QStringLiteral("0% of 0MB used"))
        ->setX(st.labelX);

    TextNode *messages =
        stripText(QStringLiteral("txtMessages"), st.messagesFont(), inside, QStringLiteral("0 NEW MESSAGES"));
    // This centres the sample text. The box keeps its left edge when its text grows, so a new text
    // has to be centred again.
    messages->setX(std::round(st.messagesX + (st.messagesWidth - messages->width()) / 2));

    const QPainterPath icons[] = {voicemailIcon(), recordingIcon(), smsIcon(), faxIcon()};
    const qreal iconY = std::round((st.height - 16) / 2);
    // The icons are spaced by the bar's slotWidth, the numbers in the count views by that of
    // MessageCountStyle; the two must agree for each number to stay with its icon. The order here
    // also has to match that of txtC to txtF and of the hit areas below.
    for (int k = 0; k < 4; ++k)
        glyph(QStringLiteral("mcIcon%1").arg(k + 1), icons[k], st.iconsX + k * st.slotWidth, iconY, inside);

    // The three views share one place, one over the other, and all start on the "new" frame that
    // makeCount selects.
    for (const char *name : {"mcNew", "mcOld", "mcDel"}) {
        DisplayNode *count = makeCount();
        count->setName(QString::fromLatin1(name));
        count->setMouseEnabled(false);
        count->setX(st.countX);
        inside->addChild(count);
    }

    const char *hits[] = {"mcVM", "mcRec", "mcSMS", "mcFax"};
    // Each area is 24 wide and starts 4 units before its 16 wide icon box: an icon at 100 gets 96
    // to 120. A slotWidth below 24 would make neighbours overlap, and the later one would win.
    for (int k = 0; k < 4; ++k)
        hitArea(QString::fromLatin1(hits[k]), QRectF(0, 0, 24, st.height), inside)
            ->setX(st.iconsX + k * st.slotWidth - 4);
    return root;
}

DisplayNode *makeInstru()
{
    const MessageInstruStyle &st = messageInstruStyle();
    auto *root = new DisplayNode;
    auto *box = new DisplayNode(QStringLiteral("mcBox"), root);
    box->setMouseEnabled(false);
    box->graphics().lineStyle(1, st.edge, 1);
    box->graphics().beginFill(st.fill);
    // A corner ellipse as large as the box is high turns the short sides into round ends.
    box->graphics().drawRoundRect(0.5, 0.5, st.width - 1, st.height - 1, st.height);
    box->graphics().endFill();
    // The filter is on mcBox alone; mcArrow is its sibling and gets no shadow.
    box->addFilter(new DropShadowFilter(2, 90, QColor::fromRgb(Style::Shadow), 0.5, 8, 8));
    auto *text = new TextNode(QStringLiteral("txtInstru"), box);
    text->setFont(st.font());
    text->setColor(QColor::fromRgb(st.text));
    text->setWordWrap(true);
    text->setWidth(st.width);
    text->setAlignment(Qt::AlignHCenter);
    text->setAutoSize(TextNode::AutoSize::Left);
    text->setMouseEnabled(false);
    text->setText(QStringLiteral("Tap the bar to see your old and deleted messages"));
    // The text may wrap, so its height is known only after the width, wrapping and text are set;
    // centring has to come last.
    text->setY(std::round((st.height - text->height()) / 2));

    auto *arrow = new DisplayNode(QStringLiteral("mcArrow"), root);
    arrow->setMouseEnabled(false);
    QPainterPath head;
    // The head is drawn at its place in the root's coordinates, 14 wide with its tip 8 below
    // arrowY. The node itself stays at the origin, so moving it adds to arrowX and arrowY.
    head.moveTo(st.arrowX - 7, st.arrowY);
    head.lineTo(st.arrowX + 7, st.arrowY);
    head.lineTo(st.arrowX, st.arrowY + 8);
    head.closeSubpath();
    arrow->graphics().beginFill(st.arrow);
    arrow->graphics().drawPath(head);
    arrow->graphics().endFill();
    return root;
}
} // namespace

// makeBar calls makeCount directly and not through the library, so the order of these
// registrations does not matter to it.
void AssetSymbols::registerMessageBar()
{
    SymbolLibrary &lib = SymbolLibrary::getInstance();
    lib.registerSymbol(QStringLiteral("MainHeaderMessageBar"), makeBar);
    lib.registerSymbol(QStringLiteral("MainHeaderMessageCount"), makeCount);
    lib.registerSymbol(QStringLiteral("MainHeaderInstru"), makeInstru);
}
