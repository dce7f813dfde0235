#pragma once
// A single-line text field between two skin caps, stretched to a given width, optionally masked for
// passwords. Owners reach the field itself (txtInput) for allowed characters, tab order and focus.

#include "platform/display/DisplayNode.h"

#include <QPointer>

class InputTextNode;

class InputView : public DisplayNode {
    Q_OBJECT
public:
    static inline const QString SYMBOL = QStringLiteral("InputField");

    explicit InputView(DisplayNode *parent = nullptr);
    // A new field drawn as "InputField".
    static InputView *create();
    // The field in the place of an "InputField" placed in another drawing.
    static InputView *adopt(DisplayNode *placed);

    void initialize(qreal width, const QString &value = {}, bool password = false);
    void setValue(const QString &text);
    QString value() const;
    qreal curWidth() const { return _numWidth; }
    void setCurWidth(qreal width);
    // Releases nothing: present so that owners treat it like every other view.
    void clear() {}

    // Placed parts, found by initialize.
    QPointer<InputTextNode> txtInput;
    QPointer<DisplayNode> mcStretch, mcRight, mcLeft;

private:
    qreal _numWidth = 0;
    qreal _numPadding;
};
