#pragma once
// One message as a message window shows it, built from a mailbox row or from a call-history row.

#include "data/MailboxMessageData.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <memory>

class MessageData {
public:
    static inline const QString TYPE_TEXT = QStringLiteral("text");
    static inline const QString TYPE_PDF = QStringLiteral("pdf");
    static inline const QString TYPE_AUDIO = QStringLiteral("audio");
    static inline const QString TYPE_VIDEO = QStringLiteral("video");

    // A mailbox row carries its item as `mbdata` (a std::shared_ptr<MailboxMessageData>); a history row is
    // the call history's row of one call-log entry.
    explicit MessageData(const QVariantMap &row, bool isHistory = false);

    // Re-reads the read and deleted state of a mailbox message.
    void refresh();

    bool isHistory() const { return _isHistory; }
    const std::shared_ptr<MailboxMessageData> &mailboxData() const { return _mailboxData; }
    const QVariantMap &gridData() const { return _gridData; }

    QString from;
    QString to;
    QString type;
    QString status;
    QDateTime date;
    QString content;
    QString domainID;
    QString dnis;
    QString vtt;
    bool isNew = false;
    bool isDeleted = false;

private:
    void fromMailbox();
    void fromHistory();

    bool _isHistory;
    std::shared_ptr<MailboxMessageData> _mailboxData;
    QVariantMap _gridData;
};
