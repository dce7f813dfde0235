// The conference member list.
// "ConferenceList": the list; mcContainer (the strip's place, with a white panel behind it) at the origin
// and mcContent (the scroll area) below the visible column.
// "ConferenceListGroup": a role group; mcHeader (mcBG, the band; txtLabel; mcArrow, a chevron turned about
// its middle) at the origin, the rows below it.
// "ConferenceListGroupItem": a member row of 42 pixels; mcBG (frames "small" and "big": the white row with
// its number badge), txtNum, mcClose (mcInside, the X on a disc), mcConfirm (mcBG, the tinted backdrop
// with the same frames, and mcBut, the red hang-up button), then the two lines txtNumber (above) and
// txtName with its grey question mark txtAsk.

#include "assets/style/ConferenceListStyle.h"
#include "assets/symbols/AssetSymbols.h"
#include "assets/symbols/SymbolParts.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/display/TextNode.h"

namespace {
const QStringList &rowFrames()
{
    static const QStringList f{QStringLiteral("small"), QStringLiteral("big")};
    return f;
}

qreal rowWidthOf(int frame)
{
    const ConferenceListStyle &st = conferenceListStyle();
    return frame == 2 ? st.rowWidthList : st.rowWidthTable;
}

DisplayNode *makeList()
{
    const ConferenceListStyle &st = conferenceListStyle();
    auto *root = new DisplayNode;
    auto *container = new DisplayNode(QStringLiteral("mcContainer"), root);
    auto *panel = new DisplayNode(QStringLiteral("mcBG"), container);
    panel->setMouseEnabled(false);
    Graphics &g = panel->graphics();
    g.beginFill(st.panelFill);
    g.drawRect(0, 0, st.columnWidth, st.columnHeight);
    g.endFill();
    auto *content = new DisplayNode(QStringLiteral("mcContent"), root);
    content->setY(st.scrollYTable);
    return root;
}

DisplayNode *makeGroup()
{
    const ConferenceListStyle &st = conferenceListStyle();
    auto *root = new DisplayNode;
    auto *header = new DisplayNode(QStringLiteral("mcHeader"), root);
    auto *bg = new DisplayNode(QStringLiteral("mcBG"), header);
    Graphics &g = bg->graphics();
    g.beginFill(st.headerFill);
    g.drawRect(0, 0, st.groupWidth, st.headerHeight);
    g.endFill();
    g.beginFill(st.headerLine);
    g.drawRect(0, st.headerHeight - 1, st.groupWidth, 1);
    g.endFill();

    TextNode *label = SymbolParts::label(QStringLiteral("txtLabel"), header, st.headerFont(), st.headerText);
    label->setAutoSize(TextNode::AutoSize::Left);
    label->setText(QStringLiteral("PARTICIPANTS"));
    label->setPos(26 - TextNode::Gutter, std::round((st.headerHeight - label->height()) / 2));

    // Drawn about its middle so that turning it keeps it in place; open it points up.
    auto *arrow = new DisplayNode(QStringLiteral("mcArrow"), header);
    arrow->setMouseEnabled(false);
    arrow->setPos(13, st.headerHeight / 2);
    Graphics &a = arrow->graphics();
    a.lineStyle(2, st.arrow);
    a.moveTo(-4, 2);
    a.lineTo(0, -2);
    a.lineTo(4, 2);
    return root;
}

void drawRowBG(DisplayNode &n, int frame)
{
    const ConferenceListStyle &st = conferenceListStyle();
    const qreal w = rowWidthOf(frame), h = st.rowHeight;
    const qreal badgeX = (frame == 2 ? st.numXList : st.numXTable) + 4;
    Graphics &g = n.graphics();
    g.clear();
    g.beginFill(st.rowFill);
    g.drawRect(0, 0, w, h);
    g.endFill();
    g.beginFill(st.rowLine);
    g.drawRect(0, h - 1, w, 1);
    g.endFill();
    g.beginFill(st.badgeFill);
    g.drawCircle(badgeX + st.badgeSize / 2, h / 2, st.badgeSize / 2);
    g.endFill();
}

void drawConfirmBG(DisplayNode &n, int frame)
{
    const ConferenceListStyle &st = conferenceListStyle();
    const qreal w = rowWidthOf(frame), h = st.rowHeight;
    Graphics &g = n.graphics();
    g.clear();
    g.beginFill(st.confirmFill);
    g.drawRect(0, 0, w, h);
    g.endFill();
    g.beginFill(st.confirmLine);
    g.drawRect(0, h - 1, w, 1);
    g.endFill();
}

DisplayNode *makeRow()
{
    const ConferenceListStyle &st = conferenceListStyle();
    const qreal h = st.rowHeight;
    auto *root = new DisplayNode;
    auto *bg = new DisplayNode(QStringLiteral("mcBG"), root);
    bg->setMouseEnabled(false);
    bg->setFrames(rowFrames(), drawRowBG);

    TextNode *num = SymbolParts::label(QStringLiteral("txtNum"), root, st.numFont(), st.numText);
    num->setAlignment(Qt::AlignHCenter);
    num->setWidth(st.badgeSize + 8);
    num->setHeight(st.numFont().pixelSize() + 7);
    num->setPos(st.numXTable, std::round((h - num->height()) / 2));
    num->setText(QStringLiteral("1"));

    auto *close = new DisplayNode(QStringLiteral("mcClose"), root);
    close->setPos(st.closeXTable, std::round((h - st.closeSize) / 2));
    auto *inside = new DisplayNode(QStringLiteral("mcInside"), close);
    Graphics &c = inside->graphics();
    const qreal r = st.closeSize / 2;
    c.beginFill(st.closeFill);
    c.drawCircle(r, r, r);
    c.endFill();
    c.lineStyle(2, st.closeMark);
    c.moveTo(r - 4, r - 4);
    c.lineTo(r + 4, r + 4);
    c.moveTo(r + 4, r - 4);
    c.lineTo(r - 4, r + 4);

    auto *confirm = new DisplayNode(QStringLiteral("mcConfirm"), root);
    confirm->setAutoAlpha(0); // shown only while the row asks
    auto *backdrop = new DisplayNode(QStringLiteral("mcBG"), confirm);
    backdrop->setFrames(rowFrames(), drawConfirmBG);
    auto *but = new DisplayNode(QStringLiteral("mcBut"), confirm);
    but->setPos(st.confirmButX, std::round((h - st.confirmButHeight) / 2));
    Graphics &b = but->graphics();
    b.beginFill(st.confirmBut);
    b.drawRoundRect(0, 0, st.confirmButWidth, st.confirmButHeight, 2 * Style::RadiusButton);
    b.endFill();
    SymbolParts::hangupHandset(b, st.confirmButWidth / 2, st.confirmButHeight / 2, 24, st.confirmIcon);

    const qreal lineWidth = st.closeXTable - st.linesXTable - 4;
    TextNode *number = SymbolParts::label(QStringLiteral("txtNumber"), root, st.numberFont(), st.numberText);
    number->setWidth(lineWidth);
    number->setHeight(st.numberTextSize + 7);
    number->setPos(st.linesXTable, 4);
    number->setText(QStringLiteral("5550100"));
    TextNode *name = SymbolParts::label(QStringLiteral("txtName"), root, st.nameFont(), st.nameText);
    name->setWidth(lineWidth);
    name->setHeight(st.nameTextSize + 7);
    name->setPos(st.linesXTable, 19);
    name->setText(QStringLiteral("Name"));
    TextNode *ask = SymbolParts::label(QStringLiteral("txtAsk"), name, st.nameFont(), st.askMark);
    ask->setAutoSize(TextNode::AutoSize::Left);
    ask->setText(QStringLiteral("?"));
    ask->setVisible(false);
    return root;
}
} // namespace

void AssetSymbols::registerConferenceList()
{
    SymbolLibrary &lib = SymbolLibrary::getInstance();
    lib.registerSymbol(QStringLiteral("ConferenceList"), makeList);
    lib.registerSymbol(QStringLiteral("ConferenceListGroup"), makeGroup);
    lib.registerSymbol(QStringLiteral("ConferenceListGroupItem"), makeRow);
}
