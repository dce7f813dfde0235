#pragma once
// The scroll-bar engine: turns presses on a track, drags of its thumb and held arrows (parts its owner
// drew and placed) into a thumb position and a value from 0 to 1 for the owner's updater. It draws nothing.

#include "platform/anim/Delay.h"
#include "platform/anim/RepeatTimer.h"
#include "platform/display/DisplayNode.h"
#include "platform/display/Stage.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class ControlBinding;

class QBScrollbar : public QObject {
    Q_OBJECT
public:
    using Updater = std::function<void(qreal)>;

    explicit QBScrollbar(QObject *parent = nullptr);
    ~QBScrollbar() override;

    // Set before initialize. A press watches the surface its part is on at that moment, so the parts may
    // come onto a surface after initialize.
    Stage *stage() const { return _stage; }
    void setStage(Stage *stage) { _stage = stage; }
    // The track clip, holding the track "mcBG" and the thumb "mcDrag" at one origin.
    DisplayNode *mcTrack() const { return _mcTrack; }
    void setMcTrack(DisplayNode *track) { _mcTrack = track; }
    // The arrows toward 0 (up or left) and toward 1 (down or right); optional.
    DisplayNode *mcUpLeft() const { return _mcUpLeft; }
    void setMcUpLeft(DisplayNode *arrow) { _mcUpLeft = arrow; }
    DisplayNode *mcDownRight() const { return _mcDownRight; }
    void setMcDownRight(DisplayNode *arrow) { _mcDownRight = arrow; }

    void initialize(Updater updater, bool vertical = true, bool useArrows = true, qreal arrowStep = 1,
                    bool reversePercent = false, bool snap = false, qreal precision = 100);
    // Receives the target of every animated thumb move, in pixels, before the thumb moves.
    void addUpdatePer(std::function<void(qreal)> fn) { _funcUpdatePer = std::move(fn); }
    // The thumb to 0 at once and the value back to its start; with notify the updater hears it anyway.
    void reset(bool notify = true);
    // Ends all pointer handling, a press in progress with it; the engine is not used afterwards.
    void clear();

    void setXYMin(qreal min) { _numXYMin = min; }
    void setXYMax(qreal max) { _numXYMax = max; }
    // Glides the thumb to the position (not clamped) and reports its value.
    void setSpecificXY(qreal position);
    // Glides the thumb to the value's position (over the given seconds) and stores the value silently.
    void setSpecificXYFromPer(qreal value);
    void setSpecificXYFromPer(qreal value, qreal seconds);
    void setMax() { setSpecificXY(_numXYMax); }
    void setMin() { setSpecificXY(_numXYMin); }

    // The last value stored.
    qreal percent() const { return _numPercent; }
    // Track length less thumb length, now; 0 when the thumb fills the track or more.
    qreal range() const;
    // The thumb's place along the axis, in the track clip.
    qreal thumbPosition() const;
    bool isVertical() const { return _bolVertical; }
    bool isArrowRepeating() const { return _objTimer && _objTimer->isRunning(); }

private:
    enum class Phase { Idle, Track, Drag, Arrow };

    ControlBinding *bind(DisplayNode *part, std::function<void()> pressed, std::function<void()> released);
    void unbindAll();
    qreal lengthOf(const DisplayNode *node) const;
    qreal axisOf(const QPointF &p) const;
    qreal pointerOnTrack(const QPointF &stagePos) const;
    qreal clampToTrack(qreal position) const;
    // The value of a position in steps of 1 / precision, before any reversal.
    qreal stepsOf(qreal position) const;
    // Glides the thumb (per-position callback first); false when that callback dropped the engine.
    bool glideTo(qreal position, qint64 ms);
    void reportPosition(qreal position);
    void report(qreal value);

    void beginPhase(Phase phase, DisplayNode *pressed);
    void endPhase();
    void pointerMoved(PointerEvent &ev);
    void trackCalc(qreal pointer);
    void dragCalc(qreal pointer);
    void arrowPressed(int dir);
    void arrowStep(qreal amount);

    QPointer<Stage> _stage;
    QPointer<DisplayNode> _mcDrag;
    QPointer<DisplayNode> _mcBG;
    QPointer<DisplayNode> _mcTrack;
    QPointer<DisplayNode> _mcUpLeft;
    QPointer<DisplayNode> _mcDownRight;
    Updater _funcUpdater;
    std::function<void(qreal)> _funcUpdatePer;
    std::unique_ptr<RepeatTimer> _objTimer;
    bool _bolUseArrows = true;
    int _numArrowDir = 1;
    bool _bolVertical = true;
    bool _bolSnap = false;
    bool _bolReversePer = false;
    qreal _numDragSetMouseY = 0;
    qreal _numDragSetMouseX = 0;
    qreal _numPercent = 0;
    qreal _numArrowIncDecAmt = 1;
    qreal _numPrecision = 100;
    qreal _numXYMin = 0;
    qreal _numXYMax = 0;

    QList<QPointer<ControlBinding>> _bindings;
    Phase _phase = Phase::Idle;
    QPointer<Stage> _watchStage; // where the moves of the press in progress are watched
    quint64 _moveWatch = 0;
    DelayedCall _repeatStart;
};
