// The first-run wizard.
// "Setup": mcBack and mcFront, the two decoration layers, each with the clips mc1 and mc2 (origin at the
// decoration's centre; the moving drawing inside each is mcArt), and mcContainer between them for the
// screens.
// "SetupOption": an option tile 512 by 118: mcBG (the card, frames "up" and "over"), mcIcon (frames "login"
// and "import", 64 by 64 from its top-left), txtLabel and txtSubLabel (HTML, sized from the left).
// "SetupScreen1": mcInside, 512 wide: the tiles mcLogin and mcImport one above the other.
// "SetupScreen2": mcInside, 512 wide: the tile mcLogin, the fields txtNumber and txtPassword on their boxes
// mcNumberBG and mcPasswordBG, txtResult, and the button mcBut with mcBG (its face and label) and
// mcPreloader (a spinner turning about its own origin).

#include "assets/Style.h"
#include "assets/style/SetupStyle.h"
#include "assets/symbols/AssetSymbols.h"
#include "platform/display/BitmapNode.h"
#include "platform/display/InputTextNode.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/display/TextNode.h"

#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace {
// Shorthand for the wizard's shared style; the frame callbacks fetch it again through this on each
// redraw, because they capture nothing.
const SetupStyle &st()
{
    return setupStyle();
}

// A soft round glow of the colour, fading out to its rim; made once per size and colour.
QImage glowImage(int radius, QRgb rgb, qreal alpha)
{
    // The image is exactly as large as the glow, twice the radius on each side. A new QImage holds
    // undefined pixels, so it must be filled with transparency before anything is blended into it.
    QImage img(2 * radius, 2 * radius, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient grad(QPointF(radius, radius), radius);
    QColor c = QColor::fromRgb(rgb);
    c.setAlphaF(alpha);
    grad.setColorAt(0, c);
    // The middle stop makes the fall-off steeper near the centre than near the rim: with alpha 0.4
    // the opacity is 0.4 at the centre, 0.18 at 55 percent of the radius and 0 at the rim. The
    // last stop keeps the same colour and drops only its alpha, so the edge fades without a dark
    // or hard border.
    c.setAlphaF(alpha * 0.45);
    grad.setColorAt(0.55, c);
    c.setAlphaF(0);
    grad.setColorAt(1, c);
    p.setPen(Qt::NoPen);
    p.setBrush(grad);
    p.drawEllipse(QRectF(0, 0, 2 * radius, 2 * radius));
    return img;
}

// Centres the bitmap on the given point by moving its top-left corner back by the radius. Radius
// 300 with the default centre puts the corner at (-300, -300), so the glow's middle falls on the
// parent's origin and stays there when the parent turns.
void addGlow(DisplayNode *parent, int radius, QRgb rgb, qreal alpha, QPointF centre = {})
{
    auto *glow = new BitmapNode(glowImage(radius, rgb, alpha), QStringLiteral("mcGlow"), parent);
    glow->setSmoothing(true);
    glow->setPos(centre.x() - radius, centre.y() - radius);
}

// A thin ring, whole or in dashes.
void addRing(DisplayNode *parent, const QString &name, qreal r, qreal width, QRgb rgb, qreal alpha,
             int dashes = 0)
{
    auto *ring = new DisplayNode(name, parent);
    Graphics &g = ring->graphics();
    g.lineStyle(width, rgb, alpha);
    // Zero or fewer dashes mean a whole ring; returning here also keeps the division below from
    // seeing zero.
    if (dashes <= 0) {
        g.drawCircle(0, 0, r);
        return;
    }
    QPainterPath p;
    // Each step is 55 percent dash and 45 percent gap. With 48 dashes a step is 7.5 degrees, of
    // which 4.125 are drawn.
    const qreal step = 360.0 / dashes;
    for (int i = 0; i < dashes; ++i) {
        // Starts a new subpath at the dash's first point. Without it arcTo would join this dash to
        // the end of the previous one with a straight line and close the gaps.
        p.arcMoveTo(QRectF(-r, -r, 2 * r, 2 * r), i * step);
        p.arcTo(QRectF(-r, -r, 2 * r, 2 * r), i * step, step * 0.55);
    }
    g.drawPath(p);
}

// Small dots spread on a circle.
void addDots(DisplayNode *parent, qreal r, int count, qreal dot, QRgb rgb, qreal alpha)
{
    auto *dots = new DisplayNode(QStringLiteral("mcDots"), parent);
    Graphics &g = dots->graphics();
    g.beginFill(rgb, alpha);
    for (int i = 0; i < count; ++i) {
        // Spaces the dots evenly from the right-hand side, 15 degrees apart for 24 of them. The
        // last index stops one step short of the full turn, so no dot lands on the first. The
        // distance r runs to the dots' centres, and dot is the radius of each.
        const qreal a = 2 * M_PI * i / count;
        g.drawCircle(r * std::cos(a), r * std::sin(a), dot);
    }
    g.endFill();
}

// Adds a named clip to the layer but returns the mcArt node inside it, so callers draw into the
// art while the clip remains a separate handle for placing it. The clip and its children ignore
// the mouse, which matters most for the front layer: it lies over the screens and would otherwise
// take their presses.
DisplayNode *decoration(const QString &name, DisplayNode *layer)
{
    auto *clip = new DisplayNode(name, layer);
    clip->setMouseEnabled(false);
    clip->setMouseChildren(false);
    return new DisplayNode(QStringLiteral("mcArt"), clip);
}

// Builds the three layers in stacking order, since later children are drawn above earlier ones.
// Both decoration layers use the names mc1 and mc2, so a clip has to be looked up within its own
// layer.
DisplayNode *makeSetup()
{
    const SetupStyle &s = st();
    auto *root = new DisplayNode;
    root->setProperty("galleryBackground", QColor::fromRgb(Style::Slate900));
    auto *back = new DisplayNode(QStringLiteral("mcBack"), root);
    // Far away: large, faint glows with a slow dashed ring.
    DisplayNode *b1 = decoration(QStringLiteral("mc1"), back);
    addGlow(b1, 300, s.glowBlue, s.glowAlpha);
    addRing(b1, QStringLiteral("mcRing"), 190, 1.5, s.ring, s.ringAlpha * 0.7, 48);
    DisplayNode *b2 = decoration(QStringLiteral("mc2"), back);
    addGlow(b2, 260, s.glowGreen, s.glowAlpha);
    addRing(b2, QStringLiteral("mcRing"), 150, 1.5, s.ring, s.ringAlpha * 0.6, 36);

    // Left empty here; it must be created after mcBack and before mcFront to lie between them.
    new DisplayNode(QStringLiteral("mcContainer"), root);

    auto *front = new DisplayNode(QStringLiteral("mcFront"), root);
    // Near: crisper rings and dots that pass faster.
    DisplayNode *f1 = decoration(QStringLiteral("mc1"), front);
    addGlow(f1, 120, s.glowGreen, s.glowAlpha * 0.8);
    // Front rings scale the shared opacity up where the back ones scale it down. The product stays
    // within 1 only while ringAlpha is at most 0.625.
    addRing(f1, QStringLiteral("mcRing"), 88, 2, s.glowGreen, s.ringAlpha * 1.6);
    addDots(f1, 118, 24, 2.2, s.ring, s.ringAlpha * 1.4);
    DisplayNode *f2 = decoration(QStringLiteral("mc2"), front);
    addGlow(f2, 170, s.glowBlue, s.glowAlpha);
    addRing(f2, QStringLiteral("mcRing"), 130, 2, s.glowBlue, s.ringAlpha * 1.6, 60);
    addDots(f2, 96, 16, 2.5, s.ring, s.ringAlpha * 1.4);
    return root;
}

// --- option tiles

void drawIcon(DisplayNode &node, int frame)
{
    const SetupStyle &s = st();
    const qreal n = s.iconSize;
    Graphics &g = node.graphics();
    // The same node is redrawn when its frame changes, so the previous icon has to go first.
    g.clear();
    g.beginFill(frame == 2 ? s.iconImport : s.iconLogin);
    // drawRoundRect takes the corner's full width, twice its radius; the other rounded boxes here
    // double their radius for the same reason.
    g.drawRoundRect(0, 0, n, n, 2 * 16);
    g.endFill();
    g.lineStyle(3, s.iconGlyph, 1);
    // The strokes below use fixed coordinates in a 64 by 64 square with its middle at x 32. They
    // do not follow iconSize, so a change of that size needs new coordinates as well.
    QPainterPath p;
    if (frame == 2) { // import: an arrow down into a tray
        p.moveTo(32, 16);
        p.lineTo(32, 38);
        p.moveTo(23, 29);
        p.lineTo(32, 38);
        p.lineTo(41, 29);
        p.moveTo(18, 36);
        p.lineTo(18, 46);
        p.lineTo(46, 46);
        p.lineTo(46, 36);
    } else { // login: a person
        p.addEllipse(QPointF(32, 25), 8, 8);
        p.moveTo(17, 48);
        p.cubicTo(18, 39, 25, 36, 32, 36);
        p.cubicTo(39, 36, 46, 39, 47, 48);
    }
    g.drawPath(p);
}

DisplayNode *makeOption()
{
    const SetupStyle &s = st();
    auto *root = new DisplayNode;
    root->setProperty("galleryBackground", QColor::fromRgb(Style::Slate900));
    auto *bg = new DisplayNode(QStringLiteral("mcBG"), root);
    // Frame numbers follow the order of this list from 1, so "over" is 2; reordering the names
    // would swap the two looks.
    bg->setFrames({QStringLiteral("up"), QStringLiteral("over")}, [](DisplayNode &node, int frame) {
        const SetupStyle &s = st();
        const bool over = frame == 2;
        Graphics &g = node.graphics();
        g.clear();
        g.lineStyle(over ? 1.5 : 1, over ? s.tileFrameOver : s.tileFrame, 1);
        g.beginFill(over ? s.tileFillOver : s.tileFill);
        // The inset is half of the wider 1.5 stroke, so the "over" frame just reaches the tile's
        // edge and is not cut. Both frames share this outline, which keeps the card from shifting
        // on hover.
        g.drawRoundRect(0.75, 0.75, s.tileWidth - 1.5, s.tileHeight - 1.5, 2 * s.tileRadius);
        g.endFill();
    });
    bg->gotoFrame(1);
    auto *icon = new DisplayNode(QStringLiteral("mcIcon"), root);
    icon->setFrames({QStringLiteral("login"), QStringLiteral("import")}, drawIcon);
    icon->gotoFrame(1);
    // Centres the icon vertically: a tile 118 high with an icon of 64 gives y 27.
    icon->setPos(s.iconX, std::round((s.tileHeight - s.iconSize) / 2));
    auto *label = new TextNode(QStringLiteral("txtLabel"), root);
    label->setFont(s.labelFont());
    label->setColor(QColor::fromRgb(s.label));
    // No text is set here. Sizing from the left keeps the text's left edge at textX whatever its
    // length.
    label->setAutoSize(TextNode::AutoSize::Left);
    label->setPos(s.textX, s.labelY);
    auto *desc = new TextNode(QStringLiteral("txtSubLabel"), root);
    desc->setFont(s.descFont());
    desc->setColor(QColor::fromRgb(Style::TextMuted));
    desc->setAutoSize(TextNode::AutoSize::Left);
    desc->setPos(s.textX, s.descY);
    return root;
}

// Takes a fresh tile from the library, so "SetupOption" must be registered by the time a screen is
// built. The tile is renamed because one symbol serves as both mcLogin and mcImport.
DisplayNode *placeOption(const QString &name, DisplayNode *parent, qreal y)
{
    DisplayNode *tile = SymbolLibrary::getInstance().create(QStringLiteral("SetupOption"));
    tile->setName(name);
    parent->addChild(tile);
    tile->setY(y);
    return tile;
}

DisplayNode *makeScreen1()
{
    const SetupStyle &s = st();
    auto *root = new DisplayNode;
    root->setProperty("galleryBackground", QColor::fromRgb(Style::Slate900));
    auto *inside = new DisplayNode(QStringLiteral("mcInside"), root);
    placeOption(QStringLiteral("mcLogin"), inside, 0);
    // The second tile starts one tile and one gap further down. Its x comes from the style,
    // whereas mcLogin keeps the default.
    placeOption(QStringLiteral("mcImport"), inside, s.tileHeight + s.tileGap)->setX(s.importWaitX);
    return root;
}

// --- the form

void fieldBox(const QString &name, DisplayNode *parent, qreal y)
{
    const SetupStyle &s = st();
    auto *box = new DisplayNode(name, parent);
    Graphics &g = box->graphics();
    g.lineStyle(1, s.fieldFrame, 1);
    g.beginFill(s.fieldFill);
    // The half-pixel inset centres the one-pixel line within the outermost pixels, so the frame is
    // sharp and the box measures exactly formWidth by fieldHeight.
    g.drawRoundRect(0.5, 0.5, s.formWidth - 1, s.fieldHeight - 1, 2 * s.fieldRadius);
    g.endFill();
    box->setY(y);
    box->setMouseEnabled(false);
}

// Takes the same y as fieldBox, the top of the box, and works out the inset itself. The two calls
// must therefore get equal values, as makeScreen2 does.
InputTextNode *field(const QString &name, const QString &hint, DisplayNode *parent, qreal y)
{
    const SetupStyle &s = st();
    auto *f = new InputTextNode(name, parent);
    f->setFont(s.fieldFont());
    f->setColor(QColor::fromRgb(s.fieldText));
    f->setWidth(s.formWidth - 2 * s.fieldPadding);
    f->setHeight(28);
    // Centres the 28-high input in its box; a box 48 high would put it 10 below the top.
    f->setPos(s.fieldPadding, y + std::round((s.fieldHeight - 28) / 2));
    f->lineEdit()->setPlaceholderText(hint);
    return f;
}

// The label is a child of the face, so moving or fading mcBG takes both along and leaves the
// spinner, its sibling, as it is.
DisplayNode *makeButton()
{
    const SetupStyle &s = st();
    auto *but = new DisplayNode(QStringLiteral("mcBut"));
    auto *bg = new DisplayNode(QStringLiteral("mcBG"), but);
    Graphics &g = bg->graphics();
    g.beginVerticalGradientFill({s.buttonFillTop, s.buttonFillBottom}, {1, 1}, {0, 255}, 0, s.buttonHeight);
    g.drawRoundRect(0, 0, s.buttonWidth, s.buttonHeight, 2 * s.fieldRadius);
    g.endFill();
    auto *label = new TextNode(QStringLiteral("txtLabel"), bg);
    label->setFont(s.buttonFont());
    label->setColor(QColor::fromRgb(s.buttonText));
    label->setAutoSize(TextNode::AutoSize::Left);
    label->setText(QStringLiteral("Login"));
    // The label's size follows its font and text, so both must be set before it is measured here.
    label->setPos(std::round((s.buttonWidth - label->width()) / 2),
                  std::round((s.buttonHeight - label->height()) / 2));
    auto *spinner = new DisplayNode(QStringLiteral("mcPreloader"), but);
    Graphics &sg = spinner->graphics();
    const qreal r = s.spinnerRadius;
    sg.lineStyle(2.5, s.buttonText, 0.3);
    sg.drawCircle(0, 0, r);
    sg.lineStyle(2.5, s.buttonText, 1);
    QPainterPath arc;
    // Angles run counter-clockwise from the right, so 90 is the top and the bright arc covers 100
    // degrees from there, ending just past the left side. It lies over the faint full circle,
    // which shows the rest of the track.
    arc.arcMoveTo(QRectF(-r, -r, 2 * r, 2 * r), 90);
    arc.arcTo(QRectF(-r, -r, 2 * r, 2 * r), 90, 100);
    sg.drawPath(arc);
    spinner->setPos(s.buttonWidth - s.spinnerInset, s.buttonHeight / 2);
    return but;
}

DisplayNode *makeScreen2()
{
    const SetupStyle &s = st();
    auto *root = new DisplayNode;
    root->setProperty("galleryBackground", QColor::fromRgb(Style::Slate900));
    auto *inside = new DisplayNode(QStringLiteral("mcInside"), root);
    placeOption(QStringLiteral("mcLogin"), inside, 0);
    // The second row's top follows from the first, so a change to the field height or gap moves it
    // along.
    const qreal passwordTop = s.fieldTop + s.fieldHeight + s.fieldGap;
    // Each box is added before its input, which puts the input on top.
    fieldBox(QStringLiteral("mcNumberBG"), inside, s.fieldTop);
    field(QStringLiteral("txtNumber"), QStringLiteral("Number"), inside, s.fieldTop);
    fieldBox(QStringLiteral("mcPasswordBG"), inside, passwordTop);
    field(QStringLiteral("txtPassword"), QStringLiteral("Password"), inside, passwordTop);
    auto *result = new TextNode(QStringLiteral("txtResult"), inside);
    result->setFont(s.resultFont());
    result->setColor(QColor::fromRgb(s.result));
    result->setAlignment(Qt::AlignRight);
    // The message box ends resultGap short of buttonErrorX, not of the resting place used below.
    // Right-aligned text thus stays clear of the button once that stands at buttonErrorX.
    result->setWidth(s.buttonErrorX - s.resultGap);
    result->setHeight(s.buttonHeight);
    result->setPos(0, s.buttonTop + std::round((s.buttonHeight - 20) / 2));
    result->setMouseEnabled(false);
    DisplayNode *but = makeButton();
    inside->addChild(but);
    but->setPos(s.buttonRestX, s.buttonTop);
    return root;
}
} // namespace

namespace AssetSymbols {
// Only hands over the functions, so the order here is free even though the screens use
// "SetupOption"; the tile is looked up when a screen is made.
void registerSetup()
{
    SymbolLibrary &lib = SymbolLibrary::getInstance();
    lib.registerSymbol(QStringLiteral("Setup"), makeSetup);
    lib.registerSymbol(QStringLiteral("SetupOption"), makeOption);
    lib.registerSymbol(QStringLiteral("SetupScreen1"), makeScreen1);
    lib.registerSymbol(QStringLiteral("SetupScreen2"), makeScreen2);
}
} // namespace AssetSymbols
