/*
 * Turns a request to change mailbox messages into one form post and reports the outcome on the
 * bus. The handler filters the requested rows and stores them, the action and the history flag on
 * the loader, so several requests can run side by side. Both loader signals end in answer(), which
 * takes the loader out of _loaders, judges the body and, for a confirmed change outside the
 * history, updates the items before announcing them. A closing response then carries success or
 * failure. clear() ends the pending loaders without such a response.
 */
#include "view/main/MessageStatusChange.h"

#include "data/MailboxMessageData.h"
#include "data/MainData.h"
#include "dispatcher/MainDispatcher.h"
#include "event/MainEvent.h"
#include "util/ParseUtil.h"
#include "util/SmartURLLoader.h"
#include "view/main/mailbox/MailboxRequest.h"
#include "view/main/mailbox/MailboxRows.h"
#include "view/widget/IDataGrid.h"

#include <QUrl>

namespace {

// A request's row as the shared record: the sections send their grid rows; a plain record (a message
// card's copy) gets a record of its own, which still shares its mailbox item.
GridRow rowOf(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<GridRow>())
        return value.value<GridRow>();
    if (value.metaType() == QMetaType::fromType<QVariantMap>())
        return std::make_shared<QVariantMap>(value.toMap());
    // A value of another type becomes a null row; idOf() gives it an empty id, so the callers drop
    // it.
    return nullptr;
}

QString idOf(const GridRow &row, bool history)
{
    if (!row)
        return {};
    // History rows carry the id in the row record itself, the other rows in their mailbox item.
    if (history)
        return row->value(QStringLiteral("domainID")).toString();
    const auto item = MailboxRows::item(row);
    return item ? item->domainid() : QString();
}

// An id the comma list can carry as one id.
bool usableId(const QString &id)
{
    return !id.isEmpty() && !id.contains(QLatin1Char(','));
}

// An action outside these four leaves the item as it is.
void applyAction(MailboxMessageData &item, const QString &action)
{
    if (action == MailboxMessageData::ACTION_READ)
        item.setIsNew(QString());
    else if (action == MailboxMessageData::ACTION_UNREAD)
        item.setIsNew(QStringLiteral("1"));
    else if (action == MailboxMessageData::ACTION_DELETE)
        item.setDeleted(QStringLiteral("D"));
    else if (action == MailboxMessageData::ACTION_UNDELETE)
        item.setDeleted(QString());
}

} // namespace

MessageStatusChange::MessageStatusChange(QObject *frame, const QVariantMap &extraData)
    : QObject(frame), _frame(frame), _menus(extraData.value(QStringLiteral("menus")).toMap())
{
    MainDispatcher::addEventListener(MainEvent::MESSAGE_CHANGE_REQUEST, this,
                                     &MessageStatusChange::_recieveMessageChangeRequest);
}

MessageStatusChange::~MessageStatusChange()
{
    clear();
}

void MessageStatusChange::clear()
{
    MainDispatcher::removeEventListeners(this);
    // The member list is emptied before the loop, so nothing reached from close() finds a loader
    // that is about to be deleted.
    const QList<SmartURLLoader *> loaders = std::exchange(_loaders, {});
    for (SmartURLLoader *loader : loaders) {
        // Disconnecting comes before close(), so that closing cannot end in answer() for a loader
        // deleted two lines below.
        loader->disconnect(this);
        loader->close();
        delete loader;
    }
}

QString MessageStatusChange::domainIds(const QVariantList &rows, bool history)
{
    QStringList ids;
    for (const QVariant &value : rows) {
        const QString id = idOf(rowOf(value), history);
        if (usableId(id))
            ids << id;
    }
    // Ids "12", "", "7,8" and "15" give "12,15": the empty one and the one with a comma are
    // skipped.
    return ids.join(QLatin1Char(','));
}

// Three outcomes: no value for an unreadable document, otherwise true or false from the record.
// answer() folds the missing value into false.
std::optional<bool> MessageStatusChange::confirmed(const QByteArray &answer)
{
    const std::optional<QVariantMap> record = ParseUtil::parseXMLDocument(answer);
    if (!record)
        return std::nullopt;
    return MailboxRequest::resultIsOk(*record);
}

void MessageStatusChange::_recieveMessageChangeRequest(const BasicEvent &event)
{
    const bool history = event.detail(QStringLiteral("history")).toBool();
    // Only rows that the request names are kept: a confirmation covers nothing else.
    QVariantList rows;
    QStringList ids;
    for (const QVariant &value : event.detail(QStringLiteral("items")).toList()) {
        const GridRow row = rowOf(value);
        const QString id = idOf(row, history);
        if (!usableId(id))
            continue;
        // The converted row is stored, not the incoming value, so answer() can read each entry
        // back as a GridRow.
        rows << QVariant::fromValue(row);
        ids << id;
    }
    // Without a usable row nothing is sent, and no response event follows either.
    if (rows.isEmpty())
        return;

    const QString action = event.detail(QStringLiteral("action")).toString();
    auto *loader = new SmartURLLoader(this);
    // The loader carries the request's context, because answer() gets no other record of which
    // rows and action it belongs to.
    loader->gridItems = rows;
    loader->gridAction = action;
    loader->isHistory = history;
    loader->setTimeout(ANSWER_TIMEOUT_MS);
    connect(loader, &SmartURLLoader::complete, this, [this](SmartURLLoader *l) { answer(l, l->data()); });
    connect(loader, &SmartURLLoader::ioError, this,
            [this](SmartURLLoader *l, const QString &) { answer(l, std::nullopt); });
    _loaders << loader;
    loader->load(SmartURLLoader::formPost(
        QUrl(MainData::URL_MAIL_FE),
        {{QStringLiteral("action"), action},
         {QStringLiteral("domainid"), ids.join(QLatin1Char(','))},
         {QStringLiteral("mdnis"), event.detail(QStringLiteral("dnis")).toString()}}));
}

void MessageStatusChange::answer(SmartURLLoader *loader, std::optional<QByteArray> body)
{
    // The loader goes once this turn is over: it is still inside its own signal here.
    _loaders.removeOne(loader);
    loader->disconnect(this);
    // Without a parent the loader outlives this object, should a listener of the events below
    // delete it during the loader's signal.
    loader->setParent(nullptr);
    loader->deleteLater();
    const QVariantList rows = std::exchange(loader->gridItems, {});
    const QString action = loader->gridAction;
    const bool history = loader->isHistory;

    // No answer, or one that is not XML, is a failed change too: the requester must not wait for ever.
    const bool success = body && confirmed(*body).value_or(false);
    if (success && !history) {
        // A MESSAGE_UPDATE listener may delete this object; the guard is tested after each
        // dispatch, before any member is used again.
        QPointer<MessageStatusChange> self(this);
        for (const QVariant &value : rows) {
            const GridRow row = value.value<GridRow>();
            const auto item = MailboxRows::item(row);
            if (!item)
                continue;
            // The item changes first, then the row is refreshed from it, and only then do
            // listeners hear of it, so they see the new state.
            applyAction(*item, action);
            MailboxRows::refresh(row, _menus);
            // The item's fields, and the shared item itself under `data`.
            QVariantMap details = *item->data();
            details.insert(QStringLiteral("data"), QVariant::fromValue(item));
            dispatch(MainEvent::MESSAGE_UPDATE, details);
            if (!self)
                return;
        }
    }
    // A failed change is answered with an empty action, so a listener can't take it for one that
    // was carried out.
    dispatch(MainEvent::MESSAGE_CHANGE_RESPONSE,
             {{QStringLiteral("action"), success ? QVariant(action) : QVariant()},
              {QStringLiteral("success"), success}});
}

void MessageStatusChange::dispatch(const QString &type, const QVariantMap &details)
{
    MainDispatcher::dispatchEvent(MainEvent(type, _frame.data(), details));
}
