// The touch data grid's drawings.
// "DataGridX": the grid; part mcFrame (the grey rounded frame, drawn at a sample size; the grid draws
// it again at its own). "DataGridColumnX": one header, 100 by 35: mcBG (the dark band, the only part
// that takes the pointer), mcLeft and mcRight (edge lines; mcRight's line lies left of its origin),
// mcArrow (the sort arrow pointing down, centred on its origin) and txtLabel. "DataGridItem": one row's
// hit rectangle mcHit, 100 by 34, transparent. The cells, 100 by 34: mcBG with the frames "up" and
// "selected_over" (white or light blue, a grey line along the bottom), and for the text cells
// ("DataGridItemCellBasic", "...Date", "...Scroll") txtLabel at x 6, 88 wide; the icon cells
// ("DataGridItemCellIcon", "...IconCH") have only mcBG, their icons come from the asset model.

#include "assets/style/DataGridStyle.h"
#include "assets/symbols/AssetSymbols.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/display/TextNode.h"

#include <QPainterPath>

#include <cmath>

namespace {
constexpr qreal SampleWidth = 100;

qreal roundHalfUp(qreal v)
{
    return std::floor(v + 0.5);
}

DisplayNode *makeGrid()
{
    const DataGridStyle &st = dataGridStyle();
    auto *root = new DisplayNode;
    root->setProperty("galleryBackground", QColor::fromRgb(Style::PanelWhite));
    auto *frame = new DisplayNode(QStringLiteral("mcFrame"), root);
    Graphics &g = frame->graphics();
    const qreal r = st.cornerRadius;
    g.beginFill(st.frame);
    g.drawRoundRectComplex(-1, 0, 320 + 2, 160 + 1, r, r, r, r);
    g.endFill();
    g.beginFill(st.panel);
    g.drawRoundRectComplex(0, 0, 320, 160, r, r, r, r);
    g.endFill();
    return root;
}

DisplayNode *makeColumn()
{
    const DataGridStyle &st = dataGridStyle();
    const qreal w = SampleWidth, h = st.headerHeight;
    auto *root = new DisplayNode;

    auto *bg = new DisplayNode(QStringLiteral("mcBG"), root);
    bg->graphics().beginFill(st.headerFill);
    bg->graphics().drawRect(0, 0, w, h);
    bg->graphics().endFill();

    auto *left = new DisplayNode(QStringLiteral("mcLeft"), root);
    left->graphics().beginFill(st.headerEdgeLight);
    left->graphics().drawRect(0, 0, 1, h);
    left->graphics().endFill();
    left->setMouseEnabled(false);

    auto *right = new DisplayNode(QStringLiteral("mcRight"), root);
    right->graphics().beginFill(st.headerEdgeDark);
    right->graphics().drawRect(-1, 0, 1, h);
    right->graphics().endFill();
    right->setMouseEnabled(false);
    right->setX(w);

    auto *arrow = new DisplayNode(QStringLiteral("mcArrow"), root);
    QPainterPath tri;
    tri.moveTo(-st.arrowWidth / 2, -st.arrowHeight / 2);
    tri.lineTo(st.arrowWidth / 2, -st.arrowHeight / 2);
    tri.lineTo(0, st.arrowHeight / 2);
    tri.closeSubpath();
    arrow->graphics().beginFill(st.headerArrow);
    arrow->graphics().drawPath(tri);
    arrow->graphics().endFill();
    arrow->setMouseEnabled(false);
    arrow->setPos(w - st.arrowInset, h / 2);

    auto *label = new TextNode(QStringLiteral("txtLabel"), root);
    label->setFont(st.headerFont());
    label->setColor(QColor::fromRgb(st.headerText));
    label->setAutoSize(TextNode::AutoSize::Left);
    label->setMouseEnabled(false);
    label->setText(QStringLiteral("Label"));
    label->setPos(roundHalfUp(w / 2 - label->width() / 2), roundHalfUp((h - label->height()) / 2));
    return root;
}

DisplayNode *makeItem()
{
    const DataGridStyle &st = dataGridStyle();
    auto *root = new DisplayNode;
    auto *hit = new DisplayNode(QStringLiteral("mcHit"), root);
    hit->graphics().beginFill(0xFFFFFF, 0); // takes the pointer, shows nothing
    hit->graphics().drawRect(0, 0, SampleWidth, st.rowHeight);
    hit->graphics().endFill();
    return root;
}

void drawCellBG(DisplayNode &node, int frame)
{
    const DataGridStyle &st = dataGridStyle();
    const bool selected = frame == 2;
    const qreal w = SampleWidth, h = st.rowHeight;
    Graphics &g = node.graphics();
    g.clear();
    g.beginFill(selected ? st.cellSelectedFill : st.cellFill);
    g.drawRect(0, 0, w, h - 1);
    g.endFill();
    g.beginFill(selected ? st.cellSelectedLine : st.cellLine);
    g.drawRect(0, h - 1, w, 1);
    g.endFill();
}

DisplayNode *makeCell(const QString &sample)
{
    const DataGridStyle &st = dataGridStyle();
    auto *root = new DisplayNode;
    root->setProperty("galleryBackground", QColor::fromRgb(Style::PanelWhite));
    auto *bg = new DisplayNode(QStringLiteral("mcBG"), root);
    bg->setFrames({QStringLiteral("up"), QStringLiteral("selected_over")}, drawCellBG);
    if (sample.isEmpty())
        return root;
    auto *label = new TextNode(QStringLiteral("txtLabel"), root);
    label->setFont(st.cellFont());
    label->setColor(QColor::fromRgb(st.cellText));
    label->setMouseEnabled(false);
    label->setAutoSize(TextNode::AutoSize::Left);
    label->setText(sample);
    const qreal h = label->height();
    label->setAutoSize(TextNode::AutoSize::None);
    label->setWidth(SampleWidth - 2 * st.cellPad);
    label->setHeight(h);
    label->setPos(st.cellPad, roundHalfUp((st.rowHeight - h) / 2));
    return root;
}
} // namespace

void AssetSymbols::registerDataGrids()
{
    SymbolLibrary &lib = SymbolLibrary::getInstance();
    lib.registerSymbol(QStringLiteral("DataGridX"), makeGrid);
    lib.registerSymbol(QStringLiteral("DataGridColumnX"), makeColumn);
    lib.registerSymbol(QStringLiteral("DataGridItem"), makeItem);
    lib.registerSymbol(QStringLiteral("DataGridItemCellBasic"),
                       [] { return makeCell(QStringLiteral("Voicemail")); });
    lib.registerSymbol(QStringLiteral("DataGridItemCellDate"),
                       [] { return makeCell(QStringLiteral("03/05/14 01:07:09PM")); });
    lib.registerSymbol(QStringLiteral("DataGridItemCellScroll"),
                       [] { return makeCell(QStringLiteral("Front desk")); });
    lib.registerSymbol(QStringLiteral("DataGridItemCellIcon"), [] { return makeCell({}); });
    lib.registerSymbol(QStringLiteral("DataGridItemCellIconCH"), [] { return makeCell({}); });
}
