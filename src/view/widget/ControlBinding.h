#pragma once
// The rules of a pressed thing, bound to any node (a view's own node or a placed part of a drawing):
// up, over, down and disabled states, the hand cursor, the mobile rule (press, then the next release
// anywhere on the stage acts when it lies inside the node's displayed rectangle) or the desktop rule
// (over and out highlight, a click acts), the pressed look as a colour-matrix tween, and clear().
// It is a child of the node and dies with it; nothing it set up outlives it.

#include "platform/display/ColorMatrixFilter.h"

#include <QObject>
#include <QPointer>
#include <QRectF>

#include <functional>

#include "platform/display/DisplayNode.h"
class Stage;
struct PointerEvent;

class ControlBinding : public QObject {
    Q_OBJECT
public:
    enum class State { Up, Over, Down, Disabled };
    // Auto takes MOBILE of MainData each time the control is enabled.
    enum class Rule { Auto, Mobile, Desktop };

    explicit ControlBinding(DisplayNode *node);
    ~ControlBinding() override;

    DisplayNode *node() const { return _node; }

    // Runs on a completed press: the release inside (mobile) or the click (desktop).
    void setAction(std::function<void()> action) { _action = std::move(action); }
    void setRule(Rule rule) { _rule = rule; }
    Rule rule() const { return _rule; }
    // The rule in force since the last enable().
    bool isMobile() const { return _mobile; }

    // Pointer handling and the hand cursor on; again while on adds nothing.
    void enable();
    // Pointer handling, the hand cursor and the look off; a press in progress is dropped.
    void disable();
    bool isEnabled() const { return _enabled; }
    State state() const;
    bool isHighlighted() const { return _highlighted; }
    bool isPressed() const { return !_pressStage.isNull() && _mobile; }

    // The node that shows the pressed look (the bound node by default); nullptr shows none.
    void setLookTarget(DisplayNode *target);
    DisplayNode *lookTarget() const { return _lookTarget; }
    // The filter of the pressed look while it shows or fades, else nullptr.
    ColorMatrixFilter *lookFilter() const { return _look; }

    // Where a mobile release acts, in the node's coordinates; by default from its origin to its
    // displayed width and height.
    void setPressArea(std::function<QRectF()> area) { _area = std::move(area); }
    QRectF pressArea() const;
    // Mobile: a release inside acts even while the node is hidden, as when a still image of it shows in
    // its place (rows inside a moving touch scroller). Off by default.
    void setActsWhileHidden(bool on) { _actsWhileHidden = on; }

    // Hooks for what a control does beyond the look: a press began; the press ended (inside: the
    // action follows); the highlight came or went; the state changed.
    std::function<void()> onPressStart;
    std::function<void(bool inside)> onPressEnd;
    std::function<void(bool on)> onHighlight;
    std::function<void(State)> onState;

private:
    void pressed(PointerEvent &ev);
    void stageReleased(PointerEvent &ev);
    void clicked();
    void setOver(bool over);
    void dropPress();
    void setHighlighted(bool on, bool animate);
    void notifyState(State before);

    DisplayNode *_node;
    QPointer<DisplayNode> _lookTarget;
    QPointer<ColorMatrixFilter> _look;
    std::function<void()> _action;
    std::function<QRectF()> _area;
    Rule _rule = Rule::Auto;
    bool _mobile = false;
    bool _enabled = false;
    bool _over = false;
    bool _down = false;       // desktop: pressed on the node, its release not yet seen
    bool _clickArmed = false; // desktop: released on the node, its click may act
    bool _highlighted = false;
    bool _actsWhileHidden = false;
    QPointer<Stage> _pressStage; // mobile: the stage whose next release ends the press
    quint64 _releaseWatch = 0;
};
