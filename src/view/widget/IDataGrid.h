#pragma once
// The table interface through which the mailbox and call-history sections drive their grid: the touch grid
// (DataGridView) and the desktop grid (ZDDataGridView) both implement it.

#include <QList>
#include <QString>
#include <QVariantMap>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>

class CustomCellRenderer;
class DisplayNode;

// One row: a plain record made by the section, shared with the grid and compared by identity. The grid
// reads `icon` and `mbdata` (a std::shared_ptr<MailboxMessageData>) itself; cells read their column's alias.
using GridRow = std::shared_ptr<QVariantMap>;
using GridRows = QList<GridRow>;
// The caller's own row list: populate sorts it in place and keeps it as the data list.
using GridRowList = std::shared_ptr<GridRows>;

// One column, made by the section in display order. Grids keep the record shared and write only `width`.
struct GridColumn {
    QString label;      // header text; empty for icon columns
    QString alias;      // the row field the column shows and sorts by
    qreal perWidth = 0; // share of the grid width, 0 to 1
    // The cell class: a registry name (ForceClass) on the touch grid.
    QString renderer;
    // The desktop grid's cell class: makes one cell renderer of the column; none gives CustomCellRenderer.
    std::function<std::unique_ptr<CustomCellRenderer>()> rendererClass;
    // Compares of two rows' records (negative, 0 or positive): `sort` for a header tap, `sortData` for
    // populate on the touch grid; the desktop grid sorts with `sort`.
    using Compare = std::function<int(const GridRow &, const GridRow &)>;
    Compare sort;
    Compare sortData;
    // Written by the grid's initialize; a value given by the section is read by the desktop grid.
    std::optional<qreal> width;
    // Desktop grid only.
    std::optional<qreal> explicitWidth;
    std::optional<qreal> minWidth;
};
using GridColumnPtr = std::shared_ptr<GridColumn>;
using GridColumns = QList<GridColumnPtr>;

// The width rule: of a total width, every column but the last takes its share to the nearest whole pixel
// (halves up) and the last takes the rest, so the widths always add up to the total.
inline QList<qreal> gridColumnWidths(qreal total, const QList<qreal> &shares)
{
    QList<qreal> widths;
    widths.reserve(shares.size());
    qreal used = 0;
    for (qsizetype i = 0; i < shares.size(); ++i) {
        const qreal w = i + 1 < shares.size() ? std::floor(total * shares[i] + 0.5) : total - used;
        widths.append(w);
        used += w;
    }
    return widths;
}

// The result of refresh: the shown mailbox rows by state and kind.
struct MailboxCounts {
    struct Kinds {
        int vm = 0;
        int sms = 0;
        int rec = 0;
        int fax = 0;
        bool operator==(const Kinds &) const = default;
    };
    Kinds typeNew;
    Kinds typeOld;
    Kinds typeDel;
    bool operator==(const MailboxCounts &) const = default;
};

class IDataGrid {
public:
    virtual ~IDataGrid() = default;

    // The grid's own node, to place it in the section.
    virtual DisplayNode *gridNode() = 0;

    virtual void initialize(const GridColumns &columns, qreal width, qreal height) = 0;
    virtual void intro() = 0;
    virtual void outro() = 0;
    // Replaces every row; sorts *rows in place by the remembered sort and keeps it as the data list.
    virtual void populate(const GridRowList &rows) = 0;
    virtual void unpopulate() = 0;
    virtual void refreshSize() = 0;
    // Every shown row reads its record again; the counts of the shown rows that carry `mbdata`.
    virtual MailboxCounts refresh() = 0;
    virtual void addItem(const GridRow &row) = 0;
    virtual void removeItem(const GridRow &row) = 0;
    virtual void removeAll() = 0;
    virtual void clear() = 0;
    virtual void lock() = 0;
    virtual void unlock() = 0;
    // Only remembers the sort for the next populate.
    virtual void sort(const QString &alias, bool descending = false) = 0;
    // Drops the shown rows whose `icon` is "delete"; the data list stays. The result is empty.
    virtual GridRows removeDeleted() = 0;

    virtual qreal curWidth() const = 0;
    virtual void setCurWidth(qreal width) = 0;
    virtual qreal curHeight() const = 0;
    virtual void setCurHeight(qreal height) = 0;

    // Null when no row is selected.
    virtual GridRow selectedItem() const = 0;
    // Empty when no row is selected.
    virtual GridRows selectedItems() const = 0;
    // The rows: the touch grid's data list (the caller's list of the last populate), the desktop grid's rows
    // in shown order.
    virtual GridRows data() const = 0;
    // The number of rows shown now.
    virtual int dataLen() const = 0;

    virtual qreal x() const = 0;
    virtual void setX(qreal x) = 0;
    virtual qreal y() const = 0;
    virtual void setY(qreal y) = 0;
};
