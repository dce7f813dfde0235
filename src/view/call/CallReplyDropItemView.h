#pragma once
// One row of the quick-reply list: a fixed response on a bar that alternates faint and clear at rest and
// lights up under the pointer; a click hands the row to the list. Drawn once into a cached bitmap.

#include "platform/display/TintFilter.h"
#include "view/widget/ControlView.h"

#include <QPointer>

class TextNode;

class CallReplyDropItemView : public ControlView {
    Q_OBJECT
public:
    using Action = std::function<void(CallReplyDropItemView *)>;
    // Registry names of the mobile and the desktop row.
    static inline const QString CLASS_MOBILE = QStringLiteral("CallReplyDropItemMobile");
    static inline const QString CLASS_DESKTOP = QStringLiteral("CallReplyDropItem");

    explicit CallReplyDropItemView(DisplayNode *parent = nullptr);
    ~CallReplyDropItemView() override;
    // A new row drawn as the symbol (one of the two class names); nullptr for an unknown symbol.
    static CallReplyDropItemView *create(const QString &symbol);

    // Click and over/out on both presentations.
    void initialize(int index, const QString &label, Action action);
    void clear() override;

    int index() const { return _numID; }
    QString label() const { return _strLabel; }
    // The background's opacity at rest: 0.1 on even rows, 0 on odd ones.
    qreal offAlpha() const { return _numOffAlpha; }
    TintFilter *tint() const { return _tint; }

    // Placed parts, found by initialize.
    QPointer<DisplayNode> mcBG;
    QPointer<TextNode> txtLabel;

protected:
    void highlightChanged(bool on) override;

private:
    Action _funcAction;
    QString _strLabel;
    QPointer<TintFilter> _tint;
    int _numID = -1;
    qreal _numOffAlpha = 0;
};
