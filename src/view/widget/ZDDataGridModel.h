#pragma once
// The desktop grid's row store: the rows the table shows, in the order it shows them, one column per grid
// column record. A header click sorts the rows stably, by the column's compare or its field as text.

#include "view/widget/IDataGrid.h"

#include <QAbstractTableModel>

class ZDDataGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ZDDataGridModel(QObject *parent = nullptr);

    void setColumns(const GridColumns &columns);
    const GridColumns &columns() const { return _columns; }

    const GridRows &rows() const { return _rows; }
    GridRow rowAt(int index) const;
    // The first place of that very record, or -1.
    int indexOf(const GridRow &row) const;

    void setRows(const GridRows &rows);
    // index is clamped to 0 .. the number of rows.
    void insertItem(int index, const GridRow &row);
    void removeItemAt(int index);
    // Removes the first row of that very record; false when none holds it.
    bool removeItem(const GridRow &row);
    void removeAll();
    // Every cell takes its record afresh.
    void touchAll();

    // QAbstractItemModel
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    GridColumns _columns;
    GridRows _rows;
};
