#include "assets/symbols/AssetSymbols.h"

namespace AssetSymbols {
void registerAll()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    registerButtons();
    registerPanels();
    registerPreloaders();
}
} // namespace AssetSymbols
