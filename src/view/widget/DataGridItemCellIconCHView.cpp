/*
 * Chooses the direction icon's name; the base cell fetches and centres the image.
 */
#include "view/widget/DataGridItemCellIconCHView.h"

DataGridItemCellIconCHView::DataGridItemCellIconCHView(DisplayNode *parent) : DataGridItemCellIconView(parent)
{
}

QString DataGridItemCellIconCHView::iconName() const
{
    // Compared as text, so a boolean true matches as well; a missing record or field counts as
    // inbound.
    const bool outbound =
        _rowData && _rowData->value(QStringLiteral("outbound")).toString() == QLatin1String("true");
    return outbound ? QStringLiteral("CH_Icon_Outbound") : QStringLiteral("CH_Icon_Inbound");
}
