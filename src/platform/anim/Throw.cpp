/*
 * Turns a throw into a one-track animation for the animator. Duration and end depend on the value
 * the property has at the start, so they are planned in prepare, not here.
 */
#include "platform/anim/Throw.h"

#include "platform/anim/Animator.h"
#include "platform/anim/ThrowPath.h"

#include <memory>

TweenHandle Throw::to(QObject *target, TweenProp prop, const ThrowParams &params, TweenOptions options)
{
    if (!target)
        return {};
    auto anim = std::make_shared<Animator::Anim>();
    anim->target = target;
    // Copied out before options is changed and moved; prepare needs it later.
    const QEasingCurve ease = options.ease;
    // The path applies the ease itself; the engine walks it linearly in time.
    options.ease = Ease::linear();
    anim->options = std::move(options);
    std::vector<TweenProp> props{std::move(prop)};
    bool ok = false;
    anim->tracks = Animator::makeTracks(target, props, anim->options.round, &ok);
    if (!ok)
        return {};
    anim->prepare = [params, ease](Animator::Anim &a) {
        if (a.tracks.empty())
            return;
        auto path = std::make_shared<ThrowPath>(a.tracks[0].from, params, ease);
        a.durationMs = path->durationMs();
        a.tracks[0].to = path->end();
        // Turns progress into milliseconds: 0.5 of an 800 ms throw reads the path at 400.
        a.tracks[0].path = [path](double p) { return path->valueAt(p * double(path->durationMs())); };
    };
    return Animator::getInstance().add(std::move(anim));
}
