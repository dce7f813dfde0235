/*
 * Turns presses on a track, a thumb and two arrows into a thumb position and a value in steps of 1
 * / precision. The bound parts start a phase; during a track or drag phase the stage's pointer
 * moves flow through pointerMoved() into trackCalc() or dragCalc(), which move the thumb with
 * glideTo() and then report the value. Arrows move the thumb directly and repeat on timers.
 * Starting a phase first ends the previous one, so their watches and timers never overlap. The
 * owner's callbacks may destroy the engine, which dictates the order of many steps.
 */
#include "quobits/scroll/QBScrollbar.h"

#include "assets/style/ScrollBarStyle.h"
#include "platform/anim/Tween.h"
#include "platform/display/DisplayNode.h"
#include "platform/display/Stage.h"
#include "view/widget/ControlBinding.h"

#include <cmath>

QBScrollbar::QBScrollbar(QObject *parent) : QObject(parent) {}

QBScrollbar::~QBScrollbar()
{
    endPhase();
    unbindAll();
}

void QBScrollbar::initialize(Updater updater, bool vertical, bool useArrows, qreal arrowStep,
                             bool reversePercent, bool snap, qreal precision)
{
    _funcUpdater = std::move(updater);
    _bolVertical = vertical;
    _bolUseArrows = useArrows;
    _numArrowIncDecAmt = arrowStep;
    _bolReversePer = reversePercent;
    _bolSnap = snap;
    // The number of steps over the full range. It must be above zero, because reportPosition()
    // divides by it.
    _numPrecision = precision;

    // The track and arrows must be set before this call, since their parts are looked up and bound
    // here.
    if (_mcTrack) {
        _mcBG = _mcTrack->part(QStringLiteral("mcBG"));
        _mcDrag = _mcTrack->part(QStringLiteral("mcDrag"));
    }

    // The thumb's start position stands for 1 when reversed. This initial value is not reported to
    // the updater.
    _numPercent = _bolReversePer ? 1 : 0;
    _numXYMin = 0;
    _numXYMax = range();

    if (_mcBG)
        bind(
            _mcBG, [this] { beginPhase(Phase::Track, _mcBG); }, [this] { endPhase(); });
    if (_mcDrag)
        bind(
            _mcDrag, [this] { beginPhase(Phase::Drag, _mcDrag); }, [this] { endPhase(); });

    if (_bolUseArrows) {
        if (_mcUpLeft && _mcDownRight) {
            bind(
                _mcDownRight, [this] { arrowPressed(1); }, [this] { endPhase(); });
            bind(
                _mcUpLeft, [this] { arrowPressed(-1); }, [this] { endPhase(); });
            _objTimer = std::make_unique<RepeatTimer>(scrollBarStyle().arrowRepeatMs);
        }
    } else {
        for (DisplayNode *arrow : {_mcUpLeft.data(), _mcDownRight.data()})
            if (arrow)
                arrow->setVisible(false);
    }
}

ControlBinding *QBScrollbar::bind(DisplayNode *part, std::function<void()> pressed,
                                  std::function<void()> released)
{
    auto *b = new ControlBinding(part);
    b->setLookTarget(nullptr); // the engine's owner draws its own looks
    // A binding is deleted later, not at once, so it can outlast the engine; its hooks therefore
    // check that the engine still exists.
    QPointer<QBScrollbar> self(this);
    b->onPressStart = [self, pressed = std::move(pressed)] {
        if (self)
            pressed();
    };
    b->onPressEnd = [self, released = std::move(released)](bool) {
        if (self)
            released();
    };
    b->enable();
    _bindings.append(b);
    return b;
}

void QBScrollbar::unbindAll()
{
    // The list is emptied before the loop, so a nested call finds nothing left to unbind.
    for (const QPointer<ControlBinding> &b : std::exchange(_bindings, {})) {
        if (!b)
            continue;
        b->disable();     // no listener, no stage watch, no hand cursor: no hook can run again
        b->deleteLater(); // not at once: clear() may run inside one of its hooks
    }
}

void QBScrollbar::clear()
{
    endPhase();
    unbindAll();
    if (_objTimer) {
        _objTimer->stop();
        _objTimer.reset();
    }
    // Nothing the owner gave is called any more, whatever calls the engine after its end.
    _funcUpdater = nullptr;
    _funcUpdatePer = nullptr;
}

qreal QBScrollbar::lengthOf(const DisplayNode *node) const
{
    if (!node)
        return 0;
    return _bolVertical ? node->height() : node->width();
}

qreal QBScrollbar::axisOf(const QPointF &p) const
{
    return _bolVertical ? p.y() : p.x();
}

qreal QBScrollbar::range() const
{
    // A track of 200 with a thumb of 50 leaves 150 to move in. A thumb longer than its track gives
    // 0, not a negative range.
    return std::max<qreal>(0, lengthOf(_mcBG) - lengthOf(_mcDrag));
}

qreal QBScrollbar::thumbPosition() const
{
    if (!_mcDrag)
        return 0;
    return axisOf(_mcDrag->pos());
}

qreal QBScrollbar::pointerOnTrack(const QPointF &stagePos) const
{
    return _mcTrack ? axisOf(_mcTrack->globalToLocal(stagePos)) : 0;
}

qreal QBScrollbar::clampToTrack(qreal position) const
{
    // Uses the range as it is now, so a thumb or track resized after initialize() is respected.
    return std::min(std::max(position, _numXYMin), range());
}

qreal QBScrollbar::stepsOf(qreal position) const
{
    const qreal r = range();
    if (r <= 0)
        return 0; // no room to move: the thumb is at its start
    // Rounds to the nearest step: position 50 in a range of 150 with precision 100 is 33.33, so
    // step 33. The value is then 0.33, or 0.67 when reversed.
    return std::floor(position * _numPrecision / r + 0.5);
}

bool QBScrollbar::glideTo(qreal position, qint64 ms)
{
    // This callback gets the raw position, not the value, and hears it before the thumb moves. The
    // local copy keeps the function alive if the callback replaces it or destroys the engine. A
    // false result tells callers that the engine is gone and no member may be touched.
    if (_funcUpdatePer) {
        QPointer<QBScrollbar> self(this);
        auto per = _funcUpdatePer;
        per(position);
        if (!self)
            return false;
    }
    if (_mcDrag) {
        const char *axis = _bolVertical ? "y" : "x";
        Tween::to(_mcDrag, std::max<qint64>(0, ms), {TweenProp(axis, position).rounded(_bolSnap)},
                  {.ease = scrollBarStyle().glideEase});
    }
    return true;
}

void QBScrollbar::reportPosition(qreal position)
{
    // Counted in whole steps, so that a reversed value is as exact a multiple of 1 / precision.
    const qreal steps = stepsOf(position);
    report((_bolReversePer ? _numPrecision - steps : steps) / _numPrecision);
}

void QBScrollbar::report(qreal value)
{
    // Movement within one step stays silent: in a range of 150 with precision 10, positions 60 and
    // 65 are both step 4.
    if (value == _numPercent)
        return;
    // Stored before the updater runs, so that a nested report of the same value stops at the check
    // above.
    _numPercent = value;
    if (_funcUpdater) {
        auto updater = _funcUpdater; // the updater may drop the engine
        updater(value);
    }
}

void QBScrollbar::reset(bool notify)
{
    if (!glideTo(0, 0))
        return;
    _numPercent = _bolReversePer ? 1 : 0;
    // Unlike report(), this notifies even when the value was already at its start.
    if (notify && _funcUpdater) {
        auto updater = _funcUpdater;
        updater(_numPercent);
    }
}

void QBScrollbar::setSpecificXY(qreal position)
{
    // The position is taken as given, without clampToTrack(), so keeping it between 0 and range()
    // is up to the caller.
    if (glideTo(position, scrollBarStyle().glideMs))
        reportPosition(position);
}

void QBScrollbar::setSpecificXYFromPer(qreal value)
{
    setSpecificXYFromPer(value, scrollBarStyle().glideMs / 1000.0);
}

void QBScrollbar::setSpecificXYFromPer(qreal value, qreal seconds)
{
    // Reversed, a value of 0.2 in a range of 150 puts the thumb at 120.
    const qreal target = range() * (_bolReversePer ? 1 - value : value);
    // The value is kept exactly as given, not rounded to a step, and the updater is not called, so
    // an owner that sets the value from outside does not get it echoed back.
    if (glideTo(target, std::llround(seconds * 1000)))
        _numPercent = value;
}

void QBScrollbar::beginPhase(Phase phase, DisplayNode *pressed)
{
    endPhase();
    _phase = phase;
    Stage *stage = pressed ? pressed->stage() : nullptr;
    if (!stage)
        return;
    _watchStage = stage;
    // Watched on the stage rather than on the pressed part, so the thumb keeps following when the
    // pointer leaves it.
    _moveWatch = stage->onMove(this, [this](PointerEvent &ev) { pointerMoved(ev); });
    const qreal pointer = pointerOnTrack(stage->pointerPos());
    if (phase == Phase::Track) {
        // A press on the track moves the thumb at once, without waiting for a pointer move. It
        // comes last in its branch because the callbacks it runs may destroy the engine.
        trackCalc(pointer);
    } else if (phase == Phase::Drag) {
        // Remembers where the thumb was gripped, so it does not jump to the pointer. With the
        // pointer at 70 and the thumb at 60 the grip is 10; moving the pointer to 100 puts the
        // thumb at 90.
        const qreal grab = pointer - thumbPosition();
        (_bolVertical ? _numDragSetMouseY : _numDragSetMouseX) = grab;
    }
}

void QBScrollbar::endPhase()
{
    // Also called when no phase is running, so each step has to tolerate having nothing to undo.
    if (_watchStage)
        _watchStage->off(_moveWatch);
    _watchStage = nullptr;
    _moveWatch = 0;
    _repeatStart.cancel();
    if (_objTimer)
        _objTimer->stop();
    _phase = Phase::Idle;
}

void QBScrollbar::pointerMoved(PointerEvent &ev)
{
    const qreal pointer = pointerOnTrack(ev.stagePos);
    if (_phase == Phase::Track)
        trackCalc(pointer);
    else if (_phase == Phase::Drag)
        dragCalc(pointer);
}

void QBScrollbar::trackCalc(qreal pointer)
{
    // Centres the thumb on the pointer, with half its length rounded to a whole number. For a
    // thumb of 50, pointer 100 gives 75, while pointer 10 gives -15, which is clamped to 0.
    const qreal position = clampToTrack(pointer - std::floor(lengthOf(_mcDrag) / 2 + 0.5));
    if (glideTo(position, scrollBarStyle().glideMs))
        reportPosition(position);
}

void QBScrollbar::dragCalc(qreal pointer)
{
    const qreal grab = _bolVertical ? _numDragSetMouseY : _numDragSetMouseX;
    const qreal position = clampToTrack(pointer - grab);
    if (glideTo(position, scrollBarStyle().glideMs))
        reportPosition(position);
}

void QBScrollbar::arrowPressed(int dir)
{
    endPhase();
    _phase = Phase::Arrow;
    _numArrowDir = dir;
    // Armed before the first step, because that step may run an updater that calls clear().
    // endPhase() can then cancel this timer; armed afterwards, it would outlive the clearing.
    _repeatStart.start(this, scrollBarStyle().arrowRepeatDelayMs, [this] {
        if (_objTimer)
            _objTimer->start(this, [this] { arrowStep(_numArrowIncDecAmt); });
    });
    // The press itself moves twice the step and each repeat moves it once: with a step of 5, first
    // 10, then 5 at a time.
    arrowStep(2 * _numArrowIncDecAmt);
}

void QBScrollbar::arrowStep(qreal amount)
{
    if (!_mcDrag)
        return;
    // Starts from where the thumb is now, which during a glide is short of the glide's target.
    const qreal position = clampToTrack(thumbPosition() + _numArrowDir * amount);
    // Put there at once: a glide still running would pull the thumb back.
    const QByteArray axis = _bolVertical ? QByteArrayLiteral("y") : QByteArrayLiteral("x");
    Tween::killOf(_mcDrag, {axis});
    if (_bolVertical)
        _mcDrag->setY(position);
    else
        _mcDrag->setX(position);
    reportPosition(position);
}
