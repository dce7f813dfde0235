// The content frame, its section tabs and the connection-lost overlay.
// "MainContent": the frame's layers, bottom to top: mcBackTabs (the tabs, on the chrome), mcShadowLeft
// and mcShadowRight (soft shadows under the panel's lower corners, origins at those corners), mcBG (the
// panel's layer), mcContainer (the sections), mcFrontTabs (the selected-state overlays). The view draws
// the panel itself.
// "MainContentTab": mcInside, drawn leftwards from its origin (its right part lies under the panel):
// mcBG (frames "normal", "mini"), mcIcon (one frame per section name, 24 by 24 from its top-left) and
// txtLabel.
// "MainContentTabSelect": the white tab that joins the panel: mcBG (frames "normal", "mini", with the
// fillet under it), mcShadow (the fillet above it), mcCorner (fills the panel's top-left corner beside
// the first tab), mcIcon and txtLabel.
// "Reconnect": mcInside, the 370 by 212 box with txtTitle, txtDesc, mcLoader (the section spinner,
// origin at its centre) and txtReconnect.

#include "assets/Style.h"
#include "assets/style/MainContentStyle.h"
#include "assets/style/ReconnectStyle.h"
#include "assets/symbols/AssetSymbols.h"
#include "platform/display/DropShadowFilter.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/display/TextNode.h"

#include <QPainterPath>

#include <cmath>

namespace {
const QStringList &sectionFrames()
{
    static const QStringList names{QStringLiteral("Mailbox"),      QStringLiteral("Make A Call"),
                                   QStringLiteral("Call History"), QStringLiteral("Fax History"),
                                   QStringLiteral("Accounts"),     QStringLiteral("Global Settings"),
                                   QStringLiteral("About")};
    return names;
}

// One line icon per section, in a 24 by 24 box.
QPainterPath iconPath(const QString &name)
{
    QPainterPath p;
    if (name == QLatin1String("Mailbox")) { // an envelope
        p.addRoundedRect(QRectF(2, 5, 20, 14), 2, 2);
        p.moveTo(3, 6.5);
        p.lineTo(12, 13);
        p.lineTo(21, 6.5);
    } else if (name == QLatin1String("Make A Call")) { // a handset
        p.moveTo(6.5, 3);
        p.lineTo(9.5, 3);
        p.lineTo(11, 8);
        p.lineTo(8.5, 10);
        p.cubicTo(9.8, 12.8, 11.2, 14.2, 14, 15.5);
        p.lineTo(16, 13);
        p.lineTo(21, 14.5);
        p.lineTo(21, 17.5);
        p.cubicTo(21, 19.5, 19.5, 21, 17.5, 21);
        p.cubicTo(9.5, 20.5, 3.5, 14.5, 3, 6.5);
        p.cubicTo(3, 4.5, 4.5, 3, 6.5, 3);
    } else if (name == QLatin1String("Call History")) { // a clock
        p.addEllipse(QPointF(12, 12), 9, 9);
        p.moveTo(12, 7);
        p.lineTo(12, 12);
        p.lineTo(15.5, 14.5);
    } else if (name == QLatin1String("Fax History")) { // a sheet in a machine
        p.moveTo(7, 9);
        p.lineTo(7, 3);
        p.lineTo(17, 3);
        p.lineTo(17, 9);
        p.addRoundedRect(QRectF(3, 9, 18, 9), 2, 2);
        p.moveTo(7, 21);
        p.lineTo(17, 21);
        p.moveTo(7, 18);
        p.lineTo(7, 21);
        p.moveTo(17, 18);
        p.lineTo(17, 21);
    } else if (name == QLatin1String("Accounts")) { // a person
        p.addEllipse(QPointF(12, 8), 4, 4);
        p.moveTo(4, 21);
        p.cubicTo(4, 15.5, 7.5, 13.5, 12, 13.5);
        p.cubicTo(16.5, 13.5, 20, 15.5, 20, 21);
    } else if (name == QLatin1String("Global Settings")) { // a gear: eight teeth around a ring
        for (int k = 0; k < 8; ++k) {
            const qreal a = k * M_PI / 4;
            p.moveTo(12 + 6.5 * std::cos(a), 12 + 6.5 * std::sin(a));
            p.lineTo(12 + 9.5 * std::cos(a), 12 + 9.5 * std::sin(a));
        }
        p.addEllipse(QPointF(12, 12), 6.5, 6.5);
        p.addEllipse(QPointF(12, 12), 2.5, 2.5);
    } else { // about: an i in a ring
        p.addEllipse(QPointF(12, 12), 9, 9);
        p.moveTo(12, 11);
        p.lineTo(12, 17);
        p.moveTo(12, 7);
        p.lineTo(12, 7.6);
    }
    return p;
}

DisplayNode *makeIcon(QRgb colour, DisplayNode *parent)
{
    auto *icon = new DisplayNode(QStringLiteral("mcIcon"), parent);
    icon->setMouseEnabled(false);
    icon->setFrames(sectionFrames(), [colour](DisplayNode &node, int frame) {
        Graphics &g = node.graphics();
        g.clear();
        g.beginFill(colour, 0); // the whole box takes the pointer, not only the strokes
        g.drawRect(0, 0, 24, 24);
        g.endFill();
        g.lineStyle(2, colour, 1);
        g.drawPath(iconPath(sectionFrames().value(frame - 1)));
    });
    return icon;
}

TextNode *makeTabLabel(QRgb colour, DisplayNode *parent)
{
    const MainContentStyle &st = mainContentStyle();
    auto *label = new TextNode(QStringLiteral("txtLabel"), parent);
    label->setFont(st.font());
    label->setColor(QColor::fromRgb(colour));
    label->setWordWrap(true);
    label->setWidth(st.textWidth);
    label->setAutoSize(TextNode::AutoSize::Left);
    label->setMouseEnabled(false);
    label->setText(QStringLiteral("SECTION"));
    label->setPos(st.textX, st.textYOneLine);
    return label;
}

qreal iconY()
{
    const MainContentStyle &st = mainContentStyle();
    return std::round((st.tabHeight - st.iconSize) / 2);
}

DisplayNode *makeTab()
{
    const MainContentStyle &st = mainContentStyle();
    auto *root = new DisplayNode;
    auto *inside = new DisplayNode(QStringLiteral("mcInside"), root);
    auto *bg = new DisplayNode(QStringLiteral("mcBG"), inside);
    bg->setFrames({QStringLiteral("normal"), QStringLiteral("mini")}, [](DisplayNode &node, int frame) {
        const MainContentStyle &st = mainContentStyle();
        const qreal w = frame == 2 ? st.tabWidthMini : st.tabWidth;
        Graphics &g = node.graphics();
        g.clear();
        g.lineStyle(1, st.tabEdge, 1);
        g.beginFill(st.tab);
        g.drawRoundRectComplex(-w + 0.5, 0.5, w, st.tabHeight - 1, st.tabRadius, 0, st.tabRadius, 0);
        g.endFill();
    });
    makeIcon(st.tabIcon, inside)->setPos(st.iconX, iconY());
    makeTabLabel(st.tabText, inside);
    return root;
}

DisplayNode *makeTabSelect()
{
    const MainContentStyle &st = mainContentStyle();
    auto *root = new DisplayNode;
    // The overlay's right edge meets the panel's left edge (x -selectX in the overlay).
    const qreal edge = -st.selectX;
    auto *bg = new DisplayNode(QStringLiteral("mcBG"), root);
    bg->setFrames({QStringLiteral("normal"), QStringLiteral("mini")}, [edge](DisplayNode &node, int frame) {
        const MainContentStyle &st = mainContentStyle();
        const qreal w = (frame == 2 ? st.tabWidthMini : st.tabWidth) - st.selectX;
        const qreal r = st.tabRadius, h = st.tabHeight;
        Graphics &g = node.graphics();
        g.clear();
        g.beginFill(st.panel);
        g.drawRoundRectComplex(edge - w, 0, w + st.selectOverlap, h, r, 0, r, 0);
        // The fillet below, curving into the panel's edge.
        QPainterPath fillet;
        fillet.moveTo(edge - r, h);
        fillet.lineTo(edge + st.selectOverlap, h);
        fillet.lineTo(edge + st.selectOverlap, h + r);
        fillet.lineTo(edge, h + r);
        fillet.arcTo(QRectF(edge - 2 * r, h, 2 * r, 2 * r), 0, 90);
        g.drawPath(fillet);
        g.endFill();
    });
    auto *shadow = new DisplayNode(QStringLiteral("mcShadow"), root);
    {
        const qreal r = st.tabRadius;
        Graphics &g = shadow->graphics();
        g.beginFill(st.panel);
        QPainterPath fillet;
        fillet.moveTo(edge - r, 0);
        fillet.lineTo(edge + st.selectOverlap, 0);
        fillet.lineTo(edge + st.selectOverlap, -r);
        fillet.lineTo(edge, -r);
        fillet.arcTo(QRectF(edge - 2 * r, -2 * r, 2 * r, 2 * r), 0, -90);
        g.drawPath(fillet);
        g.endFill();
    }
    shadow->setMouseEnabled(false);
    // Fills the panel's rounded top-left corner beside the first tab.
    auto *corner = new DisplayNode(QStringLiteral("mcCorner"), root);
    corner->graphics().beginFill(st.panel);
    corner->graphics().drawRect(edge, 0, st.tabRadius, st.tabRadius);
    corner->graphics().endFill();
    corner->setMouseEnabled(false);
    makeIcon(st.selectIcon, root)->setPos(st.iconX, iconY());
    makeTabLabel(st.selectText, root);
    return root;
}

DisplayNode *makeCornerShadow(const QString &name, bool right, DisplayNode *parent)
{
    auto *node = new DisplayNode(name, parent);
    node->setMouseEnabled(false);
    Graphics &g = node->graphics();
    // A soft lift under the corner: stacked faint ellipses, densest at the corner.
    for (int k = 0; k < 4; ++k) {
        const qreal w = 120 - k * 24, h = 14 - k * 2.5;
        g.beginFill(Style::Shadow, 0.07);
        g.drawEllipse(right ? -w + 6 : -6, -h / 2 + 2, w, h);
        g.endFill();
    }
    return node;
}

DisplayNode *makeMainContent()
{
    auto *root = new DisplayNode;
    new DisplayNode(QStringLiteral("mcBackTabs"), root);
    makeCornerShadow(QStringLiteral("mcShadowLeft"), false, root);
    makeCornerShadow(QStringLiteral("mcShadowRight"), true, root);
    new DisplayNode(QStringLiteral("mcBG"), root);
    new DisplayNode(QStringLiteral("mcContainer"), root);
    new DisplayNode(QStringLiteral("mcFrontTabs"), root);
    return root;
}

TextNode *boxText(const QString &name, const QFont &font, QRgb colour, qreal y, DisplayNode *parent)
{
    const ReconnectStyle &st = reconnectStyle();
    auto *t = new TextNode(name, parent);
    t->setFont(font);
    t->setColor(QColor::fromRgb(colour));
    t->setWordWrap(true);
    t->setAlignment(Qt::AlignHCenter);
    t->setWidth(st.boxWidth - 2 * st.textMargin);
    t->setAutoSize(TextNode::AutoSize::Left);
    t->setMouseEnabled(false);
    t->setPos(st.textMargin, y);
    return t;
}

DisplayNode *makeReconnect()
{
    const ReconnectStyle &st = reconnectStyle();
    auto *root = new DisplayNode;
    auto *inside = new DisplayNode(QStringLiteral("mcInside"), root);
    auto *box = new DisplayNode(QStringLiteral("mcBox"), inside);
    Graphics &g = box->graphics();
    g.lineStyle(1, st.boxEdge, 1);
    g.beginFill(st.box);
    g.drawRoundRect(0.5, 0.5, st.boxWidth - 1, st.boxHeight - 1, 2 * st.boxRadius);
    g.endFill();
    box->addFilter(new DropShadowFilter(4, 90, QColor::fromRgb(Style::Shadow), st.boxShadowAlpha,
                                        st.boxShadowBlur, st.boxShadowBlur));
    boxText(QStringLiteral("txtTitle"), st.titleFont(), st.title, st.titleY, inside)
        ->setHtmlText(QStringLiteral("Oops!  Connection Lost..."));
    boxText(QStringLiteral("txtDesc"), st.descFont(), st.desc, st.descY, inside)
        ->setHtmlText(QStringLiteral("Your connection to the server has been lost.<br> Please check your "
                                     "internet connection."));
    DisplayNode *loader = SymbolLibrary::getInstance().create(QStringLiteral("CircDivPreloader"));
    if (!loader)
        loader = new DisplayNode;
    loader->setName(QStringLiteral("mcLoader"));
    loader->setMouseEnabled(false);
    inside->addChild(loader);
    loader->setPos(st.boxWidth / 2, st.loaderY);
    boxText(QStringLiteral("txtReconnect"), st.statusFont(), st.status, st.statusY, inside)
        ->setText(QStringLiteral("Attempting to Reconnect..."));
    return root;
}
} // namespace

namespace AssetSymbols {
void registerMain()
{
    SymbolLibrary &lib = SymbolLibrary::getInstance();
    lib.registerSymbol(QStringLiteral("MainContent"), makeMainContent);
    lib.registerSymbol(QStringLiteral("MainContentTab"), makeTab);
    lib.registerSymbol(QStringLiteral("MainContentTabSelect"), makeTabSelect);
    lib.registerSymbol(QStringLiteral("Reconnect"), makeReconnect);
}
} // namespace AssetSymbols
