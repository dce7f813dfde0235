/*
 * Implements the panels' text button on top of ControlView. initialize() sets the label and stores
 * the action, a click runs it, and highlightChanged() fades a filter on the background in or out.
 */
#include "view/call/CallSectionButView.h"

#include "assets/style/CallSectionStyle.h"
#include "platform/display/TextNode.h"
#include "view/call/CallItemButView.h"
#include "view/widget/SymbolView.h"

CallSectionButView::CallSectionButView(DisplayNode *parent) : ControlView({}, parent)
{
    // Its look takes the same time with animations on or off, so the shared one does not apply.
    setLookTarget(nullptr);
}

CallSectionButView *CallSectionButView::create()
{
    return SymbolView::create<CallSectionButView>(SYMBOL);
}

CallSectionButView *CallSectionButView::adopt(DisplayNode *placed)
{
    return SymbolView::adopt<CallSectionButView>(placed);
}

void CallSectionButView::initialize(const QString &label, std::function<void()> action)
{
    _strLabel = label;
    _funcAction = std::move(action);
    mcBG = part(QStringLiteral("mcBG"));
    txtLabel = partAs<TextNode>(QStringLiteral("txtLabel"));
    if (txtLabel) {
        // The label and the background take no mouse input of their own, which leaves the button
        // as the one target.
        txtLabel->setMouseEnabled(false);
        txtLabel->setText(label);
    }
    if (mcBG)
        mcBG->setMouseEnabled(false);
    setAction([this] {
        if (_funcAction) {
            auto action = _funcAction; // the action may close and clear the panel
            action();
        }
    });
    enableControl();
}

void CallSectionButView::clear()
{
    // The control is shut down before the look is dropped, so that no press is left to bring it
    // back.
    ControlView::clear();
    CallItemButView::dropLook(mcBG, _look);
}

void CallSectionButView::highlightChanged(bool on)
{
    const CallSectionStyle &st = callSectionStyle();
    // The same pressedMs serves both directions, and _look is handed to the fade and to dropLook()
    // so that they work on one filter.
    CallItemButView::fadeLook(mcBG, _look, on, st.pressedMs, st.pressedContrast, st.pressedBrightness,
                              st.pressedEase);
}
