// "MainHeader": the strip across the top of the main surface. Parts, bottom to top: mcBG (the band's
// holder; the view draws the tiled band), mcSwish (the accent sweep under the logo), mcLogo (the logo's
// holder), mcLip (the drag lip, drawn leftwards from its origin at the right edge, with its grip mcGrip),
// mcMessageBar (the mailbox bar, placed when its drawing is registered), mcRestore and mcRestoreMini (the
// restore-calls buttons, each with its inner clip mcInside), mcInstru (the mailbox hint), mcDropDown (a
// "MainAccountDropDown"), mcWinButs (Windows-style window buttons leftwards from the right edge: mcMin,
// mcMax and mcClose are the lit looks, each with its hit clip mcHit; mcMaxBack is the maximise glyph at
// rest; mcMax and mcMaxBack have frame 1 "restored" and frame 2 "maximized") and mcOSXButs (Mac-style
// dots: mcClose, mcMin and mcMax are the glyphs with their mcHit; mcCloseDown, mcMinDown and mcMaxDown the
// pressed veils).
// "MainAccountDropDown": the drop-down field ("DropDown") with the hint text txtInstru above it.

#include "assets/symbols/HeaderSymbols.h"
#include "assets/style/MainAccountDropDownStyle.h"
#include "assets/style/MainHeaderStyle.h"
#include "assets/symbols/AssetSymbols.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/display/TextNode.h"

#include <QPainter>
#include <QPainterPath>

namespace {
qreal roundHalfUp(qreal v)
{
    return std::floor(v + 0.5);
}

QImage bandTile(qreal height)
{
    const MainHeaderStyle &st = mainHeaderStyle();
    const int w = st.tileWidth, h = int(height);
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    QLinearGradient body(0, 0, 0, h);
    body.setColorAt(0, QColor::fromRgb(st.bgTop));
    body.setColorAt(1, QColor::fromRgb(st.bgBottom));
    p.fillRect(QRectF(0, 0, w, h), body);
    // The fine diagonal grain that makes it a texture rather than a flat fill.
    QColor grain(Qt::white);
    grain.setAlphaF(st.bgGrainAlpha);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((x + y) % w == 0)
                p.fillRect(QRect(x, y, 1, 1), grain);
    QColor edge = QColor::fromRgb(st.bgEdge);
    edge.setAlphaF(st.bgEdgeAlpha);
    p.fillRect(QRect(0, 0, w, 1), edge);
    p.end();
    // The lowest pixels fade into the surface beneath.
    const int fadeFrom = h - int(st.bgFade);
    for (int y = std::max(0, fadeFrom); y < h; ++y) {
        const qreal keep = 1.0 - qreal(y - fadeFrom + 1) / (st.bgFade + 1);
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb c = line[x];
            line[x] = qRgba(int(qRed(c) * keep), int(qGreen(c) * keep), int(qBlue(c) * keep),
                            int(qAlpha(c) * keep));
        }
    }
    return img;
}

DisplayNode *placed(const QString &symbol, const QString &name, DisplayNode *parent)
{
    const SymbolLibrary &lib = SymbolLibrary::getInstance();
    DisplayNode *node = lib.has(symbol) ? lib.create(symbol) : new DisplayNode;
    node->setName(name);
    parent->addChild(node);
    return node;
}

// The glyphs of the window buttons, centred on (cx, cy).
enum class Glyph { Min, Max, Restore, Close };
QPainterPath glyphPath(Glyph glyph, qreal cx, qreal cy, qreal size)
{
    const qreal s = size / 2;
    QPainterPath p;
    switch (glyph) {
    case Glyph::Min:
        p.moveTo(cx - s, cy);
        p.lineTo(cx + s, cy);
        break;
    case Glyph::Max:
        p.addRect(QRectF(cx - s, cy - s, size, size));
        break;
    case Glyph::Restore: {
        const qreal b = size - 3;
        p.addRect(QRectF(cx - s, cy - s + 3, b, b));
        p.moveTo(cx - s + 3, cy - s + 3);
        p.lineTo(cx - s + 3, cy - s);
        p.lineTo(cx + s, cy - s);
        p.lineTo(cx + s, cy + s - 3);
        p.lineTo(cx + s - 3, cy + s - 3);
        break;
    }
    case Glyph::Close:
        p.moveTo(cx - s, cy - s);
        p.lineTo(cx + s, cy + s);
        p.moveTo(cx + s, cy - s);
        p.lineTo(cx - s, cy + s);
        break;
    }
    return p;
}

void strokeGlyph(Graphics &g, Glyph glyph, qreal cx, qreal cy, qreal size, QRgb colour, qreal width = 1.3)
{
    g.lineStyle(width, colour, 1);
    g.drawPath(glyphPath(glyph, cx, cy, size));
    g.lineStyle();
}

DisplayNode *hitClip(DisplayNode *parent, const QRectF &r)
{
    auto *hit = new DisplayNode(QStringLiteral("mcHit"), parent);
    Graphics &g = hit->graphics();
    g.beginFill(0, 0);
    g.drawRect(r.x(), r.y(), r.width(), r.height());
    g.endFill();
    return hit;
}

DisplayNode *makeWinButtons()
{
    const MainHeaderStyle &st = mainHeaderStyle();
    auto *group = new DisplayNode(QStringLiteral("mcWinButs"));
    const qreal cw = st.winCellWidth, ch = st.winCellHeight;
    const qreal closeX = -st.winInset - cw, maxX = closeX - st.winCellGap - cw,
                minX = maxX - st.winCellGap - cw;
    const qreal y = st.winInset, cy = roundHalfUp(ch / 2) + 0.5;
    const qreal gc = roundHalfUp(cw / 2) + 0.5;

    // The glyphs at rest; the maximise one changes with the window, so it is a part of its own.
    auto *rest = new DisplayNode(QStringLiteral("mcGlyphs"), group);
    rest->setMouseEnabled(false);
    strokeGlyph(rest->graphics(), Glyph::Min, minX + gc, y + cy, st.winGlyph, st.winGlyphRest);
    strokeGlyph(rest->graphics(), Glyph::Close, closeX + gc, y + cy, st.winGlyph, st.winGlyphRest);
    auto *maxBack = new DisplayNode(QStringLiteral("mcMaxBack"), group);
    maxBack->setMouseEnabled(false);
    maxBack->setPos(maxX, y);
    maxBack->setFrames(
        {QStringLiteral("restored"), QStringLiteral("maximized")}, [gc, cy](DisplayNode &node, int frame) {
            const MainHeaderStyle &s = mainHeaderStyle();
            Graphics &g = node.graphics();
            g.clear();
            strokeGlyph(g, frame == 2 ? Glyph::Restore : Glyph::Max, gc, cy, s.winGlyph, s.winGlyphRest);
        });
    maxBack->gotoFrame(1);

    auto lit = [&](const QString &name, qreal x, QRgb fill, Glyph glyph) {
        auto *button = new DisplayNode(name, group);
        button->setPos(x, y);
        Graphics &g = button->graphics();
        g.beginFill(fill);
        g.drawRoundRect(0, 0, cw, ch, 2 * st.winCellRadius);
        g.endFill();
        strokeGlyph(g, glyph, gc, cy, st.winGlyph, st.winGlyphLit);
        hitClip(button, QRectF(0, 0, cw, ch));
        return button;
    };
    lit(QStringLiteral("mcMin"), minX, st.winCellLit, Glyph::Min);
    DisplayNode *max = lit(QStringLiteral("mcMax"), maxX, st.winCellLit, Glyph::Max);
    max->setFrames(
        {QStringLiteral("restored"), QStringLiteral("maximized")}, [gc, cy](DisplayNode &node, int frame) {
            const MainHeaderStyle &s = mainHeaderStyle();
            Graphics &g = node.graphics();
            g.clear();
            g.beginFill(s.winCellLit);
            g.drawRoundRect(0, 0, s.winCellWidth, s.winCellHeight, 2 * s.winCellRadius);
            g.endFill();
            strokeGlyph(g, frame == 2 ? Glyph::Restore : Glyph::Max, gc, cy, s.winGlyph, s.winGlyphLit);
        });
    max->gotoFrame(1);
    lit(QStringLiteral("mcClose"), closeX, st.winCloseLit, Glyph::Close);
    return group;
}

DisplayNode *makeMacButtons()
{
    const MainHeaderStyle &st = mainHeaderStyle();
    auto *group = new DisplayNode(QStringLiteral("mcOSXButs"));
    group->setPos(st.macX, st.macY);
    const qreal r = st.macRadius, d = 2 * r;
    auto *dots = new DisplayNode(QStringLiteral("mcDots"), group);
    dots->setMouseEnabled(false);
    const QRgb fills[3] = {st.macClose, st.macMin, st.macMax};
    for (int i = 0; i < 3; ++i) {
        Graphics &g = dots->graphics();
        g.beginFill(fills[i]);
        g.drawCircle(r + i * st.macPitch, r, r);
        g.endFill();
    }
    const QString names[3] = {QStringLiteral("mcClose"), QStringLiteral("mcMin"), QStringLiteral("mcMax")};
    for (int i = 0; i < 3; ++i) {
        auto *down = new DisplayNode(names[i] + QStringLiteral("Down"), group);
        down->setPos(i * st.macPitch, 0);
        down->setMouseEnabled(false);
        Graphics &g = down->graphics();
        g.beginFill(0x000000, st.macDownAlpha);
        g.drawCircle(r, r, r);
        g.endFill();
    }
    const Glyph glyphs[3] = {Glyph::Close, Glyph::Min, Glyph::Max};
    for (int i = 0; i < 3; ++i) {
        auto *button = new DisplayNode(names[i], group);
        button->setPos(i * st.macPitch, 0);
        auto draw = [r, glyph = glyphs[i]](DisplayNode &node, int frame) {
            const MainHeaderStyle &s = mainHeaderStyle();
            Graphics &g = node.graphics();
            g.clear();
            // Maximised, the plus of the maximise dot turns into a bar: it restores.
            const Glyph shown = glyph == Glyph::Max && frame == 2 ? Glyph::Min : glyph;
            if (shown == Glyph::Max) {
                strokeGlyph(g, Glyph::Min, r, r, r, s.macGlyph, 1.4);
                g.lineStyle(1.4, s.macGlyph, 1);
                g.moveTo(r, r / 2);
                g.lineTo(r, r * 1.5);
                g.lineStyle();
            } else {
                strokeGlyph(g, shown, r, r, shown == Glyph::Close ? r * 0.8 : r, s.macGlyph, 1.4);
            }
        };
        if (glyphs[i] == Glyph::Max) {
            button->setFrames({QStringLiteral("restored"), QStringLiteral("maximized")}, draw);
            button->gotoFrame(1);
        } else {
            draw(*button, 1);
        }
        hitClip(button, QRectF(0, 0, d, d));
    }
    return group;
}

// A stack of two cards with an arrow bringing the top one back, in a box of 16 by 14 from its top-left.
void drawRestoreIcon(Graphics &g, qreal x, qreal y, QRgb colour)
{
    g.lineStyle(1.5, colour, 1);
    QPainterPath back;
    back.addRoundedRect(QRectF(x + 4.75, y + 0.75, 11, 8), 2, 2);
    g.drawPath(back);
    g.lineStyle();
    g.beginFill(colour);
    g.drawRoundRect(x, y + 5, 11, 8.5, 4, 4);
    g.endFill();
}

DisplayNode *makeRestoreButton(const QString &name, bool mini)
{
    const MainHeaderStyle &st = mainHeaderStyle();
    const qreal w = mini ? st.restoreMiniWidth : st.restoreWidth;
    const qreal h = mini ? st.restoreMiniHeight : st.restoreHeight;
    const qreal r = mini ? st.restoreMiniRadius : st.restoreRadius;
    auto *button = new DisplayNode(name);
    auto *inside = new DisplayNode(QStringLiteral("mcInside"), button);
    Graphics &g = inside->graphics();
    g.beginFill(st.restoreEdge);
    g.drawRoundRectComplex(0, 0, w, h, r, r, r, r);
    g.endFill();
    g.beginFill(st.restoreFill);
    g.drawRoundRectComplex(1, 1, w - 2, h - 2, r - 1, r - 1, r - 1, r - 1);
    g.endFill();

    auto *label = new TextNode(QStringLiteral("txtLabel"), inside);
    label->setFont(mini ? st.restoreMiniFont() : st.restoreFont());
    label->setColor(QColor::fromRgb(st.restoreText));
    label->setAutoSize(TextNode::AutoSize::Left);
    label->setMouseEnabled(false);
    label->setText(st.restoreLabel);
    const qreal iconW = 16, gap = 8;
    const qreal textW = label->width() - 2 * TextNode::Gutter;
    const qreal left = roundHalfUp((w - iconW - gap - textW) / 2);
    drawRestoreIcon(g, left, roundHalfUp(h / 2 - 7), st.restoreText);
    label->setPos(left + iconW + gap - TextNode::Gutter, roundHalfUp((h - label->height()) / 2));
    return button;
}

DisplayNode *makeHeader()
{
    const MainHeaderStyle &st = mainHeaderStyle();
    auto *root = new DisplayNode;
    root->setProperty("galleryBackground", QColor::fromRgb(Style::Slate800));
    // The parts stand where the normal layout puts them at the design width; the view lays them out anew.
    const qreal w = st.designWidth;
    auto *bg = new DisplayNode(QStringLiteral("mcBG"), root);
    bg->graphics().beginBitmapFill(bandTile(st.normal.bgHeight), true);
    bg->graphics().drawRect(0, 0, w, st.normal.bgHeight);
    bg->graphics().endFill();

    auto *swish = new DisplayNode(QStringLiteral("mcSwish"), root);
    swish->setMouseEnabled(false);
    {
        Graphics &g = swish->graphics();
        QPainterPath band;
        band.moveTo(0, 112);
        band.cubicTo(100, 82, 200, 126, 320, 100);
        band.cubicTo(200, 134, 100, 96, 0, 128);
        band.closeSubpath();
        g.beginFill(st.swish, st.swishAlpha);
        g.drawPath(band);
        g.endFill();
        // The bright edge thins out in three steps towards its end.
        const qreal alphas[3] = {st.swishLineAlpha, st.swishLineAlpha * 0.55, st.swishLineAlpha * 0.2};
        QPainterPath edge;
        edge.moveTo(0, 112);
        edge.cubicTo(100, 82, 200, 126, 320, 100);
        for (int i = 0; i < 3; ++i) {
            QPainterPath part;
            const int steps = 24;
            for (int k = 0; k <= steps; ++k) {
                const qreal t = (i + qreal(k) / steps) / 3;
                const QPointF p = edge.pointAtPercent(t);
                if (k == 0)
                    part.moveTo(p);
                else
                    part.lineTo(p);
            }
            g.lineStyle(1.5, st.swish, alphas[i]);
            g.drawPath(part);
        }
        g.lineStyle();
    }

    auto *logo = new DisplayNode(QStringLiteral("mcLogo"), root);
    logo->setMouseEnabled(false);
    logo->setPos(st.normal.logoX, st.normal.logoY);

    auto *lip = new DisplayNode(QStringLiteral("mcLip"), root);
    {
        Graphics &g = lip->graphics();
        g.beginFill(0, 0);
        g.drawRect(-9, 0, 9, st.mini.bgHeight);
        g.endFill();
        // A grip of three dots beside the selector's right end; a part of its own, as only a window
        // that can be dragged shows it.
        auto *grip = new DisplayNode(QStringLiteral("mcGrip"), lip);
        grip->setMouseEnabled(false);
        Graphics &dots = grip->graphics();
        dots.beginFill(st.lip, st.lipAlpha);
        for (int i = 0; i < 3; ++i)
            dots.drawCircle(-4.5, 41 + 7 * i, 1.5);
        dots.endFill();
    }

    lip->setX(w);
    lip->setVisible(false);
    const qreal selectorX = w - st.normal.selectorRight;
    // The bar at its right edge less the slide of its strip: the drawing shows the strip at rest.
    placed(QStringLiteral("MainHeaderMessageBar"), QStringLiteral("mcMessageBar"), root)
        ->setPos(w - st.barShownSlide, st.normal.barY);
    DisplayNode *restore = root->addChild(makeRestoreButton(QStringLiteral("mcRestore"), false));
    restore->setPos(roundHalfUp(w / 2 - st.restoreWidth / 2), st.normal.restoreY);
    root->addChild(makeRestoreButton(QStringLiteral("mcRestoreMini"), true))->setVisible(false);
    DisplayNode *hint = placed(QStringLiteral("MainHeaderInstru"), QStringLiteral("mcInstru"), root);
    hint->setPos(selectorX + st.normal.hintDX, st.normal.selectorY + st.normal.hintDY);
    hint->setVisible(false);
    placed(QStringLiteral("MainAccountDropDown"), QStringLiteral("mcDropDown"), root)
        ->setPos(selectorX, st.normal.selectorY);
    root->addChild(makeWinButtons())->setX(w);
    root->addChild(makeMacButtons())->setVisible(false);
    return root;
}

DisplayNode *makeAccountDropDown()
{
    const MainAccountDropDownStyle &st = mainAccountDropDownStyle();
    DisplayNode *root = SymbolLibrary::getInstance().create(QStringLiteral("DropDown"));
    if (!root)
        root = new DisplayNode;
    auto *instru = new TextNode(QStringLiteral("txtInstru"), root);
    instru->setFont(st.instruFont());
    instru->setColor(QColor::fromRgb(st.instruText));
    instru->setAutoSize(TextNode::AutoSize::Left);
    instru->setMouseEnabled(false);
    instru->setText(QStringLiteral("SELECT AN ACCOUNT"));
    instru->setPos(st.instruX, st.instruY);
    return root;
}
} // namespace

QImage HeaderSymbols::bitmap(const QString &name)
{
    const MainHeaderStyle &st = mainHeaderStyle();
    if (name == HEADER_BG)
        return bandTile(st.normal.bgHeight);
    if (name == HEADER_BG_MINI)
        return bandTile(st.mini.bgHeight);
    return {};
}

void AssetSymbols::registerHeader()
{
    SymbolLibrary &lib = SymbolLibrary::getInstance();
    lib.registerSymbol(QStringLiteral("MainHeader"), makeHeader);
    lib.registerSymbol(QStringLiteral("MainAccountDropDown"), makeAccountDropDown);
}
