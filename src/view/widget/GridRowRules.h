#pragma once
// The rules both data grids apply to their rows: the sort of populate and the mailbox counts of refresh.

#include "view/widget/IDataGrid.h"

#include <algorithm>
#include <vector>

namespace GridRowRules {
// Stable, so rows that compare equal keep their order; descending swaps the arguments. Lists come
// mostly in order (the call log oldest first, a list sorted before with one row appended): a leading run
// in order, or strictly against it, costs one comparison a row, and only the rest is sorted and merged.
template <typename T, typename Cmp> void stableSortBy(std::vector<T> &items, bool descending, Cmp cmp)
{
    const auto less = [&](const T &a, const T &b) { return descending ? cmp(b, a) < 0 : cmp(a, b) < 0; };
    const auto begin = items.begin(), end = items.end();
    if (items.size() < 2)
        return;
    auto run = begin + 1;
    if (less(*run, *begin)) {
        // Strictly against the order: reversed it is in order, and no equal rows swap places.
        while (run != end && less(*run, *(run - 1)))
            ++run;
        std::reverse(begin, run);
    } else {
        while (run != end && !less(*run, *(run - 1)))
            ++run;
    }
    if (run == end)
        return;
    if (run - begin < (end - begin) / 4) {
        std::stable_sort(begin, end, less);
        return;
    }
    std::stable_sort(run, end, less);
    std::inplace_merge(begin, run, end, less);
}
// Texts by character codes (case-sensitive), as the sort without a compare orders them.
inline int compareText(const QString &a, const QString &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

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
