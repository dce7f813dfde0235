#pragma once
// Registers our drawn symbols with the symbol library (idempotent).

namespace AssetSymbols {
void registerAll();

// One per drawing file.
void registerButtons();
void registerPanels();
void registerPreloaders();
} // namespace AssetSymbols
