#include "platform/anim/Ticker.h"

#include <vector>

Ticker &Ticker::getInstance()
{
    static Ticker ticker;
    return ticker;
}

Ticker::Id Ticker::add(const QObject *owner, std::function<void()> fn)
{
    const Id id = _nextId++;
    _entries.emplace(id, Entry{owner, owner != nullptr, std::move(fn)});
    rearm();
    return id;
}

void Ticker::remove(Id id)
{
    _entries.erase(id);
    rearm();
}

bool Ticker::contains(Id id) const
{
    return _entries.count(id) != 0;
}

void Ticker::rearm()
{
    Clock &clock = Clock::instance();
    if (_entries.empty()) {
        if (_beatId) {
            clock.cancel(_beatId);
            _beatId = 0;
        }
        return;
    }
    // A test may have swapped the clock under us: a beat id of the old clock is no longer pending.
    if (!_beatId || !clock.isPending(_beatId))
        _beatId = clock.callEvery(frameMs, nullptr, [this] { beat(); });
}

void Ticker::beat()
{
    std::vector<Id> ids;
    ids.reserve(_entries.size());
    for (const auto &entry : _entries)
        ids.push_back(entry.first);
    for (Id id : ids) {
        auto it = _entries.find(id);
        if (it == _entries.end())
            continue;
        if (it->second.hasOwner && it->second.owner.isNull()) {
            _entries.erase(it);
            continue;
        }
        // A copy: the callback may remove itself.
        auto fn = it->second.fn;
        if (fn)
            fn();
    }
    rearm();
}
