#include "platform/anim/Ticker.h"

#include <algorithm>

Ticker &Ticker::getInstance()
{
    static Ticker ticker;
    return ticker;
}

Ticker::Id Ticker::add(const QObject *owner, std::function<void()> fn)
{
    const Id id = _frames.add(owner, std::move(fn));
    rearm();
    return id;
}

void Ticker::remove(Id id)
{
    _frames.remove(id);
    rearm();
}

void Ticker::setFrameRate(int fps)
{
    fps = std::clamp(fps, 1, 240);
    if (fps == _fps)
        return;
    _fps = fps;
    _periodMs = 1000 / fps;
    if (_beatId) {
        Clock::instance().cancel(_beatId);
        _beatId = 0;
    }
    rearm();
}

void Ticker::rearm()
{
    Clock &clock = Clock::instance();
    if (_frames.isEmpty()) {
        if (_beatId) {
            clock.cancel(_beatId);
            _beatId = 0;
        }
        return;
    }
    // A test may have swapped the clock under us: a beat id of the old clock is no longer pending.
    if (!_beatId || !clock.isPending(_beatId))
        _beatId = clock.callEvery(_periodMs, nullptr, [this] { beat(); });
}

void Ticker::beat()
{
    _frames.dispatch();
    rearm();
}
