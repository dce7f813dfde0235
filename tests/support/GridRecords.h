#pragma once
// The grid records the mailbox and the call history make, for tests and benches of both grids: their
// column records (with the sections' newest-first date compare) and rows of each kind.

#include "data/MailboxMessageData.h"
#include "view/widget/IDataGrid.h"

#include <QDateTime>

#include <cmath>

namespace grid_rows {
inline GridColumnPtr column(const QString &label, const QString &alias, qreal share,
                            const QString &renderer = {})
{
    auto c = std::make_shared<GridColumn>();
    c->label = label;
    c->alias = alias;
    c->perWidth = share;
    c->renderer = renderer;
    return c;
}

// The sections' date rule: whole seconds, the newer row first.
inline int newestFirst(const GridRow &a, const GridRow &b)
{
    const auto secs = [](const GridRow &r) {
        return std::llround(r->value(QStringLiteral("date")).toDateTime().toMSecsSinceEpoch() / 1000.0);
    };
    const qint64 x = secs(a), y = secs(b);
    return x > y ? -1 : (x < y ? 1 : 0);
}

inline GridColumns mailboxColumns()
{
    GridColumns c{column("", "icon", 0.05, "DataGridItemCellIcon"),
                  column("Type", "type", 0.21, "DataGridItemCellBasic"),
                  column("From", "from", 0.32, "DataGridItemCellScroll"),
                  column("To", "to", 0.14, "DataGridItemCellBasic"),
                  column("Date/Time", "date", 0.215, "DataGridItemCellDate"),
                  column("Length", "size", 0.065, "DataGridItemCellBasic")};
    c[4]->sort = newestFirst;
    c[4]->sortData = newestFirst;
    return c;
}

inline GridColumns callHistoryColumns()
{
    GridColumns c{column("", "outbound", 0.05, "DataGridItemCellIconCH"),
                  column("Caller ID", "cid", 0.16, "DataGridItemCellBasic"),
                  column("Contact", "contact", 0.39, "DataGridItemCellBasic"),
                  column("Date/Time", "date", 0.25, "DataGridItemCellDate"),
                  column("Length", "length", 0.15, "DataGridItemCellBasic")};
    c[3]->sort = newestFirst;
    c[3]->sortData = newestFirst;
    return c;
}

// The same columns as the desktop grid takes them: no cell classes, the date sorted by `sort` alone.
inline GridColumns desktopCallHistoryColumns()
{
    GridColumns c{column("", "outbound", 0.05), column("Caller ID", "cid", 0.16),
                  column("Contact", "contact", 0.39), column("Date/Time", "date", 0.25),
                  column("Length", "length", 0.15)};
    c[3]->sort = newestFirst;
    return c;
}

inline GridRow record(const QVariantMap &fields)
{
    return std::make_shared<QVariantMap>(fields);
}

// A mailbox row of the kind and state; new is "1" while unread, deleted "D" once deleted. The date is a
// QDateTime, or the text a grid shows as it is.
inline GridRow mailboxRow(const QString &msgtype, const QString &icon, const QString &from = "Front desk",
                          const QVariant &date = QDateTime(QDate(2014, 3, 5), QTime(13, 7, 9)))
{
    QVariantMap item{{"msgtype", msgtype},
                     {"new", icon == "unread" ? "1" : "0"},
                     {"deleted", icon == "delete" ? "D" : ""}};
    auto message = std::make_shared<MailboxMessageData>(item);
    return record({{"icon", icon},
                   {"type", msgtype},
                   {"from", from},
                   {"to", "Office"},
                   {"date", date},
                   {"size", 42},
                   {"mbdata", QVariant::fromValue(message)}});
}

inline GridRow callRow(const QString &cid, const QString &contact, const QDateTime &date,
                       bool outbound = false)
{
    return record({{"outbound", outbound ? "true" : "false"},
                   {"cid", cid},
                   {"contact", contact},
                   {"date", date},
                   {"length", "00:01:15"}});
}

inline GridRowList list(std::initializer_list<GridRow> rows)
{
    return std::make_shared<GridRows>(rows);
}
} // namespace grid_rows
