// "ToolTipX": the pointer tooltip's drawing, its label field txtLabel (dark slate on the light tip);
// the tip's rounded background is built by the view to the width of each text.

#include "assets/style/ToolTipStyle.h"
#include "assets/symbols/AssetSymbols.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/display/TextNode.h"

namespace {
DisplayNode *makeToolTip()
{
    const ToolTipStyle &st = toolTipStyle();
    auto *root = new DisplayNode;
    root->setProperty("galleryBackground", QColor::fromRgb(st.fillTop));
    auto *label = new TextNode(QStringLiteral("txtLabel"), root);
    label->setFont(st.font());
    label->setColor(QColor::fromRgb(st.text));
    label->setAutoSize(TextNode::AutoSize::Left);
    label->setMouseEnabled(false);
    label->setText(QStringLiteral("Tooltip"));
    label->setPos(st.padding, std::floor(st.height / 2 - label->height() / 2 + 0.5) + st.labelDropY);
    return root;
}
} // namespace

void AssetSymbols::registerToolTips()
{
    SymbolLibrary::getInstance().registerSymbol(QStringLiteral("ToolTipX"), makeToolTip);
}
