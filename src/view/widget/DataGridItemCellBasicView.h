#pragma once
// The grid's text cell: the row's value of the column's field as one line of plain text, inset by hPad
// on either side and centred on the row's height.

#include "view/widget/DataGridItemCellBaseView.h"

class TextNode;

class DataGridItemCellBasicView : public DataGridItemCellBaseView {
    Q_OBJECT
public:
    explicit DataGridItemCellBasicView(DisplayNode *parent = nullptr);

    void initialize(const GridRow &row, const GridColumnPtr &column, qreal width, qreal height) override;
    void refresh(const GridRow &row) override;
    void setCurWidth(qreal width) override;

    qreal hPad() const;

    QPointer<TextNode> txtLabel;

protected:
    // What the cell writes for the record's value.
    virtual QString displayText() const;
    void showText();
};
