#pragma once
// The engine behind Tween and Throw: keeps the tweens, starts them after their delays and steps the
// running ones on the frame ticker (which it leaves idle when nothing runs).

#include "platform/anim/Ticker.h"
#include "platform/anim/Tween.h"
#include "platform/time/Clock.h"

#include <QEasingCurve>
#include <QMetaProperty>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class Animator {
public:
    struct Track {
        QByteArray name;
        QByteArray key; // what overwrite and kill go by: "autoAlpha" is "alpha"
        bool round = false;
        QMetaProperty property; // valid unless custom
        std::function<double()> get;
        std::function<void(double)> set;
        bool hasFrom = false;
        double from = 0;
        double to = 0;
        // When set, maps the eased progress to the value instead of from..to.
        std::function<double(double)> path;
    };
    struct Anim {
        enum class State { Waiting, Running, Dead };
        quint64 id = 0;
        QPointer<QObject> target;
        qint64 durationMs = 0;
        TweenOptions options;
        std::vector<Track> tracks;
        // Runs at the start, after the start values were read: may set paths and the duration.
        std::function<void(Anim &)> prepare;
        State state = State::Waiting;
        qint64 startMs = 0;
        Clock::TimerId delayTimer = 0;
    };

    static Animator &getInstance();

    // Makes the tracks of props for target, rounded as props and roundAll say. A name the target
    // cannot tween is an error (logged as critical): ok becomes false and no tween should be made.
    static std::vector<Track> makeTracks(QObject *target, std::vector<TweenProp> &props, bool roundAll,
                                         bool *ok);
    static QByteArray overwriteKey(const QByteArray &name);

    TweenHandle add(std::shared_ptr<Anim> anim);
    void kill(quint64 id);
    bool isActive(quint64 id) const;
    void killOf(const QObject *target, const QList<QByteArray> *props);
    void killTree(const QObject *root);
    bool isTweening(const QObject *target, const QByteArray &prop) const;
    int activeCount() const;

private:
    Animator() = default;
    std::shared_ptr<Anim> find(quint64 id) const;
    void start(const std::shared_ptr<Anim> &anim);
    void overwrite(Anim &anim);
    void removeTracks(Anim &anim, const QList<QByteArray> &keys);
    void tick();
    // Sets every track at the eased progress; false when the target is gone.
    bool render(Anim &anim, double eased);
    void finish(Anim &anim);
    void markDead(Anim &anim);
    void compact();
    void updateTicker();

    std::vector<std::shared_ptr<Anim>> _anims;
    quint64 _nextId = 1;
    Ticker::Id _tickerId = 0;
    int _depth = 0; // > 0 while ticking: dead entries are swept afterwards
};
