/*
 * Reads the record's value as a date and writes it in the shared date format.
 */
#include "view/widget/DataGridItemCellDateView.h"

#include "util/FormatUtil.h"

DataGridItemCellDateView::DataGridItemCellDateView(DisplayNode *parent) : DataGridItemCellBasicView(parent) {}

QString DataGridItemCellDateView::displayText() const
{
    return FormatUtil::formatDateZD(value().toDateTime()); // empty for an invalid date
}
