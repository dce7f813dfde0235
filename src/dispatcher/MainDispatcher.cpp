/*
 * Routes events through one map from type text to handler list. Registering creates the list for a
 * type, and dispatching looks it up by the event's text and runs its handlers before returning.
 * The map has no lock, so calls must not overlap between threads.
 */
#include "dispatcher/MainDispatcher.h"

MainDispatcher &MainDispatcher::getInstance()
{
    static MainDispatcher instance;
    return instance;
}

MainDispatcher::ListenerId MainDispatcher::addEventListener(const QString &type, const QObject *owner,
                                                            Handler fn)
{
    return getInstance().add(type, owner, {}, std::move(fn));
}

void MainDispatcher::removeEventListener(const QString &type, ListenerId id)
{
    getInstance().remove(type, id);
}

void MainDispatcher::removeEventListeners(const QObject *owner)
{
    // Registrations made without an owner carry null, so null names nobody here and they stay.
    if (!owner)
        return;
    for (auto &[type, list] : getInstance()._lists)
        list->handlers.removeOwner(owner);
}

bool MainDispatcher::dispatchEvent(const BasicEvent &event)
{
    auto &self = getInstance();
    auto it = self._lists.find(event.type());
    if (it == self._lists.end())
        return true;
    // The registry calls the handlers present now, skips one removed meanwhile and survives a reset.
    it->second->handlers.dispatch(event);
    return true;
}

bool MainDispatcher::hasEventListener(const QString &type)
{
    auto &self = getInstance();
    auto it = self._lists.find(type);
    // An entry outlives its last handler, so finding the type is not enough.
    return it != self._lists.end() && !it->second->handlers.isEmpty();
}

void MainDispatcher::reset()
{
    getInstance()._lists.clear();
}

MainDispatcher::ListenerId MainDispatcher::find(const QString &type, const QObject *owner,
                                                const QByteArray &key)
{
    auto it = _lists.find(type);
    if (it == _lists.end())
        return 0;
    TypeList &list = *it->second;
    // remove() leaves the id's entry in methods, so dead entries are dropped here before the
    // search.
    std::erase_if(list.methods, [&](const auto &m) { return !list.handlers.contains(m.first); });
    for (const auto &[id, k] : list.methods)
        if (k == key && list.handlers.isOwnedBy(id, owner))
            return id;
    // 0 means no registration, and remove() ignores it.
    return 0;
}

MainDispatcher::ListenerId MainDispatcher::add(const QString &type, const QObject *owner,
                                               const QByteArray &key, Handler fn)
{
    std::unique_ptr<TypeList> &list = _lists[type];
    if (!list)
        list = std::make_unique<TypeList>();
    const ListenerId id = list->handlers.add(owner, std::move(fn));
    // Only member functions come with a key; other callables cannot be compared, so each one
    // registers anew.
    if (id && !key.isEmpty())
        list->methods.emplace_back(id, key);
    return id;
}

void MainDispatcher::remove(const QString &type, ListenerId id)
{
    if (id == 0)
        return;
    auto it = _lists.find(type);
    if (it != _lists.end())
        it->second->handlers.remove(id);
}
