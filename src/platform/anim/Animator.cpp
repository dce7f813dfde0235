#include "platform/anim/Animator.h"

#include <QDebug>
#include <QMetaObject>

#include <algorithm>
#include <cmath>

namespace {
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

std::vector<Animator::Track> Animator::makeTracks(QObject *target, std::vector<TweenProp> &props)
{
    std::vector<Track> tracks;
    tracks.reserve(props.size());
    for (TweenProp &prop : props) {
        Track track;
        track.name = prop.name;
        track.hasFrom = prop.hasFrom;
        track.from = prop.from;
        track.to = prop.to;
        if (prop.set) {
            track.get = std::move(prop.get);
            track.set = std::move(prop.set);
        } else {
            const QMetaObject *meta = target->metaObject();
            const int index = meta->indexOfProperty(prop.name.constData());
            const QMetaProperty property = index >= 0 ? meta->property(index) : QMetaProperty();
            if (!property.isValid() || !property.isReadable() || !property.isWritable() ||
                !isNumeric(property.metaType())) {
                qWarning() << "Tween: no numeric property" << prop.name << "on" << meta->className();
                continue;
            }
            track.property = property;
        }
        // The same name twice in one call: the later one wins.
        std::erase_if(tracks, [&](const Track &t) { return t.name == track.name; });
        tracks.push_back(std::move(track));
    }
    return tracks;
}

TweenHandle Animator::add(std::shared_ptr<Anim> anim)
{
    compact();
    if (!anim || !anim->target)
        return {};
    anim->id = _nextId++;
    anim->durationMs = std::max<qint64>(0, anim->durationMs);
    _anims.push_back(anim);
    const quint64 id = anim->id;
    if (anim->options.delayMs > 0) {
        anim->state = Anim::State::Waiting;
        anim->delayTimer = Clock::instance().callLater(anim->options.delayMs, anim->target, [this, id] {
            if (auto waiting = find(id); waiting && waiting->state == Anim::State::Waiting)
                start(waiting);
        });
    } else {
        start(anim);
    }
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
    anim->delayTimer = 0;
    if (!anim->target) {
        markDead(*anim);
        return;
    }
    overwrite(*anim);
    bool explicitFrom = false;
    for (Track &track : anim->tracks) {
        explicitFrom = explicitFrom || track.hasFrom;
        if (track.hasFrom)
            continue;
        if (track.set)
            track.from = track.get ? track.get() : track.to;
        else
            track.from = track.property.read(anim->target).toDouble();
    }
    if (anim->prepare)
        anim->prepare(*anim);
    anim->startMs = Clock::instance().nowMs();
    if (anim->durationMs <= 0) {
        finish(*anim);
        compact();
        return;
    }
    anim->state = Anim::State::Running;
    if (explicitFrom && !render(*anim, anim->options.ease.valueForProgress(0)))
        markDead(*anim);
    compact();
    updateTicker();
}

void Animator::overwrite(const Anim &anim)
{
    if (anim.tracks.empty())
        return;
    QList<QByteArray> names;
    for (const Track &track : anim.tracks)
        names.append(track.name);
    for (const auto &other : _anims)
        if (other.get() != &anim && other->state == Anim::State::Running && other->target == anim.target)
            removeTracks(*other, names);
}

void Animator::removeTracks(Anim &anim, const QList<QByteArray> &names)
{
    if (anim.tracks.empty())
        return;
    std::erase_if(anim.tracks, [&](const Track &t) { return names.contains(t.name); });
    if (anim.tracks.empty())
        markDead(anim);
}

void Animator::kill(quint64 id)
{
    if (auto anim = find(id))
        markDead(*anim);
    compact();
    updateTicker();
}

bool Animator::isActive(quint64 id) const
{
    auto anim = find(id);
    return anim && anim->state != Anim::State::Dead && anim->target;
}

void Animator::killOf(const QObject *target, const QList<QByteArray> *props)
{
    if (!target)
        return;
    for (const auto &anim : _anims) {
        if (anim->state == Anim::State::Dead || anim->target != target)
            continue;
        if (props)
            removeTracks(*anim, *props);
        else
            markDead(*anim);
    }
    compact();
    updateTicker();
}

bool Animator::isTweening(const QObject *target, const QByteArray &prop) const
{
    for (const auto &anim : _anims) {
        if (anim->state == Anim::State::Dead || !anim->target || anim->target != target)
            continue;
        if (prop.isEmpty())
            return true;
        for (const Track &track : anim->tracks)
            if (track.name == prop)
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
    ++_depth;
    const qint64 now = Clock::instance().nowMs();
    const std::vector<std::shared_ptr<Anim>> running = _anims;
    for (const auto &anim : running) {
        if (anim->state != Anim::State::Running)
            continue;
        if (!anim->target) {
            markDead(*anim);
            continue;
        }
        const qint64 elapsed = std::max<qint64>(0, now - anim->startMs);
        const qint64 duration = anim->durationMs;
        const int repeat = anim->options.repeat;
        if (repeat >= 0 && elapsed >= duration * (qint64(repeat) + 1)) {
            finish(*anim);
            continue;
        }
        const qint64 cycle = elapsed / duration;
        double progress = double(elapsed % duration) / double(duration);
        if (anim->options.yoyo && cycle % 2 == 1)
            progress = 1.0 - progress;
        if (!render(*anim, anim->options.ease.valueForProgress(progress))) {
            markDead(*anim);
            continue;
        }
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
        if (!anim.target)
            return false;
        double value = track.path ? track.path(eased) : track.from + (track.to - track.from) * eased;
        if (anim.options.round)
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
    markDead(anim);
    if (!render(anim, backAtStart ? 0.0 : 1.0))
        return;
    const auto onUpdate = anim.options.onUpdate;
    const auto onComplete = anim.options.onComplete;
    if (onUpdate)
        onUpdate();
    if (onComplete && anim.target)
        onComplete();
}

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
    const bool running = std::any_of(_anims.begin(), _anims.end(), [](const auto &anim) {
        return anim->state == Anim::State::Running && anim->target;
    });
    Ticker &ticker = Ticker::getInstance();
    if (running) {
        if (!_tickerId || !ticker.contains(_tickerId))
            _tickerId = ticker.add(nullptr, [this] { tick(); });
        else
            ticker.wake();
    } else if (_tickerId) {
        ticker.remove(_tickerId);
        _tickerId = 0;
    }
}
