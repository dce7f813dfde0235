/*
 * Keeps a process-wide map from symbol names to factories and runs the matching factory for each
 * create call.
 */
#include "platform/display/SymbolLibrary.h"

SymbolLibrary &SymbolLibrary::getInstance()
{
    static SymbolLibrary lib{Token{}};
    return lib;
}

void SymbolLibrary::registerSymbol(const QString &name, Factory factory)
{
    // An empty name or factory is ignored; registering a name again replaces its earlier factory.
    if (!name.isEmpty() && factory)
        _factories[name] = std::move(factory);
}

QStringList SymbolLibrary::names() const
{
    QStringList out;
    for (const auto &[name, f] : _factories)
        out.append(name);
    return out;
}

DisplayNode *SymbolLibrary::create(const QString &name) const
{
    auto it = _factories.find(name);
    if (it == _factories.end())
        return nullptr;
    DisplayNode *n = it->second();
    if (n)
        n->setProperty("symbol", name);
    return n;
}
