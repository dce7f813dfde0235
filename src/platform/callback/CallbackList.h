#pragma once
// The one registry of owner-bound callbacks: event-bus handlers, display listeners, store actions, frame
// callbacks and the clock's calls all live in one. A callback with an owner dies with it. Adding, removing,
// or destroying the list (with its host) is safe while it dispatches: a callback removed meanwhile is not
// called, one added meanwhile waits for the next dispatch.

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <vector>

using CallbackId = quint64;

namespace callback_detail {
// Ids are unique in the process, so one id never names callbacks of two lists (a stage removes a listener
// from whichever of its lists holds it).
inline CallbackId nextId()
{
    static CallbackId next = 1;
    return next++;
}

// Type-erased view of a list, so that a Subscription can remove itself from any list.
struct ListState {
    virtual ~ListState() = default;
    virtual void remove(CallbackId id) = 0;
    bool dead = false; // the list was destroyed
};
} // namespace callback_detail

// A handle that removes its callback when it goes; harmless after the list or its host is gone.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<callback_detail::ListState> state, CallbackId id)
        : _state(std::move(state)), _id(id)
    {
    }
    Subscription(Subscription &&o) noexcept : _state(std::move(o._state)), _id(std::exchange(o._id, 0)) {}
    Subscription &operator=(Subscription &&o) noexcept
    {
        if (this != &o) {
            reset();
            _state = std::move(o._state);
            _id = std::exchange(o._id, 0);
        }
        return *this;
    }
    Subscription(const Subscription &) = delete;
    Subscription &operator=(const Subscription &) = delete;
    ~Subscription() { reset(); }

    void reset()
    {
        if (auto s = _state.lock(); s && _id)
            s->remove(_id);
        _state.reset();
        _id = 0;
    }
    CallbackId id() const { return _id; }
    bool isActive() const { return _id && !_state.expired(); }

private:
    std::weak_ptr<callback_detail::ListState> _state;
    CallbackId _id = 0;
};

template <typename... Args> class CallbackList {
public:
    using Fn = std::function<void(Args...)>;

    CallbackList() : _state(std::make_shared<State>()) {}
    ~CallbackList() { _state->dead = true; }
    CallbackList(const CallbackList &) = delete;
    CallbackList &operator=(const CallbackList &) = delete;

    // With an owner, the callback is dropped once the owner is destroyed. An empty function is not added (0).
    CallbackId add(const QObject *owner, Fn fn)
    {
        if (!fn)
            return 0;
        const CallbackId id = callback_detail::nextId();
        _state->entries.emplace(id, Entry{QPointer<const QObject>(owner), owner != nullptr, std::move(fn)});
        return id;
    }
    Subscription subscribe(const QObject *owner, Fn fn)
    {
        const CallbackId id = add(owner, std::move(fn));
        return Subscription(_state, id);
    }
    // Unknown ids are ignored; false then.
    bool remove(CallbackId id) { return _state->entries.erase(id) != 0; }
    // Every callback of owner; returns their ids.
    std::vector<CallbackId> removeOwner(const QObject *owner)
    {
        std::vector<CallbackId> ids = idsOf(owner);
        for (CallbackId id : ids)
            _state->entries.erase(id);
        return ids;
    }
    void clear() { _state->entries.clear(); }

    // Present, and its owner (if it has one) alive.
    bool contains(CallbackId id) const
    {
        auto it = _state->entries.find(id);
        return it != _state->entries.end() && it->second.alive();
    }
    bool isOwnedBy(CallbackId id, const QObject *owner) const
    {
        auto it = _state->entries.find(id);
        return it != _state->entries.end() && it->second.alive() && it->second.hasOwner &&
               it->second.owner == owner;
    }
    std::vector<CallbackId> idsOf(const QObject *owner) const
    {
        std::vector<CallbackId> ids;
        if (!owner)
            return ids;
        for (const auto &[id, e] : _state->entries)
            if (e.hasOwner && e.owner == owner)
                ids.push_back(id);
        return ids;
    }
    // Callbacks that can still run.
    int count() const
    {
        int n = 0;
        for (const auto &entry : _state->entries)
            n += entry.second.alive() ? 1 : 0;
        return n;
    }
    bool isEmpty() const { return count() == 0; }

    // Calls every callback present when the dispatch began that is still present and whose owner lives, in
    // the order they were added. Returns false when the list died during the dispatch (its host was
    // destroyed).
    bool dispatch(Args... args)
    {
        std::shared_ptr<State> keep = _state; // `this` may go while a callback runs
        std::vector<CallbackId> ids;
        ids.reserve(keep->entries.size());
        for (const auto &entry : keep->entries)
            ids.push_back(entry.first);
        for (CallbackId id : ids) {
            if (keep->dead)
                return false;
            callIn(*keep, id, false, args...);
        }
        return !keep->dead;
    }
    // Calls one callback, removing it first when once is set. A callback whose owner died is dropped.
    // Returns whether it was called.
    bool call(CallbackId id, bool once, Args... args)
    {
        std::shared_ptr<State> keep = _state;
        return callIn(*keep, id, once, args...);
    }

private:
    struct Entry {
        QPointer<const QObject> owner;
        bool hasOwner;
        Fn fn;
        bool alive() const { return !hasOwner || owner; }
    };
    struct State : callback_detail::ListState {
        std::map<CallbackId, Entry> entries; // ids grow: the order they were added
        void remove(CallbackId id) override { entries.erase(id); }
    };

    static bool callIn(State &state, CallbackId id, bool once, Args... args)
    {
        auto it = state.entries.find(id);
        if (it == state.entries.end())
            return false;
        if (!it->second.alive()) {
            state.entries.erase(it);
            return false;
        }
        // A copy (or the taken function): the entry may go while fn runs.
        Fn fn = once ? std::move(it->second.fn) : it->second.fn;
        if (once)
            state.entries.erase(it);
        fn(args...);
        return true;
    }

    std::shared_ptr<State> _state;
};
