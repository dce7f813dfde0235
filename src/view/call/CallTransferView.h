#pragma once
// The call card's transfer panel: one numbered button per saved transfer location on a strip paged by two
// arrows, the name of the location under the pointer in a bubble, and the number field. A pick writes the
// location's number into the field; TRANSFER (or Enter) hands the field to the card, which transfers the
// call there.

#include "view/call/CallSectionView.h"

#include <QList>
#include <QPointer>

class CallSectionButView;
class CallTransferNameView;
class CallTransferOptionView;
class ControlBinding;

class CallTransferView : public CallSectionView {
    Q_OBJECT
public:
    static inline const QString SYMBOL = QStringLiteral("CallTransferView");

    explicit CallTransferView(DisplayNode *parent = nullptr);
    ~CallTransferView() override;
    static CallTransferView *create();
    // The panel in the place of a drawing placed in the card (its mcTransferView).
    static CallTransferView *adopt(DisplayNode *placed);

    // The strip's layout follows MOBILE of MainData at this call.
    void initialize(ActionFn action, std::function<void()> outro) override;
    // Rebuilds the strip from the transfer locations (records with name and number), in list order.
    void intro(const QVariantList &list = {}) override;
    void clear() override;

    // Paging by one option; held between 0 and maxStep().
    void pageBy(int delta);
    // Writes the option's number into the field, keeping only the characters the field takes.
    void pick(const CallTransferOptionView *option);

    const QList<CallTransferOptionView *> &options() const { return _options; }
    int step() const { return _numStep; }
    int maxStep() const { return _numMaxStep; }
    qreal spacing() const { return _numSpacing; }
    int visibleCount() const { return _numVisible; }
    QString itemClass() const { return _strItemClass; }
    bool isArrowEnabled(const DisplayNode *arrow) const;
    // The options' parent inside mcContainer, slid by paging, and its clipping rectangle.
    DisplayNode *strip() const { return _strip; }
    DisplayNode *stripMask() const { return _stripMask; }
    // The bubble's fraction for an option: its place in the visible strip over the options shown at
    // once, to the nearest hundredth.
    qreal bubbleFraction(const CallTransferOptionView *option) const;

    // Placed parts, found by initialize.
    QPointer<CallSectionButView> mcTransfer, mcCancel;
    QPointer<CallTransferNameView> mcName;
    QPointer<DisplayNode> mcContainer, mcBG, mcLeft, mcRight;

private:
    void removeOptions();
    void setArrowsEnabled(bool on);
    void optionOver(CallTransferOptionView *option);
    void optionOut(CallTransferOptionView *option);

    QList<CallTransferOptionView *> _options;
    QPointer<DisplayNode> _strip, _stripMask;
    QPointer<ControlBinding> _leftControl, _rightControl;
    QString _strItemClass;
    qreal _numSpacing = 40;
    int _numVisible = 8;
    int _numStep = 0;
    int _numMaxStep = 0;
};
