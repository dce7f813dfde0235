#pragma once
// The transfer panel's name bubble: a light tip whose arrow stays over the option under the pointer while
// its body shifts left the further right the option sits, so the name stays within the panel.

#include "platform/display/DisplayNode.h"

#include <QPointer>

class TextNode;

class CallTransferNameView : public DisplayNode {
    Q_OBJECT
public:
    static inline const QString SYMBOL = QStringLiteral("CallTransferName");

    explicit CallTransferNameView(DisplayNode *parent = nullptr);
    static CallTransferNameView *create();
    // The bubble in the place of a drawing placed in the panel (its mcName).
    static CallTransferNameView *adopt(DisplayNode *placed);

    // Empties the label, makes the whole bubble deaf to the pointer and hides it at x 0.
    void initialize();
    // Shows name with the body placed by fraction (0: body to the right of the arrow, towards 1: to its
    // left) and glides to x while fading in.
    void intro(qreal x, qreal fraction, const QString &name);
    void outro();
    void clear() {}

    // The body's x for a fraction: between the two offsets, to the nearest pixel, halves upwards.
    static qreal bodyX(qreal fraction);
    QString name() const { return _strName; }

    // Placed parts, found by initialize.
    QPointer<DisplayNode> mcArrow;
    QPointer<DisplayNode> mcInside;
    QPointer<TextNode> txtLabel;

private:
    QString _strName;
};
