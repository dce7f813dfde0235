#pragma once
// Binds drawn symbols to view classes: a view made from a symbol, or put in place of a symbol placed in
// another drawing, takes over the drawing's parts (children with their places and frames).

#include "platform/display/DisplayNode.h"

#include <QString>

namespace SymbolView {
// Moves the parts of a new instance of the symbol into view, above its own children; false (and view
// unchanged) for an unknown symbol. A drawing's root is a container: should it draw or have frames
// itself, it comes in whole as the lowest part.
bool build(DisplayNode *view, const QString &symbol);
// Moves the parts of placed into view and puts view in placed's place (parent, index, name, position,
// scale, rotation, alpha, visibility); placed is deleted. view must be fresh (no parent).
void replace(DisplayNode *placed, DisplayNode *view);

// A view of class V drawn as the symbol; nullptr for an unknown symbol.
template <typename V> V *create(const QString &symbol)
{
    auto *view = new V;
    if (!build(view, symbol)) {
        delete view;
        return nullptr;
    }
    return view;
}
// The view of class V that takes the place of a drawing placed in another one (by its name there).
template <typename V> V *adopt(DisplayNode *placed)
{
    if (!placed)
        return nullptr;
    if (auto *already = qobject_cast<V *>(placed))
        return already;
    auto *view = new V;
    replace(placed, view);
    return view;
}
} // namespace SymbolView
