// The mobile Meet-Me conference card.
// "MobileConferenceItem" (origin at the card's top-left, 800 by 550): mcBG (the dark card frame with its
// shadow), mcHeader (the header band with txtTitle and txtSubTitle; the card adds the theme's logo into it),
// mcItem (the conference panel's drawing "ConferenceItem" at y 30, 800 by 510; an empty part while that
// drawing is not registered) and mcFooter (the footer band with its grip). Header and footer are the card's
// drag handles.

#include "assets/style/ActiveConfItemStyle.h"
#include "assets/symbols/AssetSymbols.h"
#include "assets/symbols/SymbolParts.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/display/TextNode.h"

#include <cmath>

namespace {
// The card's text parts grow from their left edge.
TextNode *label(const QString &name, DisplayNode *parent, const QFont &font, QRgb colour)
{
    return SymbolParts::label(name, parent, font, colour, TextNode::AutoSize::Left);
}

DisplayNode *makeBackground()
{
    const ActiveConfItemStyle &st = activeConfItemStyle();
    return SymbolParts::cardFrame(st.width, st.height, st.radius, st.frame, st.fill);
}

DisplayNode *makeHeader()
{
    const ActiveConfItemStyle &st = activeConfItemStyle();
    auto *header = new DisplayNode(QStringLiteral("mcHeader"));
    Graphics &g = header->graphics();
    g.beginFill(st.band);
    g.drawRoundRectComplex(1, 1, st.width - 2, st.headerHeight - 1, st.radius - 1, st.radius - 1, 0, 0);
    g.endFill();
    // The band's lower edge against the panel.
    g.beginFill(st.frame);
    g.drawRect(1, st.headerHeight - 1, st.width - 2, 1);
    g.endFill();

    const qreal textY = [&] {
        TextNode probe;
        probe.setFont(st.titleFont());
        probe.setAutoSize(TextNode::AutoSize::Left);
        probe.setText(QStringLiteral("M"));
        return std::round((st.headerHeight - probe.height()) / 2);
    }();
    TextNode *title = label(QStringLiteral("txtTitle"), header, st.titleFont(), Style::TextPrimary);
    title->setPos(st.titleX - TextNode::Gutter, textY);
    TextNode *sub = label(QStringLiteral("txtSubTitle"), header, st.subTitleFont(), st.subTitle);
    sub->setPos(st.titleX - TextNode::Gutter, textY + (st.titleSize - st.subTitleSize) / 2.0);
    return header;
}

DisplayNode *makeFooter()
{
    const ActiveConfItemStyle &st = activeConfItemStyle();
    auto *footer = new DisplayNode(QStringLiteral("mcFooter"));
    footer->setY(st.headerHeight + st.panelHeight);
    Graphics &g = footer->graphics();
    g.beginFill(st.band);
    g.drawRoundRectComplex(1, 0, st.width - 2, st.footerHeight - 1, 0, 0, st.radius - 1, st.radius - 1);
    g.endFill();
    // Short bars in the middle: something to take hold of.
    const qreal total = st.gripBars * st.gripWidth + (st.gripBars - 1) * st.gripGap;
    qreal x = std::round((st.width - total) / 2);
    g.beginFill(st.grip);
    for (int i = 0; i < st.gripBars; ++i, x += st.gripWidth + st.gripGap)
        g.drawRoundRect(x, std::round(st.footerHeight / 2) - 1.5, st.gripWidth, 3, 3);
    g.endFill();
    return footer;
}

DisplayNode *makeMobileConferenceItem()
{
    const ActiveConfItemStyle &st = activeConfItemStyle();
    auto *root = new DisplayNode;
    root->addChild(makeBackground());
    root->addChild(makeHeader());
    DisplayNode *panel = SymbolLibrary::getInstance().create(QStringLiteral("ConferenceItem"));
    if (!panel)
        panel = new DisplayNode;
    panel->setName(QStringLiteral("mcItem"));
    panel->setPos(0, st.headerHeight);
    root->addChild(panel);
    root->addChild(makeFooter());
    return root;
}
} // namespace

void AssetSymbols::registerConferenceCard()
{
    SymbolLibrary::getInstance().registerSymbol(QStringLiteral("MobileConferenceItem"),
                                                makeMobileConferenceItem);
}
