// The about section.
// "About": mcLeft and mcRight (side decorations, origin at their vertical middle; mcLine takes the height),
// mcInside (origin on the section's centre line) with the logo anchor mcLogo, txtVersion, the button
// mcSubmitLog (a "GenButton"), txtWebsite, the blocks mcSupport and mcEmail (a light card 380 by 52 from
// its top-left with a round icon and txtValue) and txtCopyright; and the instruction overlay
// mcInstructions with its arrow mcArrow (a round arrow pointing left at the tabs and a caption).

#include "assets/Style.h"
#include "assets/style/AboutStyle.h"
#include "assets/symbols/AssetSymbols.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/display/TextNode.h"

#include <QPainterPath>

#include <cmath>

namespace {
// Makes one line of text centred on its parent's x origin and leaves y at 0, so makeAbout only has
// to set the height. The parent passed to the constructor takes the node in as a child.
TextNode *text(const QString &name, const QString &sample, const QFont &font, QRgb colour,
               DisplayNode *parent)
{
    auto *t = new TextNode(name, parent);
    t->setFont(font);
    t->setColor(QColor::fromRgb(colour));
    t->setMouseEnabled(false);
    t->setText(sample);
    t->setAutoSize(TextNode::AutoSize::Center);
    t->setAlignment(Qt::AlignHCenter);
    // The width depends on the font and the text, so it is read only after both are set. Rounding
    // keeps the glyphs on whole pixels: a width of 101 gives -51, at most half a pixel off centre.
    t->setX(-std::round(t->width() / 2));
    return t;
}

// The outline ends where it starts, at (3.5, 1.5), so block can fill it as one closed shape.
QPainterPath phoneGlyph()
{
    // A handset in a 16 by 16 box.
    QPainterPath p;
    p.moveTo(3.5, 1.5);
    p.lineTo(6, 1.5);
    p.lineTo(7, 5);
    p.lineTo(5.3, 6.4);
    p.cubicTo(6.2, 8.4, 7.6, 9.8, 9.6, 10.7);
    p.lineTo(11, 9);
    p.lineTo(14.5, 10);
    p.lineTo(14.5, 12.5);
    p.cubicTo(14.5, 13.7, 13.7, 14.5, 12.5, 14.5);
    p.cubicTo(6.8, 14.2, 1.8, 9.2, 1.5, 3.5);
    p.cubicTo(1.5, 2.3, 2.3, 1.5, 3.5, 1.5);
    return p;
}

// The flap is an open line across the envelope, which only reads as a flap when stroked. That is
// why makeAbout passes false for filledGlyph with this glyph.
QPainterPath mailGlyph()
{
    // An envelope in a 16 by 16 box.
    QPainterPath p;
    p.addRoundedRect(QRectF(1, 3, 14, 10), 1.5, 1.5);
    p.moveTo(1.8, 4);
    p.lineTo(8, 8.8);
    p.lineTo(14.2, 4);
    return p;
}

// Builds a card with its icon and value, centred on the parent's x origin with y left at 0 for the
// caller. The card is added first so that the icon and the text lie on top of it.
DisplayNode *block(const QString &name, const QPainterPath &glyph, bool filledGlyph, DisplayNode *parent)
{
    const AboutStyle &st = aboutStyle();
    auto *b = new DisplayNode(name, parent);
    auto *card = new DisplayNode(QStringLiteral("mcCard"), b);
    Graphics &g = card->graphics();
    g.lineStyle(1, st.blockEdge, 1);
    g.beginFill(st.blockFill);
    // A 1 px line is centred on its path, so the half pixel inset keeps it inside the card: at 380
    // wide the path runs from 0.5 to 379.5 and the line covers 0 to 380. The last argument is the
    // corner's full ellipse size, hence twice the radius.
    g.drawRoundRect(0.5, 0.5, st.blockWidth - 1, st.blockHeight - 1, 2 * st.blockRadius);
    g.endFill();

    auto *icon = new DisplayNode(QStringLiteral("mcIcon"), b);
    Graphics &ig = icon->graphics();
    ig.beginFill(st.iconFill);
    ig.drawCircle(st.iconRadius, st.iconRadius, st.iconRadius);
    ig.endFill();
    auto *glyphNode = new DisplayNode(QStringLiteral("mcGlyph"), icon);
    Graphics &gg = glyphNode->graphics();
    if (filledGlyph) {
        gg.beginFill(st.iconGlyph);
        gg.drawPath(glyph);
        gg.endFill();
    } else {
        gg.lineStyle(1.6, st.iconGlyph, 1);
        gg.drawPath(glyph);
    }
    // The glyphs are drawn in a 16 by 16 box, so half of that, 8, is taken off the disc's centre.
    // A radius of 18 would put the box at 10.
    glyphNode->setPos(st.iconRadius - 8, st.iconRadius - 8);
    // The disc is drawn from its top-left, not around its origin, so its full diameter is taken
    // off the card's height before halving.
    icon->setPos(st.iconInset, std::round((st.blockHeight - 2 * st.iconRadius) / 2));

    auto *value = new TextNode(QStringLiteral("txtValue"), b);
    value->setFont(st.valueFont());
    value->setColor(QColor::fromRgb(st.text));
    value->setAutoSize(TextNode::AutoSize::Left);
    value->setMouseEnabled(false);
    // The part's name stands in as sample text, which also gives the field a height to centre by
    // on the next line.
    value->setText(name);
    value->setPos(st.valueLeft, std::round((st.blockHeight - value->height()) / 2));
    b->setX(-std::round(st.blockWidth / 2));
    return b;
}

// Builds one side decoration around its own middle, so the caller places it by its centre and can
// stretch mcLine without touching the dot.
DisplayNode *side(const QString &name, DisplayNode *parent)
{
    const AboutStyle &st = aboutStyle();
    auto *s = new DisplayNode(name, parent);
    s->setMouseEnabled(false);
    s->setMouseChildren(false);
    // A hairline that fades out at both ends, with a small green dot at its middle.
    auto *line = new DisplayNode(QStringLiteral("mcLine"), s);
    // One colour throughout, only the alpha changes. The stops count from 0 to 255 over 1000 px
    // from -500: 70 falls near -225 and 185 near 225, so the line is solid between those and fades
    // out beyond them.
    line->graphics().beginVerticalGradientFill({st.sideLine, st.sideLine, st.sideLine, st.sideLine},
                                               {0, 1, 1, 0}, {0, 70, 185, 255}, -500, 1000);
    line->graphics().drawRect(-0.5, -500, 1, 1000);
    line->graphics().endFill();
    auto *dot = new DisplayNode(QStringLiteral("mcDot"), s);
    dot->graphics().beginFill(st.sideDot);
    dot->graphics().drawCircle(0, 0, st.sideDotRadius);
    dot->graphics().endFill();
    return s;
}

// Everything visible hangs under mcArrow, so moving that one node carries the disc, the chevron,
// the caption and its pill together. The overlay itself only sets the place and keeps the pointer
// from being caught.
DisplayNode *instructions(DisplayNode *parent)
{
    const AboutStyle &st = aboutStyle();
    auto *overlay = new DisplayNode(QStringLiteral("mcInstructions"), parent);
    overlay->setMouseEnabled(false);
    overlay->setMouseChildren(false);
    overlay->setPos(st.instruX, st.instruY);
    auto *arrow = new DisplayNode(QStringLiteral("mcArrow"), overlay);
    const qreal r = st.arrowRadius;
    Graphics &g = arrow->graphics();
    g.beginFill(st.arrowFill);
    g.drawCircle(r, r, r);
    g.endFill();
    auto *chevron = new DisplayNode(QStringLiteral("mcChevron"), arrow);
    QPainterPath p;
    // The tip is at r - 3 and both ends at r + 3, so the chevron points left and is centred in the
    // disc, 6 wide and 12 high.
    p.moveTo(r + 3, r - 6);
    p.lineTo(r - 3, r);
    p.lineTo(r + 3, r + 6);
    chevron->graphics().lineStyle(2.4, st.arrowGlyph, 1);
    chevron->graphics().drawPath(p);

    auto *caption = new TextNode(QStringLiteral("txtCaption"), arrow);
    caption->setFont(st.instruFont());
    caption->setColor(QColor::fromRgb(st.captionText));
    caption->setAutoSize(TextNode::AutoSize::Left);
    caption->setText(st.caption);
    const qreal capX = 2 * r + 8;
    // The pill is as wide as the measured text plus the padding on both sides, so the font and the
    // caption must be set before this.
    const qreal capW = std::round(caption->width()) + 2 * st.captionPad;
    auto *pill = new DisplayNode(QStringLiteral("mcCaption"), arrow);
    // The pill can only be made after the caption has been measured, so it is moved to index 0 to
    // lie behind the text.
    arrow->addChildAt(pill, 0);
    pill->graphics().beginFill(st.captionFill);
    // A corner ellipse as large as the height makes the two ends half circles.
    pill->graphics().drawRoundRect(capX, r - st.captionHeight / 2, capW, st.captionHeight, st.captionHeight);
    pill->graphics().endFill();
    caption->setPos(capX + st.captionPad, std::round(r - caption->height() / 2));
    arrow->setY(st.arrowTop);
    return overlay;
}

// Builds all parts first and then gives them their places, since the layout at the end needs the
// finished nodes. Parts in mcInside use x 0 as the centre line, so only mcInside has to move when
// the width changes.
DisplayNode *makeAbout()
{
    const AboutStyle &st = aboutStyle();
    auto *root = new DisplayNode;
    root->setProperty("galleryBackground", QColor::fromRgb(Style::PanelWhite));
    side(QStringLiteral("mcLeft"), root);
    side(QStringLiteral("mcRight"), root);

    auto *inside = new DisplayNode(QStringLiteral("mcInside"), root);
    auto *logo = new DisplayNode(QStringLiteral("mcLogo"), inside);
    auto *version =
        text(QStringLiteral("txtVersion"), QStringLiteral("VERSION"), st.versionFont(), st.text, inside);
    // The button is looked up when the section is built, so GenButton has to be registered by
    // then. Without it the section is still built, and both uses of the button check for null.
    DisplayNode *button = SymbolLibrary::getInstance().create(QStringLiteral("GenButton"));
    if (button) {
        button->setName(QStringLiteral("mcSubmitLog"));
        inside->addChild(button);
        button->setX(-std::round(st.buttonWidth / 2));
    }
    auto *website = text(QStringLiteral("txtWebsite"), QStringLiteral("http://www.example.com"),
                         st.websiteFont(), st.text, inside);
    DisplayNode *support = block(QStringLiteral("mcSupport"), phoneGlyph(), true, inside);
    DisplayNode *email = block(QStringLiteral("mcEmail"), mailGlyph(), false, inside);
    auto *copyright =
        text(QStringLiteral("txtCopyright"), QStringLiteral("Notice"), st.copyrightFont(), st.muted, inside);
    instructions(root);

    // As drawn: laid out for the section of the 1024 by 768 surface; the view lays it out for its size.
    const qreal w = st.designWidth, h = st.designHeight;
    inside->setX(std::round(w / 2));
    logo->setY(std::round(h * st.logoShare));
    version->setY(std::round(h * st.versionShare));
    if (button)
        button->setY(std::round(h * st.buttonShare));
    website->setY(std::round(h * st.websiteShare));
    support->setY(std::round(h * st.supportShare));
    // The mail card follows the support card at a fixed distance instead of a share of the height,
    // so the gap between the two stays the same at any height.
    email->setY(support->y() + st.emailBelowSupport);
    copyright->setY(std::round(h * st.copyrightShare));
    for (const char *name : {"mcLeft", "mcRight"}) {
        // The nodes are found by the names given to side above, and the result is used unchecked,
        // so a name has to change in both places.
        DisplayNode *sideNode = root->part(QString::fromLatin1(name));
        const qreal in = std::round(w * st.sideInShare);
        // The two sides mirror each other: with a width of 1000 and an inset of 50 they stand at
        // 50 and 950. Their origin is their middle, so half the height centres them.
        sideNode->setPos(sideNode->name() == QLatin1String("mcLeft") ? in : w - in, std::round(h / 2));
        sideNode->part(QStringLiteral("mcLine"))->setHeight(std::round(h * st.sideHeightShare));
    }
    return root;
}
} // namespace

namespace AssetSymbols {
void registerAbout()
{
    SymbolLibrary::getInstance().registerSymbol(QStringLiteral("About"), makeAbout);
}
} // namespace AssetSymbols
