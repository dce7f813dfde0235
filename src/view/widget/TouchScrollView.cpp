/*
 * Turns finger movement into vertical scrolling of mcContent inside a ScrollWindow. A press
 * reaches down(), which records the grab point and hooks the stage's move and release events;
 * moves shift the content, and the release settles it back into range, throws it or ends the
 * scroll. Animations finish in scrollEnd(), which returns the window to live display. These steps
 * share the state, the motion handle and the window's mode. initialize() must run first, as the
 * window exists only from then on.
 */
#include "view/widget/TouchScrollView.h"

#include "assets/style/TouchScrollStyle.h"
#include "platform/anim/Throw.h"
#include "platform/display/ScrollWindow.h"
#include "platform/display/Stage.h"
#include "platform/time/Clock.h"
#include "view/widget/SymbolView.h"

#include <cmath>

namespace {
// Halves round upwards, also below zero: -2.5 becomes -2, where std::round would give -3.
qreal whole(qreal v)
{
    return std::floor(v + 0.5);
}

// The bounds of node's drawing and parts as contentBounds() has them, but without the top node's own
// clip (the live window's) and counting parts as shown while only the top node is hidden (behind the
// still image).
QRectF unclippedBounds(const DisplayNode *node, const DisplayNode *top)
{
    // Works in node's own coordinates; a child's result is mapped into them before it is joined,
    // so scaled or offset parts count where they show.
    QRectF r = node->contentRect();
    for (const DisplayNode *c : node->children()) {
        if (!c->isVisibleTo(top))
            continue;
        const QRectF cb = unclippedBounds(c, top);
        if (cb.isNull())
            continue;
        const QRectF m = c->mapRectToParent(cb);
        r = r.isNull() ? m : r.united(m);
    }
    // A clip below the top node still counts: a part 500 high under a 200 high clip at the same
    // origin adds 200.
    if (node != top && node->hasClip())
        r = r.intersected(node->clipPath().boundingRect());
    return r;
}
} // namespace

TouchScrollView::TouchScrollView(DisplayNode *parent) : DisplayNode({}, parent) {}

TouchScrollView::~TouchScrollView()
{
    // The stage's handlers and the motion's completion capture this, so both are ended before the
    // members go.
    dropDrag();
    _motion.kill();
}

TouchScrollView *TouchScrollView::create()
{
    return SymbolView::create<TouchScrollView>(SYMBOL);
}

TouchScrollView *TouchScrollView::adopt(DisplayNode *placed)
{
    return SymbolView::adopt<TouchScrollView>(placed);
}

void TouchScrollView::initialize(qreal width, qreal height)
{
    _numWidth = width;
    _numHeight = height;
    mcContent = part(QStringLiteral("mcContent"));
    if (!mcContent)
        mcContent = new DisplayNode(QStringLiteral("mcContent"), this);
    mcContent->setPos(0, 0);
    _window = new ScrollWindow(mcContent, width, height, QStringLiteral("mcWindow"), this);
    _window->setStillBand(height * touchScrollStyle().stillBandWindows);
    // While it listens, the window covers the content: a finger catches the moving content and the
    // views inside never see that press.
    _window->on(PointerType::Press, this, [this](PointerEvent &) { down(); });
    _state = State::Idle;
}

qreal TouchScrollView::contentHeight() const
{
    // The bounds are in the content's own units and the scale turns them into the viewport's; abs
    // keeps mirrored content positive, so 500 at scale -2 measures 1000.
    return mcContent ? unclippedBounds(mcContent, mcContent).height() * std::abs(mcContent->scaleY()) : 0;
}

void TouchScrollView::down()
{
    if (_bolCleared || !_window || !mcContent || _state == State::Still)
        return;
    if (contentHeight() <= _numHeight)
        return;
    Stage *st = stage();
    if (!st)
        return;
    // A press during a throw catches the content where it is. An earlier drag's handlers go too,
    // or two sets would move the content.
    stopMotion();
    dropDrag();
    const qint64 now = Clock::instance().nowMs();
    _y1 = _y2 = mcContent->y();
    _t1 = _t2 = now;
    // The distance from the content's top to the finger, kept through the drag: finger 120 and
    // content -80 give 200, so a finger at 100 asks for -100.
    _numGrab = pointerPos().y() - mcContent->y();
    // Measured once per press, for the drag and the throw: content 1000 in a viewport of 300 gives
    // 700, so y rests between -700 and 0.
    _numOverlap = std::max<qreal>(0, contentHeight() - _numHeight);
    _dragStage = st;
    _moveWatch = st->onMove(this, [this](PointerEvent &) { onMove(); });
    _releaseWatch = st->onRelease(this, [this](PointerEvent &) { onRelease(); });
    _state = State::Pressed;
}

void TouchScrollView::onMove()
{
    if (!_window || !mcContent)
        return;
    const TouchScrollStyle &st = touchScrollStyle();
    const qreal target = pointerPos().y() - _numGrab;
    if (_window->mode() != ScrollWindow::Mode::Snapshot)
        _window->setMode(ScrollWindow::Mode::Snapshot);
    if (!_window->isListening())
        _window->setListening(true);
    _state = State::Dragging;
    qreal y = target;
    if (target > 0)
        y = target * st.rubberBand;
    else if (target < -_numOverlap)
        y = (target - _numOverlap) * st.rubberBand;
    setContentY(whole(y)); // the window follows the content
    const qint64 now = Clock::instance().nowMs();
    // The samples shift only after sampleMs, so the release measures speed over a stretch of the
    // drag and not just between the last two events.
    if (now - _t2 > st.sampleMs) {
        _y2 = _y1;
        _t2 = _t1;
        _y1 = mcContent->y();
        _t1 = now;
    }
    // The scene repaints the window as soon as this event is handled, ahead of the frame ticker.
}

void TouchScrollView::onRelease()
{
    dropDrag();
    if (!mcContent)
        return;
    const TouchScrollStyle &st = touchScrollStyle();
    const qreal y = mcContent->y();
    // Measured afresh, as the content may have changed since the press. Content 1000 in a viewport
    // of 300 gives -700, and a release at -750 settles there.
    const qreal bottom = _numHeight - contentHeight();
    if (y > 0) {
        animateTo(0, st.settleMs);
        return;
    }
    if (y < bottom) {
        animateTo(whole(bottom), st.settleMs);
        return;
    }
    const qint64 elapsed = Clock::instance().nowMs() - _t2;
    // Units per second: from -100 to -130 in 100 ms gives -300. With no time elapsed the speed is
    // 0, which avoids a division by zero and ends the scroll.
    qreal speed = elapsed > 0 ? (y - _y2) / (elapsed / 1000.0) : 0;
    speed = std::clamp(speed, -st.speedLimit, st.speedLimit);
    if (speed == 0)
        scrollEnd();
    else
        startThrow(speed);
}

void TouchScrollView::animateTo(qreal y, int ms)
{
    if (_state != State::Still) // a lock lasts until unlock, whatever moves beneath it
        _state = State::Settling;
    _motion =
        Tween::to(mcContent, ms, {TweenProp("y", y)},
                  {.ease = touchScrollStyle().ease, .round = true, .onComplete = [this] { scrollEnd(); }});
}

void TouchScrollView::startThrow(qreal speed)
{
    const TouchScrollStyle &st = touchScrollStyle();
    ThrowParams params;
    params.velocity = speed;
    params.min = -_numOverlap;
    params.max = 0;
    params.resistance = st.resistance;
    params.minDurationMs = st.throwMinMs;
    params.maxDurationMs = st.throwMaxMs;
    params.overshootMs = st.throwOvershootMs;
    if (_state != State::Still)
        _state = State::Settling;
    _motion = Throw::to(mcContent, TweenProp("y"), params,
                        {.ease = st.ease, .round = true, .onComplete = [this] { scrollEnd(); }});
}

void TouchScrollView::scrollEnd()
{
    _motion = {};
    if (_window && !_bolCleared)
        _window->setMode(ScrollWindow::Mode::Live); // also stops listening
    // Locked, the content shows live again but presses still start nothing until unlock.
    if (_state != State::Still)
        _state = State::Idle;
}

void TouchScrollView::stopMotion()
{
    _motion.kill();
    _motion = {};
    if (mcContent)
        Tween::killOf(mcContent, {QByteArrayLiteral("y")});
}

void TouchScrollView::dropDrag()
{
    // The pointer turns null by itself when the stage is destroyed; then there is nothing to
    // detach from.
    if (_dragStage) {
        _dragStage->off(_moveWatch);
        _dragStage->off(_releaseWatch);
    }
    _dragStage = nullptr;
    _moveWatch = _releaseWatch = 0;
}

void TouchScrollView::setContentY(qreal y)
{
    if (mcContent)
        mcContent->setY(y);
}

void TouchScrollView::addContentChild(DisplayNode *view)
{
    if (mcContent && view)
        mcContent->addChild(view);
}

void TouchScrollView::removeContentChild(DisplayNode *view)
{
    // Only a direct child is removed; a view that has moved elsewhere stays there.
    if (mcContent && view && view->parentNode() == mcContent)
        mcContent->removeChild(view);
}

void TouchScrollView::reset()
{
    // Both are read before the two calls below, which clear them.
    const bool moving = _motion.isActive();
    const bool dragging = _dragStage != nullptr;
    stopMotion();
    dropDrag();
    setContentY(0);
    // A drag in progress ends too: its release must not throw content that is back at the top.
    if (moving || dragging)
        scrollEnd();
}

void TouchScrollView::update()
{
    if (!_window || _bolCleared)
        return;
    if (_window->mode() == ScrollWindow::Mode::Snapshot)
        _window->retake();
    else
        _window->refresh();
}

void TouchScrollView::lock()
{
    if (_bolCleared || !_window)
        return;
    _window->setMode(ScrollWindow::Mode::Snapshot);
    // A throw or drag may have left the window listening, and a press on it would call down().
    _window->setListening(false);
    _state = State::Still;
}

void TouchScrollView::unlock()
{
    if (_bolCleared || !_window)
        return;
    _window->setMode(ScrollWindow::Mode::Live);
    _state = _motion.isActive() ? State::Settling : State::Idle;
}

void TouchScrollView::clear()
{
    stopMotion();
    dropDrag();
    if (_window)
        _window->dispose();
    // _window keeps its pointer after dispose(), so this flag is what turns away later calls such
    // as lock() and update().
    _bolCleared = true;
    _state = State::Idle;
}

void TouchScrollView::setCurWidth(qreal w)
{
    _numWidth = w;
    if (_window && !_bolCleared) {
        _window->setWindowSize(_numWidth, _numHeight);
        _window->retake();
    }
}

void TouchScrollView::setCurHeight(qreal h)
{
    _numHeight = h;
    if (!_window || _bolCleared)
        return;
    _window->setWindowSize(_numWidth, _numHeight);
    _window->setStillBand(_numHeight * touchScrollStyle().stillBandWindows);
    // Content at least as tall as the viewport keeps its place; content of 500 in a viewport grown
    // to 600 goes back to 0.
    if (!mcContent || h <= contentHeight())
        return;
    // Everything fits now: back to the top, from a still image.
    _window->setMode(ScrollWindow::Mode::Snapshot);
    animateTo(0, touchScrollStyle().heightChangeMs);
}
