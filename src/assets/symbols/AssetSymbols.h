#pragma once
// Registers our drawn symbols with the symbol library (idempotent).

namespace AssetSymbols {
void registerAll();

// One per drawing file.
void registerButtons();
void registerPanels();
void registerPreloaders();
void registerTouchScroll();
void registerToolTips();
void registerDropDowns();
void registerScrollBars();
void registerDataGrids();
void registerMain();
void registerSetup();
void registerHeader();
void registerMessageBar();
void registerCallPanels();
void registerCallTransfer();
void registerCallCard();
void registerActiveCall();
void registerConferenceTable();
void registerAbout();
void registerMailbox();
void registerConferenceCard();
void registerMakeACall();
void registerConferenceList();
void registerConference();
} // namespace AssetSymbols
