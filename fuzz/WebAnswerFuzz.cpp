// Answers of the web service: a password-check answer reaches an account through its own web request (served
// by a local HTTP server), and a mailbox list answer is read into its items and rows. Neither may crash or
// leak; a check passes exactly on the result "PASS", logs nowhere the password it sent, and a mailbox date in
// the list's own form always reads as a valid date.
#include "FuzzSupport.h"
#include "data/AccountData.h"
#include "data/MailboxMessageData.h"
#include "data/MainData.h"
#include "support/TinyHttpServer.h"
#include "util/FormatUtil.h"
#include "util/ParseUtil.h"
#include "util/StringUtil.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTimeZone>
#include <QUrl>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// A password nothing else in a run contains.
const QString PASSWORD = QStringLiteral("pw-Web-4e2b");

TinyHttpServer *g_http = nullptr;

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "WebAnswerFuzz: %s\n", what);
    std::abort();
}

// The request target of the check address, as the server sees it.
QString checkTarget()
{
    const QUrl url(MainData::URL_VALID_PASSWORD);
    QString target = url.path(QUrl::FullyEncoded);
    if (url.hasQuery())
        target += QLatin1Char('?') + url.query(QUrl::FullyEncoded);
    return target;
}

void passwordCheck(const QByteArray &answer, int status)
{
    g_http->setAnswer(checkTarget(), status, answer, "text/xml");
    MainData::LOG.clear();
    fuzz::messages().clear();
    auto record = std::make_shared<QVariantMap>(
        QVariantMap{{AccountData::F_USERNAME, QStringLiteral("1001")}, {AccountData::F_PASSWORD, PASSWORD}});
    int answers = 0;
    {
        AccountData account(record, 0, [] {});
        account.addStatusAction([&](AccountData &) { ++answers; });
        QElapsedTimer t;
        t.start();
        while (account.isValidating()) {
            if (t.elapsed() > 5000)
                fail("the check never ended");
            QCoreApplication::processEvents();
        }
        const auto parsed = ParseUtil::parseXMLDocument(answer);
        const QString result =
            status == 200 && parsed ? parsed->value(QStringLiteral("result")).toString() : QString();
        if (account.isValidated() != (result == ParseUtil::LOGIN_RESULT_PASS))
            fail("validated does not follow the answer");
        if (status == 200) {
            if (answers != 1 || account.hasIssue() == account.isValidated() ||
                account.hasBadPW() != (result == ParseUtil::LOGIN_RESULT_BADPW))
                fail("the flags do not follow the answer");
        } else if (answers != 0) {
            fail("a check without an answer ran the status actions");
        }
    }
    if (!answer.contains(PASSWORD.toUtf8())) {
        for (const QStringList *log : {&MainData::LOG, &fuzz::messages()}) {
            for (const QString &line : *log) {
                if (line.contains(PASSWORD))
                    fail("the password reached a log");
            }
        }
    }
}

// A date text in the form the mailbox lists it, with every field in range.
bool isListDate(const QString &text)
{
    static const QRegularExpression form(
        QStringLiteral("^(\\d\\d)/(\\d\\d)/(\\d\\d) (\\d\\d):(\\d\\d):(\\d\\d)(AM|PM)$"));
    const auto m = form.match(text);
    if (!m.hasMatch())
        return false;
    const int hour = m.captured(4).toInt();
    return QDate(2000 + m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt()).isValid() &&
           hour >= 1 && hour <= 12 && m.captured(5).toInt() < 60 && m.captured(6).toInt() < 60;
}

// Reads a list answer as the mailbox section does: items in order, those without an id skipped, one row each.
void mailboxList(const QByteArray &answer)
{
    const auto parsed = ParseUtil::parseXMLDocument(answer);
    if (!parsed)
        return;
    const QVariant messages = parsed->value(QStringLiteral("messages"));
    if (messages.toString().isEmpty() && messages.toMap().isEmpty())
        return;
    const QString plus = QStringLiteral("+");
    const QString blank = QStringLiteral(" ");
    for (const QVariant &entry :
         FormatUtil::FormatToArray(messages.toMap().value(QStringLiteral("message")))) {
        const QVariantMap fields = entry.toMap();
        if (fields.value(QStringLiteral("domainid")).toString().isEmpty())
            continue;
        const MailboxMessageData item(fields);
        for (const QString &coded :
             {QStringLiteral("cnam"), QStringLiteral("msgdate"), QStringLiteral("msgsize")}) {
            if (MailboxMessageData::percentDecode(item.field(coded)).size() > item.field(coded).size())
                fail("decoding made a text longer");
        }
        if (item.statusLabel().isEmpty() != item.msgtype().isEmpty() ||
            (item.isOutbound() && item.isConference()))
            fail("the kind of an item is not one of the listed ones");

        const QString cnam = item.cnam();
        const QString source = item.msgsource();
        QString from = cnam.isEmpty()
                           ? source
                           : cnam + (source.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(source));
        from = StringUtil::searchAndReplace(from, plus, blank);
        const QString dateLabel = StringUtil::searchAndReplace(item.msgdate(), plus, blank);
        const QDateTime date = FormatUtil::formatToDateZD(dateLabel);
        if (isListDate(dateLabel)) {
            if (!date.isValid())
                fail("a date in the list's form did not read");
            // Away from a change of the zone's offset the text is the date's own.
            const QTimeZone zone = QTimeZone::systemTimeZone();
            if (zone.offsetFromUtc(date.addDays(-1)) == zone.offsetFromUtc(date.addDays(1)) &&
                FormatUtil::formatDateZD(date) != dateLabel)
                fail("a date does not give back its text");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // A zone with a spring-forward hour, where the system has the zone rules.
    qputenv("TZ", "America/New_York");
    fuzz::initialize();
    g_http = new TinyHttpServer;
    AppConfig config = fuzz::config();
    config.webBase = g_http->url(QStringLiteral("/php/"));
    MainData::applyConfig(config);
    return 0;
}

// The first byte picks the answer: bit 0 clear, a password-check answer (bit 1 set: with an HTTP error
// status); set, a mailbox list answer. The rest is the answer's body.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray body(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    if (data[0] & 1)
        mailboxList(body);
    else
        passwordCheck(body, data[0] & 2 ? 500 : 200);
    fuzz::settle();
    MainData::LOG.clear();
    fuzz::messages().clear();
    return 0;
}
