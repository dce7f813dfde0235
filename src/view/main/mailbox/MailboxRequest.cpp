/*
 * Sends one mailbox request at a time and turns its outcome into a ListAnswer or an ActionAnswer.
 * send drops the request before it, records kind, account, number and serial, and starts a loader.
 * The loader's success and failure signals both lead to answer, which clears the pending state,
 * reads the body with the static readers and emits listed or expunged. The readers keep no state,
 * so they also work on a body from elsewhere.
 */
#include "view/main/mailbox/MailboxRequest.h"

#include "data/AccountData.h"
#include "data/MailboxMessageData.h"
#include "data/MainData.h"
#include "util/FormatUtil.h"
#include "util/ParseUtil.h"

#include <atomic>

namespace {

// Shared by every handle, which makes serials unique in the process. It is incremented before use,
// so the first serial is 1 and 0 stays free to mean no request.
std::atomic<quint64> lastSerial{0};

// Tests the exact type, because toMap on a text would quietly give an empty map, which looks like
// a record without content.
bool isRecord(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<QVariantMap>();
}

// An empty leaf reads as the empty text; a member with content is a record or a text.
bool hasContent(const QVariant &value)
{
    // A map converts to an empty text, so records need a test of their own.
    return isRecord(value) ? !value.toMap().isEmpty() : !value.toString().isEmpty();
}

} // namespace

MailboxRequest::MailboxRequest(QObject *parent) : QObject(parent) {}

MailboxRequest::~MailboxRequest()
{
    cancel();
}

// Strict mode takes the filled address as it is, whereas Qt's tolerant mode would try to repair
// stray percent signs in it.
QUrl MailboxRequest::listUrl(const QString &dnis, const QString &pw)
{
    return QUrl(SmartURLLoader::fillTemplate(MainData::URL_MAIL_ACTION,
                                             {{QStringLiteral("dnis"), dnis}, {QStringLiteral("pw"), pw}}),
                QUrl::StrictMode);
}

SmartURLLoader::Request MailboxRequest::listRequest(const QString &dnis, const QString &pw)
{
    SmartURLLoader::Request request;
    request.url = listUrl(dnis, pw);
    return request;
}

SmartURLLoader::Request MailboxRequest::expungeRequest(const QString &dnis, const QString &pw)
{
    return SmartURLLoader::formPost(QUrl(MainData::URL_MAIL_FE),
                                    {{QStringLiteral("action"), QStringLiteral("EXPUNGE")},
                                     {QStringLiteral("dnis"), dnis},
                                     {QStringLiteral("pw"), pw}});
}

MailboxRequest::ListAnswer MailboxRequest::readList(const QByteArray &body)
{
    ListAnswer answer;
    const std::optional<QVariantMap> parsed = ParseUtil::parseXMLDocument(body);
    if (!parsed) {
        answer.reason = QStringLiteral("not XML");
        return answer;
    }
    // A service that refuses the list, or answers something else, must not read as an empty mailbox.
    if (!parsed->contains(QStringLiteral("messages")) && !parsed->contains(QStringLiteral("msg_info"))) {
        answer.reason = QStringLiteral("no mailbox in the answer");
        return answer;
    }
    // An answer without a result is accepted, but one that carries a result must say OK.
    if (parsed->contains(QStringLiteral("result")) && !resultIsOk(*parsed)) {
        answer.reason = QStringLiteral("refused");
        return answer;
    }
    answer.loaded = true;
    answer.parsed = *parsed;
    const QVariant messages = parsed->value(QStringLiteral("messages"));
    // A mailbox without messages is still a loaded answer; it just has no items.
    if (!isRecord(messages) || !hasContent(messages))
        return answer;
    const QVariantList records = FormatUtil::FormatToArray(messages.toMap().value(QStringLiteral("message")));
    for (const QVariant &record : records) {
        if (!isRecord(record))
            continue;
        // Set before the domainid test, so two records without a domainid give hasMessages true
        // and an empty item list.
        answer.hasMessages = true;
        if (record.toMap().value(QStringLiteral("domainid")).toString().isEmpty())
            continue;
        answer.items << std::make_shared<MailboxMessageData>(record.toMap());
    }
    return answer;
}

// The comparison is exact: "ok", a msg that is itself a record, or a missing result all give
// false. That is why readList first checks that a result is there.
bool MailboxRequest::resultIsOk(const QVariantMap &parsed)
{
    const QVariant result = parsed.value(QStringLiteral("result"));
    if (!isRecord(result))
        return false;
    const QVariant msg = result.toMap().value(QStringLiteral("msg"));
    return msg.metaType() == QMetaType::fromType<QString>() && msg.toString() == QLatin1String("OK");
}

bool MailboxRequest::actionSucceeded(const QByteArray &body)
{
    const std::optional<QVariantMap> record = ParseUtil::parseXMLDocument(body);
    return record && resultIsOk(*record);
}

quint64 MailboxRequest::list(const std::shared_ptr<AccountData> &account)
{
    return send(Kind::List, account);
}

quint64 MailboxRequest::expunge(const std::shared_ptr<AccountData> &account)
{
    return send(Kind::Expunge, account);
}

// Forgets the loader before closing it, so a signal raised during the close no longer matches
// _loader and goes unreported. The account is kept, and account() still returns it.
void MailboxRequest::cancel()
{
    _serial = 0;
    if (SmartURLLoader *loader = _loader) {
        _loader = nullptr;
        loader->disconnect(this);
        loader->close();
        loader->deleteLater();
    }
}

bool MailboxRequest::isPending() const
{
    return _loader && _serial != 0;
}

quint64 MailboxRequest::send(Kind kind, const std::shared_ptr<AccountData> &account)
{
    // Comes before the account test, so a call without an account also drops the request still
    // out.
    cancel();
    if (!account)
        return 0;
    _kind = kind;
    _account = account;
    // Copied now, so the answer names the number that was asked for even if the account changes
    // while the request is out.
    _dnis = account->username();
    _serial = ++lastSerial;
    auto *loader = new SmartURLLoader(this);
    _loader = loader;
    loader->setTimeout(ANSWER_TIMEOUT_MS);
    // Connected before load, so no outcome can be missed. The loader is passed along for answer to
    // compare with the current one, and a null body stands for a transport failure.
    connect(loader, &SmartURLLoader::complete, this, [this](SmartURLLoader *l) { answer(l, &l->data()); });
    connect(loader, &SmartURLLoader::ioError, this,
            [this](SmartURLLoader *l, const QString &) { answer(l, nullptr); });
    // The address carries the password: it goes to the loader and nowhere else (no log line).
    loader->load(kind == Kind::List ? listRequest(_dnis, account->password())
                                    : expungeRequest(_dnis, account->password()));
    return _serial;
}

void MailboxRequest::answer(SmartURLLoader *loader, const QByteArray *body)
{
    // A loader that has been superseded or cancelled is no longer _loader, and its answer is
    // dropped.
    if (loader != _loader)
        return;
    // The loader is still inside its own signal: it goes once this turn is over.
    _loader = nullptr;
    loader->disconnect(this);
    loader->deleteLater();
    // Cleared before the signal goes out, so a receiver sees nothing pending and may send the next
    // request from its slot. The result is a local copy, which such a request does not alter.
    const quint64 serial = std::exchange(_serial, 0);
    if (_kind == Kind::List) {
        // Without a body the default ListAnswer already has loaded false, so just the reason is
        // added.
        ListAnswer result = body ? readList(*body) : ListAnswer{};
        if (!body)
            result.reason = QStringLiteral("no answer");
        result.account = _account;
        result.dnis = _dnis;
        result.serial = serial;
        emit listed(result);
    } else {
        ActionAnswer result;
        // Keeps a service that refused apart from one that could not be reached: a refusal gives
        // answered true and success false, a timeout gives false for both.
        result.answered = body != nullptr;
        result.success = body && actionSucceeded(*body);
        result.account = _account;
        result.dnis = _dnis;
        result.serial = serial;
        emit expunged(result);
    }
}
