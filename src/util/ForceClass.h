#pragma once
// The registry of the item classes that drop-downs, panels and grids create by name. The core keeps the
// twelve names and one factory per name; the presentation binds its view classes to them at start-up, so
// the core never includes a view.

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class ForceClass {
public:
    using Factory = std::function<QObject *()>;

    ForceClass() = default;

    // The twelve names that views create by.
    static const QStringList &names();
    // Binds name to the factory of its class (again replaces it); false, and nothing bound, for a name
    // outside the twelve or an empty factory.
    static bool registerClass(const QString &name, Factory factory);
    static bool has(const QString &name);
    // A new, uninitialised item of the name's class; nullptr for a name without a class.
    static QObject *create(const QString &name);
    // As create, typed; nullptr (and nothing left over) when the item is not a T.
    template <typename T> static T *createAs(const QString &name)
    {
        QObject *item = create(name);
        if (auto *typed = qobject_cast<T *>(item))
            return typed;
        delete item;
        return nullptr;
    }
};
