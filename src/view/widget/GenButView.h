#pragma once
// The generic push button: a label, an optional icon and a colour on a stretching skin; one plain
// callback. A disabled button is not greyed out: it is hidden.

#include "view/widget/ControlView.h"

#include <QPointer>

class TextNode;

class GenButView : public ControlView {
    Q_OBJECT
public:
    static inline const QString SYMBOL = QStringLiteral("GenButton");

    explicit GenButView(DisplayNode *parent = nullptr);
    // A new button drawn as "GenButton".
    static GenButView *create();
    // The button in the place of a "GenButton" placed in another drawing.
    static GenButView *adopt(DisplayNode *placed);

    // Width -1 fits the skin to the label and icon.
    void initialize(const QString &label, std::function<void()> action, const QString &icon = {},
                    const QString &colour = QStringLiteral("green"), qreal width = -1);
    void buttonEnable();
    void buttonDisable();
    void clear() override;

    QString label() const { return _strLabel; }
    qreal curWidth() const { return _numWidth; }
    // Shadows QGraphicsItem::isEnabled on purpose: owners ask the button, not the item.
    bool isEnabled() const { return _bolEnabled; }

    // Placed parts, found by initialize.
    QPointer<DisplayNode> mcInside;
    QPointer<DisplayNode> mcIcon;
    QPointer<TextNode> txtLabel;

private:
    void layout();

    QPointer<DisplayNode> _mcRight, _mcLeft, _mcStretch;
    std::function<void()> _funcAction;
    QString _strColor;
    QString _strIcon;
    QString _strLabel;
    qreal _numEdgePadding;
    qreal _numIconPadding;
    qreal _numIconWidth;
    qreal _numWidth = -1;
    bool _bolEnabled = false;
};
