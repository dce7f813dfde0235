#pragma once
// While it lives, a picture's views run on the manual clock against an empty dispatcher and data; its end
// deletes what they left for later, empties both again and brings the real clock back.

#include "data/MainData.h"
#include "dispatcher/MainDispatcher.h"
#include "platform/time/Clock.h"

#include <QCoreApplication>

class ViewStateScope {
public:
    ViewStateScope() : _clock(Clock::useManual())
    {
        MainDispatcher::reset();
        MainData::reset();
    }
    ~ViewStateScope()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MainDispatcher::reset();
        MainData::reset();
        Clock::useReal();
    }
    ViewStateScope(const ViewStateScope &) = delete;
    ViewStateScope &operator=(const ViewStateScope &) = delete;

    Clock &clock() { return _clock; }

private:
    Clock &_clock;
};
