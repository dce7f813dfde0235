// The section loading indicators.
// "CircDivPreloader": the section spinner, twelve bars around its own origin that fade behind the
// leading one; the view turns it against the clock.
// "SectionPreloader" (410 by 210): mcAni, the globe, with the dots mc1..mc16 placed in the logo figure
// and its origin at the globe's centre; txtLabel, the caption on a chrome chip; mcInstructions, the
// one-time hint with its mark mcArrow; the badges mcVM, mcFax, mcRec, mcSMS ("PreloaderBadge").
// "PreloaderBadge": a message-kind icon (frames "vm", "fax", "sms", "rec") above its txtLabel, with
// its origin at the icon's centre so that badges spread evenly from their x and stay clear of the
// section's bottom edge.

#include "assets/Style.h"
#include "assets/style/SectionPreloaderStyle.h"
#include "assets/symbols/AssetSymbols.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/display/TextNode.h"

#include <QFontMetricsF>
#include <QTransform>

#include <cmath>

namespace {
DisplayNode *makeSpinner()
{
    auto *root = new DisplayNode;
    root->setProperty("galleryBackground", QColor::fromRgb(Style::PanelWhite)); // sits in white sections
    auto *bars = new DisplayNode(QStringLiteral("mcBars"), root);
    Graphics &g = bars->graphics();
    constexpr int n = 12;
    QPainterPath bar;
    bar.addRoundedRect(QRectF(-2, -18, 4, 8), 2, 2);
    for (int k = 0; k < n; ++k) {
        // Turning against the clock, the bars behind the leader lie clockwise of it.
        g.beginFill(Style::Green, 1.0 - k * 0.075);
        g.drawPath(QTransform().rotate(k * 360.0 / n).map(bar));
        g.endFill();
    }
    return root;
}

// The logo figure (the signal mark of the logo): the lower dots make the outer arc, the upper ones
// the inner arc and, last, the centre dot. Centred on the globe's origin.
QList<QPointF> logoPlaces(const SectionPreloaderStyle &s)
{
    const QPointF c(-32, 32);
    const qreal outer = 64, inner = 38;
    const int outerCount = s.upperFirstDot;
    const int innerCount = s.dotCount - s.upperFirstDot - 1;
    constexpr qreal quarter = M_PI / 2;
    QList<QPointF> places;
    auto onArc = [&](qreal r, int i, int count) {
        const qreal a = quarter * i / (count - 1);
        places.append(QPointF(std::round(c.x() + r * std::cos(a)), std::round(c.y() - r * std::sin(a))));
    };
    for (int i = 0; i < outerCount; ++i)
        onArc(outer, i, outerCount);
    for (int i = 0; i < innerCount; ++i)
        onArc(inner, i, innerCount);
    places.append(c);
    return places;
}

DisplayNode *makeGlobe(const SectionPreloaderStyle &s)
{
    auto *ani = new DisplayNode(QStringLiteral("mcAni"));
    const QList<QPointF> places = logoPlaces(s);
    for (int i = 0; i < s.dotCount; ++i) {
        auto *dot = new DisplayNode(QStringLiteral("mc%1").arg(i + 1), ani);
        Graphics &g = dot->graphics();
        g.beginFill(i < s.upperFirstDot ? s.lowerDot : s.upperDot);
        g.drawCircle(0, 0, s.dotRadius);
        g.endFill();
        dot->setPos(places.value(i));
    }
    return ani;
}

DisplayNode *makeHint(const SectionPreloaderStyle &s)
{
    auto *hint = new DisplayNode(QStringLiteral("mcInstructions"));
    const qreal cx = 14, mark = 12;
    auto *rail = new DisplayNode(QStringLiteral("mcRail"), hint);
    Graphics &r = rail->graphics();
    r.beginFill(s.hintRail);
    r.drawRoundRect(cx - 3, s.arrowTop - mark, 6, s.arrowBottom - s.arrowTop + 2 * mark, 6);
    r.endFill();

    auto *arrow = new DisplayNode(QStringLiteral("mcArrow"), hint);
    Graphics &a = arrow->graphics();
    a.beginFill(s.hintMark, 0.25);
    a.drawCircle(cx, 0, mark);
    a.endFill();
    a.beginFill(s.hintMark);
    a.drawCircle(cx, 0, 5);
    a.endFill();
    // Chevrons above and below the mark: it moves both ways.
    a.lineStyle(2, s.hintMark, 1);
    QPainterPath ch;
    ch.moveTo(cx - 4, -mark - 3);
    ch.lineTo(cx, -mark - 7);
    ch.lineTo(cx + 4, -mark - 3);
    ch.moveTo(cx - 4, mark + 3);
    ch.lineTo(cx, mark + 7);
    ch.lineTo(cx + 4, mark + 3);
    a.drawPath(ch);
    arrow->setY(s.arrowTop);
    arrow->setMouseEnabled(false);

    auto *label = new TextNode(QStringLiteral("txtLabel"), hint);
    label->setFont(s.hintFont());
    label->setColor(QColor::fromRgb(s.hintText));
    label->setAutoSize(TextNode::AutoSize::Left);
    label->setText(QStringLiteral("DRAG TO SCROLL"));
    label->setPos(cx + mark + 8, std::round(s.arrowTop - label->height() / 2));
    label->setMouseEnabled(false);
    return hint;
}

void drawBadgeIcon(DisplayNode &node, int frame)
{
    const SectionPreloaderStyle &s = sectionPreloaderStyle();
    DisplayNode *icon = node.childByName(QStringLiteral("mcIcon"));
    if (!icon)
        return;
    Graphics &g = icon->graphics();
    g.clear();
    const qreal r = s.badgeIcon / 2;
    g.lineStyle(1, s.badgeRing, 1);
    g.beginFill(s.badgeFill);
    g.drawCircle(0, 0, r);
    g.endFill();
    g.lineStyle(2, s.badgeGlyph, 1);
    QPainterPath p;
    switch (frame) {
    case 1: // vm: two tape reels joined at the bottom
        p.addEllipse(QPointF(-5, -1), 3.5, 3.5);
        p.addEllipse(QPointF(5, -1), 3.5, 3.5);
        p.moveTo(-5, 2.5);
        p.lineTo(5, 2.5);
        break;
    case 2: // fax: a sheet going into a machine
        p.moveTo(-4.5, -3);
        p.lineTo(-4.5, -8);
        p.lineTo(4.5, -8);
        p.lineTo(4.5, -3);
        p.addRoundedRect(QRectF(-8, -3, 16, 8), 2, 2);
        p.moveTo(-4, 8);
        p.lineTo(4, 8);
        break;
    case 3: // sms: a speech bubble
        p.moveTo(-6, -7);
        p.lineTo(6, -7);
        p.quadTo(8, -7, 8, -5);
        p.lineTo(8, 1);
        p.quadTo(8, 3, 6, 3);
        p.lineTo(-2, 3);
        p.lineTo(-6, 7);
        p.lineTo(-6, 3);
        p.quadTo(-8, 3, -8, 1);
        p.lineTo(-8, -5);
        p.quadTo(-8, -7, -6, -7);
        break;
    default: // rec: a microphone
        p.addRoundedRect(QRectF(-3, -9, 6, 11), 3, 3);
        p.moveTo(-6, -2);
        p.cubicTo(-6, 6, 6, 6, 6, -2);
        p.moveTo(0, 4);
        p.lineTo(0, 8);
        p.moveTo(-3.5, 8);
        p.lineTo(3.5, 8);
        break;
    }
    g.drawPath(p);
    if (frame == 3) { // the bubble's three dots
        g.lineStyle(-1);
        g.beginFill(s.badgeGlyph);
        for (int k = -1; k <= 1; ++k)
            g.drawCircle(k * 3.5, -2, 1.2);
        g.endFill();
    }
}

// A one-line text box of a fixed width with its text centred in it.
TextNode *centredLabel(DisplayNode *parent, const QFont &font, QRgb colour, qreal width)
{
    auto *label = new TextNode(QStringLiteral("txtLabel"), parent);
    label->setFont(font);
    label->setColor(QColor::fromRgb(colour));
    label->setAlignment(Qt::AlignHCenter);
    label->setMouseEnabled(false);
    label->setWidth(width);
    label->setHeight(std::ceil(QFontMetricsF(font).height()) + 2 * TextNode::Gutter);
    return label;
}

DisplayNode *makeBadge()
{
    const SectionPreloaderStyle &s = sectionPreloaderStyle();
    auto *root = new DisplayNode;
    root->setProperty("galleryBackground", QColor::fromRgb(Style::PanelWhite));
    new DisplayNode(QStringLiteral("mcIcon"), root);
    // A fixed box centred on the origin: any of the four words stays centred without moving the box.
    TextNode *label = centredLabel(root, s.badgeFont(), s.badgeText, s.badgeLabelWidth);
    label->setText(QStringLiteral("VOICEMAIL"));
    label->setPos(-s.badgeLabelWidth / 2, s.badgeIcon / 2 + 2);
    root->setFrames(
        {QStringLiteral("vm"), QStringLiteral("fax"), QStringLiteral("sms"), QStringLiteral("rec")},
        drawBadgeIcon);
    return root;
}

DisplayNode *makeSectionPreloader()
{
    const SectionPreloaderStyle &s = sectionPreloaderStyle();
    auto *root = new DisplayNode;
    root->setProperty("galleryBackground", QColor::fromRgb(Style::PanelWhite));
    auto *ani = root->addChild(makeGlobe(s));
    ani->setPos(std::round(s.width / 2), s.globeY);

    auto *chip = new DisplayNode(QStringLiteral("mcLabelBG"), root);
    chip->graphics().beginFill(s.captionFill);
    chip->graphics().drawRoundRect(0, 0, s.captionWidth, s.captionHeight, s.captionHeight);
    chip->graphics().endFill();
    chip->setPos(std::round((s.width - s.captionWidth) / 2), s.captionY);
    chip->setMouseEnabled(false);

    TextNode *label = centredLabel(root, s.captionFont(), s.captionText, s.captionWidth);
    label->setHtmlText(QStringLiteral("Loading..."));
    label->setPos(chip->x(), s.captionY + std::round((s.captionHeight - label->height()) / 2));

    // As drawn the hint waits left of the box; the section's layout puts it in place.
    root->addChild(makeHint(s))->setPos(-150, 0);

    // As drawn: the badges in a row under the box, spread as the section's layout spreads them.
    const struct {
        const char *name, *frame, *text;
        qreal share;
    } badges[] = {{"mcVM", "vm", "VOICEMAIL", s.badgeVM},
                  {"mcFax", "fax", "FAX", s.badgeFax},
                  {"mcRec", "rec", "RECORDING", s.badgeRec},
                  {"mcSMS", "sms", "SMS", s.badgeSMS}};
    for (const auto &b : badges) {
        DisplayNode *badge = root->addChild(makeBadge());
        badge->setName(QString::fromLatin1(b.name));
        badge->gotoFrame(QString::fromLatin1(b.frame));
        if (auto *t = badge->partAs<TextNode>(QStringLiteral("txtLabel")))
            t->setText(QString::fromLatin1(b.text));
        badge->setPos(std::round(b.share * s.width), s.height + s.badgeIcon / 2 + 8);
    }
    return root;
}
} // namespace

void AssetSymbols::registerPreloaders()
{
    SymbolLibrary &lib = SymbolLibrary::getInstance();
    lib.registerSymbol(QStringLiteral("CircDivPreloader"), makeSpinner);
    lib.registerSymbol(QStringLiteral("SectionPreloader"), makeSectionPreloader);
    lib.registerSymbol(QStringLiteral("PreloaderBadge"), makeBadge);
}
