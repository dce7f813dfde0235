// "GenButton": the shared stretchable button. Parts: mcInside (mcLeft, mcStretch, mcRight, each
// with the frames "green" and "red"), mcIcon (frames "delete", "save", "refresh") and txtLabel.
// The right cap is drawn left of its origin, so it is placed at the button's right edge.

#include "assets/Style.h"
#include "assets/symbols/AssetSymbols.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/display/TextNode.h"

#include <QPainterPath>

namespace {
const QStringList kColours{QStringLiteral("green"), QStringLiteral("red")};

struct Shade {
    QRgb top, bottom;
};
Shade shadeOf(int frame)
{
    return frame == 2 ? Shade{Style::RedLight, Style::Red} : Shade{Style::GreenLight, Style::Green};
}

enum class Piece { Left, Stretch, Right };

DisplayNode *skinPiece(const QString &name, Piece piece)
{
    auto *n = new DisplayNode(name);
    n->setFrames(kColours, [piece](DisplayNode &node, int frame) {
        const Shade s = shadeOf(frame);
        const qreal h = Style::ButtonHeight, c = Style::ButtonCap, r = Style::RadiusButton;
        Graphics &g = node.graphics();
        g.clear();
        g.beginVerticalGradientFill({s.top, s.bottom}, {1, 1}, {0, 255}, 0, h);
        switch (piece) {
        case Piece::Left:
            g.drawRoundRectComplex(0, 0, c, h, r, 0, r, 0);
            break;
        case Piece::Stretch:
            g.drawRect(0, 0, 1, h);
            break;
        case Piece::Right:
            g.drawRoundRectComplex(-c, 0, c, h, 0, r, 0, r);
            break;
        }
        g.endFill();
    });
    return n;
}

void drawIcon(DisplayNode &node, int frame)
{
    Graphics &g = node.graphics();
    g.clear();
    g.lineStyle(2, Style::TextPrimary, 1);
    QPainterPath p;
    switch (frame) {
    case 1: // delete: a bin
        p.moveTo(2, 4);
        p.lineTo(14, 4);
        p.moveTo(6, 4);
        p.lineTo(6.5, 1.5);
        p.lineTo(9.5, 1.5);
        p.lineTo(10, 4);
        p.moveTo(3.5, 4);
        p.lineTo(4.5, 14.5);
        p.lineTo(11.5, 14.5);
        p.lineTo(12.5, 4);
        p.moveTo(6.5, 7);
        p.lineTo(6.8, 12);
        p.moveTo(9.5, 7);
        p.lineTo(9.2, 12);
        break;
    case 2: // save: a disk
        p.moveTo(2, 2);
        p.lineTo(11.5, 2);
        p.lineTo(14, 4.5);
        p.lineTo(14, 14);
        p.lineTo(2, 14);
        p.closeSubpath();
        p.moveTo(5, 2);
        p.lineTo(5, 6);
        p.lineTo(10, 6);
        p.lineTo(10, 2);
        p.moveTo(5, 14);
        p.lineTo(5, 10);
        p.lineTo(11, 10);
        p.lineTo(11, 14);
        break;
    default: { // refresh: a circular arrow
        p.arcMoveTo(2, 2, 12, 12, 60);
        p.arcTo(2, 2, 12, 12, 60, 290);
        QPainterPath head;
        head.moveTo(14.6, 1.6);
        head.lineTo(14.2, 6.4);
        head.lineTo(9.6, 5.2);
        g.drawPath(p);
        g.lineStyle(-1);
        g.beginFill(Style::TextPrimary);
        g.drawPath(head);
        g.endFill();
        return;
    }
    }
    g.drawPath(p);
}

DisplayNode *makeGenButton()
{
    auto *root = new DisplayNode;
    auto *inside = new DisplayNode(QStringLiteral("mcInside"), root);
    auto *left = inside->addChild(skinPiece(QStringLiteral("mcLeft"), Piece::Left));
    auto *stretch = inside->addChild(skinPiece(QStringLiteral("mcStretch"), Piece::Stretch));
    auto *right = inside->addChild(skinPiece(QStringLiteral("mcRight"), Piece::Right));

    auto *icon = new DisplayNode(QStringLiteral("mcIcon"), root);
    icon->setFrames({QStringLiteral("delete"), QStringLiteral("save"), QStringLiteral("refresh")}, drawIcon);
    icon->setY(std::round((Style::ButtonHeight - Style::IconSize) / 2));

    auto *label = new TextNode(QStringLiteral("txtLabel"), root);
    label->setFont(Style::font(Style::TextButton, true));
    label->setColor(QColor::fromRgb(Style::TextPrimary));
    label->setAutoSize(TextNode::AutoSize::Left);
    label->setMouseEnabled(false);
    label->setText(QStringLiteral("BUTTON"));
    label->setX(15);
    label->setY(std::round((Style::ButtonHeight - label->height()) / 2));

    // As drawn: the skin stretched to fit the sample label and its icon.
    const qreal l = std::round(label->width());
    icon->setX(15 + l + 5);
    const qreal w = 15 + l + 5 + Style::IconSize + 15;
    stretch->setX(left->width());
    stretch->setWidth(w - Style::ButtonCap * 2);
    right->setX(w);
    return root;
}
} // namespace

void AssetSymbols::registerButtons()
{
    SymbolLibrary::getInstance().registerSymbol(QStringLiteral("GenButton"), makeGenButton);
}
