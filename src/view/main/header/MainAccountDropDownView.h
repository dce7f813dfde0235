#pragma once
// The header's account selector: the toolkit's drop-down with a hint text above the field, dimmed and
// deaf to the pointer while the connection is lost.

#include "platform/display/TextNode.h"
#include "view/widget/DropDownView.h"

#include <QPointer>

class MainAccountDropDownView : public DropDownView {
    Q_OBJECT
public:
    static inline const QString SYMBOL = QStringLiteral("MainAccountDropDown");

    explicit MainAccountDropDownView(DisplayNode *parent = nullptr);

    void initialize(SelectAction onSelect, qreal width, qreal itemHeight, qreal maskStartY,
                    const QString &itemClass, const QRectF &hitRect,
                    const QString &defaultLabel = {}) override;
    void hideInstru();
    void showIntru();
    void disable();
    void enable();
    bool isDisabled() const { return _bolDisabled; }
    // The opacity the shown selector rests at: dimmed while disabled.
    qreal shownAlpha() const;
    void clear() override;

    QPointer<TextNode> txtInstru;

private:
    void fitLabel();

    bool _bolDisabled = false;
};
