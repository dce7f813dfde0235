/*
 * Wires the Meet-Me panel of a call card: it finds the placed parts and leaves the handlers, the
 * fades and the Enter key to CallSectionView.
 */
#include "view/call/CallMeetMeView.h"

#include "platform/anim/Tween.h"
#include "view/call/CallSectionButView.h"
#include "view/widget/SymbolView.h"

CallMeetMeView::CallMeetMeView(DisplayNode *parent) : CallSectionView(parent) {}

CallMeetMeView *CallMeetMeView::create()
{
    return SymbolView::create<CallMeetMeView>(SYMBOL);
}

CallMeetMeView *CallMeetMeView::adopt(DisplayNode *placed)
{
    return SymbolView::adopt<CallMeetMeView>(placed);
}

void CallMeetMeView::initialize(ActionFn action, std::function<void()> outro)
{
    // The parts first: they take over the visibility of their places, before the base hides the panel.
    mcBG = part(QStringLiteral("mcBG"));
    mcSend = CallSectionButView::adopt(part(QStringLiteral("mcSend")));
    mcCancel = CallSectionButView::adopt(part(QStringLiteral("mcCancel")));
    CallSectionView::initialize(std::move(action), std::move(outro));
    // SEND runs the base's confirm() and CANCEL its outro handler, so both rely on what the base
    // has just stored.
    bindButtons(mcSend, QStringLiteral("SEND"), mcCancel);
}

void CallMeetMeView::clear()
{
    CallSectionView::clear();
    Tween::killTree(this);
    // The buttons are null until initialize() has found them, so an earlier clear() skips them.
    if (mcSend)
        mcSend->clear();
    if (mcCancel)
        mcCancel->clear();
}
