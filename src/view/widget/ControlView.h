#pragma once
// The base of every view a person presses (buttons, rows, tabs, keys): a node with the control rules of
// ControlBinding over itself. A control starts disabled (enableControl() switches it on) and is one pointer
// target (its parts do not take the pointer) unless a subclass turns mouseChildren back on.

#include "platform/display/DisplayNode.h"
#include "view/widget/ControlBinding.h"

class ControlView : public DisplayNode {
    Q_OBJECT
public:
    using State = ControlBinding::State;
    using Rule = ControlBinding::Rule;

    explicit ControlView(const QString &name = {}, DisplayNode *parent = nullptr);

    void setAction(std::function<void()> action) { _control->setAction(std::move(action)); }
    void setRule(Rule rule) { _control->setRule(rule); }
    void enableControl() { _control->enable(); }
    void disableControl() { _control->disable(); }
    bool isControlEnabled() const { return _control->isEnabled(); }
    State state() const { return _control->state(); }
    bool isHighlighted() const { return _control->isHighlighted(); }
    void setLookTarget(DisplayNode *target) { _control->setLookTarget(target); }
    ControlBinding *control() const { return _control; }

    // Disables the control and drops a press in progress: its release runs nothing.
    virtual void clear() { _control->disable(); }

protected:
    // Overridable hooks, called by the binding.
    virtual void pressStarted() {}
    virtual void pressEnded(bool inside) { Q_UNUSED(inside); }
    virtual void highlightChanged(bool on) { Q_UNUSED(on); }

private:
    ControlBinding *_control;
};
