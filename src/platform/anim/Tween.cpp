/*
 * Builds animations and hands them to the shared animator, which runs them; the handles hold only
 * an id and ask the animator about it. A tween is made in one order: target check, options,
 * tracks, then add, so one that fails on the way never reaches the animator. Motion along a curve
 * adds a prepare step that builds the curve from the starting position.
 */
#include "platform/anim/Tween.h"

#include "platform/anim/Animator.h"
#include "platform/anim/CatmullRomPath.h"

#include <memory>

TweenProp TweenProp::custom(const char *name, std::function<double()> get, std::function<void(double)> set,
                            double to)
{
    TweenProp prop(name, to);
    prop.get = std::move(get);
    prop.set = std::move(set);
    return prop;
}

bool TweenHandle::isActive() const
{
    // Id 0 means no tween, as in the handle returned when one could not be made.
    return _id && Animator::getInstance().isActive(_id);
}

void TweenHandle::kill()
{
    if (_id)
        Animator::getInstance().kill(_id);
}

TweenHandle Tween::to(QObject *target, qint64 durationMs, std::vector<TweenProp> props, TweenOptions options)
{
    if (!target)
        return {};
    auto anim = std::make_shared<Animator::Anim>();
    anim->target = target;
    anim->durationMs = durationMs;
    anim->options = std::move(options);
    bool ok = false;
    // Comes after options is filled, because the tracks take the tween's round setting from it.
    anim->tracks = Animator::makeTracks(target, props, anim->options.round, &ok);
    if (!ok)
        return {};
    return Animator::getInstance().add(std::move(anim));
}

TweenHandle Tween::fromTo(QObject *target, qint64 durationMs, std::vector<TweenProp> props,
                          TweenOptions options)
{
    // Needs no code of its own: each property carries its start value and hasFrom flag.
    return to(target, durationMs, std::move(props), std::move(options));
}

TweenHandle Tween::along(QObject *target, qint64 durationMs, const QList<QPointF> &points,
                         TweenOptions options, const char *xProp, const char *yProp)
{
    if (!target)
        return {};
    const QPointF last = points.isEmpty() ? QPointF() : points.last();
    std::vector<TweenProp> props{{xProp, last.x()}, {yProp, last.y()}};
    auto anim = std::make_shared<Animator::Anim>();
    anim->target = target;
    anim->durationMs = durationMs;
    anim->options = std::move(options);
    bool ok = false;
    anim->tracks = Animator::makeTracks(target, props, anim->options.round, &ok);
    if (!ok)
        return {};
    // The curve needs one track per coordinate; with any other count the tween is still added, but
    // moves nothing.
    if (anim->tracks.size() != 2) {
        anim->tracks.clear();
    } else {
        // The names are copied into byte arrays, as the caller's pointers may be gone when this
        // runs.
        anim->prepare = [points, last, xName = QByteArray(xProp),
                         yName = QByteArray(yProp)](Animator::Anim &a) {
            // A kill of one of the two during the delay leaves the other to follow its half of the curve.
            Animator::Track *x = nullptr;
            Animator::Track *y = nullptr;
            // Any track not named xName is taken as y.
            for (Animator::Track &track : a.tracks)
                (track.name == xName ? x : y) = &track;
            // The starting position becomes the first point of the curve. A killed coordinate
            // borrows the last point's: with x gone, y at 10 and a last point of (100, 40), the
            // curve starts at (100, 10).
            QList<QPointF> through{QPointF(x ? x->from : last.x(), y ? y->from : last.y())};
            through.append(points);
            // Both tracks share one curve, so equal progress gives the x and y of the same point.
            auto path = std::make_shared<CatmullRomPath>(through);
            if (x)
                x->path = [path](double p) { return path->pointAt(p).x(); };
            if (y)
                y->path = [path](double p) { return path->pointAt(p).y(); };
        };
    }
    return Animator::getInstance().add(std::move(anim));
}

void Tween::killOf(const QObject *target)
{
    // A null list stands for all properties; the overload below passes its own list.
    Animator::getInstance().killOf(target, nullptr);
}

void Tween::killOf(const QObject *target, const QList<QByteArray> &props)
{
    Animator::getInstance().killOf(target, &props);
}

void Tween::killTree(const QObject *root)
{
    Animator::getInstance().killTree(root);
}

bool Tween::isTweening(const QObject *target, const QByteArray &prop)
{
    return Animator::getInstance().isTweening(target, prop);
}

int Tween::activeCount()
{
    return Animator::getInstance().activeCount();
}
