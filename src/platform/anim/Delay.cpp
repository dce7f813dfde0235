/*
 * Keeps a process-wide table from clock timer ids to owners, beside the clock, which does the
 * actual timing. A call enters the table when scheduled and leaves when it runs or is cancelled
 * here; entries that ended elsewhere go at the next prune, which scheduling, owner-wide cancelling
 * and counting do first.
 */
#include "platform/anim/Delay.h"

#include <QPointer>

#include <unordered_map>

namespace {
// The pending calls by id, with their owners, so that cancelOf can find them.
std::unordered_map<Clock::TimerId, const QObject *> &registry()
{
    static std::unordered_map<Clock::TimerId, const QObject *> calls;
    return calls;
}

// Forgets calls that ran, were cancelled on the clock directly, or died with their owner.
void prune()
{
    const Clock &clock = Clock::instance();
    std::erase_if(registry(), [&](const auto &entry) { return !clock.isPending(entry.first); });
}
} // namespace

DelayedCall Delay::call(const QObject *owner, qint64 delayMs, std::function<void()> fn)
{
    prune();
    // The id exists only once callLater returns, yet the callback needs it, so both share this
    // cell.
    auto id = std::make_shared<Clock::TimerId>(0);
    *id = Clock::instance().callLater(delayMs, owner, [id, fn = std::move(fn)] {
        // Erased before fn runs, so fn no longer counts its own call as pending.
        registry().erase(*id);
        if (fn)
            fn();
    });
    registry().emplace(*id, owner);
    return DelayedCall(*id);
}

void Delay::cancelOf(const QObject *owner)
{
    // Calls made without an owner are stored under null, and would all match here.
    if (!owner)
        return;
    prune();
    for (auto it = registry().begin(); it != registry().end();) {
        if (it->second == owner) {
            Clock::instance().cancel(it->first);
            it = registry().erase(it);
        } else {
            ++it;
        }
    }
}

int Delay::pendingOf(const QObject *owner)
{
    prune();
    int count = 0;
    for (const auto &entry : registry())
        count += entry.second == owner ? 1 : 0;
    return count;
}

void DelayedCall::start(const QObject *owner, qint64 delayMs, std::function<void()> fn)
{
    // Without this, re-arming would leave the earlier call running with its id lost.
    cancel();
    *this = Delay::call(owner, delayMs, std::move(fn));
}

void DelayedCall::cancel()
{
    if (_id) {
        Clock::instance().cancel(_id);
        registry().erase(_id);
        _id = 0;
    }
}

bool DelayedCall::isPending() const
{
    return _id && Clock::instance().isPending(_id);
}
