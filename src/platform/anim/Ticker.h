#pragma once
// The per-frame callback on the one clock, at the surface's frame rate (60 a second while the
// application is active); it beats only while someone listens.

#include "platform/callback/CallbackList.h"
#include "platform/time/Clock.h"

#include <QObject>

#include <functional>

class Ticker {
public:
    using Id = CallbackId;
    // The frame at the active rate.
    static constexpr qint64 frameMs = 16;

    static Ticker &getInstance();

    // Runs fn once per frame until removed or the owner (when given) is destroyed.
    Id add(const QObject *owner, std::function<void()> fn);
    // Unknown ids are ignored; safe inside a frame callback (a removed callback is not called again).
    void remove(Id id);
    bool contains(Id id) const { return _frames.contains(id); }
    int count() const { return _frames.count(); }
    // Schedules the beat again when it is not scheduled on the current clock (tests swap clocks).
    void wake() { rearm(); }
    // Frames per second (1..240); a running beat takes the new period from now on.
    void setFrameRate(int fps);
    int frameRate() const { return _fps; }
    qint64 periodMs() const { return _periodMs; }

private:
    Ticker() = default;
    void beat();
    void rearm();

    CallbackList<> _frames;
    Clock::TimerId _beatId = 0;
    int _fps = 60;
    qint64 _periodMs = frameMs;
};
