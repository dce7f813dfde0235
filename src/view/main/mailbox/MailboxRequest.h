#pragma once
// One of the mailbox section's own web requests, LIST or EXPUNGE, for one account. A new request on the
// same handle supersedes the one still out, whose answer is never reported; every answer names the
// account it was asked for.

#include "util/SmartURLLoader.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <memory>

class AccountData;
class MailboxMessageData;

class MailboxRequest : public QObject {
    Q_OBJECT
public:
    // An answer that has not come by then is a transport failure.
    static constexpr qint64 ANSWER_TIMEOUT_MS = 30000;

    // What a LIST gave.
    struct ListAnswer {
        // Failed: no answer (transport, HTTP error, time limit), not well-formed XML, neither `messages`
        // nor `msg_info`, or a `result` whose `msg` is not "OK". A loaded answer may list nothing.
        bool loaded = false;
        // The parsed answer, unchanged, as MAILBOX_LOAD_COMPLETE carries it; empty when failed.
        QVariantMap parsed;
        // The answer listed at least one `message` record, even if every one was left out.
        bool hasMessages = false;
        // The items in answer order; records whose `domainid` is empty are left out.
        QList<std::shared_ptr<MailboxMessageData>> items;
        // The kind of failure, for the diagnostic log; never the request's address or fields.
        QString reason;
        // The account and number the request was sent for, and its serial.
        std::shared_ptr<AccountData> account;
        QString dnis;
        quint64 serial = 0;
    };

    // What an EXPUNGE gave.
    struct ActionAnswer {
        // The service answered (false: transport failure, HTTP error or time limit).
        bool answered = false;
        // The answer's `result` has `msg` "OK".
        bool success = false;
        std::shared_ptr<AccountData> account;
        QString dnis;
        quint64 serial = 0;
    };

    explicit MailboxRequest(QObject *parent = nullptr);
    ~MailboxRequest() override;

    // Sends LIST for the account's number and password; reports `listed` once. Returns the request's
    // serial (unique in the process), or 0 without an account (nothing is sent or reported).
    quint64 list(const std::shared_ptr<AccountData> &account);
    // Sends EXPUNGE for the account; reports `expunged` once. Returns the serial, 0 without an account.
    quint64 expunge(const std::shared_ptr<AccountData> &account);
    // Drops the request still out; its answer is never reported.
    void cancel();

    bool isPending() const;
    // The serial of the request out, 0 when none.
    quint64 serial() const { return _serial; }
    // The account of the request out (also of the last one reported), none before the first.
    std::shared_ptr<AccountData> account() const { return _account; }

    // The LIST address: URL_MAIL_ACTION with the number and password percent-encoded into its fillers.
    static QUrl listUrl(const QString &dnis, const QString &pw);
    static SmartURLLoader::Request listRequest(const QString &dnis, const QString &pw);
    // The EXPUNGE form POST to URL_MAIL_FE.
    static SmartURLLoader::Request expungeRequest(const QString &dnis, const QString &pw);

    // Reads a LIST answer body (account, dnis and serial left empty).
    static ListAnswer readList(const QByteArray &body);
    // The action answer test: the parsed answer's `result` has a `msg` (child element or attribute) equal
    // to "OK"; anything else, and a body that is not XML, is a refusal.
    static bool actionSucceeded(const QByteArray &body);
    // The same test on a parsed answer.
    static bool resultIsOk(const QVariantMap &parsed);

signals:
    void listed(const MailboxRequest::ListAnswer &answer);
    void expunged(const MailboxRequest::ActionAnswer &answer);

private:
    enum class Kind { List, Expunge };
    quint64 send(Kind kind, const std::shared_ptr<AccountData> &account);
    void answer(SmartURLLoader *loader, const QByteArray *body);

    Kind _kind = Kind::List;
    QPointer<SmartURLLoader> _loader;
    std::shared_ptr<AccountData> _account;
    QString _dnis;
    quint64 _serial = 0;
};
