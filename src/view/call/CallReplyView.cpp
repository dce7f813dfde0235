/*
 * Joins the quick-reply panel's text field, buttons and list of fixed replies. The base supplies
 * the handlers, the fades and confirm(), while a pick from the list only fills the field. Sending
 * therefore takes the same path for typed and picked text, including the removal of separators.
 */
#include "view/call/CallReplyView.h"

#include "view/call/CallReplyDropView.h"
#include "view/call/CallSectionButView.h"
#include "view/widget/SymbolView.h"

CallReplyView::CallReplyView(DisplayNode *parent) : CallSectionView(parent) {}

CallReplyView *CallReplyView::create()
{
    return SymbolView::create<CallReplyView>(SYMBOL);
}

CallReplyView *CallReplyView::adopt(DisplayNode *placed)
{
    return SymbolView::adopt<CallReplyView>(placed);
}

void CallReplyView::initialize(ActionFn action, std::function<void()> outro)
{
    // The parts first: they take over the visibility of their places, before the base hides the panel.
    mcBG = part(QStringLiteral("mcBG"));
    mcSend = CallSectionButView::adopt(part(QStringLiteral("mcSend")));
    mcCancel = CallSectionButView::adopt(part(QStringLiteral("mcCancel")));
    mcDrop = CallReplyDropView::adopt(part(QStringLiteral("mcDrop")));
    CallSectionView::initialize(std::move(action), std::move(outro));
    bindButtons(mcSend, QStringLiteral("SEND"), mcCancel);
    // The list comes after the base, which finds and empties the text field that a pick writes
    // into.
    if (mcDrop)
        mcDrop->initialize(QStringLiteral("PRE-DEFINED RESPONSES"),
                           [this](const QString &text) { pick(text); });
}

void CallReplyView::clear()
{
    // The base lets go of the Enter key first, then the parts are cleared. Parts that were never
    // found are skipped.
    CallSectionView::clear();
    if (mcSend)
        mcSend->clear();
    if (mcCancel)
        mcCancel->clear();
    if (mcDrop)
        mcDrop->clear();
}

void CallReplyView::pick(const QString &text)
{
    setFieldText(text);
}
