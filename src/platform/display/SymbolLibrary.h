#pragma once
// The library of drawn symbols: makes a symbol by name, with its named parts and its frames.
// The drawings themselves register here (src/assets); views bind classes to them by name.

#include "platform/display/DisplayNode.h"

#include <QStringList>

#include <functional>
#include <map>

class SymbolLibrary {
    struct Token {};

public:
    using Factory = std::function<DisplayNode *()>;
    explicit SymbolLibrary(Token) {}
    static SymbolLibrary &getInstance();

    void registerSymbol(const QString &name, Factory factory);
    bool has(const QString &name) const { return _factories.count(name) != 0; }
    QStringList names() const;
    // A new instance, unnamed and unplaced (the placer names it); nullptr for an unknown name.
    DisplayNode *create(const QString &name) const;
    template <typename T> T *createAs(const QString &name) const { return qobject_cast<T *>(create(name)); }

private:
    std::map<QString, Factory> _factories;
};
