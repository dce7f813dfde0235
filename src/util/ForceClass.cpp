/*
 * Maps a fixed set of class names to factories in one process-wide table that registerClass fills
 * and create reads, so a name has to be bound before it can produce an object.
 */
#include "util/ForceClass.h"

#include <map>

namespace {
std::map<QString, ForceClass::Factory> &factories()
{
    // Built on the first call, so registration works even during static initialisation.
    static std::map<QString, ForceClass::Factory> table;
    return table;
}
} // namespace

const QStringList &ForceClass::names()
{
    static const QStringList list{
        QStringLiteral("MainDropDownItem"),         QStringLiteral("MailboxDropDownItem"),
        QStringLiteral("MakeACallDropItem"),        QStringLiteral("CallReplyDropItem"),
        QStringLiteral("CallReplyDropItemMobile"),  QStringLiteral("CallTransferOption"),
        QStringLiteral("CallTransferMobileOption"), QStringLiteral("DataGridItemCellIcon"),
        QStringLiteral("DataGridItemCellIconCH"),   QStringLiteral("DataGridItemCellBasic"),
        QStringLiteral("DataGridItemCellDate"),     QStringLiteral("DataGridItemCellScroll"),
    };
    return list;
}

bool ForceClass::registerClass(const QString &name, Factory factory)
{
    // Empty factories stop here, so create can call whatever it finds.
    if (!factory || !names().contains(name))
        return false;
    factories()[name] = std::move(factory);
    return true;
}

bool ForceClass::has(const QString &name)
{
    return factories().count(name) != 0;
}

QObject *ForceClass::create(const QString &name)
{
    // Looked up with find because operator[] would insert an empty factory and make has report the
    // name.
    const auto it = factories().find(name);
    return it == factories().end() ? nullptr : it->second();
}
