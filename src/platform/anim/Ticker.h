#pragma once
// The per-frame callback (about 60 Hz) on the one clock; it beats only while someone listens.

#include "platform/time/Clock.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>

class Ticker {
public:
    using Id = quint64;
    static constexpr qint64 frameMs = 16;

    static Ticker &getInstance();

    // Runs fn once per frame until removed or the owner (when given) is destroyed.
    Id add(const QObject *owner, std::function<void()> fn);
    // Unknown ids are ignored; safe inside a frame callback (a removed callback is not called again).
    void remove(Id id);
    bool contains(Id id) const;
    int count() const { return int(_entries.size()); }
    // Schedules the beat again when it is not scheduled on the current clock (tests swap clocks).
    void wake() { rearm(); }

private:
    Ticker() = default;
    struct Entry {
        QPointer<const QObject> owner;
        bool hasOwner = false;
        std::function<void()> fn;
    };
    void beat();
    void rearm();

    std::map<Id, Entry> _entries;
    Id _nextId = 1;
    Clock::TimerId _beatId = 0;
};
