/*
 * Serves a table view its cells from a list of row records and a list of columns. Changes to
 * either list are bracketed by the notifications of QAbstractItemModel, so attached views stay in
 * step with them. Sorting reorders the stored rows themselves, so the row numbers taken by the
 * other calls refer to the order shown.
 */
#include "view/widget/ZDDataGridModel.h"

#include "view/widget/GridRowRules.h"

ZDDataGridModel::ZDDataGridModel(QObject *parent) : QAbstractTableModel(parent) {}

void ZDDataGridModel::setColumns(const GridColumns &columns)
{
    beginResetModel();
    _columns = columns;
    endResetModel();
}

GridRow ZDDataGridModel::rowAt(int index) const
{
    return index >= 0 && index < _rows.size() ? _rows[index] : GridRow();
}

int ZDDataGridModel::indexOf(const GridRow &row) const
{
    return int(_rows.indexOf(row));
}

void ZDDataGridModel::setRows(const GridRows &rows)
{
    // The rows are kept in the order given; an earlier sort is not applied again here.
    beginResetModel();
    _rows = rows;
    endResetModel();
}

void ZDDataGridModel::insertItem(int index, const GridRow &row)
{
    // With three rows, 10 becomes 3 and appends, and -1 becomes 0.
    index = std::clamp(index, 0, int(_rows.size()));
    beginInsertRows({}, index, index);
    _rows.insert(index, row);
    endInsertRows();
}

void ZDDataGridModel::removeItemAt(int index)
{
    if (index < 0 || index >= _rows.size())
        return;
    beginRemoveRows({}, index, index);
    _rows.removeAt(index);
    endRemoveRows();
}

bool ZDDataGridModel::removeItem(const GridRow &row)
{
    const int i = indexOf(row);
    if (i < 0)
        return false;
    removeItemAt(i);
    return true;
}

void ZDDataGridModel::removeAll()
{
    if (_rows.isEmpty())
        return;
    beginResetModel();
    _rows.clear();
    endResetModel();
}

void ZDDataGridModel::touchAll()
{
    // Without rows or columns there is no last cell, and the lower corner would be an invalid
    // index.
    if (_rows.isEmpty() || _columns.isEmpty())
        return;
    emit dataChanged(index(0, 0), index(int(_rows.size()) - 1, int(_columns.size()) - 1));
}

int ZDDataGridModel::rowCount(const QModelIndex &parent) const
{
    // Only the invisible root has rows; a table's cells have no children.
    return parent.isValid() ? 0 : int(_rows.size());
}

int ZDDataGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(_columns.size());
}

QVariant ZDDataGridModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    const GridRow row = rowAt(index.row());
    const GridColumnPtr column = _columns.value(index.column());
    return row && column ? row->value(column->alias).toString() : QString();
}

QVariant ZDDataGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    const GridColumnPtr column = _columns.value(section);
    return column ? column->label : QString();
}

Qt::ItemFlags ZDDataGridModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void ZDDataGridModel::sort(int column, Qt::SortOrder order)
{
    // value() gives null for a number out of range, such as the -1 Qt uses for no sort column; the
    // order is then left as it is.
    const GridColumnPtr c = _columns.value(column);
    if (!c || _rows.size() < 2)
        return;
    // The same rule as populate, so that the next populate repeats the order the user chose.
    const std::vector<int> places =
        GridRowRules::order(_rows, c->alias, c->sort, order == Qt::DescendingOrder);
    // Sent before anything moves, since views may save their persistent indexes in response; that
    // is also why the list of them is read later.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // places maps new to old and newPlace is its inverse: places {2, 0, 1} gives newPlace {1, 2,
    // 0}, so a selection on row 2 moves to row 0.
    std::vector<int> newPlace(places.size());
    GridRows sorted;
    sorted.reserve(_rows.size());
    for (size_t to = 0; to < places.size(); ++to) {
        newPlace[size_t(places[to])] = int(to);
        sorted.append(_rows[places[to]]);
    }
    _rows = std::move(sorted);
    // The selection and the current row follow their records.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &i : before)
        after.append(index(newPlace[size_t(i.row())], i.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
