#pragma once
// A make-a-call number with its history list: the editable number (only the characters of a phone
// number), the list of numbers used before, a "CLEAR HISTORY" button and, on the mobile presentation, a
// caret mark of its own that follows a measuring text and scrolls a long number sideways. With a plain
// text in its drawing it is the account selector of the section.

#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/InputTextNode.h"
#include "platform/display/TextNode.h"
#include "view/widget/DropDownView.h"

class MakeACallDropView : public DropDownView {
    Q_OBJECT
public:
    explicit MakeACallDropView(DisplayNode *parent = nullptr);
    static MakeACallDropView *adopt(DisplayNode *placed);

    void initialize(SelectAction onSelect, qreal width, qreal itemHeight, qreal maskStartY,
                    const QString &itemClass, const QRectF &hitRect,
                    const QString &defaultLabel = {}) override;
    // Shows "CLEAR HISTORY", which runs the action.
    void setupClear(std::function<void()> action);
    void carotShow();
    void carotHide();
    void carotReset();
    // Puts the text in and scrolls it so that its end shows.
    void setText(const QString &text);
    // Typing stops at the limit; a longer text put in by the section stays whole.
    void setTypingLimit(int n);
    // Raises the typing limit to the text's length when it is longer, so that it goes in whole.
    void fitLimit(const QString &text);
    // Moves the caret to p (nothing selected), scrolling the number to keep the caret in view.
    void setSelection(int p);
    void clear() override;

    QString value() const;
    int caretIndex() const;
    DisplayNode *selectedBG() const { return mcBG; }
    InputTextNode *input() const { return _input; }
    // The number's left edge now (scrolled when left of the base position).
    qreal textX() const;
    bool isCarotShowing() const;

    // Placed parts, found by initialize.
    QPointer<DisplayNode> mcBG, mcCarot, mcClear, mcClearInside;
    QPointer<TextNode> txtSelected2, txtClearLabel;

private:
    qreal widthOf(const QString &text) const;
    void placeNumber(qreal x);
    void clearLook(bool on);

    QPointer<InputTextNode> _input;
    QPointer<ColorMatrixFilter> _clearLook;
    std::function<void()> _funcClear;
    ControlBinding *_clearControl = nullptr;
    qreal _numBase;
    qreal _numWindow;
    int _numLimit = 0;
};
