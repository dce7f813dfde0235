#include "dispatcher/MainDispatcher.h"

#include <algorithm>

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
    if (!owner)
        return;
    for (auto &[type, list] : getInstance()._lists) {
        for (auto &entry : list) {
            if (entry->hasOwner && entry->owner == owner)
                entry->removed = true;
        }
        getInstance().prune(list);
    }
}

bool MainDispatcher::dispatchEvent(const BasicEvent &event)
{
    auto &self = getInstance();
    auto it = self._lists.find(event.type());
    if (it == self._lists.end())
        return true;
    // A copy of the list as it stands: entries are shared, so a removal during the dispatch is still seen.
    const List snapshot = it->second;
    for (const auto &entry : snapshot) {
        if (entry->alive())
            entry->fn(event);
    }
    return true;
}

bool MainDispatcher::hasEventListener(const QString &type)
{
    auto &self = getInstance();
    auto it = self._lists.find(type);
    if (it == self._lists.end())
        return false;
    self.prune(it->second);
    return !it->second.empty();
}

void MainDispatcher::reset()
{
    auto &self = getInstance();
    for (auto &[type, list] : self._lists) {
        for (auto &entry : list)
            entry->removed = true;
    }
    self._lists.clear();
}

MainDispatcher::ListenerId MainDispatcher::find(const QString &type, const QObject *owner,
                                                const QByteArray &key)
{
    auto it = _lists.find(type);
    if (it == _lists.end())
        return 0;
    for (const auto &entry : it->second) {
        if (entry->alive() && entry->hasOwner && entry->owner == owner && entry->key == key)
            return entry->id;
    }
    return 0;
}

MainDispatcher::ListenerId MainDispatcher::add(const QString &type, const QObject *owner,
                                               const QByteArray &key, Handler fn)
{
    if (!fn)
        return 0;
    auto entry = std::make_shared<Entry>();
    entry->id = _nextId++;
    entry->owner = owner;
    entry->hasOwner = owner != nullptr;
    entry->key = key;
    entry->fn = std::move(fn);
    List &list = _lists[type];
    prune(list);
    list.push_back(entry);
    return entry->id;
}

void MainDispatcher::remove(const QString &type, ListenerId id)
{
    if (id == 0)
        return;
    auto it = _lists.find(type);
    if (it == _lists.end())
        return;
    for (auto &entry : it->second) {
        if (entry->id == id)
            entry->removed = true;
    }
    prune(it->second);
}

void MainDispatcher::prune(List &list)
{
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto &entry) { return !entry->alive(); }),
               list.end());
}
