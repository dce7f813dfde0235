/*
 * Turns a mailbox row or a call-history row into one common set of display fields, so that a
 * window need not know the source. The constructor picks one of two paths: the mailbox path reads
 * the shared item found in the row, and the history path reads the row's own columns. Only mailbox
 * messages have live read and deleted flags, which refresh() copies again from the shared item.
 */
#include "data/MessageData.h"

#include "data/MainData.h"
#include "util/FormatUtil.h"

namespace {

QString blanks(QString text)
{
    return text.replace(QLatin1Char('+'), QLatin1Char(' '));
}

} // namespace

MessageData::MessageData(const QVariantMap &row, bool isHistory) : _isHistory(isHistory), _gridData(row)
{
    if (isHistory)
        fromHistory();
    else
        fromMailbox();
}

void MessageData::fromMailbox()
{
    _mailboxData = _gridData.value(QStringLiteral("mbdata")).value<std::shared_ptr<MailboxMessageData>>();
    // A row without `mbdata`, or with another type under that key, gives a null pointer; the
    // fields then keep their defaults.
    if (!_mailboxData)
        return;
    const MailboxMessageData &item = *_mailboxData;
    date = FormatUtil::formatToDateZD(blanks(item.msgdate()));
    dnis = item.called_dnis();
    to = dnis;
    domainID = item.domainid();
    if (item.data()->contains(QStringLiteral("vtt_content"))) {
        vtt = blanks(MailboxMessageData::percentDecode(item.vtt_content()));
        // A text of just "." counts as no text at all.
        if (vtt == QLatin1String("."))
            vtt.clear();
    }
    const QString cnam = item.cnam();
    const QString source = item.msgsource();
    // A name "FRONT DESK" with source "100" gives "FRONT DESK (100)"; if one of them is empty, the
    // other stands alone.
    if (!cnam.isEmpty())
        from = source.isEmpty() ? cnam : cnam + QStringLiteral(" (") + source + QLatin1Char(')');
    else
        from = source;
    from = blanks(from);
    refresh();

    const QString kind = item.msgtype();
    if (kind == QLatin1String("CALLREC")) {
        // A recording shows its derived label, such as "Inbound Recording", while the other kinds
        // show the raw type.
        status = item.statusLabel();
        type = TYPE_AUDIO;
        content = MainData::URL_MAIL_FE;
    } else if (kind == QLatin1String("VOICEMAIL") || kind == QLatin1String("FAX")) {
        status = kind;
        type = kind == QLatin1String("FAX") ? TYPE_PDF : TYPE_AUDIO;
        content = MainData::URL_MAIL_FE;
    } else if (kind == QLatin1String("SMS")) {
        status = kind;
        type = TYPE_TEXT;
        content = blanks(MailboxMessageData::percentDecode(item.msgtext()));
    } else {
        // An unknown kind is still named in the status, but type and content stay empty.
        status = kind;
    }
}

void MessageData::fromHistory()
{
    const auto text = [this](const char *name) {
        return _gridData.value(QString::fromLatin1(name)).toString();
    };
    domainID = text("domainID");
    content = MainData::URL_MAIL_FE;
    from = text("cid") + QStringLiteral(" (") + text("contact") + QLatin1Char(')');
    to = text("nickname");
    dnis = text("account");
    date = _gridData.value(QStringLiteral("date")).toDateTime();
    const QString rowStatus = text("status");
    // Audio is the default, and the FAX branch below overrides it; an unknown status therefore
    // stays audio and is shown as it came.
    type = TYPE_AUDIO;
    if (rowStatus == QLatin1String("VM")) {
        status = QStringLiteral("VOICEMAIL");
    } else if (rowStatus == QLatin1String("FAX")) {
        status = QStringLiteral("FAX");
        type = TYPE_PDF;
    } else if (rowStatus == QLatin1String("RECSTART") || rowStatus == QLatin1String("RECSTOP")) {
        status = QStringLiteral("RECORDING");
    } else {
        status = rowStatus;
    }
}

void MessageData::refresh()
{
    // A history message has no item to read from, so both flags remain false.
    if (_isHistory || !_mailboxData)
        return;
    isNew = _mailboxData->isNew() == QLatin1String("1");
    isDeleted = _mailboxData->deleted() == QLatin1String("D");
}
