/*
 * Forwards to a clock timer; the stored period is read only on start.
 */
#include "platform/anim/RepeatTimer.h"

void RepeatTimer::start(const QObject *owner, std::function<void()> fn)
{
    _timer.startRepeating(owner, _periodMs, std::move(fn));
}

void RepeatTimer::stop()
{
    _timer.stop();
}

bool RepeatTimer::isRunning() const
{
    return _timer.isActive();
}
