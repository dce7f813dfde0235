#pragma once
// Callbacks registered by views, each optionally tied to an owner: once the owner is destroyed its
// actions are skipped. The platform's callback registry under the store's names: an action may add or
// remove actions (a removed one is not run), or destroy the host, while they run.

#include "platform/callback/CallbackList.h"

#include <QObject>

#include <functional>

template <typename... Args> class OwnedActions {
public:
    using Fn = std::function<void(Args...)>;
    using Id = CallbackId;

    // 0 for an empty function. The same function may be added twice.
    Id add(const QObject *owner, Fn fn) { return _actions.add(owner, std::move(fn)); }
    void remove(Id id) { _actions.remove(id); }

    // host owns this list: the run stops as soon as an action destroys it (the list knows when it dies).
    void run(const QObject *host, Args... args) const
    {
        Q_UNUSED(host);
        _actions.dispatch(args...);
    }

private:
    mutable CallbackList<Args...> _actions;
};
