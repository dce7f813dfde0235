#pragma once
// The mailbox rows: one grid record per listed item with the fields the grids show, the rule of its icon
// and desktop context menu (kept by the status change too), the newest-first date order and the counts.

#include "view/widget/IDataGrid.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>

class MailboxMessageData;

class MailboxRows {
public:
    MailboxRows() = delete;

    // `icon` values.
    static inline const QString ICON_READ = QStringLiteral("read");
    static inline const QString ICON_UNREAD = QStringLiteral("unread");
    static inline const QString ICON_DELETE = QStringLiteral("delete");
    // Keys of the desktop context menus in the `menus` record of the section's extra data.
    static inline const QString MENU_READ = QStringLiteral("mailboxRead");
    static inline const QString MENU_UNREAD = QStringLiteral("mailboxUnRead");
    static inline const QString MENU_DELETE = QStringLiteral("mailboxDelete");

    // The row of one item: `mbdata`, `icon`, `type`, `msgtype`, `outbound`, `conference`, `from`, `cid`,
    // `to`, `date`, `dateLabel`, `size`, and `menu` when menus holds the icon's menu (the desktop's
    // `menus`; empty on the mobile presentation, which has no `menu`). The escaped texts (`cnam`,
    // `msgdate`, `msgsize`) read "+" as a blank before their %-escapes; every text stays plain text.
    static GridRow build(const std::shared_ptr<MailboxMessageData> &item, const QVariantMap &menus = {});
    // One row per item, in the items' order.
    static GridRows buildAll(const QList<std::shared_ptr<MailboxMessageData>> &items,
                             const QVariantMap &menus = {});
    // Sets `icon` and `menu` again from the row's item, after its `new` or `deleted` changed.
    static void refresh(const GridRow &row, const QVariantMap &menus = {});

    // "delete" when deleted is "D", else "unread" when new is "1", else "read".
    static QString icon(const MailboxMessageData &item);
    // The menus key of an icon value; empty for any other text.
    static QString menuKey(const QString &icon);
    // The name, a blank and the number in parentheses; the number alone without a name. build() gives it
    // the name decoded ("+" as blanks, then %-escapes) and the number as received.
    static QString from(const QString &cnam, const QString &msgsource);
    // The row's item, or none.
    static std::shared_ptr<MailboxMessageData> item(const GridRow &row);

    // The grids' date order (for `sort` and `sortData` of the date column): by `date` in whole seconds,
    // the newer row first; a row whose date could not be read comes after every dated row, and such rows
    // compare equal.
    static int compareDate(const GridRow &a, const GridRow &b);

    // The counts of all the rows, by the same rule as the grids' refresh.
    static MailboxCounts count(const GridRows &rows);
};
