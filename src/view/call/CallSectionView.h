#pragma once
// The base of a call card's action panels (transfer, quick reply, Meet-Me): the card's two handlers, the
// fades in and out, the text field that keeps its text between openings, and the Enter key.
//
// Enter confirms one panel only: the open panel that holds the keyboard focus; with none focused, the
// only open panel of the stage, else the only open panel of the front card (IMobile::isTop). So one
// Enter never sends on two calls.
//
// Panels send the field through cleanCommandText(): "|" and "^" separate the fields of the command the
// card sends, so they never go out as typed (the transfer panel uses the same helper).

#include "platform/display/DisplayNode.h"

#include <QPointer>
#include <QVariantList>

class CallSectionButView;
class InputTextNode;
class Stage;

class CallSectionView : public DisplayNode {
    Q_OBJECT
public:
    using ActionFn = std::function<void(const QString &)>;

    explicit CallSectionView(DisplayNode *parent = nullptr);
    ~CallSectionView() override;

    // The text with every "|" and "^" removed.
    static QString cleanCommandText(const QString &text);

    // Stores the card's handlers, empties the field once and hides the panel (invisible, alpha 0).
    virtual void initialize(ActionFn action, std::function<void()> outro);
    // Marks it showing, fades it in (visible at once) and starts listening for Enter. Only the
    // transfer panel reads the list.
    virtual void intro(const QVariantList &list = {});
    // Marks it not showing, fades it out (invisible at the end) and stops listening for Enter.
    virtual void outro();
    // Stops the fades and the Enter listening. Kinds call the base, then clear their own parts.
    virtual void clear();

    // What the confirming button does: the field's text, cleaned; empty sends nothing, else it goes to
    // funcAction. Only while showing (not during the fade-out). Kinds with another field override
    // fieldText().
    virtual void confirm();

    const ActionFn &funcAction() const { return _funcAction; }
    const std::function<void()> &funcOutro() const { return _funcOutro; }
    bool isShowing() const { return _bolShowing; }
    bool isListeningKeys() const;

    // The panel's text field (each kind finds its own txtInput).
    QPointer<InputTextNode> txtInput;

protected:
    // Labels the confirming button and CANCEL (the plain frame) and gives them their actions.
    void bindButtons(CallSectionButView *confirmButton, const QString &label, CallSectionButView *cancel);
    virtual QString fieldText() const;
    // Writes into the field, as a pick from a list does.
    void setFieldText(const QString &text);
    void startKeyListening();
    void stopKeyListening();

private:
    friend class CallSectionKeyRouter;
    bool holdsFocus() const;
    bool isOnFrontCard() const;

    ActionFn _funcAction;
    std::function<void()> _funcOutro;
    QPointer<Stage> _keyStage;
    bool _bolShowing = false;
};
