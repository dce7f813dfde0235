#pragma once
// The one application-wide event bus: handlers per type text, run at once in the order they were added.

#include "event/BasicEvent.h"
#include "platform/callback/CallbackList.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstring>
#include <functional>
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <vector>

class MainDispatcher {
public:
    using Handler = std::function<void(const BasicEvent &)>;
    using ListenerId = CallbackId;

    static MainDispatcher &getInstance();

    // Registers fn for type. With an owner, the registration dies with it: fn is never called once the owner
    // is destroyed. Each call adds a new registration; keep the id to remove it.
    static ListenerId addEventListener(const QString &type, const QObject *owner, Handler fn);
    static ListenerId addEventListener(const QString &type, Handler fn)
    {
        return addEventListener(type, nullptr, std::move(fn));
    }
    // Registers a member function of owner; registering the same one again for the same type has no effect.
    template <class T>
    static ListenerId addEventListener(const QString &type, T *owner, void (T::*method)(const BasicEvent &))
    {
        static_assert(std::is_base_of_v<QObject, T>);
        const QByteArray key = methodKey(method);
        if (ListenerId existing = getInstance().find(type, owner, key))
            return existing;
        return getInstance().add(type, owner, key,
                                 [owner, method](const BasicEvent &event) { (owner->*method)(event); });
    }

    // Removing what is not registered has no effect. A handler removed during a dispatch is not called by it.
    static void removeEventListener(const QString &type, ListenerId id);
    template <class T>
    static void removeEventListener(const QString &type, T *owner, void (T::*method)(const BasicEvent &))
    {
        getInstance().remove(type, getInstance().find(type, owner, methodKey(method)));
    }
    // Every registration tied to owner, of any type (a view's clear()).
    static void removeEventListeners(const QObject *owner);

    // Calls the handlers registered for the event's type now, in order; handlers added meanwhile wait for the
    // next dispatch. Re-entrant. Returns true.
    static bool dispatchEvent(const BasicEvent &event);
    static bool hasEventListener(const QString &type);
    // There is no event hierarchy: the same test as hasEventListener.
    static bool willTrigger(const QString &type) { return hasEventListener(type); }

    // Drops every registration (a fresh bus for tests).
    static void reset();

private:
    // The handlers of one type, in the platform's callback registry, and which of them are member functions.
    struct TypeList {
        CallbackList<const BasicEvent &> handlers;
        std::vector<std::pair<ListenerId, QByteArray>> methods; // id -> key of a member-function registration
    };

    template <class M> static QByteArray methodKey(M method)
    {
        QByteArray key(typeid(M).name());
        key.append(reinterpret_cast<const char *>(&method), sizeof(method));
        return key;
    }
    ListenerId find(const QString &type, const QObject *owner, const QByteArray &key);
    ListenerId add(const QString &type, const QObject *owner, const QByteArray &key, Handler fn);
    void remove(const QString &type, ListenerId id);

    std::unordered_map<QString, std::unique_ptr<TypeList>> _lists;
};
