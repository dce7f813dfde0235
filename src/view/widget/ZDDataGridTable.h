#pragma once
// The platform grid control of the desktop data grid: a table over the grid's row store, one cell renderer
// per column drawing every cell, several rows selectable, a header that sorts on click, the grid's scroll
// bar metrics and look. A right-button press selects nothing by itself (the grid picks the row on the
// window's notice); it opens the context menu of the cell under the pointer.

#include "view/widget/IDataGrid.h"

#include <QPersistentModelIndex>
#include <QTableView>

class CustomCellRenderer;
class ZDDataGridModel;

class ZDDataGridTable : public QTableView {
    Q_OBJECT
public:
    explicit ZDDataGridTable(ZDDataGridModel *rows, QWidget *parent = nullptr);
    ~ZDDataGridTable() override;

    ZDDataGridModel *rows() const { return _rows; }
    // Per column: the cell that draws every cell of the column, and the one that follows the pointer
    // (over, out, double click, context menu). The table owns neither.
    void setCells(const QList<CustomCellRenderer *> &drawn, const QList<CustomCellRenderer *> &pointed);
    CustomCellRenderer *drawnCell(int column) const { return _drawn.value(column); }
    // The pointer's cell, laid out for the cell at index; nullptr for none.
    CustomCellRenderer *pointedCell(const QModelIndex &index);
    // The cell under the pointer now, or nullptr.
    CustomCellRenderer *hoveredCell() const { return _hoverCell; }
    // Drops the cell under the pointer (out), as when the rows go.
    void dropHover();

    void setColumnWidths(const QList<qreal> &widths);

    // The selected record (the current row when it is selected, else the first selected), or null.
    GridRow selectedItem() const;
    // The selected records, in the order shown.
    GridRows selectedItems() const;
    // Makes the row the only selected one.
    void selectOnly(int row);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    class CellDelegate;
    class Look;

    void updateHover();
    void layOut(CustomCellRenderer *cell, const QModelIndex &index) const;

    ZDDataGridModel *_rows;
    Look *_look;
    QList<CustomCellRenderer *> _drawn;
    QList<CustomCellRenderer *> _pointed;
    // The cell under the pointer: its record and column, so that a re-sort under a still pointer is not
    // an out and an over.
    CustomCellRenderer *_hoverCell = nullptr;
    GridRow _hoverRow;
    int _hoverColumn = -1;
    QPoint _pointer;
    bool _pointerInside = false;
};
