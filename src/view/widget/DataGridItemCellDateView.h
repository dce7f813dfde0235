#pragma once
// The grid's date cell: the row's date as the mailbox and call history write it (03/05/14 01:07:09PM);
// a value that is no date shows no text.

#include "view/widget/DataGridItemCellBasicView.h"

class DataGridItemCellDateView : public DataGridItemCellBasicView {
    Q_OBJECT
public:
    explicit DataGridItemCellDateView(DisplayNode *parent = nullptr);

protected:
    QString displayText() const override;
};
