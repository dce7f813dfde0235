#pragma once
// The rules both data grids apply to their rows: the sort of populate and the mailbox counts of refresh.

#include "view/widget/IDataGrid.h"

#include <vector>

namespace GridRowRules {
// Sorts rows in place, stably: rows that compare equal keep their order, and a compare that is not a
// strict order cannot break the sort. Descending swaps the compare's arguments. Without a compare, by
// the alias field as text, by character codes (case-sensitive).
void sort(GridRows &rows, const QString &alias, const GridColumn::Compare &compare, bool descending);
// The same sort as a permutation: the old places of the rows in their sorted order.
std::vector<int> order(const GridRows &rows, const QString &alias, const GridColumn::Compare &compare,
                       bool descending);
// The column whose alias is the sort column, or none.
GridColumnPtr sortColumn(const GridColumns &columns, const QString &alias);
// Counts one row by the MailboxMessageData in its `mbdata`; rows without one and other kinds count nothing.
void count(MailboxCounts &counts, const GridRow &row);
} // namespace GridRowRules
