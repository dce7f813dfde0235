// "PanelBG": the background card of panels and dialogs (part mcBG), a rounded slate card with a
// soft shadow, drawn 320 by 200.

#include "assets/Style.h"
#include "assets/symbols/AssetSymbols.h"
#include "platform/display/DropShadowFilter.h"
#include "platform/display/SymbolLibrary.h"

namespace {
DisplayNode *makePanel()
{
    auto *root = new DisplayNode;
    auto *bg = new DisplayNode(QStringLiteral("mcBG"), root);
    Graphics &g = bg->graphics();
    g.beginVerticalGradientFill({Style::Slate700, Style::Slate800}, {1, 1}, {0, 90}, 0, 200);
    g.lineStyle(1, Style::Slate600, 0.8, true);
    g.drawRoundRect(0.5, 0.5, 319, 199, Style::RadiusCard * 2);
    g.endFill();
    bg->addFilter(new DropShadowFilter(Style::ShadowDistance, Style::ShadowAngle,
                                       QColor::fromRgb(Style::Shadow), Style::ShadowAlpha, Style::ShadowBlur,
                                       Style::ShadowBlur));
    return root;
}
} // namespace

void AssetSymbols::registerPanels()
{
    SymbolLibrary::getInstance().registerSymbol(QStringLiteral("PanelBG"), makePanel);
}
