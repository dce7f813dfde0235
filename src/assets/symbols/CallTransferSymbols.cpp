// The call card's transfer panel.
// "CallTransferView": the panel, the action panels' dark sheet titled TRANSFER. Parts: mcBG, the field's
// box with txtInput, mcTray (the well behind the strip), txtSection, mcContainer (the strip's place),
// mcLeft and mcRight (the paging arrows beside the section title), mcName (the bubble, its origin at the
// strip's top edge), mcCancel and mcTransfer.
// "CallTransferMobileOption", "CallTransferOption": the numbered buttons (mcBG, a rounded key; txtNum).
// "CallTransferName": the bubble. Parts: mcInside (the light body with txtLabel, at the left offset) and
// mcArrow (the tip pointing down at the bubble's origin).

#include "assets/style/CallSectionStyle.h"
#include "assets/style/CallTransferStyle.h"
#include "assets/symbols/AssetSymbols.h"
#include "assets/symbols/CallPanelSymbols.h"
#include "assets/symbols/SymbolParts.h"
#include "platform/display/DropShadowFilter.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/display/TextNode.h"

namespace {
using SymbolParts::label;

// A chevron pointing left (dir -1) or right (dir 1), centred at (cx, cy).
void chevron(Graphics &g, qreal cx, qreal cy, int dir, qreal h, QRgb colour)
{
    g.lineStyle(2, colour);
    g.moveTo(cx - dir * h / 4, cy - h / 2);
    g.lineTo(cx + dir * h / 4, cy);
    g.lineTo(cx - dir * h / 4, cy + h / 2);
}

DisplayNode *makeArrow(const QString &name, DisplayNode *parent, int dir)
{
    const CallTransferStyle &st = callTransferStyle();
    auto *arrow = new DisplayNode(name, parent);
    Graphics &g = arrow->graphics();
    g.lineStyle(1, st.arrowFrame);
    g.beginFill(st.arrowFill);
    g.drawRoundRect(0.5, 0.5, st.arrowWidth - 1, st.arrowHeight - 1, 2 * Style::RadiusField);
    g.endFill();
    chevron(g, st.arrowWidth / 2, st.arrowHeight / 2, dir, 10, st.arrowMark);
    return arrow;
}

DisplayNode *makeTransferView()
{
    const CallSectionStyle &sheet = callSectionStyle();
    const CallTransferStyle &st = callTransferStyle();
    DisplayNode *root = CallPanelSymbols::sheet(QStringLiteral("TRANSFER"), {}, st.fieldY);

    const qreal windowW = st.windowWidth;
    auto *tray = new DisplayNode(QStringLiteral("mcTray"), root);
    tray->setMouseEnabled(false);
    tray->setPos(st.containerX - st.trayPad, st.stripY - st.trayPad);
    Graphics &t = tray->graphics();
    t.lineStyle(1, st.trayFrame);
    t.beginFill(st.tray);
    t.drawRoundRect(0.5, 0.5, windowW + st.trayPad - 1, st.windowHeight + 2 * st.trayPad - 1,
                    2 * (st.optionRadius + st.trayPad));
    t.endFill();

    const qreal rowY = st.stripY - st.trayPad - 4 - st.arrowHeight;
    TextNode *section = label(QStringLiteral("txtSection"), root, st.sectionFont(), st.sectionText);
    section->setAutoSize(TextNode::AutoSize::Left);
    section->setText(QStringLiteral("SAVED LOCATIONS"));
    section->setPos(sheet.padding - TextNode::Gutter,
                    rowY + std::round((st.arrowHeight - st.sectionTextSize) / 2) - TextNode::Gutter - 1);

    auto *container = new DisplayNode(QStringLiteral("mcContainer"), root);
    container->setPos(st.containerX, st.stripY);

    const qreal right = sheet.width - sheet.padding - st.arrowWidth;
    makeArrow(QStringLiteral("mcLeft"), root, -1)->setPos(right - st.arrowGap - st.arrowWidth, rowY);
    makeArrow(QStringLiteral("mcRight"), root, 1)->setPos(right, rowY);

    const qreal y = sheet.height - sheet.padding - sheet.buttonHeight;
    CallPanelSymbols::placeSectionButton(QStringLiteral("mcCancel"), root,
                                         sheet.width - 2 * (sheet.padding + sheet.buttonWidth) + 6, y);
    CallPanelSymbols::placeSectionButton(QStringLiteral("mcTransfer"), root,
                                         sheet.width - sheet.padding - sheet.buttonWidth, y);

    // Last: the bubble shows over everything else of the panel.
    DisplayNode *name = SymbolLibrary::getInstance().create(QStringLiteral("CallTransferName"));
    name->setName(QStringLiteral("mcName"));
    name->setPos(st.bubbleOffset, st.stripY); // over the first option
    root->addChild(name);
    return root;
}

DisplayNode *makeOption(const CallTransferStyle::Strip &layout)
{
    const CallTransferStyle &st = callTransferStyle();
    auto *root = new DisplayNode;
    auto *bg = new DisplayNode(QStringLiteral("mcBG"), root);
    bg->setMouseEnabled(false);
    const qreal top = std::round((st.windowHeight - layout.optionHeight) / 2);
    Graphics &g = bg->graphics();
    g.lineStyle(1, st.optionFrame);
    g.beginFill(st.optionFill);
    g.drawRoundRect(layout.optionX + 0.5, top + 0.5, layout.optionWidth - 1, layout.optionHeight - 1,
                    2 * st.optionRadius);
    g.endFill();
    TextNode *num = label(QStringLiteral("txtNum"), root, st.optionFont(), st.optionText);
    num->setAlignment(Qt::AlignHCenter);
    num->setX(layout.optionX);
    num->setWidth(layout.optionWidth);
    num->setHeight(st.optionTextSize + 7);
    num->setY(top + std::round((layout.optionHeight - num->height()) / 2));
    num->setText(QStringLiteral("1"));
    return root;
}

DisplayNode *makeName()
{
    const CallTransferStyle &st = callTransferStyle();
    auto *root = new DisplayNode;
    auto *inside = new DisplayNode(QStringLiteral("mcInside"), root);
    inside->setPos(st.bodyLeft, -st.tipHeight - st.bodyHeight);
    Graphics &g = inside->graphics();
    g.lineStyle(1, st.bodyFrame);
    g.beginFill(st.bodyFill);
    g.drawRoundRect(0.5, 0.5, st.bodyWidth - 1, st.bodyHeight - 1, 2 * st.bodyRadius);
    g.endFill();
    TextNode *txt = label(QStringLiteral("txtLabel"), inside, st.bodyFont(), st.bodyText);
    txt->setAlignment(Qt::AlignHCenter);
    txt->setPos(st.bodyPadding - TextNode::Gutter, std::round((st.bodyHeight - st.bodyTextSize - 7) / 2));
    txt->setWidth(st.bodyWidth - 2 * st.bodyPadding + 2 * TextNode::Gutter);
    txt->setHeight(st.bodyTextSize + 7);

    // The tip covers the body's lower edge where they meet, so the two read as one shape.
    auto *arrow = new DisplayNode(QStringLiteral("mcArrow"), root);
    Graphics &a = arrow->graphics();
    const qreal half = st.tipWidth / 2, top = -st.tipHeight - 1.5;
    a.beginFill(st.bodyFill);
    a.moveTo(-half, top);
    a.lineTo(half, top);
    a.lineTo(0, 0);
    a.lineTo(-half, top);
    a.endFill();
    a.lineStyle(1, st.bodyFrame);
    a.moveTo(-half, top + 1);
    a.lineTo(0, -0.5);
    a.lineTo(half, top + 1);
    // A soft shadow on each piece: the bubble itself stays a plain container its view takes over.
    for (DisplayNode *piece : {inside, arrow})
        piece->addFilter(new DropShadowFilter(Style::ShadowDistance, Style::ShadowAngle,
                                              QColor::fromRgb(Style::Shadow), Style::ShadowAlpha,
                                              Style::ShadowBlur / 2, Style::ShadowBlur / 2));
    return root;
}
} // namespace

void AssetSymbols::registerCallTransfer()
{
    const CallTransferStyle &st = callTransferStyle();
    SymbolLibrary &lib = SymbolLibrary::getInstance();
    lib.registerSymbol(QStringLiteral("CallTransferName"), makeName);
    lib.registerSymbol(QStringLiteral("CallTransferView"), makeTransferView);
    lib.registerSymbol(st.mobile.itemClass, [&st] { return makeOption(st.mobile); });
    lib.registerSymbol(st.desktop.itemClass, [&st] { return makeOption(st.desktop); });
}
