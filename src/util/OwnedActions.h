#pragma once
// Callbacks registered by views, each optionally tied to an owner: once the owner is destroyed its
// actions are skipped. Runs a snapshot, so an action may add or remove actions, or destroy the host.

#include <QObject>
#include <QPointer>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

template <typename... Args> class OwnedActions {
public:
    using Fn = std::function<void(Args...)>;
    using Id = quint64;

    // 0 for an empty function. The same function may be added twice.
    Id add(const QObject *owner, Fn fn)
    {
        if (!fn)
            return 0;
        const Id id = _nextId++;
        _entries.push_back({id, owner, owner != nullptr, std::make_shared<Fn>(std::move(fn))});
        return id;
    }

    void remove(Id id)
    {
        auto it = std::find_if(_entries.begin(), _entries.end(), [id](const Entry &e) { return e.id == id; });
        if (it != _entries.end())
            _entries.erase(it);
    }

    // host owns this list: the run stops as soon as an action destroys it.
    void run(const QObject *host, Args... args) const
    {
        const auto entries = _entries;
        QPointer<const QObject> alive(host);
        for (const Entry &entry : entries) {
            if (!alive)
                return;
            if (entry.hasOwner && !entry.owner)
                continue;
            (*entry.fn)(args...);
        }
    }

private:
    struct Entry {
        Id id;
        QPointer<const QObject> owner;
        bool hasOwner;
        std::shared_ptr<Fn> fn;
    };
    std::vector<Entry> _entries;
    Id _nextId = 1;
};
