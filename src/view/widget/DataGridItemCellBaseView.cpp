/*
 * Holds the record, column and size that the grid's cells share, and switches the background
 * between its two frames. initialize comes first, as it finds mcBG; refresh just swaps the record
 * and leaves redrawing to subclasses.
 */
#include "view/widget/DataGridItemCellBaseView.h"

#include "util/ForceClass.h"

DataGridItemCellBaseView::DataGridItemCellBaseView(DisplayNode *parent) : DisplayNode({}, parent)
{
    setMouseEnabled(false); // the row's hit rectangle above takes the presses
}

DataGridItemCellBaseView *DataGridItemCellBaseView::create(const QString &name)
{
    return ForceClass::createAs<DataGridItemCellBaseView>(name);
}

void DataGridItemCellBaseView::initialize(const GridRow &row, const GridColumnPtr &column, qreal width,
                                          qreal height)
{
    _rowData = row;
    _columnData = column;
    _numHeight = height;
    mcBG = part(QStringLiteral("mcBG"));
    if (mcBG)
        mcBG->setHeight(height);
    _numWidth = -1; // the first width always applies
    // Named with its class so that no override runs: a subclass has not set up its own parts yet.
    // deselect() below is a virtual call, so an override of it must cope with that early moment.
    DataGridItemCellBaseView::setCurWidth(width);
    deselect();
}

void DataGridItemCellBaseView::select()
{
    _isSelected = true;
    if (mcBG)
        mcBG->gotoFrame(QStringLiteral("selected_over"));
}

void DataGridItemCellBaseView::deselect()
{
    _isSelected = false;
    if (mcBG)
        mcBG->gotoFrame(QStringLiteral("up"));
}

void DataGridItemCellBaseView::refresh(const GridRow &row)
{
    _rowData = row;
}

void DataGridItemCellBaseView::setCurWidth(qreal width)
{
    _numWidth = width;
    if (mcBG)
        mcBG->setWidth(std::max<qreal>(0, width));
}

QVariant DataGridItemCellBaseView::value() const
{
    // Without a record or column the result is an invalid QVariant, which toString() turns into
    // empty text.
    if (!_rowData || !_columnData)
        return {};
    return _rowData->value(_columnData->alias);
}
