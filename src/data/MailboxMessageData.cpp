/*
 * Derives a mailbox item's label and its two flags once, at construction, from its type and
 * origin, and supplies the percent decoder that the date, size and caller-name getters run on each
 * call. The label code reads the item through those same getters, so the item pointer must be set
 * first. The decoder relies on two hex helpers that answer -1 for bad input, and it then keeps the
 * text as it came.
 */
#include "data/MailboxMessageData.h"

// A null item is replaced by an empty map, so the getters can dereference it without a check; the
// type and the label are then empty.
MailboxMessageData::MailboxMessageData(Item item)
    : _item(item ? std::move(item) : std::make_shared<QVariantMap>())
{
    const QString type = msgtype();
    const QString origin = context();
    if (type == QLatin1String("CALLREC")) {
        if (origin == QLatin1String("VMCB")) {
            _statusLabel = QStringLiteral("Outbound Recording");
            _isOutbound = true;
        } else if (origin == QLatin1String("MEETME")) {
            _statusLabel = QStringLiteral("Conference Recording");
            _isConference = true;
        } else {
            _statusLabel = QStringLiteral("Inbound Recording");
        }
    } else if (type == QLatin1String("FAX")) {
        _statusLabel =
            origin == QLatin1String("WEBSCRIPT") ? QStringLiteral("FWD Fax") : QStringLiteral("Fax");
    } else {
        _statusLabel = type;
    }
}

namespace {

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// The value of digits hexadecimal digits at from, or -1.
int hexValue(const QString &text, qsizetype from, int digits)
{
    if (from + digits > text.size())
        return -1;
    int value = 0;
    for (int i = 0; i < digits; ++i) {
        const int d = hexDigit(text[from + i]);
        if (d < 0)
            return -1;
        // Each digit shifts the earlier ones up by one hex place: "1F" gives 1, then 1 * 16 + 15 =
        // 31.
        value = value * 16 + d;
    }
    return value;
}

} // namespace

QString MailboxMessageData::percentDecode(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('%')) {
            // A "%" that starts no complete code falls through to the plain append below, so
            // "%u12" and "100%" stay as they are.
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('u')) {
                const int code = hexValue(text, i + 2, 4);
                if (code >= 0) {
                    out += QChar(char16_t(code));
                    // Five characters here plus the loop's own step pass the six of "%u0041",
                    // which yields "A".
                    i += 5;
                    continue;
                }
            } else {
                const int code = hexValue(text, i + 1, 2);
                if (code >= 0) {
                    out += QChar(char16_t(code));
                    i += 2;
                    continue;
                }
            }
        }
        out += text[i];
    }
    return out;
}
