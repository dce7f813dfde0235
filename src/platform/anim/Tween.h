#pragma once
// Tweens of numeric properties of any QObject on the one clock: to/fromTo, motion along a curve,
// overwrite by property and kill. A tween dies with its target and never calls back after it.
// "alpha" and "autoAlpha" are one property for overwrite and kill. A property the target cannot
// tween is an error: the tween is not made.
//
//   Tween::to(node, 300, {{"x", 100}, {"alpha", 0}}, {.ease = Ease::strongOut(), .onComplete = done});

#include "platform/anim/Ease.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointF>

#include <functional>
#include <optional>
#include <vector>

// One tweened property: a Q_PROPERTY by name, or a getter/setter pair under a name.
struct TweenProp {
    TweenProp(const char *name, double to) : name(name), to(to) {}
    TweenProp(const char *name, double from, double to) : name(name), to(to), hasFrom(true), from(from) {}
    // No end value: for motions that compute their own (a throw).
    TweenProp(const char *name) : name(name) {}
    static TweenProp custom(const char *name, std::function<double()> get, std::function<void(double)> set,
                            double to);
    // Rounds this property's values, or keeps them exact, whatever the tween's round option says.
    TweenProp &rounded(bool on = true)
    {
        round = on;
        return *this;
    }

    QByteArray name;
    double to = 0;
    bool hasFrom = false;
    double from = 0;
    std::function<double()> get;
    std::function<void(double)> set;
    std::optional<bool> round;
};

struct TweenOptions {
    QEasingCurve ease = Ease::standard();
    qint64 delayMs = 0;
    int repeat = 0;     // cycles after the first; -1 repeats endlessly
    bool yoyo = false;  // with repeat: every other cycle runs backwards
    bool round = false; // values set are whole numbers, halves upward; never alpha's (see TweenProp::rounded)
    std::function<void()> onUpdate{};
    std::function<void()> onComplete{};
};

// Refers to one tween; harmless after the tween ended or was killed.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(quint64 id) : _id(id) {}
    // Waiting for its delay or running.
    bool isActive() const;
    // Stops it where it is, without its complete callback.
    void kill();
    quint64 id() const { return _id; }

private:
    quint64 _id = 0;
};

class Tween {
public:
    // Tweens each property from its value when the tween starts (after the delay) to the given end.
    // Starting replaces the running tweens of the same properties of the target made before it; a
    // property that a newer tween already runs is left to that one. Others keep running.
    // Duration 0 sets the end values and runs the callbacks at once.
    static TweenHandle to(QObject *target, qint64 durationMs, std::vector<TweenProp> props,
                          TweenOptions options = {});
    // As to(); properties given with a start value begin there.
    static TweenHandle fromTo(QObject *target, qint64 durationMs, std::vector<TweenProp> props,
                              TweenOptions options = {});
    // Moves two properties from their current values along a smooth curve (Catmull-Rom) that passes
    // through every point, ending at the last; the speed along the curve follows the ease.
    static TweenHandle along(QObject *target, qint64 durationMs, const QList<QPointF> &points,
                             TweenOptions options = {}, const char *xProp = "x", const char *yProp = "y");

    // Kills every tween of the target, or only its tweens of the named properties (a tween that
    // still has other properties keeps running them). No complete callbacks.
    static void killOf(const QObject *target);
    static void killOf(const QObject *target, const QList<QByteArray> &props);
    // Kills the tweens of root and of everything under it: its child objects (a node's filters) and
    // the items below it in the display tree with their filters. No complete callbacks.
    static void killTree(const QObject *root);
    static bool isTweening(const QObject *target, const QByteArray &prop = {});
    // Tweens waiting or running, all targets.
    static int activeCount();
};
