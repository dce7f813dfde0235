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
    registerTouchScroll();
    registerToolTips();
    registerDropDowns();
    registerScrollBars();
    registerDataGrids();
    registerMain(); // after the preloaders: the overlay places their spinner
    registerSetup();
    registerHeader();
    registerMessageBar();
    registerCallPanels();
    registerCallTransfer(); // after the panels: it places their buttons
    registerCallCard();
    registerActiveCall();
}
} // namespace AssetSymbols
