#include "platform/anim/RepeatTimer.h"

void RepeatTimer::start(const QObject *owner, std::function<void()> fn)
{
    stop();
    _id = Clock::instance().callEvery(_periodMs, owner, std::move(fn));
}

void RepeatTimer::stop()
{
    if (_id) {
        Clock::instance().cancel(_id);
        _id = 0;
    }
}

bool RepeatTimer::isRunning() const
{
    return _id && Clock::instance().isPending(_id);
}
