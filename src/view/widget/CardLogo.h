#pragma once
// The theme's small logo as the floating cards show it in their header band.

#include <QtGlobal>

class BitmapNode;

namespace CardLogo {
// "bmpLogo": the theme's logo scaled to size by size and smoothed; presses go through it.
BitmapNode *create(qreal size);
} // namespace CardLogo
