/*
 * Builds small drawing parts from the caller's measures and colours, keeping no state between
 * calls. The label is attached to its parent at once, the receiver is drawn into graphics the
 * caller already has, and the card frame comes back without a parent, so the caller must add it to
 * a tree.
 */
#include "assets/symbols/SymbolParts.h"

#include "assets/Style.h"
#include "platform/display/DisplayNode.h"
#include "platform/display/DropShadowFilter.h"
#include "platform/display/Graphics.h"

#include <QPainterPath>

TextNode *SymbolParts::label(const QString &name, DisplayNode *parent, const QFont &font, QRgb colour,
                             TextNode::AutoSize autoSize)
{
    auto *t = new TextNode(name, parent);
    t->setFont(font);
    t->setColor(QColor::fromRgb(colour));
    t->setMouseEnabled(false);
    // With None the text box keeps its own size and the caller has to set one.
    if (autoSize != TextNode::AutoSize::None)
        t->setAutoSize(autoSize);
    return t;
}

void SymbolParts::hangupHandset(Graphics &g, qreal cx, qreal cy, qreal w, QRgb colour)
{
    // Every point below is a fraction of this box, so the shape scales with w alone: 50 wide gives
    // 21 high.
    const qreal h = w * 0.42, x = cx - w / 2, y = cy - h / 2;
    QPainterPath p;
    p.moveTo(x, y + h * 0.55);
    p.cubicTo(x + w * 0.2, y - h * 0.25, x + w * 0.8, y - h * 0.25, x + w, y + h * 0.55);
    p.lineTo(x + w * 0.92, y + h);
    p.lineTo(x + w * 0.68, y + h * 0.82);
    p.lineTo(x + w * 0.68, y + h * 0.45);
    p.cubicTo(x + w * 0.56, y + h * 0.32, x + w * 0.44, y + h * 0.32, x + w * 0.32, y + h * 0.45);
    p.lineTo(x + w * 0.32, y + h * 0.82);
    p.lineTo(x + w * 0.08, y + h);
    p.closeSubpath();
    g.lineStyle();
    g.beginFill(colour);
    g.drawPath(p);
    g.endFill();
}

DisplayNode *SymbolParts::cardFrame(qreal width, qreal height, qreal radius, QRgb frame, QRgb fill)
{
    auto *bg = new DisplayNode(QStringLiteral("mcBG"));
    Graphics &g = bg->graphics();
    g.lineStyle(1, frame);
    g.beginFill(fill);
    // Unlike drawRoundRect, this call takes plain corner radii, so radius is not doubled.
    g.drawRoundRectComplex(0.5, 0.5, width - 1, height - 1, radius, radius, radius, radius);
    g.endFill();
    bg->addFilter(new DropShadowFilter(Style::ShadowDistance, Style::ShadowAngle, Qt::black,
                                       Style::ShadowAlpha, Style::ShadowBlur, Style::ShadowBlur));
    return bg;
}
