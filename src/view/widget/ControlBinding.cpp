/*
 * Makes a button of a display node: pointer events become a state, a highlight and an action. A
 * press also starts a watch for the release on the stage, so letting go outside the node still
 * ends it. In mobile mode a release inside the press area runs the action directly; otherwise the
 * release only arms the click, and the node's Click event after it runs the action. Several
 * methods hold a QPointer to the binding, since a callback may delete it.
 */
#include "view/widget/ControlBinding.h"

#include "assets/style/ControlStyle.h"
#include "data/MainData.h"
#include "platform/anim/Tween.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/DisplayNode.h"
#include "platform/display/Stage.h"

ControlBinding::ControlBinding(DisplayNode *node) : QObject(node), _node(node), _lookTarget(node) {}

ControlBinding::~ControlBinding()
{
    // The watch sits on the stage, which can outlive this object, and its handler uses this.
    if (_pressStage)
        _pressStage->off(_releaseWatch);
}

void ControlBinding::enable()
{
    if (_enabled)
        return;
    const State before = state();
    _enabled = true;
    // Settled here because it decides which handlers are registered.
    _mobile = _rule == Rule::Auto ? MainData::MOBILE : _rule == Rule::Mobile;
    _node->on(PointerType::Press, this, [this](PointerEvent &ev) { pressed(ev); });
    if (!_mobile) {
        _node->on(PointerType::Over, this, [this](PointerEvent &) { setOver(true); });
        _node->on(PointerType::Out, this, [this](PointerEvent &) { setOver(false); });
        _node->on(PointerType::Click, this, [this](PointerEvent &) { clicked(); });
    }
    _node->setHandCursor(true);
    notifyState(before);
}

void ControlBinding::disable()
{
    const State before = state();
    _node->offAll(this);
    dropPress();
    _enabled = false;
    _over = false;
    _down = false;
    _clickArmed = false;
    _node->setHandCursor(false);
    setHighlighted(false, false);
    // A look still fading out from an earlier release goes too: a disabled control runs nothing.
    if (_look) {
        Tween::killOf(_look);
        if (auto *owner = qobject_cast<DisplayNode *>(_look->parent()))
            owner->removeFilter(_look);
    }
    notifyState(before);
}

ControlBinding::State ControlBinding::state() const
{
    if (!_enabled)
        return State::Disabled;
    // A press outranks hover: a pressed control with the pointer over it reports Down.
    if (isPressed() || _down)
        return State::Down;
    return _over ? State::Over : State::Up;
}

void ControlBinding::setLookTarget(DisplayNode *target)
{
    if (target == _lookTarget)
        return;
    // Read before the look is dropped, as that resets _highlighted.
    const bool was = _highlighted;
    setHighlighted(false, false);
    _lookTarget = target;
    if (was)
        setHighlighted(true, false);
}

QRectF ControlBinding::pressArea() const
{
    if (_area)
        return _area();
    const QRectF content = _node->contentBounds();
    return QRectF(0, 0, content.width(), content.height());
}

void ControlBinding::pressed(PointerEvent &)
{
    Stage *stage = _node->stage();
    // A second press during the first is ignored, so there is one release watch at a time.
    if (!stage || isPressed() || _down)
        return;
    const State before = state();
    _clickArmed = false;
    if (_mobile) {
        _pressStage = stage;
        setHighlighted(true, true);
    } else {
        _down = true;
        _pressStage = stage;
    }
    _releaseWatch = stage->onRelease(this, [this](PointerEvent &e) { stageReleased(e); });
    QPointer<ControlBinding> self(this);
    notifyState(before);
    if (self && onPressStart)
        onPressStart();
}

void ControlBinding::stageReleased(PointerEvent &ev)
{
    const State before = state();
    bool inside;
    if (_mobile) {
        // Mobile mode judges by position, so the node must still be on the stage of the press and,
        // unless _actsWhileHidden is set, visible.
        inside = _node->stage() == _pressStage && (_node->isVisible() || _actsWhileHidden) &&
                 pressArea().contains(_node->globalToLocal(ev.stagePos));
    } else {
        inside = ev.target && _node->containsNode(ev.target);
        _clickArmed = inside;
    }
    // The press is over before the callbacks run, so they see the new state and may start afresh.
    dropPress();
    _down = false;
    if (_mobile)
        setHighlighted(false, true);
    QPointer<ControlBinding> self(this);
    notifyState(before);
    if (self && onPressEnd)
        onPressEnd(inside);
    // _enabled is checked again because onState or onPressEnd may have disabled the control.
    if (self && _mobile && inside && _enabled && _action) {
        auto action = _action; // the action may drop the control
        action();
    }
}

void ControlBinding::clicked()
{
    // The exchange uses the arming up: one release inside allows one action.
    if (!std::exchange(_clickArmed, false) || !_enabled || !_action)
        return;
    auto action = _action;
    action();
}

void ControlBinding::setOver(bool over)
{
    if (over == _over)
        return;
    const State before = state();
    _over = over;
    QPointer<ControlBinding> self(this);
    setHighlighted(over, true);
    if (self)
        notifyState(before);
}

void ControlBinding::dropPress()
{
    if (_pressStage)
        _pressStage->off(_releaseWatch);
    _pressStage = nullptr;
    _releaseWatch = 0;
}

void ControlBinding::setHighlighted(bool on, bool animate)
{
    if (on == _highlighted)
        return;
    _highlighted = on;
    if (_lookTarget) {
        const ControlStyle &style = controlStyle();
        const qint64 ms = animate && MainData::ANIMATE ? style.pressedMs : 0;
        if (on) {
            if (!_look) {
                _look = new ColorMatrixFilter(1, 1);
                _lookTarget->addFilter(_look);
            }
            Tween::to(_look, ms,
                      {{"contrast", style.pressedContrast}, {"brightness", style.pressedBrightness}},
                      {.ease = style.pressedEase});
        } else if (_look) {
            // Gone at rest, so an idle control costs no filter pass.
            QPointer<ControlBinding> self(this);
            // setLookTarget may change the target during the fade, so the node that has the filter
            // is remembered.
            QPointer<DisplayNode> target(_lookTarget);
            QPointer<ColorMatrixFilter> look(_look);
            Tween::to(_look, ms, {{"contrast", 1}, {"brightness", 1}},
                      {.ease = style.pressedEase, .onComplete = [self, target, look] {
                           // A control lit again during the fade keeps its filter. If the binding
                           // is gone, the filter is still taken off.
                           if (self && self->_highlighted)
                               return;
                           if (target && look)
                               target->removeFilter(look);
                       }});
        }
    }
    if (onHighlight)
        onHighlight(on);
}

void ControlBinding::notifyState(State before)
{
    // Hover that changes during a press leaves the state at Down, so nothing is reported.
    if (onState && state() != before)
        onState(state());
}
