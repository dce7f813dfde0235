// "GenButton": the shared stretchable button. Parts: mcInside (mcLeft, mcStretch, mcRight, each
// with the frames "green" and "red"), mcIcon (frames "delete", "save", "refresh") and txtLabel.
// "InputField": the single-line text field. Parts: mcLeft, mcStretch, mcRight and txtInput.
// Right caps are drawn left of their origin, so they are placed at the right edge.

#include "assets/style/GenButStyle.h"
#include "assets/style/InputStyle.h"
#include "assets/symbols/AssetSymbols.h"
#include "platform/display/InputTextNode.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/display/TextNode.h"

#include <QPainterPath>

namespace {
// The order sets the frame numbers, which count from 1: shadeOf takes frame 2 as red.
const QStringList kColours{QStringLiteral("green"), QStringLiteral("red")};

// The two ends of a skin's vertical gradient.
struct Shade {
    QRgb top, bottom;
};
// Any frame other than 2 gives green, so green is also the fallback.
Shade shadeOf(int frame)
{
    const GenButStyle &st = genButStyle();
    return frame == 2 ? Shade{st.redTop, st.redBottom} : Shade{st.greenTop, st.greenBottom};
}

// Which slice of a stretchable skin to draw, shared by the button and the input field.
enum class Piece { Left, Stretch, Right };

// Makes one slice whose drawing depends on its frame. The callback captures the piece by value
// because it is kept by the node and runs after this function has returned.
DisplayNode *skinPiece(const QString &name, Piece piece)
{
    auto *n = new DisplayNode(name);
    n->setPixelSnapping(true); // the pieces meet without a seam wherever the button stands
    n->setFrames(kColours, [piece](DisplayNode &node, int frame) {
        const Shade s = shadeOf(frame);
        const GenButStyle &st = genButStyle();
        const qreal h = st.height, c = st.capWidth, r = st.radius;
        Graphics &g = node.graphics();
        // The callback draws into the same node for every frame, so the previous colour is removed
        // first.
        g.clear();
        // The gradient runs over the full height in all three pieces, so the shades match where
        // they meet.
        g.beginVerticalGradientFill({s.top, s.bottom}, {1, 1}, {0, 255}, 0, h);
        switch (piece) {
        case Piece::Left:
            // The radii go top-left, top-right, bottom-left, bottom-right: only the outer side is
            // rounded, and the side towards the stretch stays square.
            g.drawRoundRectComplex(0, 0, c, h, r, 0, r, 0);
            break;
        case Piece::Stretch:
            // Drawn 1 px wide, so the width set later is also the scale. Nothing varies from left
            // to right, so stretching distorts nothing.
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

// Draws the icon in a box of about 16 by 16. The bin and the disk only collect lines in p, which
// the last line strokes; the refresh arrow also needs a fill, so it draws itself and returns
// early.
void drawIcon(DisplayNode &node, int frame)
{
    const GenButStyle &st = genButStyle();
    Graphics &g = node.graphics();
    g.clear();
    g.lineStyle(st.iconStroke, st.icon, 1);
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
        // Qt counts the angles anticlockwise from three o'clock. The arc starts at 60 degrees and
        // sweeps 290 to 350, which leaves a gap of 70 degrees at the upper right for the
        // arrowhead.
        p.arcTo(2, 2, 12, 12, 60, 290);
        QPainterPath head;
        head.moveTo(14.6, 1.6);
        head.lineTo(14.2, 6.4);
        head.lineTo(9.6, 5.2);
        g.drawPath(p);
        g.lineStyle(-1);
        g.beginFill(st.icon);
        g.drawPath(head);
        g.endFill();
        return;
    }
    }
    g.drawPath(p);
}

// Builds the parts and lays them out once around the sample label. The label has to be measured
// before the icon and the skin can be placed.
DisplayNode *makeGenButton()
{
    auto *root = new DisplayNode;
    auto *inside = new DisplayNode(QStringLiteral("mcInside"), root);
    auto *left = inside->addChild(skinPiece(QStringLiteral("mcLeft"), Piece::Left));
    auto *stretch = inside->addChild(skinPiece(QStringLiteral("mcStretch"), Piece::Stretch));
    auto *right = inside->addChild(skinPiece(QStringLiteral("mcRight"), Piece::Right));

    const GenButStyle &st = genButStyle();
    auto *icon = new DisplayNode(QStringLiteral("mcIcon"), root);
    icon->setFrames({QStringLiteral("delete"), QStringLiteral("save"), QStringLiteral("refresh")}, drawIcon);
    icon->setY(std::round((st.height - st.iconWidth) / 2));

    auto *label = new TextNode(QStringLiteral("txtLabel"), root);
    label->setFont(st.font());
    label->setColor(QColor::fromRgb(st.text));
    label->setAutoSize(TextNode::AutoSize::Left);
    label->setMouseEnabled(false);
    label->setText(QStringLiteral("BUTTON"));
    label->setX(st.edgePadding);
    label->setY(std::round((st.height - label->height()) / 2));

    // As drawn: the skin stretched to fit the sample label and its icon.
    const qreal l = std::round(label->width());
    icon->setX(st.edgePadding + l + st.iconPadding);
    // With an edge padding of 12, a label of 60, an icon padding of 8 and an icon of 16 the button
    // is 108 wide. Caps of 10 then leave 88 for the stretch, and the right cap's origin goes to
    // 108.
    const qreal w = st.edgePadding + l + st.iconPadding + st.iconWidth + st.edgePadding;
    stretch->setX(left->width());
    stretch->setWidth(w - st.capWidth * 2);
    right->setX(w);
    root->setProperty("galleryBackground", QColor::fromRgb(Style::PanelWhite)); // sits on content panels
    return root;
}

// An input skin piece: the frame colour as the outer shape, the fill inset by the frame width.
DisplayNode *fieldPiece(const QString &name, Piece piece)
{
    const InputStyle &st = inputStyle();
    auto *n = new DisplayNode(name);
    n->setPixelSnapping(true);
    const qreal h = st.height, c = st.capWidth, r = st.radius, f = st.frameWidth;
    Graphics &g = n->graphics();
    // The second pass paints the fill over the first and leaves only a rim of the frame colour.
    for (int layer = 0; layer < 2; ++layer) {
        const qreal in = layer == 0 ? 0 : f;
        g.beginFill(layer == 0 ? st.frame : st.fill);
        switch (piece) {
        case Piece::Left:
            // The inset takes the same amount off the width as it adds to x, so the fill reaches
            // the seam and no frame line shows there. The smaller radius keeps the rim even around
            // the corners.
            g.drawRoundRectComplex(in, in, c - in, h - 2 * in, r - in, 0, r - in, 0);
            break;
        case Piece::Stretch:
            // Inset at the top and bottom only: a gap at the sides would be stretched along with
            // the piece.
            g.drawRect(0, in, 1, h - 2 * in);
            break;
        case Piece::Right:
            // The mirror of the left cap: with a cap of 8 and a frame of 1 the fill runs from -8
            // to -1.
            g.drawRoundRectComplex(-c, in, c - in, h - 2 * in, 0, r - in, 0, r - in);
            break;
        }
        g.endFill();
    }
    return n;
}

DisplayNode *makeInputField()
{
    const InputStyle &st = inputStyle();
    auto *root = new DisplayNode;
    auto *stretch = root->addChild(fieldPiece(QStringLiteral("mcStretch"), Piece::Stretch));
    auto *right = root->addChild(fieldPiece(QStringLiteral("mcRight"), Piece::Right));
    root->addChild(fieldPiece(QStringLiteral("mcLeft"), Piece::Left));
    auto *input = new InputTextNode(QStringLiteral("txtInput"), root);
    input->setFont(st.font());
    input->setColor(QColor::fromRgb(st.text));
    input->setHeight(st.textHeight);
    // Centred by the fixed text height from the style, so the place does not depend on what is
    // typed.
    input->setPos(st.padding, std::round((st.height - st.textHeight) / 2));

    // As drawn: 200 wide.
    const qreal w = 200;
    stretch->setX(st.capWidth);
    stretch->setWidth(w - 2 * st.capWidth);
    right->setX(w);
    // The padding is taken off on both sides, as the field already starts one padding in.
    input->setWidth(w - 2 * st.padding);
    root->setProperty("galleryBackground", QColor::fromRgb(Style::PanelWhite));
    return root;
}
} // namespace

void AssetSymbols::registerButtons()
{
    // These names are the keys for create: the about section asks for "GenButton" by this exact
    // text.
    SymbolLibrary::getInstance().registerSymbol(QStringLiteral("GenButton"), makeGenButton);
    SymbolLibrary::getInstance().registerSymbol(QStringLiteral("InputField"), makeInputField);
}
