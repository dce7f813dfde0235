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
    registerConferenceTable(); // before the conference panel: it places the table and the room
    registerAbout(); // after the buttons: it places one
    registerMailbox(); // after the drop-downs: the filter is their field
    registerConferenceCard();
    registerMakeACall();
    registerConferenceList();
    registerConference(); // after the buttons, table and list: the panel places them
}
} // namespace AssetSymbols
