#pragma once
// The base of the touch grid's cells: one value of a row's record in one column, over a background that
// shows the normal ("up") or the selected ("selected_over") look.

#include "platform/display/DisplayNode.h"
#include "view/widget/IDataGrid.h"

#include <QPointer>

class DataGridItemCellBaseView : public DisplayNode {
    Q_OBJECT
public:
    explicit DataGridItemCellBaseView(DisplayNode *parent = nullptr);
    // A new cell of the class the item registry holds under name; nullptr when it holds none.
    static DataGridItemCellBaseView *create(const QString &name);

    virtual void initialize(const GridRow &row, const GridColumnPtr &column, qreal width, qreal height);
    virtual void select();
    virtual void deselect();
    // Keeps row as the cell's record; the cells then show its current value.
    virtual void refresh(const GridRow &row);
    // Stops what the cell runs.
    virtual void clear() {}

    qreal curWidth() const { return _numWidth; }
    virtual void setCurWidth(qreal width);
    qreal curHeight() const { return _numHeight; }
    qreal perWidth() const { return _columnData ? _columnData->perWidth : 0; }

    const GridColumnPtr &columnData() const { return _columnData; }
    const GridRow &rowData() const { return _rowData; }
    bool isSelected() const { return _isSelected; }

    QPointer<DisplayNode> mcBG;

protected:
    // The record's value of the column's field.
    QVariant value() const;

    GridRow _rowData;
    GridColumnPtr _columnData;
    qreal _numWidth = 0;
    qreal _numHeight = 0;
    bool _isSelected = false;
};
