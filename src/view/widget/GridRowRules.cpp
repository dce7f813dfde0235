/*
 * Works out the sorted order of a grid's rows as a list of old places, moves the rows by that
 * list, and tallies mailbox rows by state and kind. order does the comparing and leaves the list
 * untouched; sort applies its result, so both give the same sequence. Nothing here keeps state
 * between calls.
 */
#include "view/widget/GridRowRules.h"

#include "data/MailboxMessageData.h"

#include <algorithm>
#include <vector>

namespace GridRowRules {

std::vector<int> order(const GridRows &rows, const QString &alias, const GridColumn::Compare &compare,
                       bool descending)
{
    std::vector<int> places(size_t(rows.size()));
    for (size_t i = 0; i < places.size(); ++i)
        places[i] = int(i);
    if (places.size() < 2)
        return places;
    if (compare) {
        stableSortBy(places, descending, [&](int a, int b) { return compare(rows[a], rows[b]); });
        return places;
    }
    // The texts once per row, not once per comparison.
    std::vector<QString> keys;
    keys.reserve(places.size());
    for (const GridRow &r : rows)
        keys.push_back(r ? r->value(alias).toString() : QString());
    // Plain text order puts "10" before "9", and a null row, keyed as empty text, among the first
    // when ascending.
    stableSortBy(places, descending,
                 [&](int a, int b) { return compareText(keys[size_t(a)], keys[size_t(b)]); });
    return places;
}

void sort(GridRows &rows, const QString &alias, const GridColumn::Compare &compare, bool descending)
{
    const std::vector<int> places = order(rows, alias, compare, descending);
    GridRows sorted;
    sorted.reserve(rows.size());
    // Each old place occurs once in places, so no row is read after it was moved out; places {2,
    // 0, 1} turns a, b, c into c, a, b.
    for (int i : places)
        sorted.append(std::move(rows[i]));
    rows = std::move(sorted);
}

GridColumnPtr sortColumn(const GridColumns &columns, const QString &alias)
{
    if (alias.isEmpty())
        return {};
    for (const GridColumnPtr &c : columns)
        if (c && c->alias == alias)
            return c;
    return {};
}

void count(MailboxCounts &counts, const GridRow &row)
{
    if (!row)
        return;
    const auto message = row->value(QStringLiteral("mbdata")).value<std::shared_ptr<MailboxMessageData>>();
    if (!message)
        return;
    // Deleted wins over new, so a message that is both counts only under typeDel.
    MailboxCounts::Kinds &kinds = message->deleted() == QLatin1String("D") ? counts.typeDel
                                  : message->isNew() == QLatin1String("1") ? counts.typeNew
                                                                           : counts.typeOld;
    const QString type = message->msgtype();
    if (type == QLatin1String("CALLREC"))
        ++kinds.rec;
    else if (type == QLatin1String("VOICEMAIL"))
        ++kinds.vm;
    else if (type == QLatin1String("SMS"))
        ++kinds.sms;
    else if (type == QLatin1String("FAX"))
        ++kinds.fax;
}

} // namespace GridRowRules
