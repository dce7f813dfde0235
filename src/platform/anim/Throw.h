#pragma once
// An inertial throw of one property: it leaves at a speed, slows with a resistance and comes to rest
// inside its bounds (running past one and back within the overshoot time), between a least and a
// greatest duration. The ease (TweenOptions::ease) shapes the deceleration; strongOut suits touch lists.

#include "platform/anim/Tween.h"

struct ThrowParams {
    double velocity = 0; // units per second at the start
    double min = 0;      // bounds of the resting place
    double max = 0;
    double resistance = 100; // units per second of speed lost each second
    qint64 minDurationMs = 250;
    qint64 maxDurationMs = 10000;
    qint64 overshootMs = 1000; // longest run past a bound and back
};

class Throw {
public:
    // Throws the property of target; the throw takes the property's value when it starts. A new tween
    // of the property replaces it, as it replaces any tween.
    static TweenHandle to(QObject *target, TweenProp prop, const ThrowParams &params,
                          TweenOptions options = {});
};
