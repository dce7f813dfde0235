#pragma once
// Listener storage for the display layer: owner-bound callbacks that are safe to add, remove or
// destroy (with their host) while a dispatch runs.

#include <QObject>
#include <QPointer>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using ListenerId = quint64;

namespace display_detail {
ListenerId nextListenerId();

// Type-erased view of a list, so that a Subscription can remove itself from any list.
struct ListenerState {
    virtual ~ListenerState() = default;
    virtual void remove(ListenerId id) = 0;
    bool dead = false;
};
} // namespace display_detail

// A handle that removes its listener when it goes; harmless after the list or its host is gone.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<display_detail::ListenerState> state, ListenerId id)
        : _state(std::move(state)), _id(id)
    {
    }
    Subscription(Subscription &&o) noexcept : _state(std::move(o._state)), _id(o._id) { o._id = 0; }
    Subscription &operator=(Subscription &&o) noexcept
    {
        if (this != &o) {
            reset();
            _state = std::move(o._state);
            _id = o._id;
            o._id = 0;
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
    ListenerId id() const { return _id; }
    bool isActive() const { return _id && !_state.expired(); }

private:
    std::weak_ptr<display_detail::ListenerState> _state;
    ListenerId _id = 0;
};

template <typename... Args> class ListenerList {
public:
    using Fn = std::function<void(Args...)>;

    ListenerList() : _state(std::make_shared<State>()) {}
    ~ListenerList() { _state->dead = true; }
    ListenerList(const ListenerList &) = delete;
    ListenerList &operator=(const ListenerList &) = delete;

    // With an owner, the listener is dropped once the owner is destroyed.
    ListenerId add(const QObject *owner, Fn fn)
    {
        const ListenerId id = display_detail::nextListenerId();
        _state->entries.push_back({id, QPointer<const QObject>(owner), owner != nullptr, std::move(fn)});
        return id;
    }
    Subscription subscribe(const QObject *owner, Fn fn)
    {
        const ListenerId id = add(owner, std::move(fn));
        return Subscription(_state, id);
    }
    void remove(ListenerId id) { _state->remove(id); }
    void removeOwner(const QObject *owner)
    {
        auto &e = _state->entries;
        e.erase(std::remove_if(e.begin(), e.end(), [owner](const Entry &x) { return x.owner == owner; }),
                e.end());
    }
    bool isEmpty() const
    {
        return std::none_of(_state->entries.begin(), _state->entries.end(),
                            [](const Entry &x) { return !x.hasOwner || x.owner; });
    }
    int count() const { return int(_state->entries.size()); }

    // Calls every listener present when the dispatch began that is still present and whose owner
    // lives. Returns false when the list died during the dispatch (its host was destroyed).
    bool dispatch(Args... args)
    {
        std::shared_ptr<State> keep = _state;
        std::vector<ListenerId> ids;
        ids.reserve(keep->entries.size());
        for (const Entry &e : keep->entries)
            ids.push_back(e.id);
        for (ListenerId id : ids) {
            if (keep->dead)
                return false;
            auto it = std::find_if(keep->entries.begin(), keep->entries.end(),
                                   [id](const Entry &x) { return x.id == id; });
            if (it == keep->entries.end())
                continue;
            if (it->hasOwner && !it->owner) {
                keep->entries.erase(it);
                continue;
            }
            Fn fn = it->fn; // the entry may go while fn runs
            fn(args...);
        }
        return !keep->dead;
    }

private:
    struct Entry {
        ListenerId id;
        QPointer<const QObject> owner;
        bool hasOwner;
        Fn fn;
    };
    struct State : display_detail::ListenerState {
        std::vector<Entry> entries;
        void remove(ListenerId id) override
        {
            entries.erase(
                std::remove_if(entries.begin(), entries.end(), [id](const Entry &x) { return x.id == id; }),
                entries.end());
        }
    };
    std::shared_ptr<State> _state;
};
