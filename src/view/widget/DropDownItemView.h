#pragma once
// One row of a drop-down panel: a label on a light bar that is faint (even rows) or clear (odd rows) at
// rest and lights up under the pointer; a click hands the row to its action.

#include "platform/display/TintFilter.h"
#include "view/widget/ControlView.h"
#include "view/widget/DropDownItemData.h"

#include <QPointer>

class TextNode;

class DropDownItemView : public ControlView {
    Q_OBJECT
public:
    using Action = std::function<void(DropDownItemView *)>;

    explicit DropDownItemView(DisplayNode *parent = nullptr);
    ~DropDownItemView() override;
    // A new row drawn as the symbol (one of the registry's row names); nullptr for an unknown symbol.
    static DropDownItemView *create(const QString &symbol);

    void initialize(int index, const DropDownItemData &data, Action action);
    // Stops the pointer handling, the hand cursor and the look's tweens; the row rests.
    void clear() override;

    const DropDownItemData &data() const { return _objData; }
    int index() const { return _numID; }
    qreal offAlpha() const { return _numOffAlpha; }
    // The label's tint while lit or fading, else nullptr.
    TintFilter *tint() const { return _tint; }

    // Placed parts, found by initialize.
    QPointer<TextNode> txtLabel;
    QPointer<DisplayNode> mcBG;

protected:
    void highlightChanged(bool on) override;

private:
    DropDownItemData _objData;
    Action _funcAction;
    int _numID = -1;
    qreal _numOffAlpha = 0;
    QPointer<TintFilter> _tint;
};
