#pragma once
// The registry of the item classes that drop-downs, panels and grids create by name. Stand-in until
// the UI toolkit registers its classes: nothing is registered yet.

#include <QString>

class ForceClass {
public:
    ForceClass() = default;
    bool has(const QString &) const { return false; }
};
