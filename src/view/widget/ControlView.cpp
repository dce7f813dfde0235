/*
 * Hands the binding's press and highlight hooks on to virtual methods, so a subclass reacts by
 * overriding those.
 */
#include "view/widget/ControlView.h"

ControlView::ControlView(const QString &name, DisplayNode *parent)
    : DisplayNode(name, parent), _control(new ControlBinding(this))
{
    setMouseChildren(false);
    _control->onPressStart = [this] { pressStarted(); };
    _control->onPressEnd = [this](bool inside) { pressEnded(inside); };
    _control->onHighlight = [this](bool on) { highlightChanged(on); };
}
