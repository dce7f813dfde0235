#pragma once
// The quick-reply panel: a text typed or picked from the fixed responses, sent to the caller by the card
// ("IMTTS^(" + text + ")").

#include "view/call/CallSectionView.h"

class CallReplyDropView;
class CallSectionButView;

class CallReplyView : public CallSectionView {
    Q_OBJECT
public:
    static inline const QString SYMBOL = QStringLiteral("CallReplyView");

    explicit CallReplyView(DisplayNode *parent = nullptr);
    static CallReplyView *create();
    // The panel in the place of a drawing placed in the card (its mcReplyView).
    static CallReplyView *adopt(DisplayNode *placed);

    // Needs the stage (the list's scroll bar): place the panel before calling this.
    void initialize(ActionFn action, std::function<void()> outro) override;
    void clear() override;
    // A picked response replaces the field's text; nothing is sent.
    void pick(const QString &text);

    // Placed parts, found by initialize.
    QPointer<CallSectionButView> mcSend, mcCancel;
    QPointer<CallReplyDropView> mcDrop;
    QPointer<DisplayNode> mcBG;
};
