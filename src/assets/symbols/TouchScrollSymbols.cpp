// "TouchScroll": the touch scroller's drawing, only its empty content view mcContent at the origin;
// the scroller shows whatever its owner puts there through a window of the size it is given.

#include "assets/symbols/AssetSymbols.h"
#include "platform/display/SymbolLibrary.h"

namespace {
DisplayNode *makeTouchScroll()
{
    auto *root = new DisplayNode;
    new DisplayNode(QStringLiteral("mcContent"), root);
    return root;
}
} // namespace

void AssetSymbols::registerTouchScroll()
{
    SymbolLibrary::getInstance().registerSymbol(QStringLiteral("TouchScroll"), makeTouchScroll);
}
