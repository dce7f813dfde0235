/*
 * Moves numeric values of a target from start to end over time. add() lists a tween and starts it
 * at once or after its delay; start() settles conflicts with other tweens, reads the start values
 * and attaches the ticker. The ticker then calls tick(), which renders each running tween and
 * passes the last step to finish(). A stopped tween is first marked dead, and compact() sweeps the
 * list later, so loops and callbacks never lose an entry under them during a tick.
 */
#include "platform/anim/Animator.h"

#include <QGraphicsObject>
#include <QLoggingCategory>
#include <QMetaObject>

#include <algorithm>
#include <cmath>

namespace {
Q_LOGGING_CATEGORY(lcTween, "zdrvx.tween")

bool isAlpha(const QByteArray &name)
{
    return name == "alpha" || name == "autoAlpha";
}

// root itself, or an object below it by object parent (a node's filters) or by display-tree parent.
bool isUnder(const QObject *object, const QObject *root, int depth = 0)
{
    // The depth limit stops the walk on an overlong parent chain; anything deeper counts as not
    // under root.
    if (!object || depth > 256)
        return false;
    if (object == root || isUnder(object->parent(), root, depth + 1))
        return true;
    const auto *item = qobject_cast<const QGraphicsObject *>(object);
    // The display parent is followed only when it differs from the object parent, as the same
    // branch would otherwise be walked twice.
    return item && item->parentObject() != object->parent() && isUnder(item->parentObject(), root, depth + 1);
}

// Accepts the number types whose value can be read as a double and written back from one.
bool isNumeric(const QMetaType &type)
{
    switch (type.id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}
} // namespace

Animator &Animator::getInstance()
{
    static Animator animator;
    return animator;
}

QByteArray Animator::overwriteKey(const QByteArray &name)
{
    // "alpha" and "autoAlpha" share a key, so a tween of one replaces or kills a tween of the
    // other.
    return isAlpha(name) ? QByteArrayLiteral("alpha") : name;
}

std::vector<Animator::Track> Animator::makeTracks(QObject *target, std::vector<TweenProp> &props,
                                                  bool roundAll, bool *ok)
{
    *ok = true;
    std::vector<Track> tracks;
    tracks.reserve(props.size());
    for (TweenProp &prop : props) {
        Track track;
        track.name = prop.name;
        track.key = overwriteKey(prop.name);
        // Opacity in whole numbers would only ever be 0 or 1.
        track.round = !isAlpha(prop.name) && prop.round.value_or(roundAll);
        track.hasFrom = prop.hasFrom;
        track.from = prop.from;
        track.to = prop.to;
        // A custom setter bypasses the property lookup. Its functions are moved out of props, so
        // the caller cannot use the same list again.
        if (prop.set) {
            track.get = std::move(prop.get);
            track.set = std::move(prop.set);
        } else {
            const QMetaObject *meta = target->metaObject();
            const int index = meta->indexOfProperty(prop.name.constData());
            const QMetaProperty property = index >= 0 ? meta->property(index) : QMetaProperty();
            if (!property.isValid() || !property.isReadable() || !property.isWritable() ||
                !isNumeric(property.metaType())) {
                qCCritical(lcTween) << "no numeric property" << prop.name << "on" << meta->className()
                                    << target->objectName() << "- the tween is not made";
                *ok = false;
                // One bad name discards the tracks already made too, so a tween is never built
                // from part of its properties.
                return {};
            }
            track.property = property;
        }
        // The same name twice in one call: the later one wins.
        std::erase_if(tracks, [&](const Track &t) { return t.key == track.key; });
        tracks.push_back(std::move(track));
    }
    return tracks;
}

TweenHandle Animator::add(std::shared_ptr<Anim> anim)
{
    compact();
    if (!anim || !anim->target)
        return {};
    // Ids grow with each call, and overwrite() relies on this to tell which of two tweens was made
    // later.
    anim->id = _nextId++;
    anim->durationMs = std::max<qint64>(0, anim->durationMs);
    // The entry must be listed before the delay is set up, since the callback finds the tween by
    // id and does nothing once it has been killed and swept.
    _anims.push_back(anim);
    const quint64 id = anim->id;
    if (anim->options.delayMs > 0) {
        anim->state = Anim::State::Waiting;
        // Not bound to the target: Delay::cancelOf(target) must not strand a tween that waits (a tween
        // whose target died is dropped when it would start).
        anim->delayTimer = Clock::instance().callLater(anim->options.delayMs, nullptr, [this, id] {
            if (auto waiting = find(id); waiting && waiting->state == Anim::State::Waiting)
                start(waiting);
        });
    } else {
        start(anim);
    }
    // A tween of zero duration is already finished here, and isActive() gives false for its id.
    return TweenHandle(id);
}

std::shared_ptr<Animator::Anim> Animator::find(quint64 id) const
{
    for (const auto &anim : _anims)
        if (anim->id == id)
            return anim;
    return nullptr;
}

void Animator::start(const std::shared_ptr<Anim> &anim)
{
    // The timer has fired or was never set; clearing it keeps markDead() from cancelling an id
    // that is no longer its own.
    anim->delayTimer = 0;
    if (!anim->target) {
        markDead(*anim);
        return;
    }
    // Conflicts are settled before start values are read, so tracks lost to a newer tween are not
    // touched.
    overwrite(*anim);
    if (anim->state == Anim::State::Dead) {
        compact();
        return; // every property is run by a newer tween
    }
    bool explicitFrom = false;
    for (Track &track : anim->tracks) {
        explicitFrom = explicitFrom || track.hasFrom;
        if (track.hasFrom)
            continue;
        // Without a getter the start equals the end, so the value stays at the end value
        // throughout unless a path is set.
        if (track.set)
            track.from = track.get ? track.get() : track.to;
        else
            track.from = track.property.read(anim->target).toDouble();
    }
    if (anim->prepare)
        anim->prepare(*anim);
    // Taken here and not in add(), so the delay does not count as running time.
    anim->startMs = Clock::instance().nowMs();
    // Tested after prepare, which may change the duration. Finishing here also keeps a zero
    // duration away from the divisions in tick().
    if (anim->durationMs <= 0) {
        finish(*anim);
        compact();
        return;
    }
    anim->state = Anim::State::Running;
    // A given start value is shown at once instead of at the next tick. A value read from the
    // target needs no such step, as it is already in place.
    if (explicitFrom && !render(*anim, anim->options.ease.valueForProgress(0)))
        markDead(*anim);
    compact();
    updateTicker();
}

// Works by property, not by whole tween: if tween 3 runs x and y and tween 5 starts on x, tween 3
// goes on with y. If tween 4 was still waiting when tween 6 took x, tween 4 loses x when it
// starts. Waiting tweens are passed over, because they settle this at their own start.
void Animator::overwrite(Anim &anim)
{
    if (anim.tracks.empty())
        return;
    QList<QByteArray> mine;
    for (const Track &track : anim.tracks)
        mine.append(track.key);
    for (const auto &other : _anims) {
        if (other.get() == &anim || other->state != Anim::State::Running || other->target != anim.target)
            continue;
        if (other->id < anim.id) {
            removeTracks(*other, mine);
        } else {
            // A tween that waited for its delay yields to one made after it.
            QList<QByteArray> theirs;
            for (const Track &track : other->tracks)
                theirs.append(track.key);
            removeTracks(anim, theirs);
            if (anim.state == Anim::State::Dead)
                return;
        }
    }
}

void Animator::removeTracks(Anim &anim, const QList<QByteArray> &keys)
{
    // A tween made without tracks still serves as a timer for its callbacks, so it must not be
    // taken for one that has just lost its last track.
    if (anim.tracks.empty())
        return;
    std::erase_if(anim.tracks, [&](const Track &t) { return keys.contains(t.key); });
    if (anim.tracks.empty())
        markDead(anim);
}

// Stops the tween where it stands: no end value is set and onComplete is not called.
void Animator::kill(quint64 id)
{
    if (auto anim = find(id))
        markDead(*anim);
    compact();
    updateTicker();
}

// A tween waiting for its delay counts as active too.
bool Animator::isActive(quint64 id) const
{
    auto anim = find(id);
    return anim && anim->state != Anim::State::Dead && anim->target;
}

// A null props stops everything on the target, while an empty list stops nothing. A tween that
// keeps other tracks runs on.
void Animator::killOf(const QObject *target, const QList<QByteArray> *props)
{
    if (!target)
        return;
    QList<QByteArray> keys;
    if (props)
        for (const QByteArray &name : *props)
            keys.append(overwriteKey(name));
    for (const auto &anim : _anims) {
        if (anim->state == Anim::State::Dead || anim->target != target)
            continue;
        if (props)
            removeTracks(*anim, keys);
        else
            markDead(*anim);
    }
    compact();
    updateTicker();
}

void Animator::killTree(const QObject *root)
{
    if (!root)
        return;
    for (const auto &anim : _anims)
        if (anim->state != Anim::State::Dead && anim->target && isUnder(anim->target, root))
            markDead(*anim);
    compact();
    updateTicker();
}

bool Animator::isTweening(const QObject *target, const QByteArray &prop) const
{
    for (const auto &anim : _anims) {
        if (anim->state == Anim::State::Dead || !anim->target || anim->target != target)
            continue;
        // An empty name asks whether the target has any tween, waiting ones included.
        if (prop.isEmpty())
            return true;
        const QByteArray key = overwriteKey(prop);
        for (const Track &track : anim->tracks)
            if (track.key == key)
                return true;
    }
    return false;
}

int Animator::activeCount() const
{
    return int(std::count_if(_anims.begin(), _anims.end(), [](const auto &anim) {
        return anim->state != Anim::State::Dead && anim->target;
    }));
}

void Animator::tick()
{
    // Holds compact() back until the pass is over, even when a callback calls kill() or add().
    ++_depth;
    const qint64 now = Clock::instance().nowMs();
    // Callbacks may add tweens and so reallocate _anims; the copy keeps the loop valid and its
    // entries alive. Tweens added meanwhile get their first step in a later tick.
    const std::vector<std::shared_ptr<Anim>> running = _anims;
    for (const auto &anim : running) {
        // Tested for each entry in turn, because a callback earlier in this pass may have killed
        // it.
        if (anim->state != Anim::State::Running)
            continue;
        if (!anim->target) {
            markDead(*anim);
            continue;
        }
        const qint64 elapsed = std::max<qint64>(0, now - anim->startMs);
        const qint64 duration = anim->durationMs;
        const int repeat = anim->options.repeat;
        // repeat counts the extra runs: 200 ms with repeat 2 ends at 600 ms. A negative repeat
        // goes on until the tween is stopped or its target dies.
        if (repeat >= 0 && elapsed >= duration * (qint64(repeat) + 1)) {
            finish(*anim);
            continue;
        }
        // With a duration of 200, 250 ms elapsed gives cycle 1 and progress 0.25. A yoyo runs odd
        // cycles backwards, so it shows 0.75 there.
        const qint64 cycle = elapsed / duration;
        double progress = double(elapsed % duration) / double(duration);
        if (anim->options.yoyo && cycle % 2 == 1)
            progress = 1.0 - progress;
        if (!render(*anim, anim->options.ease.valueForProgress(progress))) {
            markDead(*anim);
            continue;
        }
        // A setter may have killed the tween during render(), and then no update is reported.
        if (anim->options.onUpdate && anim->state == Anim::State::Running) {
            const auto onUpdate = anim->options.onUpdate;
            onUpdate();
        }
    }
    --_depth;
    compact();
    updateTicker();
}

bool Animator::render(Anim &anim, double eased)
{
    for (const Track &track : anim.tracks) {
        // Tested before each track, since a custom setter may have deleted the target.
        if (!anim.target)
            return false;
        double value = track.path ? track.path(eased) : track.from + (track.to - track.from) * eased;
        // Halves go up in both directions: 2.5 becomes 3 and -2.5 becomes -2.
        if (track.round)
            value = std::floor(value + 0.5);
        if (track.set)
            track.set(value);
        else
            track.property.write(anim.target, value);
    }
    return !anim.target.isNull();
}

void Animator::finish(Anim &anim)
{
    const int repeat = anim.options.repeat;
    // An odd number of repeats of a yoyo ends where it began.
    const bool backAtStart = anim.options.yoyo && repeat > 0 && repeat % 2 == 1;
    // Marked dead before the last render and the callbacks, so a tween they start on the same
    // target finds this one out of the way and isActive() already gives false.
    markDead(anim);
    // Uses exactly 0 or 1 instead of the ease, so a track without a path ends on its given value,
    // whatever the curve.
    if (!render(anim, backAtStart ? 0.0 : 1.0))
        return;
    const auto onUpdate = anim.options.onUpdate;
    const auto onComplete = anim.options.onComplete;
    if (onUpdate)
        onUpdate();
    // onUpdate may have deleted the target, so it is tested again.
    if (onComplete && anim.target)
        onComplete();
}

// Leaves the entry in the list, because callers such as killOf() are still looping over it. A
// pending delay is cancelled so that it cannot fire for a dead tween.
void Animator::markDead(Anim &anim)
{
    anim.state = Anim::State::Dead;
    if (anim.delayTimer) {
        Clock::instance().cancel(anim.delayTimer);
        anim.delayTimer = 0;
    }
}

void Animator::compact()
{
    if (_depth > 0)
        return;
    std::erase_if(_anims, [](const auto &anim) { return anim->state == Anim::State::Dead || !anim->target; });
}

void Animator::updateTicker()
{
    // Waiting tweens need no ticker, since the clock starts them and start() then calls this
    // again.
    const bool running = std::any_of(_anims.begin(), _anims.end(), [](const auto &anim) {
        return anim->state == Anim::State::Running && anim->target;
    });
    Ticker &ticker = Ticker::getInstance();
    if (running) {
        // The stored id may no longer be known to the ticker, in which case tick() is registered
        // anew. It is added without an owner, so it has to be removed below once nothing runs.
        if (!_tickerId || !ticker.contains(_tickerId))
            _tickerId = ticker.add(nullptr, [this] { tick(); });
        else
            ticker.wake();
    } else if (_tickerId) {
        ticker.remove(_tickerId);
        _tickerId = 0;
    }
}
