// The conference panel.
// "ConferenceItem" (origin top-left, 800 by 510): mcChrome (the dark ground), mcMask (mcInside, the scene
// mask; mcTabTableBG, the table tab's selected band, clipped with the scene), mcInside (the scene strip at
// y 22: mcBG the room picture, mcTable the table, mcLabel the person label with txtNum, txtNumber,
// txtCaller), mcList (the member list, outside the right edge), the tabs mcTabList (mcBG, mcLine,
// txtLabel) and mcTabTable (mcLine, txtLabel), mcOverlay (the bottom bar: mcBG, txtTime, txtMembers,
// mcRecord, mcEnd) and mcConfirm (mcBG the backdrop, mcInside the card with its mcBut).
// "ConferenceBut": mcBG and mcIcon with the frames "record" and "hangup", txtLabel.

#include "assets/style/ConferenceStyle.h"
#include "assets/symbols/AssetSymbols.h"
#include "assets/symbols/SymbolParts.h"
#include "platform/display/DropShadowFilter.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/display/TextNode.h"

namespace {
// Builds the conference panel as a tree of named parts and registers it together with the button
// symbol it uses. The panel's factory draws its ground, tabs, bar and confirm card with values
// from conferenceStyle(), and fetches the room, table, list and buttons from the symbol library by
// name when it runs. A symbol the library does not yield becomes an empty part with the same name
// and place, so the tree keeps its shape. Parts are added from the ground up to the confirm card,
// so the order of those calls is also the stacking order.
const QStringList &butFrames()
{
    static const QStringList f{QStringLiteral("record"), QStringLiteral("hangup")};
    return f;
}

// Adds to what the node already shows, since nothing is cleared: makePanel calls it twice on
// mcChrome to lay the tab row over the ground. With alpha 0 it paints nothing visible but still
// gives the node an area.
void fillRect(DisplayNode *n, QRectF r, QRgb colour, qreal alpha = 1)
{
    Graphics &g = n->graphics();
    g.beginFill(colour, alpha);
    g.drawRect(r.x(), r.y(), r.width(), r.height());
    g.endFill();
}

// Frame numbers count from 1 in the order of butFrames(), so 2 is "hangup" and any other number
// gets the record colours. Clearing first makes a change of frame replace the old drawing.
void drawButBG(DisplayNode &n, int frame)
{
    const ConferenceStyle &st = conferenceStyle();
    const bool hangup = frame == 2;
    Graphics &g = n.graphics();
    g.clear();
    g.lineStyle(1, hangup ? st.hangupLine : st.recordLine);
    g.beginFill(hangup ? st.hangupFill : st.recordFill);
    // The half-pixel inset puts the middle of the 1-pixel outline on pixel middles, so its outer
    // edge falls on 0 and on butWidth. The last argument is the corner's full width, hence twice
    // the radius.
    g.drawRoundRect(0.5, 0.5, st.butWidth - 1, st.butHeight - 1, 2 * st.butRadius);
    g.endFill();
}

// Drawn about its middle, in a box of iconSize.
void drawButIcon(DisplayNode &n, int frame)
{
    const ConferenceStyle &st = conferenceStyle();
    const qreal r = st.iconSize / 2;
    Graphics &g = n.graphics();
    g.clear();
    // The handset is centred on the same point as the ring below, so mcIcon needs no move when its
    // frame changes.
    if (frame == 2) {
        SymbolParts::hangupHandset(g, r, r, st.iconSize + 2, st.hangupIcon);
        return;
    }
    g.lineStyle(2, st.recordIcon);
    // A 2-pixel line on radius r - 1 reaches out to r, so the ring just fills the icon box. Its
    // inner edge is at r - 2, which leaves a gap of 3 around the disc of r - 5.
    g.drawCircle(r, r, r - 1);
    // Ends the outline; otherwise the disc would get a border too and the gap would shrink.
    g.lineStyle();
    g.beginFill(st.recordIcon);
    g.drawCircle(r, r, r - 5);
    g.endFill();
}

// mcBG and mcIcon carry the same frame names on separate nodes, so a change of look has to set
// both, and the label's text besides.
DisplayNode *makeBut()
{
    const ConferenceStyle &st = conferenceStyle();
    auto *root = new DisplayNode;
    auto *bg = new DisplayNode(QStringLiteral("mcBG"), root);
    bg->setFrames(butFrames(), drawButBG);
    auto *icon = new DisplayNode(QStringLiteral("mcIcon"), root);
    icon->setMouseEnabled(false);
    icon->setFrames(butFrames(), drawButIcon);
    icon->setPos(16, std::round((st.butHeight - st.iconSize) / 2));
    TextNode *label = SymbolParts::label(QStringLiteral("txtLabel"), root, st.butFont(), st.butText);
    label->setAutoSize(TextNode::AutoSize::Left);
    label->setText(QStringLiteral("START RECORDING"));
    // The text is set before its height is read, because the field takes its size from its
    // content. Subtracting the gutter makes the letters, not the field, start 8 after the icon:
    // with an icon of 20 that is 44.
    label->setPos(16 + st.iconSize + 8 - TextNode::Gutter, std::round((st.butHeight - label->height()) / 2));
    return root;
}

// Never returns null: without the symbol the button is a blank node. The name is given after
// creation, so one symbol can stand as mcRecord, mcEnd and mcBut.
DisplayNode *placeBut(const QString &name, DisplayNode *parent, qreal x, qreal y)
{
    DisplayNode *but = SymbolLibrary::getInstance().create(QStringLiteral("ConferenceBut"));
    if (!but)
        but = new DisplayNode;
    but->setName(name);
    but->setPos(x, y);
    parent->addChild(but);
    return but;
}

// A symbol of another drawing placed by name, or an empty part while that drawing is missing.
DisplayNode *placeSymbol(const QString &symbol, const QString &name, DisplayNode *parent, qreal x, qreal y)
{
    DisplayNode *n = SymbolLibrary::getInstance().create(symbol);
    if (!n)
        n = new DisplayNode;
    n->setName(name);
    n->setPos(x, y);
    parent->addChild(n);
    return n;
}

// Fills a node that the caller has named and placed. Only the list tab asks for mcBG; the table
// tab's selected band is mcTabTableBG inside mcMask, so that it can be clipped with the scene.
void makeTab(DisplayNode *tab, qreal w, bool withBG, const QString &label)
{
    const ConferenceStyle &st = conferenceStyle();
    // The whole tab takes the pointer.
    fillRect(tab, QRectF(0, 0, w, st.tabHeight), 0x000000, 0);
    if (withBG) {
        auto *bg = new DisplayNode(QStringLiteral("mcBG"), tab);
        bg->setMouseEnabled(false);
        fillRect(bg, QRectF(0, 0, w, st.tabHeight), st.tabSelected);
    }
    auto *line = new DisplayNode(QStringLiteral("mcLine"), tab);
    line->setMouseEnabled(false);
    // The line takes the lowest 2 pixels inside the tab and so does not add to its height.
    fillRect(line, QRectF(0, st.tabHeight - 2, w, 2), st.tabLine);
    TextNode *txt = SymbolParts::label(QStringLiteral("txtLabel"), tab, st.tabFont(), st.tabTextMuted);
    txt->setAutoSize(TextNode::AutoSize::Center);
    txt->setText(label);
    // Needs the text set first, since width and height come from it. In a tab of 200 a text of 80
    // starts at 60.
    txt->setPos(std::round(w / 2 - txt->width() / 2), std::round((st.tabHeight - txt->height()) / 2));
}

// Returned without a parent; makePanel adds it to the strip after the room and the table, so it
// lies over both and moves with them.
DisplayNode *makeLabel()
{
    const ConferenceStyle &st = conferenceStyle();
    auto *label = new DisplayNode(QStringLiteral("mcLabel"));
    label->setPos(st.labelX, st.labelY);
    auto *bg = new DisplayNode(QStringLiteral("mcBG"), label);
    Graphics &g = bg->graphics();
    g.lineStyle(1, st.labelFrame);
    g.beginFill(st.labelFill);
    g.drawRoundRect(0.5, 0.5, st.labelWidth - 1, st.labelHeight - 1, 2 * Style::RadiusButton);
    g.endFill();
    g.lineStyle();
    // The badge runs from 10 to 40. txtNum is 4 wider and starts 2 earlier, so its centred digits
    // share the badge's middle at 25.
    const qreal d = 30, cy = st.labelHeight / 2;
    g.beginFill(st.labelBadge);
    g.drawCircle(10 + d / 2, cy, d / 2);
    g.endFill();
    // The shadow belongs to mcBG alone, so the texts cast none.
    bg->addFilter(new DropShadowFilter(2, 90, Qt::black, 0.25, 8, 8));

    TextNode *num = SymbolParts::label(QStringLiteral("txtNum"), label, Style::font(Style::TextBody, true),
                                       st.labelBadgeText);
    num->setAlignment(Qt::AlignHCenter);
    num->setWidth(d + 4);
    num->setHeight(Style::TextBody + 7);
    num->setPos(8, std::round(cy - num->height() / 2));
    num->setText(QStringLiteral("1"));
    // The lines start 10 after the badge and leave 8 free at the right. With a label of 180 and a
    // gutter of 2, they start at 48 and are 124 wide.
    const qreal lines = 10 + d + 10 - TextNode::Gutter, lineW = st.labelWidth - lines - 8;
    TextNode *number = SymbolParts::label(QStringLiteral("txtNumber"), label,
                                          Style::font(Style::TextBody, true), st.labelNumber);
    number->setWidth(lineW);
    number->setHeight(Style::TextBody + 7);
    number->setPos(lines, 7);
    TextNode *caller =
        SymbolParts::label(QStringLiteral("txtCaller"), label, Style::font(Style::TextSmall), st.labelCaller);
    caller->setWidth(lineW);
    caller->setHeight(Style::TextSmall + 7);
    caller->setPos(lines, 27);
    return label;
}

DisplayNode *makeOverlay()
{
    const ConferenceStyle &st = conferenceStyle();
    auto *bar = new DisplayNode(QStringLiteral("mcOverlay"));
    // Centred over the table part, not the whole panel: with a panel of 800, a column of 200 and a
    // bar of 500, x is 300 - 250 = 50. barOffset counts from the panel's bottom up to the bar's
    // top.
    bar->setPos(std::round((st.width - st.listColumnWidth) / 2 - st.barWidth / 2), st.height - st.barOffset);
    // The scene slides under the bar: it is drawn again only when its clock or count changes.
    bar->setCacheAsBitmap(true);
    auto *bg = new DisplayNode(QStringLiteral("mcBG"), bar);
    Graphics &g = bg->graphics();
    g.lineStyle(1, st.barLine);
    g.beginFill(st.barFill, st.barAlpha);
    g.drawRoundRect(0.5, 0.5, st.barWidth - 1, st.barHeight - 1, 2 * st.barRadius);
    g.endFill();
    bg->addFilter(new DropShadowFilter(Style::ShadowDistance, Style::ShadowAngle, Qt::black,
                                       Style::ShadowAlpha, Style::ShadowBlur, Style::ShadowBlur));

    // Laid out from the right, and the clock gets the middle of what is left. For a bar of 560
    // with padding 12, gap 8 and buttons of 170: endX is 378, recordX 200 and clockMid (12 + 200 -
    // 8) / 2 = 102.
    const qreal butY = std::round((st.barHeight - st.butHeight) / 2);
    const qreal endX = st.barWidth - st.barPadding - st.butWidth;
    const qreal recordX = endX - st.butGap - st.butWidth;
    const qreal clockMid = std::round((st.barPadding + recordX - st.butGap) / 2);
    TextNode *time = SymbolParts::label(QStringLiteral("txtTime"), bar, st.timeFont(), st.timeText);
    time->setAutoSize(TextNode::AutoSize::Center);
    time->setText(QStringLiteral("00:00:00"));
    time->setPos(std::round(clockMid - time->width() / 2), 11);
    TextNode *members =
        SymbolParts::label(QStringLiteral("txtMembers"), bar, st.membersFont(), st.membersText);
    members->setAutoSize(TextNode::AutoSize::Center);
    members->setText(QStringLiteral("MEMBERS: 0"));
    members->setPos(std::round(clockMid - members->width() / 2), 38);
    // Both buttons are plain copies with the same default label; only their names and places tell
    // them apart here.
    placeBut(QStringLiteral("mcRecord"), bar, recordX, butY);
    placeBut(QStringLiteral("mcEnd"), bar, endX, butY);
    return bar;
}

DisplayNode *makeConfirm()
{
    const ConferenceStyle &st = conferenceStyle();
    auto *confirm = new DisplayNode(QStringLiteral("mcConfirm"));
    auto *backdrop = new DisplayNode(QStringLiteral("mcBG"), confirm);
    // The backdrop begins below the tab row and leaves the tabs uncovered, while the card is
    // centred in the full panel height.
    backdrop->setY(st.tabHeight);
    fillRect(backdrop, QRectF(0, 0, st.width, st.height - st.tabHeight), st.confirmBackdrop,
             st.confirmBackdropAlpha);

    auto *inside = new DisplayNode(QStringLiteral("mcInside"), confirm);
    inside->setPos(std::round(st.width / 2 - st.confirmWidth / 2),
                   std::round(st.height / 2 - st.confirmHeight / 2));
    auto *card = new DisplayNode(QStringLiteral("mcCard"), inside);
    Graphics &g = card->graphics();
    g.lineStyle(1, st.confirmFrame);
    g.beginFill(st.confirmFill);
    g.drawRoundRect(0.5, 0.5, st.confirmWidth - 1, st.confirmHeight - 1, 2 * Style::RadiusCard);
    g.endFill();
    g.lineStyle();
    const qreal discY = 46;
    g.beginFill(st.confirmDisc);
    // A disc of 28 under one of 20 leaves a ring 8 wide around the red.
    g.drawCircle(st.confirmWidth / 2, discY, 28);
    g.endFill();
    g.beginFill(st.hangupFill);
    g.drawCircle(st.confirmWidth / 2, discY, 20);
    g.endFill();
    SymbolParts::hangupHandset(g, st.confirmWidth / 2, discY, 24, st.hangupIcon);
    card->addFilter(new DropShadowFilter(Style::ShadowDistance, Style::ShadowAngle, Qt::black,
                                         Style::ShadowAlpha, Style::ShadowBlur, Style::ShadowBlur));
    // A child of mcInside, not of mcCard, so the card's shadow filter does not take in the button.
    // Its place counts from the card's top-left.
    placeBut(QStringLiteral("mcBut"), inside, std::round(st.confirmWidth / 2 - st.butWidth / 2),
             st.confirmHeight - 16 - st.butHeight);
    return confirm;
}

DisplayNode *makePanel()
{
    const ConferenceStyle &st = conferenceStyle();
    const qreal tableW = st.width - st.listColumnWidth;
    auto *root = new DisplayNode;

    auto *chrome = new DisplayNode(QStringLiteral("mcChrome"), root);
    chrome->setMouseEnabled(false);
    fillRect(chrome, QRectF(0, 0, st.width, st.height), Style::Slate800);
    fillRect(chrome, QRectF(0, 0, st.width, st.tabHeight), st.tabRow);

    auto *mask = new DisplayNode(QStringLiteral("mcMask"), root);
    mask->setMouseEnabled(false);
    auto *sceneMask = new DisplayNode(QStringLiteral("mcInside"), mask);
    // Drawn as a 100 by 100 square and then set to the panel's size; the fill must come first,
    // because width and height act on what is drawn.
    fillRect(sceneMask, QRectF(0, 0, 100, 100), 0x000000);
    sceneMask->setWidth(st.width);
    sceneMask->setHeight(st.height);
    auto *tableBG = new DisplayNode(QStringLiteral("mcTabTableBG"), mask);
    fillRect(tableBG, QRectF(0, 0, st.width, st.tabHeight), st.tabSelected);

    // This mcInside and the one in mcMask share a name under different parents, so a lookup has to
    // go through the parent. Its children's y counts from below the tabs.
    auto *strip = new DisplayNode(QStringLiteral("mcInside"), root);
    strip->setY(st.tabHeight);
    placeSymbol(QStringLiteral("ConferenceRoom"), QStringLiteral("mcBG"), strip, 0, 0);
    placeSymbol(QStringLiteral("ConferenceTable"), QStringLiteral("mcTable"), strip, st.tableX, st.tableY);
    strip->addChild(makeLabel());

    // Added after the strip and before the tabs, so the list covers the scene when it is moved in.
    placeSymbol(QStringLiteral("ConferenceList"), QStringLiteral("mcList"), root, st.listStartX,
                st.tabHeight);

    auto *tabTable = new DisplayNode(QStringLiteral("mcTabTable"), root);
    makeTab(tabTable, tableW, false, QStringLiteral("TABLE VIEW"));
    auto *tabList = new DisplayNode(QStringLiteral("mcTabList"), root);
    tabList->setX(tableW);
    makeTab(tabList, st.listColumnWidth, true, QStringLiteral("LIST VIEW"));

    root->addChild(makeOverlay());
    root->addChild(makeConfirm());
    return root;
}
} // namespace

// The panel looks its parts up when it is created, so the order of registration does not matter as
// long as they are all registered by then.
void AssetSymbols::registerConference()
{
    SymbolLibrary &lib = SymbolLibrary::getInstance();
    lib.registerSymbol(QStringLiteral("ConferenceBut"), makeBut);
    lib.registerSymbol(QStringLiteral("ConferenceItem"), makePanel);
}
