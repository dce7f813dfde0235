// "CTIScroll": the themed vertical scroll bar, drawn 300 high, to sit on the white content panels. Parts:
// mcTray (mcTop, mcStretch, mcBot: a light rounded tray; mcBot's origin is its bottom edge), mcUpLeft and
// mcDownRight (a chevron in a 30-high cell with a hover overlay mcOver; mcDownRight's origin is its bottom
// edge), mcInside (the track clip at y 30: mcBG with its stretched groove mcInside, and the thumb mcDrag
// with its hover overlay mcOver) and mcCover (a transparent cover over the whole bar). The overlays are
// drawn at rest (alpha 0). Cells, groove and thumb are filled across the whole width so that a press
// anywhere on the bar's width counts.

#include "assets/style/ScrollBarStyle.h"
#include "assets/symbols/AssetSymbols.h"
#include "platform/display/SymbolLibrary.h"

#include <QPainterPath>

namespace {
// The bar's full width, transparent: the pointer's area of a part.
void hitArea(Graphics &g, qreal y, qreal h)
{
    g.beginFill(0, 0);
    g.drawRect(0, y, scrollBarStyle().width, h);
    g.endFill();
}

// A tray piece: the frame colour as the outer shape, the fill inset by the frame width.
enum class Piece { Top, Stretch, Bottom };
DisplayNode *trayPiece(const QString &name, Piece piece)
{
    const ScrollBarStyle &st = scrollBarStyle();
    auto *n = new DisplayNode(name);
    n->setPixelSnapping(true);
    Graphics &g = n->graphics();
    const qreal w = st.width, c = st.capLength, f = st.trayFrame, r = w / 2;
    for (const bool inner : {false, true}) {
        const qreal i = inner ? f : 0;
        g.beginFill(inner ? st.trayFill : st.trayEdge);
        switch (piece) {
        case Piece::Top:
            g.drawRoundRectComplex(i, i, w - 2 * i, c - i, r - i, r - i, 0, 0);
            break;
        case Piece::Stretch:
            g.drawRect(i, 0, w - 2 * i, 1);
            break;
        case Piece::Bottom:
            g.drawRoundRectComplex(i, -c, w - 2 * i, c - i, 0, 0, r - i, r - i);
            break;
        }
        g.endFill();
    }
    return n;
}

// A chevron pointing up (dir -1) or down (dir +1), centred on (cx, cy).
void chevron(Graphics &g, qreal cx, qreal cy, int dir, QRgb colour)
{
    const ScrollBarStyle &st = scrollBarStyle();
    const qreal hw = st.chevronWidth / 2, hh = st.chevronHeight / 2 * dir;
    QPainterPath p;
    p.moveTo(cx - hw, cy - hh);
    p.lineTo(cx, cy + hh);
    p.lineTo(cx + hw, cy - hh);
    g.lineStyle(st.chevronStroke, colour, 1);
    g.drawPath(p);
    g.lineStyle(-1);
}

// An arrow cell: 30 high, from its top edge (up) or up to its bottom edge (down). The down cell's
// chevron sits in the part the track leaves free (the track runs a little into it).
DisplayNode *arrow(const QString &name, int dir)
{
    const ScrollBarStyle &st = scrollBarStyle();
    const qreal h = st.arrowHeight;
    const qreal top = dir < 0 ? 0 : -h;
    const qreal free = dir < 0 ? h : h - st.trackOverlap;
    const qreal cy = dir < 0 ? free / 2 : -free / 2;
    const qreal cx = st.width / 2;

    auto *cell = new DisplayNode(name);
    Graphics &g = cell->graphics();
    hitArea(g, top, h);
    chevron(g, cx, cy, dir, st.chevron);

    auto *over = new DisplayNode(QStringLiteral("mcOver"), cell);
    over->setMouseEnabled(false);
    Graphics &o = over->graphics();
    const qreal s = std::min(st.arrowHover, st.width - 2 * st.trayFrame);
    o.beginFill(st.arrowHoverFill);
    o.drawCircle(cx, cy, s / 2);
    o.endFill();
    chevron(o, cx, cy, dir, st.chevronOver);
    over->setAlpha(0);
    return cell;
}

DisplayNode *pill(const QString &name, QRgb colour)
{
    const ScrollBarStyle &st = scrollBarStyle();
    auto *n = new DisplayNode(name);
    Graphics &g = n->graphics();
    g.beginFill(colour);
    g.drawRoundRect((st.width - st.thumbWidth) / 2, 0, st.thumbWidth, st.thumbLength, st.thumbWidth);
    g.endFill();
    return n;
}

DisplayNode *makeScrollBar()
{
    const ScrollBarStyle &st = scrollBarStyle();
    const qreal h = st.defaultHeight, w = st.width;
    auto *root = new DisplayNode;

    auto *tray = new DisplayNode(QStringLiteral("mcTray"), root);
    auto *top = tray->addChild(trayPiece(QStringLiteral("mcTop"), Piece::Top));
    auto *stretch = tray->addChild(trayPiece(QStringLiteral("mcStretch"), Piece::Stretch));
    auto *bot = tray->addChild(trayPiece(QStringLiteral("mcBot"), Piece::Bottom));
    top->setY(0);
    stretch->setY(st.capLength);
    stretch->setHeight(h - 2 * st.capLength);
    bot->setY(h);

    root->addChild(arrow(QStringLiteral("mcUpLeft"), -1));
    root->addChild(arrow(QStringLiteral("mcDownRight"), 1))->setY(h);

    // Above the arrows: a thumb at the end of its travel runs over the down cell's top.
    auto *track = new DisplayNode(QStringLiteral("mcInside"), root);
    track->setY(st.arrowHeight);
    auto *bg = new DisplayNode(QStringLiteral("mcBG"), track);
    auto *groove = new DisplayNode(QStringLiteral("mcInside"), bg);
    groove->setPixelSnapping(true);
    Graphics &gg = groove->graphics();
    hitArea(gg, 0, 1);
    gg.beginFill(st.groove);
    gg.drawRect((w - st.grooveWidth) / 2, 0, st.grooveWidth, 1);
    gg.endFill();
    groove->setHeight(h - 2 * st.arrowHeight + st.trackOverlap);

    auto *thumb = pill(QStringLiteral("mcDrag"), st.thumb);
    hitArea(thumb->graphics(), 0, st.thumbLength);
    track->addChild(thumb);
    auto *thumbOver = thumb->addChild(pill(QStringLiteral("mcOver"), st.thumbOver));
    thumbOver->setMouseEnabled(false);
    thumbOver->setAlpha(0);

    auto *cover = new DisplayNode(QStringLiteral("mcCover"), root);
    hitArea(cover->graphics(), 0, 1);
    cover->setHeight(h);

    root->setProperty("galleryBackground", QColor::fromRgb(Style::PanelWhite)); // sits on content panels
    return root;
}
} // namespace

namespace AssetSymbols {
void registerScrollBars()
{
    SymbolLibrary::getInstance().registerSymbol(QStringLiteral("CTIScroll"), makeScrollBar);
}
} // namespace AssetSymbols
