#pragma once
// A labelled number field of the make-a-call section: a caption over the number, its history list and
// "CLEAR HISTORY". A press on the number or its background selects the field; picking a history row puts
// the number in and selects the field too.

#include "platform/display/TextNode.h"
#include "view/main/makeacall/MakeACallDropView.h"
#include "view/widget/DropDownItemData.h"

#include "platform/display/DisplayNode.h"

#include <QPointer>

class MakeACallNumberView : public DisplayNode {
    Q_OBJECT
public:
    using FieldAction = std::function<void(MakeACallNumberView *)>;

    explicit MakeACallNumberView(DisplayNode *parent = nullptr);
    static MakeACallNumberView *adopt(DisplayNode *placed);

    void initialize(const QString &caption, const QString &label2, qreal width, qreal height,
                    FieldAction onSelected, FieldAction onChanged, std::function<void()> onClearHistory);
    // Rows of the list; with no preselected index the number becomes the default text.
    void populate(const QList<DropDownItemData> &rows, int selectedIndex = -1);
    // Keeps the number: it becomes the default text, then the list empties.
    void unPopulate();
    void addItem(const DropDownItemData &row);
    // The text as it is, not scrolled.
    void setSelected(const QString &text);
    void setText(const QString &text);
    void setSelection(int p);
    void carotShow();
    void carotHide();
    void carotReset();
    // Keyboard focus with the caret at the end of the number.
    void focus();
    void clearFocus();
    void clear();

    qreal curWidth() const { return _numWidth; }
    void setCurWidth(qreal w);
    qreal curHeight() const { return _numHeight; }
    void setCurHeight(qreal h);
    QString label2() const { return _strLabel2; }
    QString value() const;
    int caretIndex() const;
    MakeACallDropView *drop() const { return mcDrop; }

    // Placed parts, found by initialize.
    QPointer<DisplayNode> mcBG;
    QPointer<TextNode> txtLabel;
    QPointer<MakeACallDropView> mcDrop;

private:
    void layout();
    void select();

    QString _strLabel2;
    qreal _numWidth = 0, _numHeight = 0;
    FieldAction _funcSelected, _funcChanged;
    std::function<void()> _funcClearHistory;
};
