#pragma once
// The grid's call direction cell: "CH_Icon_Outbound" when the record's `outbound` is "true", else
// "CH_Icon_Inbound", centred in the cell.

#include "view/widget/DataGridItemCellIconView.h"

class DataGridItemCellIconCHView : public DataGridItemCellIconView {
    Q_OBJECT
public:
    explicit DataGridItemCellIconCHView(DisplayNode *parent = nullptr);

    QString iconName() const override;
};
