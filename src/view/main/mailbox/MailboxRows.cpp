/*
 * Turns mailbox messages into the grid's records and keeps those records in step with their
 * messages. build() reads a message, derives the icon from its state and picks the menu by that
 * icon; refresh() repeats just the icon and menu steps on an existing row. The link between the
 * two is `mbdata`, the shared message stored in the row, which item() reads back. compareDate()
 * works on the `date` that build() stored.
 */
#include "view/main/mailbox/MailboxRows.h"

#include "data/MailboxMessageData.h"
#include "util/FormatUtil.h"
#include "util/StringUtil.h"
#include "view/widget/GridRowRules.h"

#include <QDateTime>

#include <cmath>
#include <optional>

namespace {

// A form-escaped field as text: "+" is a blank, and is read before the %-escapes so that an escaped "+"
// ("%2B") stays a plus sign.
QString formDecoded(const MailboxMessageData &item, const QString &name)
{
    // For example "A%2BB+C" first becomes "A%2BB C" and then "A+B C"; decoding first would give "A
    // B C".
    return MailboxMessageData::percentDecode(
        StringUtil::searchAndReplace(item.field(name), QStringLiteral("+"), QStringLiteral(" ")));
}

void setMenu(QVariantMap &row, const QString &icon, const QVariantMap &menus)
{
    const QString key = MailboxRows::menuKey(icon);
    // Without a matching menu the key is removed, so a refreshed row cannot keep the menu of its
    // former state.
    if (menus.contains(key))
        row.insert(QStringLiteral("menu"), menus.value(key));
    else
        row.remove(QStringLiteral("menu"));
}

} // namespace

QString MailboxRows::icon(const MailboxMessageData &item)
{
    // Deletion is tested first, so a message that is both new and deleted counts as deleted.
    if (item.deleted() == QLatin1String("D"))
        return ICON_DELETE;
    if (item.isNew() == QLatin1String("1"))
        return ICON_UNREAD;
    return ICON_READ;
}

QString MailboxRows::menuKey(const QString &icon)
{
    if (icon == ICON_DELETE)
        return MENU_DELETE;
    if (icon == ICON_UNREAD)
        return MENU_UNREAD;
    if (icon == ICON_READ)
        return MENU_READ;
    return {};
}

QString MailboxRows::from(const QString &cnam, const QString &msgsource)
{
    if (cnam.isEmpty())
        return msgsource;
    if (msgsource.isEmpty())
        return cnam;
    return cnam + QStringLiteral(" (") + msgsource + QLatin1Char(')');
}

std::shared_ptr<MailboxMessageData> MailboxRows::item(const GridRow &row)
{
    // A missing `mbdata` also reads as a null pointer, so callers need one check for both a null
    // row and a row without a message.
    return row ? row->value(QStringLiteral("mbdata")).value<std::shared_ptr<MailboxMessageData>>() : nullptr;
}

GridRow MailboxRows::build(const std::shared_ptr<MailboxMessageData> &item, const QVariantMap &menus)
{
    if (!item)
        return nullptr;
    const QString state = icon(*item);
    const QString dateLabel = formDecoded(*item, QStringLiteral("msgdate"));
    auto row = std::make_shared<QVariantMap>();
    row->insert(QStringLiteral("mbdata"), QVariant::fromValue(item));
    row->insert(QStringLiteral("icon"), state);
    row->insert(QStringLiteral("type"), item->statusLabel());
    row->insert(QStringLiteral("msgtype"), item->msgtype());
    row->insert(QStringLiteral("outbound"), item->isOutbound());
    row->insert(QStringLiteral("conference"), item->isConference());
    row->insert(QStringLiteral("from"), from(formDecoded(*item, QStringLiteral("cnam")), item->msgsource()));
    row->insert(QStringLiteral("cid"), item->msgsource());
    row->insert(QStringLiteral("to"), item->called_dnis());
    row->insert(QStringLiteral("date"), FormatUtil::formatToDateZD(dateLabel));
    row->insert(QStringLiteral("dateLabel"), dateLabel);
    row->insert(QStringLiteral("size"), formDecoded(*item, QStringLiteral("msgsize")));
    setMenu(*row, state, menus);
    return row;
}

GridRows MailboxRows::buildAll(const QList<std::shared_ptr<MailboxMessageData>> &items,
                               const QVariantMap &menus)
{
    GridRows rows;
    rows.reserve(items.size());
    for (const auto &item : items) {
        // Null items yield no row, so a row's index can be lower than its item's index.
        if (GridRow row = build(item, menus))
            rows << row;
    }
    return rows;
}

void MailboxRows::refresh(const GridRow &row, const QVariantMap &menus)
{
    const auto message = item(row);
    if (!message)
        return;
    const QString state = icon(*message);
    row->insert(QStringLiteral("icon"), state);
    setMenu(*row, state, menus);
}

int MailboxRows::compareDate(const GridRow &a, const GridRow &b)
{
    // An unreadable date has no place in time: it goes after every dated row rather than at 1970.
    const auto secs = [](const GridRow &row) -> std::optional<qint64> {
        const QDateTime date = row ? row->value(QStringLiteral("date")).toDateTime() : QDateTime();
        if (!date.isValid())
            return std::nullopt;
        // Milliseconds round to the nearest second: 1499 ms gives 1 and 1500 ms gives 2, so two
        // dates within one rounded second compare equal.
        return std::llround(date.toMSecsSinceEpoch() / 1000.0);
    };
    const auto x = secs(a), y = secs(b);
    // With one date missing the dated row wins: a alone gives -1, b alone gives 1, and neither
    // gives 0.
    if (!x || !y)
        return x ? -1 : (y ? 1 : 0);
    return *x > *y ? -1 : (*x < *y ? 1 : 0);
}

MailboxCounts MailboxRows::count(const GridRows &rows)
{
    MailboxCounts counts;
    for (const GridRow &row : rows)
        GridRowRules::count(counts, row);
    return counts;
}
