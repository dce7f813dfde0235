#pragma once
// The call card of the mobile surface: the card logic on the drawn symbol "ActiveCallItem", floating on the
// surface, dragged by its band (mcHit) and hidden by its close control; a hidden card lives on and comes
// back through the header's restore-calls button.

#include "platform/display/BitmapNode.h"
#include "platform/display/TextNode.h"
#include "view/call/CallBaseView.h"
#include "view/widget/ControlBinding.h"

#include <QPointer>

class ActiveCallItemView : public CallBaseView {
    Q_OBJECT
public:
    explicit ActiveCallItemView(DisplayNode *parent = nullptr);
    ~ActiveCallItemView() override;

    // A card drawn as "ActiveCallItem"; without the symbol a bare card that still keeps the call's duties.
    static ActiveCallItemView *create();

    // The host puts the card on the stage first (the placement reads the stage size).
    void initialize(const std::shared_ptr<CallData> &call, const std::shared_ptr<AccountData> &account,
                    bool solo, bool big = true) override;
    void clear() override;

    // The connected-to text, empty while there is none.
    QString connectedTo() const;
    BitmapNode *logo() const { return _logo; }

    // Parts, found by initialize().
    QPointer<DisplayNode> mcInside, mcStatus, mcConnect, mcClose, mcHit;
    QPointer<TextNode> txtStatus, txtTime, txtCaller, txtAccount, txtConnectedTo;

protected:
    void updateTimer() override;
    void callStatusConnect() override;
    void statusIconUpdate(const QString &word) override;

private:
    void findParts();
    void showConnectedTo(const QString &text);
    void onClose();

    QPointer<ControlBinding> _closeControl;
    QPointer<BitmapNode> _logo;
    bool _bolClosed = false; // clear() ran
};
