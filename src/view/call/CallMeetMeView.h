#pragma once
// The Meet-Me panel: the text the card sends to move the call into a conference ("MEETME^" + text).

#include "view/call/CallSectionView.h"

class CallSectionButView;

class CallMeetMeView : public CallSectionView {
    Q_OBJECT
public:
    static inline const QString SYMBOL = QStringLiteral("CallMeetMeView");

    explicit CallMeetMeView(DisplayNode *parent = nullptr);
    static CallMeetMeView *create();
    // The panel in the place of a drawing placed in the card (its mcMeetMeView).
    static CallMeetMeView *adopt(DisplayNode *placed);

    void initialize(ActionFn action, std::function<void()> outro) override;
    void clear() override;

    // Placed parts, found by initialize.
    QPointer<CallSectionButView> mcSend, mcCancel;
    QPointer<DisplayNode> mcBG;
};
