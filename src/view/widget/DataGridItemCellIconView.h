#pragma once
// The grid's mailbox icon cell: the asset model's icon for the message's kind and state
// ("MB_Icon_" + kind + state), centred in the cell.

#include "view/widget/DataGridItemCellBaseView.h"

class BitmapNode;

class DataGridItemCellIconView : public DataGridItemCellBaseView {
    Q_OBJECT
public:
    explicit DataGridItemCellIconView(DisplayNode *parent = nullptr);

    void initialize(const GridRow &row, const GridColumnPtr &column, qreal width, qreal height) override;
    void refresh(const GridRow &row) override;
    void setCurWidth(qreal width) override;

    // The icon's name for the cell's record.
    virtual QString iconName() const;
    // None until an icon of the cell's name was found.
    BitmapNode *icon() const { return _icon; }

protected:
    void showIcon();
    void centreIcon();

    BitmapNode *_icon = nullptr;
};
