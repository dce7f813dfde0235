/*
 * Loads the enciphered XML settings document into a store of typed records and writes the store
 * back to the same file. Loading deciphers the bytes when needed, tries a narrow reader first and
 * the general XML reader second, then hands the typed data to the store and to the MainData
 * options. Saving takes a copy of the state on the calling thread, and one writer thread formats,
 * enciphers and replaces the file. The queue between the two threads is guarded by a mutex; the
 * current document text changes hands only when a caller waits for the writer to be idle. Reads
 * and exports therefore flush first.
 */
#include "data/SettingsFile.h"

#include "data/MainData.h"
#include "platform/shell/AppShell.h"
#include "platform/time/Clock.h"
#include "util/FormatUtil.h"
#include "util/ParseUtil.h"
#include "util/XMLBlend.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QXmlStreamReader>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <unistd.h>
#endif

Q_LOGGING_CATEGORY(lcSettings, "zdrvx.settings")

namespace {

using Node = SettingsFile::Node;

// Reading compares with exactly this text, so "TRUE", "1" or " true" all count as false.
const QString kTrue = QStringLiteral("true");
const QString kFalse = QStringLiteral("false");

// Order in which account attributes are written; fields beyond these follow by name.
const QStringList kAccountOrder = {AccountData::F_NICKNAME,           AccountData::F_USERNAME,
                                   AccountData::F_PASSWORD,           AccountData::F_RINGTONE,
                                   AccountData::F_IS_SELECTED,        AccountData::F_AUTO_PLAY_WC,
                                   AccountData::F_AUTO_GET_WC,        AccountData::F_SHOW_ACCOUNT_STATUS,
                                   AccountData::F_SHOW_CALL_STATUS,   AccountData::F_SILENT,
                                   AccountData::F_POP_OUTLOOK_CONTACT};
const QStringList kLocationOrder = {QStringLiteral("ID"), QStringLiteral("name"), QStringLiteral("number")};

Node element(const QString &name, const QString &text = {})
{
    Node node;
    node.name = name;
    node.text = text;
    return node;
}

// Gives the shortest usual text of a number: 640.0 becomes "640", 0.85 stays "0.85". With 15
// significant digits the binary rounding of a double stays hidden, so 0.1 + 0.2 is written as
// "0.3".
QString numberText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // The bound keeps the cast within qint64 and within the whole numbers a double holds exactly.
    // From 1e15 on, the general format below takes over and writes an exponent, as in "1e+15".
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

// Text of a value by its stored type. Types without a text form, such as a map, come out as an
// empty text through the default branch.
QString valueText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? kTrue : kFalse;
    case QMetaType::Double:
    case QMetaType::Float:
        return numberText(value.toDouble());
    case QMetaType::QDateTime:
        return FormatUtil::formatDateText(value.toDateTime());
    default:
        return value.toString();
    }
}

// Whether the character at p may stand in an XML 1.0 document at all, raw or as a reference: no C0 control
// other than tab, line feed and carriage return, no half of a surrogate pair, neither U+FFFE nor U+FFFF.
bool xmlChar(const QChar *p, const QChar *begin, const QChar *end)
{
    // The surrogate checks look at the neighbours of p, so begin and end must bound the whole
    // text. Passing the bounds of a shorter piece would make a valid pair cut at its edge look
    // like two broken halves.
    const char16_t c = p->unicode();
    if (c < 0x20)
        return c == u'\t' || c == u'\n' || c == u'\r';
    if (c >= 0xD800 && c <= 0xDBFF)
        return p + 1 < end && p[1].isLowSurrogate();
    if (c >= 0xDC00 && c <= 0xDFFF)
        return p > begin && p[-1].isHighSurrogate();
    return c != 0xFFFE && c != 0xFFFF;
}

bool maybeNonXml(char16_t c)
{
    // A quick first test that is true for every character xmlChar refuses and also for some it
    // accepts. Tabs, line breaks and whole surrogate pairs land here and are then cleared by
    // xmlChar, so callers need both tests.
    return c < 0x20 || (c >= 0xD800 && c <= 0xDFFF) || c >= 0xFFFE;
}

// The text without the characters XML cannot carry; the same text when it has none.
QString withoutNonXmlChars(const QString &text)
{
    const QChar *begin = text.constData(), *end = begin + text.size();
    const QChar *p = begin;
    // Looks for the first character to drop before anything is copied; ordinary documents end here
    // and keep their shared data. Callers compare the sizes before and after to learn whether
    // something was removed.
    while (p != end && (!maybeNonXml(p->unicode()) || xmlChar(p, begin, end)))
        ++p;
    if (p == end)
        return text;
    QString out;
    out.reserve(text.size());
    out.append(begin, p - begin);
    // Each half of a pair is judged by its neighbour in the source, not in the output, so both
    // halves are kept or a lone one is dropped. A text of "a", U+0001 and "b" becomes "ab".
    for (; p != end; ++p) {
        if (!maybeNonXml(p->unicode()) || xmlChar(p, begin, end))
            out.append(*p);
    }
    return out;
}

// Appends text with the XML references it needs; the runs between them are appended whole. Characters that
// XML cannot carry (a server's caller name may hold them) are left out: a document holding one is unreadable.
void appendEscaped(QString &out, QStringView text, bool attribute)
{
    // run marks the start of what has not been appended yet. For "a<b" the loop appends "a" and
    // then the reference at '<', moves run to 'b', and the last append after the loop adds "b".
    const QChar *run = text.begin();
    for (const QChar *p = text.begin(); p != text.end(); ++p) {
        QLatin1String reference;
        const char16_t c = p->unicode();
        if (maybeNonXml(c) && !xmlChar(p, text.begin(), text.end())) {
            // The run before the character is appended and run moves past it, which leaves the
            // character out without a reference in its place.
            out.append(run, p - run);
            run = p + 1;
            continue;
        }
        switch (c) {
        case '&':
            reference = QLatin1String("&amp;");
            break;
        case '<':
            reference = QLatin1String("&lt;");
            break;
        case '>':
            reference = QLatin1String("&gt;");
            break;
        // Only attribute values are delimited by quotes, so a quote in element text can stay as it
        // is.
        case '"':
            if (attribute)
                reference = QLatin1String("&quot;");
            break;
        // Kept as references so that line breaks and tabs in a value survive the reader's normalisation.
        case '\n':
            if (attribute)
                reference = QLatin1String("&#xA;");
            break;
        case '\r':
            if (attribute)
                reference = QLatin1String("&#xD;");
            break;
        case '\t':
            if (attribute)
                reference = QLatin1String("&#x9;");
            break;
        default:
            break;
        }
        // An empty reference means the character needs none and stays part of the current run.
        if (reference.isEmpty())
            continue;
        out.append(run, p - run);
        out += reference;
        run = p + 1;
    }
    out.append(run, text.end() - run);
}

// Two blanks for each level: depth 2 gives four.
void indent(QString &out, int depth)
{
    out.append(QString(depth * 2, QLatin1Char(' ')));
}

// Only the value is escaped. The name goes in as it is and must already be a valid XML name.
void writeAttribute(QString &out, const QString &name, const QString &value)
{
    out += QLatin1Char(' ');
    out += name;
    out += QLatin1String("=\"");
    appendEscaped(out, value, true);
    out += QLatin1Char('"');
}

// An empty text gives the short form, such as <callLog/>, which the readers report as a start and
// an end with no text between.
void writeLeaf(QString &out, int depth, const QString &name, const QString &text)
{
    indent(out, depth);
    out += QLatin1Char('<');
    out += name;
    if (text.isEmpty()) {
        out += QLatin1String("/>\n");
        return;
    }
    out += QLatin1Char('>');
    appendEscaped(out, text, false);
    out += QLatin1String("</");
    out += name;
    out += QLatin1String(">\n");
}

void writeOpen(QString &out, int depth, const QString &name)
{
    indent(out, depth);
    out += QLatin1Char('<') + name + QLatin1String(">\n");
}

void writeClose(QString &out, int depth, const QString &name)
{
    indent(out, depth);
    out += QLatin1String("</") + name + QLatin1String(">\n");
}

// Writes a node and its subtree, ending with a line feed. documentText relies on that last line
// feed when it removes one character from the end.
void writeNode(const Node &node, int depth, QString &out)
{
    if (node.children.isEmpty() && node.attributes.isEmpty()) {
        writeLeaf(out, depth, node.name, node.text);
        return;
    }
    indent(out, depth);
    out += QLatin1Char('<') + node.name;
    for (const auto &[name, value] : node.attributes)
        writeAttribute(out, name, value);
    // Children come before text: a node that has both is written with its children alone.
    // Attributes are already out at this point, so all three endings only close the start tag.
    if (!node.children.isEmpty()) {
        out += QLatin1String(">\n");
        for (const Node &child : node.children)
            writeNode(child, depth + 1, out);
        writeClose(out, depth, node.name);
    } else if (!node.text.isEmpty()) {
        out += QLatin1Char('>');
        appendEscaped(out, node.text, false);
        out += QLatin1String("</") + node.name + QLatin1String(">\n");
    } else {
        out += QLatin1String("/>\n");
    }
}

// Elements, attributes and trimmed non-blank text; comments and processing instructions are dropped.
std::optional<Node> readNodes(const QString &text)
{
    // The stack holds the elements still open. A finished element moves into its parent's children
    // at its end tag, and the one that leaves the stack empty is the root: for
    // <data><a>x</a></data>, a goes into data, then data becomes the root.
    QXmlStreamReader reader(text);
    QList<Node> stack;
    std::optional<Node> root;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            // The depth limit also bounds the recursion of trim below and of writeNode, which go
            // down one call for each level.
            if (root || stack.size() >= ParseUtil::XML_MAX_DEPTH)
                return std::nullopt;
            Node node = element(reader.name().toString());
            for (const auto &attribute : reader.attributes())
                node.attributes.append({attribute.qualifiedName().toString(), attribute.value().toString()});
            stack.append(node);
            break;
        }
        case QXmlStreamReader::EndElement: {
            Node done = stack.takeLast();
            if (stack.isEmpty())
                root = done;
            else
                stack.last().children.append(done);
            break;
        }
        case QXmlStreamReader::Characters:
            // Blank pieces are the indentation between tags and are skipped; other pieces are
            // joined, since the reader may deliver one text in several parts.
            if (!stack.isEmpty() && !reader.isWhitespace())
                stack.last().text += reader.text();
            break;
        default:
            break;
        }
    }
    // An error also ends the loop above, so a tree built from the part before the error must be
    // refused here.
    if (reader.hasError() || !root)
        return std::nullopt;
    // Trimming waits until the tree is complete. Trimming each piece as it arrived would lose
    // blanks in the middle of a text that came in parts.
    std::function<void(Node &)> trim = [&](Node &node) {
        node.text = node.text.trimmed();
        for (Node &child : node.children)
            trim(child);
    };
    trim(*root);
    return root;
}

// An element that was parsed to a bare text, or is missing, counts as an empty record, so callers
// can look up names in it without a check.
QVariantMap recordOf(const QVariant &value)
{
    return value.typeId() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
}

// The entries under name of a list element: none for its empty text, one or several records otherwise.
QVariantList listOf(const QVariant &container, const QString &name)
{
    const QVariantMap record = recordOf(container);
    auto it = record.constFind(name);
    if (it == record.constEnd())
        return {};
    return FormatUtil::FormatToArray(*it);
}

// Entries that are bare texts are passed over; only those parsed to a record are returned, in
// document order.
QList<QVariantMap> recordsOf(const QVariant &container, const QString &name)
{
    QList<QVariantMap> out;
    for (const QVariant &value : listOf(container, name)) {
        if (value.typeId() == QMetaType::QVariantMap)
            out.append(value.toMap());
    }
    return out;
}

// Tells three cases apart: a missing or non-text value gives NaN, a blank one gives 0, and a text
// gives its number or NaN. So "" reads as 0, "12" as 12 and "abc" as NaN.
double numberOf(const QVariantMap &settings, const QString &name)
{
    auto it = settings.constFind(name);
    if (it == settings.constEnd() || it->typeId() != QMetaType::QString)
        return std::numeric_limits<double>::quiet_NaN();
    const QString text = it->toString().trimmed();
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : std::numeric_limits<double>::quiet_NaN();
}

// Takes both a value already typed as bool and the raw text from a document. Anything else, a
// missing value included, is false.
bool booleanOf(const QVariant &value)
{
    return value.typeId() == QMetaType::Bool
               ? value.toBool()
               : (value.typeId() == QMetaType::QString && value.toString() == kTrue);
}

} // namespace

SettingsFile::SettingsFile(const QString &folder, QObject *parent) : QObject(parent), _folder(folder) {}

QString SettingsFile::filePath() const
{
    return QDir(_folder).filePath(FILE_NAME);
}

QString SettingsFile::lineEnd() { return AppShell::systemLineEnding(); }

QString SettingsFile::documentText(const Node &document, const QString &lineEnd)
{
    QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n");
    writeNode(document, 0, out);
    // writeNode ends its output with exactly one line feed, so one character is enough.
    out.chop(1); // the document ends with its closing tag
    // The replacement also reaches line feeds inside element text. Those in attribute values are
    // already written as references and stay untouched.
    if (lineEnd != QLatin1String("\n"))
        out.replace(QLatin1Char('\n'), lineEnd);
    return out;
}

// Reads the text twice: into a node tree, which can be written back as a document, and into the
// nested record that typeRecord turns into store data. Both must succeed.
std::optional<QPair<Node, QVariantMap>> SettingsFile::parseDocument(const QString &text)
{
    auto nodes = readNodes(text);
    if (!nodes) {
        // An older writer put characters that XML cannot carry raw into values (an exported file too).
        const QString clean = withoutNonXmlChars(text);
        // The size check ends the recursion: the second call gets a text with nothing left to
        // remove. Returning its result makes the tree and the record come from the same cleaned
        // text.
        if (clean.size() != text.size())
            return parseDocument(clean);
    }
    if (!nodes || nodes->name != QLatin1String("data"))
        return std::nullopt;
    auto record = ParseUtil::parseXMLDocument(text);
    if (!record)
        return std::nullopt;
    return QPair<Node, QVariantMap>{*nodes, *record};
}

namespace {

// Digits of text from..from+count as a number, or -1.
int digits(QStringView text, qsizetype from, int count)
{
    // Accepts only the digits 0 to 9, so a sign or blank gives -1: "07" is 7 and "+7" is -1. The
    // -1 can go straight into QTime, which then reports itself invalid.
    if (from + count > text.size())
        return -1;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = text[from + i].unicode();
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

QDateTime SettingsFile::parseDateText(const QString &text)
{
    // "Sat Dec 26 00:15:48 GMT+0000 2026", read without the locale; the zone offset is kept as written.
    static const char months[][4] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Split at blanks into exactly six parts, without a list for each of ten thousand dates.
    std::array<QStringView, 6> parts;
    // The parts are views into text and copy nothing. Several blanks in a row separate like one,
    // and a seventh part ends the reading with an invalid date.
    int count = 0;
    const QStringView all(text);
    for (qsizetype i = 0; i < all.size();) {
        if (all[i] == QLatin1Char(' ')) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < all.size() && all[end] != QLatin1Char(' '))
            ++end;
        if (count == 6)
            return {};
        parts[count++] = all.sliced(i, end - i);
        i = end;
    }
    if (count != 6)
        return {};
    // Zero stands for no match, and the loop stops at the first hit. The comparison is case
    // sensitive. The weekday in parts[0] is not looked at, so a wrong one does not reject the
    // date.
    int month = 0;
    for (int m = 0; m < 12 && month == 0; ++m) {
        if (parts[1] == QLatin1String(months[m]))
            month = m + 1;
    }
    const QStringView day = parts[2], clock = parts[3], zone = parts[4], year = parts[5];
    // The day may have one or two digits because dateText writes it without a leading zero; the
    // year must have four.
    const int d = day.size() <= 2 ? digits(day, 0, int(day.size())) : -1;
    const int y = year.size() == 4 ? digits(year, 0, 4) : -1;
    if (month == 0 || d < 0 || y < 0 || clock.size() != 8 || clock[2] != QLatin1Char(':') ||
        clock[5] != QLatin1Char(':') || zone.size() != 8 || !zone.startsWith(QLatin1String("GMT")) ||
        (zone[3] != QLatin1Char('+') && zone[3] != QLatin1Char('-')))
        return {};
    const QTime time(digits(clock, 0, 2), digits(clock, 3, 2), digits(clock, 6, 2));
    const QDate date(y, month, d);
    const int hours = digits(zone, 4, 2), minutes = digits(zone, 6, 2);
    // The calendar check is left to Qt: February 30 or an hour of 24 makes the date or time
    // invalid here, as does a -1 from digits.
    if (!time.isValid() || !date.isValid() || hours < 0 || minutes < 0 || minutes > 59)
        return {};
    // The sign covers hours and minutes together: "GMT-0330" gives -(3 * 3600 + 30 * 60) = -12600
    // seconds.
    const int offset = (hours * 3600 + minutes * 60) * (zone[3] == QLatin1Char('-') ? -1 : 1);
    return QDateTime(date, time, Qt::OffsetFromUTC, offset);
}

QString SettingsFile::dateText(const QDateTime &date)
{
    // An invalid date is written as an empty text, which parseDateText reads back as an invalid
    // date.
    if (!date.isValid())
        return {};
#ifndef Q_OS_UNIX
    // No localtime_r with the zone offset here: the library's way for every date.
    return FormatUtil::formatDateText(date);
#else
    // Dates read from the file carry their offset; local ones (new entries) take the library's way.
    const Qt::TimeSpec zoneKind = date.timeSpec();
    if (zoneKind != Qt::OffsetFromUTC && zoneKind != Qt::UTC)
        return FormatUtil::formatDateText(date);
    const qint64 secs = date.toSecsSinceEpoch();
    // localtime_r gives the same local fields and offset as Qt's conversion, which also asks the C library,
    // but without reading the zone again for every date.
    constexpr qint64 kYear2100 = 4102444800;
    const time_t t = time_t(secs);
    tm local{};
    // Dates before 1970 or from 2100 on, and any the C library refuses, take the slower way. For
    // the others the instant stays the same but the fields are local: 00:15:48 GMT+0000 is written
    // as 01:15:48 GMT+0100 where the local offset is one hour.
    if (secs < 0 || secs >= kYear2100 || !localtime_r(&t, &local))
        return FormatUtil::formatDateText(date);
    static const char days[][4] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char months[][4] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const long offset = local.tm_gmtoff;
    // The sign is printed on its own, so hours and minutes are taken from the absolute value. An
    // offset of -19800 seconds gives 330 minutes and the text "GMT-0530".
    const long absMinutes = (offset < 0 ? -offset : offset) / 60;
    char out[40];
    const int n =
        std::snprintf(out, sizeof out, "%s %s %d %02d:%02d:%02d GMT%c%02ld%02ld %d", days[local.tm_wday],
                      months[local.tm_mon], local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                      offset < 0 ? '-' : '+', absMinutes / 60, absMinutes % 60, local.tm_year + 1900);
    // snprintf returns the length it needed, so a result of the buffer size or more means the text
    // was cut off.
    if (n <= 0 || n >= int(sizeof out))
        return FormatUtil::formatDateText(date);
    return QString::fromLatin1(out, n);
#endif
}

// Turns the nested record of the general parser into store data. Each option is inserted even when
// the record lacks it: booleans become false, numbers NaN and lists empty, so an empty record is
// valid input.
SaveData::BaseData SettingsFile::typeRecord(const QVariantMap &record)
{
    SaveData::BaseData data;
    const QVariantMap settings = recordOf(record.value(QStringLiteral("settings")));
    QVariantList locations;
    for (const QVariantMap &location : recordsOf(settings.value(SaveData::S_TRANSFER_LOCATIONS), "location"))
        locations.append(location);
    data.settings.insert(SaveData::S_TRANSFER_LOCATIONS, locations);
    for (const QString &name : {SaveData::S_ANIMATED, SaveData::S_SHRINK, SaveData::S_SILENCE_RINGTONES,
                                SaveData::S_GROUP_CALLS, SaveData::S_ADD_STARTUP})
        data.settings.insert(name, booleanOf(settings.value(name)));
    for (const QString &name :
         {SaveData::S_CALL_TRANSPARENCY, SaveData::S_CALL_POS_X, SaveData::S_CALL_POS_Y})
        data.settings.insert(name, numberOf(settings, name));

    // The entry is taken by value because its date text is replaced by a real date. A text that
    // cannot be read leaves an invalid date, and the entry is still kept.
    for (QVariantMap log : recordsOf(record.value(QStringLiteral("callLog")), QStringLiteral("log"))) {
        log.insert(CallLogData::DATE, parseDateText(log.value(CallLogData::DATE).toString()));
        data.callLog.append(std::make_shared<QVariantMap>(log));
    }
    for (const QVariantMap &ringtone : recordsOf(record.value(QStringLiteral("ringtoneLog")), "ringtone"))
        data.ringtoneLog.append(ringtone);
    // A number entry with attributes or children was parsed to a record instead of a text and is
    // left out.
    for (const QVariant &to : listOf(record.value(QStringLiteral("mac_toLog")), QStringLiteral("to"))) {
        if (to.typeId() == QMetaType::QString)
            data.macToLog.append(to.toString());
    }
    for (const QVariant &my : listOf(record.value(QStringLiteral("mac_myLog")), QStringLiteral("my"))) {
        if (my.typeId() == QMetaType::QString)
            data.macMyLog.append(my.toString());
    }
    for (QVariantMap account :
         recordsOf(record.value(QStringLiteral("accounts")), QStringLiteral("account"))) {
        // The listed fields become real booleans in every account, also where the attribute was
        // absent; other attributes stay texts.
        for (const QString &name : AccountData::BOOLEAN_FIELDS)
            account.insert(name, booleanOf(account.value(name)));
        data.accounts.append(std::make_shared<QVariantMap>(account));
    }
    const QVariant section = record.value(QStringLiteral("startSection"));
    data.startSection = section.typeId() == QMetaType::QString ? section.toString() : QString();
    // A missing, structured or empty start section falls back to the same section.
    if (data.startSection.isEmpty())
        data.startSection = MainData::MAIN_ABOUT;
    return data;
}

namespace {

// The general XML reader behind the token interface of TypedReader.
class QtTokens {
public:
    explicit QtTokens(const QString &text) : _r(text) {}
    bool atEnd() const { return _r.atEnd(); }
    bool hasError() const { return _r.hasError(); }
    QXmlStreamReader::TokenType readNext() { return _r.readNext(); }
    QStringView name() const { return _r.name(); }
    QStringView text() const { return _r.text(); }
    bool hasAttributes() const { return !_r.attributes().isEmpty(); }
    template <class Fn> void forEachAttribute(Fn fn) const
    {
        for (const QXmlStreamAttribute &a : _r.attributes())
            fn(a.qualifiedName(), a.value().toString());
    }
    void skipCurrentElement() { _r.skipCurrentElement(); }

private:
    QXmlStreamReader _r;
};

// A reader of the plain XML subset our own writer produces, giving the same tokens as the general reader.
// Anything outside that subset (comments, CDATA, other entities, odd quoting, control characters, a repeated
// attribute, carriage returns in text...) stops it with bailed() set, and the document is read again by the
// general reader, which then decides; so only documents both read alike are taken from here.
class StrictTokens {
public:
    // Names, attribute names and plain texts are views into this text, so it must outlive the
    // reader and anything taken from it.
    explicit StrictTokens(QStringView text)
        : _begin(text.data()), _p(text.data()), _end(text.data() + text.size())
    {
    }

    bool bailed() const { return _bailed; }
    // Both the regular end and a stop through bail() set _done, so a loop that runs until atEnd()
    // also ends on a document this reader gives up on.
    bool atEnd() const { return _done; }
    bool hasError() const { return _bailed; }
    QStringView name() const { return _stack.isEmpty() ? QStringView() : _stack.last(); }
    // The text is a view into the source unless a reference had to be decoded; then it lies in the
    // buffer. Either way it must be used before the next text is read.
    QStringView text() const { return _textBuffered ? QStringView(_textBuf) : _text; }
    bool hasAttributes() const { return !_attributes.isEmpty(); }
    template <class Fn> void forEachAttribute(Fn fn) const
    {
        for (const auto &[n, v] : _attributes)
            fn(n, v);
    }

    // Returns one token for each call. The order of the checks matters: first the finished state,
    // then the end tag owed for a short element, then the declaration, then what may stand outside
    // the root, and last the content of an open element.
    QXmlStreamReader::TokenType readNext()
    {
        if (_done)
            return _bailed ? QXmlStreamReader::Invalid : QXmlStreamReader::EndDocument;
        // An element such as <to/> is reported as a start and an end. The start tag set this flag,
        // and the end follows here without moving the read position.
        if (_closePending) {
            _closePending = false;
            _attributes.clear();
            return endElement();
        }
        if (!_started) {
            _started = true;
            static const QString declaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>");
            if (QStringView(_p, _end).startsWith(QLatin1String("<?"))) {
                // The declaration may be absent, but when present it must be exactly the text that
                // documentText writes. Another encoding name or quoting goes to the general
                // reader.
                if (!QStringView(_p, _end).startsWith(declaration))
                    return bail();
                _p += declaration.size();
            }
        }
        // With no element open, only white space and one root element may appear. An empty text, a
        // second root or text beside the root all stop the reading.
        if (_stack.isEmpty()) {
            skipSpace();
            if (_p == _end) {
                if (!_rootDone)
                    return bail();
                _done = true;
                return QXmlStreamReader::EndDocument;
            }
            if (_rootDone || *_p != u'<')
                return bail();
            return startElement();
        }
        if (_p == _end)
            return bail();
        if (*_p != u'<')
            return characters();
        if (_p + 1 < _end && _p[1] == u'/')
            return closeTag();
        // Comments, CDATA and processing instructions also begin with '<' and arrive here. They
        // are stopped in startElement, because no name follows the '<'.
        return startElement();
    }

    void skipCurrentElement()
    {
        // The count starts at 1 for the element whose start was already returned. For a short
        // element the next token is its pending end, so the loop runs once.
        int depth = 1;
        while (depth > 0 && !_done) {
            const auto token = readNext();
            if (token == QXmlStreamReader::StartElement)
                ++depth;
            else if (token == QXmlStreamReader::EndElement)
                --depth;
        }
    }

private:
    // Documents nested deeper than this are left to the general reader.
    static constexpr int kMaxDepth = 64;

    static bool isSpace(char16_t c) { return c == u' ' || c == u'\n' || c == u'\t' || c == u'\r'; }
    static bool nameStart(char16_t c)
    {
        // ASCII letters and '_' only. A colon is not a name character either, so a prefixed name
        // stops the reading and namespaces stay with the general reader.
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
    }
    static bool nameChar(char16_t c)
    {
        return nameStart(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
    }

    QXmlStreamReader::TokenType bail()
    {
        // Both flags are needed: _done ends the loops of the callers, and _bailed makes hasError()
        // true so that they discard what they have collected.
        _bailed = true;
        _done = true;
        return QXmlStreamReader::Invalid;
    }

    void skipSpace()
    {
        while (_p != _end && isSpace(_p->unicode()))
            ++_p;
    }

    // A name of ASCII letters, digits, '_', '-' and '.'; empty when there is none.
    QStringView readName()
    {
        const QChar *from = _p;
        if (_p == _end || !nameStart(_p->unicode()))
            return {};
        ++_p;
        while (_p != _end && nameChar(_p->unicode()))
            ++_p;
        return QStringView(from, _p);
    }

    // A character that may stand in text or an attribute as it is; false stops the reading.
    bool plainChar(char16_t c, bool attribute)
    {
        // A raw tab or line break in an attribute is turned into a blank by XML rules, so such a
        // document is left to the general reader. The surrogate check reads around _p, so c must
        // be the character at _p.
        if (c < 0x20)
            return !attribute && (c == u'\n' || c == u'\t' || c == u'\r');
        // Only whole surrogate pairs; a text or value never starts with the low half of one.
        return xmlChar(_p, _begin, _end);
    }

    // Reads a reference at '&' into out; false for any other than the predefined ones and valid characters.
    bool reference(QString &out)
    {
        // The search for the semicolon is limited, so a stray '&' does not scan the rest of the
        // document. The longest reference needed, such as &#x10FFFF;, is well within the limit.
        const QChar *semicolon = _p + 1;
        while (semicolon != _end && semicolon - _p <= 10 && *semicolon != u';')
            ++semicolon;
        if (semicolon == _end || *semicolon != u';')
            return false;
        const QStringView body(_p + 1, semicolon);
        _p = semicolon + 1;
        if (body == QLatin1String("amp"))
            out += u'&';
        else if (body == QLatin1String("lt"))
            out += u'<';
        else if (body == QLatin1String("gt"))
            out += u'>';
        else if (body == QLatin1String("quot"))
            out += u'"';
        else if (body == QLatin1String("apos"))
            out += u'\'';
        else if (body.startsWith(u'#')) {
            const bool hex = body.size() > 1 && body[1] == u'x';
            const QStringView digits = body.mid(hex ? 2 : 1);
            if (digits.isEmpty())
                return false;
            // The limit is checked after each digit, so code stays far below the range of uint
            // however many digits follow. For &#xA; the single digit gives 10, a line feed.
            uint code = 0;
            for (QChar d : digits) {
                const char16_t c = d.unicode();
                uint v;
                if (c >= u'0' && c <= u'9')
                    v = c - u'0';
                else if (hex && c >= u'a' && c <= u'f')
                    v = c - u'a' + 10;
                else if (hex && c >= u'A' && c <= u'F')
                    v = c - u'A' + 10;
                else
                    return false;
                code = code * (hex ? 16 : 10) + v;
                if (code > 0x10FFFF)
                    return false;
            }
            // The character ranges of XML 1.0: a reference to another control character or to half
            // of a surrogate pair is refused, just as the raw character would be.
            const bool valid = code == 0x9 || code == 0xA || code == 0xD ||
                               (code >= 0x20 && code <= 0xD7FF) || (code >= 0xE000 && code <= 0xFFFD) ||
                               code >= 0x10000;
            if (!valid)
                return false;
            // Going through UCS-4 turns a code above 0xFFFF into the two halves of a pair.
            const char32_t c32 = code;
            out += QString::fromUcs4(&c32, 1);
        } else {
            return false;
        }
        return true;
    }

    // Reads a start tag with all its attributes. The name joins the stack only when the tag is
    // complete, so name() gives this element right after the call.
    QXmlStreamReader::TokenType startElement()
    {
        ++_p; // '<'
        const QStringView n = readName();
        if (n.isEmpty() || _stack.size() >= kMaxDepth)
            return bail();
        _attributes.clear();
        while (true) {
            // Remembers where the white space began. If nothing was skipped and the tag does not
            // end, two attributes touch, as in a="1"b="2", which is not well formed. The tests for
            // '>' and '/' come first because no blank is needed before them.
            const QChar *before = _p;
            skipSpace();
            if (_p == _end)
                return bail();
            if (*_p == u'>') {
                ++_p;
                break;
            }
            if (*_p == u'/') {
                if (_p + 1 >= _end || _p[1] != u'>')
                    return bail();
                _p += 2;
                _closePending = true;
                break;
            }
            if (_p == before)
                return bail(); // attributes are set apart by white space
            const QStringView attribute = readName();
            // Names that begin with "xml" are reserved, among them namespace declarations; the
            // general reader handles them.
            if (attribute.isEmpty() || attribute.startsWith(QLatin1String("xml"), Qt::CaseInsensitive))
                return bail();
            skipSpace();
            if (_p == _end || *_p != u'=')
                return bail();
            ++_p;
            skipSpace();
            if (_p == _end || *_p != u'"')
                return bail();
            ++_p;
            // A linear search is enough for the few attributes of a tag. A repeated name makes a
            // document malformed, and the general reader is left to refuse it.
            for (const auto &[known, value] : _attributes) {
                if (known == attribute)
                    return bail();
            }
            // Plain runs go in whole; only references are decoded on the way.
            const QChar *run = _p;
            QString value;
            bool buffered = false;
            while (true) {
                if (_p == _end)
                    return bail();
                const char16_t c = _p->unicode();
                if (c == u'"')
                    break;
                if (c == u'<')
                    return bail();
                if (c == u'&') {
                    buffered = true;
                    value.append(run, _p - run);
                    if (!reference(value))
                        return bail();
                    // reference() has already moved past the semicolon, so the next run starts
                    // there and the loop continues without a further step.
                    run = _p;
                    continue;
                }
                if (!plainChar(c, true))
                    return bail();
                ++_p;
            }
            if (buffered)
                value.append(run, _p - run);
            else
                value = QString(run, _p - run);
            ++_p; // closing quote
            _attributes.append({attribute, std::move(value)});
        }
        _stack.append(n);
        return QXmlStreamReader::StartElement;
    }

    QXmlStreamReader::TokenType closeTag()
    {
        _p += 2; // "</"
        // The closing name must equal that of the innermost open element. The stack cannot be
        // empty here, because readNext comes this way only inside an element.
        const QStringView n = readName();
        skipSpace();
        if (n.isEmpty() || _p == _end || *_p != u'>' || n != _stack.last())
            return bail();
        ++_p;
        return endElement();
    }

    QXmlStreamReader::TokenType endElement()
    {
        _stack.removeLast();
        // Once the root is closed, readNext accepts nothing but white space up to the end.
        if (_stack.isEmpty())
            _rootDone = true;
        return QXmlStreamReader::EndElement;
    }

    QXmlStreamReader::TokenType characters()
    {
        // Reads up to the next '<'. While no reference appears the result is a view from 'from' to
        // the end. The first reference switches to the buffer: "a&amp;b" appends "a", then "&",
        // and after the loop "b".
        const QChar *from = _p, *run = _p;
        _textBuffered = false;
        bool carriageReturn = false, blank = true;
        while (_p != _end && *_p != u'<') {
            const char16_t c = _p->unicode();
            if (c == u'&') {
                // The buffer may still hold an earlier text, so it is cleared at the first
                // reference of this one and not again at later ones.
                if (!_textBuffered)
                    _textBuf.clear();
                _textBuffered = true;
                _textBuf.append(run, _p - run);
                if (!reference(_textBuf))
                    return bail();
                run = _p;
                blank = false;
                continue;
            }
            if (!plainChar(c, false))
                return bail();
            if (c == u'\r')
                carriageReturn = true;
            else if (!isSpace(c))
                blank = false;
            // "]]>" may not stand in text.
            if (c == u'>' && _p - from >= 2 && _p[-1] == u']' && _p[-2] == u']')
                return bail();
            ++_p;
        }
        // Line ends in text are normalised by the general reader; leave those documents to it.
        if (_p == _end || (carriageReturn && !blank))
            return bail();
        if (_textBuffered)
            _textBuf.append(run, _p - run);
        else
            _text = QStringView(from, _p);
        return QXmlStreamReader::Characters;
    }

    // Needed only to tell whether a character has one before it when a surrogate pair is checked.
    const QChar *_begin;
    const QChar *_p;
    const QChar *_end;
    bool _started = false, _rootDone = false, _done = false, _bailed = false, _closePending = false;
    QList<QStringView> _stack;
    QList<QPair<QStringView, QString>> _attributes;
    QStringView _text;
    QString _textBuf;
    bool _textBuffered = false;
};

// One pass over a settings document with the conversion rules of the XML-to-record parser, for the names the
// typing reads: an element's value is its trimmed text only when it has neither attributes nor child
// elements; an entry is the record of its attributes; a name that repeats where one value is expected counts
// as missing.
template <class Tokens> class TypedReader {
public:
    // The reader keeps a reference to the tokens, which must outlive it and stand at the start of
    // the document.
    explicit TypedReader(Tokens &tokens) : _r(tokens) {}

    // Whether an entry had child elements, whose fields only the XML-to-record conversion keeps.
    bool entryChildren() const { return _entryChildren; }

    std::optional<SaveData::BaseData> read()
    {
        SaveData::BaseData data;
        bool sawRoot = false;
        // The loop goes on after the root has been read, so that an error behind it is found too.
        // Only then is the data returned.
        while (!_r.atEnd()) {
            if (_r.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (sawRoot || name() != QLatin1String("data"))
                return std::nullopt;
            sawRoot = true;
            readRoot(data);
        }
        if (_r.hasError() || !sawRoot)
            return std::nullopt;
        return data;
    }

private:
    // Names are compared without dashes, as in the record parser; the conversion is skipped for
    // the names that have none.
    QString name() const
    {
        QString n = _r.name().toString();
        return n.contains(QLatin1Char('-')) ? ParseUtil::_removeDash(n) : n;
    }

    // The element's own trimmed text when it has no attributes and no child elements; skips to its end.
    std::optional<QString> leafText()
    {
        bool plain = !_r.hasAttributes();
        QString node, text;
        // Pieces between two comments form one text node and are joined before trimming; separate
        // nodes are trimmed one by one. So " 12", a comment and "34 " give "1234".
        auto flush = [&] {
            text += node.trimmed();
            node.clear();
        };
        while (!_r.atEnd()) {
            const auto token = _r.readNext();
            if (token == QXmlStreamReader::StartElement) {
                // A child element makes the value unusable, but it is still skipped and the
                // reading goes on, so that the caller continues behind this element's end.
                plain = false;
                _r.skipCurrentElement();
            } else if (token == QXmlStreamReader::Characters) {
                node += _r.text();
            } else if (token == QXmlStreamReader::EndElement || token == QXmlStreamReader::Invalid) {
                break;
            } else {
                flush();
            }
        }
        flush();
        // An empty element gives an empty text, which is a value; only attributes or child
        // elements give none.
        if (!plain)
            return std::nullopt;
        return text;
    }

    // The record of an entry's attributes, or none for an entry that is a bare text.
    std::optional<QVariantMap> entry()
    {
        // The attributes belong to the current token, so they are taken before the loop reads on.
        const bool attributes = _r.hasAttributes();
        QVariantMap record = attributeRecord();
        bool children = false;
        while (!_r.atEnd()) {
            const auto token = _r.readNext();
            if (token == QXmlStreamReader::StartElement) {
                children = true;
                // The record lacks the fields of the child element. The flag makes readOnce and
                // readGeneral discard this result and convert the document through the record
                // parser instead.
                _entryChildren = true;
                _r.skipCurrentElement();
            } else if (token == QXmlStreamReader::EndElement || token == QXmlStreamReader::Invalid) {
                break;
            }
        }
        if (!attributes && !children)
            return std::nullopt;
        return record;
    }

    // Calls fn for each child element of the current element, by its name.
    template <class Fn> void children(Fn fn)
    {
        // fn must consume its element up to and including the end tag, by reading or by skipping.
        // If it returned early, that end tag would be taken for the end of the parent and the
        // remaining children would be lost.
        while (!_r.atEnd()) {
            const auto token = _r.readNext();
            if (token == QXmlStreamReader::StartElement)
                fn(name());
            else if (token == QXmlStreamReader::EndElement || token == QXmlStreamReader::Invalid)
                break;
        }
    }

    // Entries named entryName of a list element; a list element that repeats holds none.
    template <class Fn>
    void list(QHash<QString, int> &seen, const QString &container, const QString &entryName, Fn take)
    {
        // On a repeat the callback gets the flag instead of a record and must drop what it
        // collected from the first element. The repeated element still has to be skipped to keep
        // the nesting right.
        if (++seen[container] > 1) {
            _r.skipCurrentElement();
            take(nullptr, true);
            return;
        }
        children([&](const QString &child) {
            if (child == entryName) {
                auto record = entry();
                // The pointer is valid only during the call, so the callback moves the record out.
                // It is null for an entry that is a bare text.
                take(record ? &*record : nullptr, false);
            } else
                _r.skipCurrentElement();
        });
    }

    // Collects the children of the root in whatever order they come. Since a name may repeat later
    // in the document, the options are only typed after everything has been read.
    void readRoot(SaveData::BaseData &data)
    {
        QHash<QString, int> seen;
        QVariantMap settingsTexts;
        QHash<QString, int> settingsSeen;
        QVariantList locations;
        bool hasSettings = false;
        std::optional<QString> section;
        children([&](const QString &n) {
            if (n == QLatin1String("settings")) {
                // True only at the first settings element; a second or third turns it false again,
                // and the options collected so far are dropped at the end.
                hasSettings = ++seen[n] == 1;
                if (!hasSettings) {
                    _r.skipCurrentElement();
                    return;
                }
                children([&](const QString &option) {
                    if (option == SaveData::S_TRANSFER_LOCATIONS) {
                        list(settingsSeen, option, QStringLiteral("location"),
                             [&](QVariantMap *record, bool repeated) {
                                 if (repeated)
                                     locations.clear();
                                 else if (record)
                                     locations.append(std::move(*record));
                             });
                        return;
                    }
                    ++settingsSeen[option];
                    const auto text = leafText();
                    // An option with attributes or children is stored as an empty map. Being
                    // neither text nor bool, it later reads as false or as NaN.
                    settingsTexts.insert(option, text ? QVariant(*text) : QVariant(QVariantMap()));
                });
            } else if (n == QLatin1String("callLog")) {
                list(seen, n, QStringLiteral("log"), [&](QVariantMap *record, bool repeated) {
                    if (repeated) {
                        data.callLog.clear();
                    } else if (record) {
                        QVariantMap log = std::move(*record);
                        log.insert(CallLogData::DATE,
                                   SettingsFile::parseDateText(log.value(CallLogData::DATE).toString()));
                        data.callLog.append(std::make_shared<QVariantMap>(std::move(log)));
                    }
                });
            } else if (n == QLatin1String("ringtoneLog")) {
                list(seen, n, QStringLiteral("ringtone"), [&](QVariantMap *record, bool repeated) {
                    if (repeated)
                        data.ringtoneLog.clear();
                    else if (record)
                        data.ringtoneLog.append(std::move(*record));
                });
            } else if (n == QLatin1String("mac_toLog") || n == QLatin1String("mac_myLog")) {
                // Both number lists share one branch; the reference decides which is filled. A
                // repeated element empties its own list and leaves the other alone.
                QStringList &numbers = n == QLatin1String("mac_toLog") ? data.macToLog : data.macMyLog;
                const QString entryName =
                    n == QLatin1String("mac_toLog") ? QStringLiteral("to") : QStringLiteral("my");
                if (++seen[n] > 1) {
                    numbers.clear();
                    _r.skipCurrentElement();
                    return;
                }
                children([&](const QString &child) {
                    if (child != entryName) {
                        _r.skipCurrentElement();
                        return;
                    }
                    if (const auto text = leafText())
                        numbers.append(*text);
                });
            } else if (n == QLatin1String("accounts")) {
                list(seen, n, QStringLiteral("account"), [&](QVariantMap *record, bool repeated) {
                    if (repeated) {
                        data.accounts.clear();
                    } else if (record) {
                        QVariantMap account = std::move(*record);
                        // An absent attribute has an empty text and so gives false, which leaves a
                        // boolean in every listed field.
                        for (const QString &field : AccountData::BOOLEAN_FIELDS)
                            account.insert(field, account.value(field).toString() == kTrue);
                        data.accounts.append(std::make_shared<QVariantMap>(std::move(account)));
                    }
                });
            } else if (n == QLatin1String("startSection")) {
                // leafText consumes the element at its first appearance. A repeat does not call
                // it, so the skip below must consume the element instead.
                section = ++seen[n] == 1 ? leafText() : std::nullopt;
                if (seen[n] > 1)
                    _r.skipCurrentElement();
            } else {
                _r.skipCurrentElement();
            }
        });
        // An option that appeared twice is treated as missing, whichever value came last.
        for (auto it = settingsSeen.constBegin(); it != settingsSeen.constEnd(); ++it) {
            if (it.value() > 1)
                settingsTexts.remove(it.key());
        }
        if (!hasSettings)
            settingsTexts.clear();
        if (!hasSettings || settingsSeen.value(SaveData::S_TRANSFER_LOCATIONS) > 1)
            locations.clear();
        data.settings.insert(SaveData::S_TRANSFER_LOCATIONS, locations);
        for (const QString &option : {SaveData::S_ANIMATED, SaveData::S_SHRINK, SaveData::S_SILENCE_RINGTONES,
                                      SaveData::S_GROUP_CALLS, SaveData::S_ADD_STARTUP})
            data.settings.insert(option, booleanOf(settingsTexts.value(option)));
        for (const QString &option :
             {SaveData::S_CALL_TRANSPARENCY, SaveData::S_CALL_POS_X, SaveData::S_CALL_POS_Y})
            data.settings.insert(option, numberOf(settingsTexts, option));
        data.startSection = section.value_or(QString());
        if (data.startSection.isEmpty())
            data.startSection = MainData::MAIN_ABOUT;
    }

    // The known field names, each once, in the order of the record's keys.
    static const QStringList &knownNames()
    {
        static const QStringList names = [] {
            // The lists may share names. Without removing duplicates one name could have two
            // indexes, and the check for repeated fields in attributeRecord would no longer hold.
            QStringList all = CallLogData::FIELDS + kAccountOrder + RingtoneLogData::FIELDS + kLocationOrder;
            std::sort(all.begin(), all.end());
            all.erase(std::unique(all.begin(), all.end()), all.end());
            return all;
        }();
        return names;
    }

    // The index of a known field name (its shared text, so that ten thousand entries do not each hold their
    // own copies), or -1.
    static qsizetype knownName(QStringView n)
    {
        const QStringList &names = knownNames();
        // A scan: most names are told apart by their length alone.
        for (qsizetype i = 0; i < names.size(); ++i) {
            if (names[i].size() == n.size() && names[i] == n)
                return i;
        }
        return -1;
    }

    // Known names return the shared text, which also lets the writer recognise a key by its data
    // pointer. Other names are copied and lose their dashes.
    static QString fieldName(QStringView n)
    {
        const qsizetype known = knownName(n);
        if (known >= 0)
            return knownNames()[known];
        QString name = n.toString();
        return name.contains(QLatin1Char('-')) ? ParseUtil::_removeDash(name) : name;
    }

    // The record of the current element's attributes. Known names, each once, go in by their order at the
    // map's end without a search each; any other entry is built name by name.
    QVariantMap attributeRecord()
    {
        // Values are first gathered with the index of their name. Unknown names, more than 32
        // attributes or a repeated index switch to the slower way, which starts again from the
        // attributes.
        QVariantMap record;
        constexpr int kMost = 32;
        std::array<std::pair<qsizetype, QString>, kMost> known;
        int count = 0;
        bool plain = true;
        _r.forEachAttribute([&](QStringView n, const QString &value) {
            const qsizetype index = plain && count < kMost ? knownName(n) : -1;
            if (index < 0)
                plain = false;
            else
                known[count++] = {index, value};
        });
        if (plain) {
            // The index follows the key order, so sorting by it sorts the keys. Attributes number,
            // ID and name come out as ID, name, number, since capitals sort first.
            std::sort(known.begin(), known.begin() + count,
                      [](const auto &a, const auto &b) { return a.first < b.first; });
            for (int i = 0; i < count; ++i) {
                if (i > 0 && known[i].first == known[i - 1].first) {
                    plain = false;
                    break;
                }
            }
        }
        if (!plain) {
            // The values gathered above are copies, so a second walk over the attributes still
            // finds all of them. If two names become equal, the later value wins.
            _r.forEachAttribute(
                [&](QStringView n, const QString &value) { record.insert(fieldName(n), value); });
            return record;
        }
        const QStringList &names = knownNames();
        // The hint at the end is right because each key is greater than all those already
        // inserted; this needs both the sorting and the check for repeats.
        for (int i = 0; i < count; ++i)
            record.insert(record.cend(), names[known[i].first], std::move(known[i].second));
        return record;
    }

    Tokens &_r;
    bool _entryChildren = false;
};

std::optional<SaveData::BaseData> readGeneral(const QString &text)
{
    // The typed pass is enough unless an entry had child elements. Then the whole document is
    // converted by the record parser, which keeps their fields.
    QtTokens tokens(text);
    TypedReader<QtTokens> reader(tokens);
    auto data = reader.read();
    if (data && reader.entryChildren()) {
        const auto record = ParseUtil::parseXMLDocument(text);
        return record ? std::optional(SettingsFile::typeRecord(*record)) : std::nullopt;
    }
    return data;
}

std::optional<SaveData::BaseData> readOnce(const QString &text, bool fast)
{
    if (fast) {
        // Our own files take the strict reader; any other document is read again by the general one.
        StrictTokens strict(text);
        // The data is taken only when the strict reader reached the end by itself and no entry had
        // children. Everything else it collected is thrown away, so nothing from a partial reading
        // gets through.
        TypedReader<StrictTokens> reader(strict);
        auto data = reader.read();
        if (data && !strict.bailed() && !reader.entryChildren())
            return data;
    }
    return readGeneral(text);
}

// An older writer put characters that XML cannot carry into values raw; a document whose only fault they are
// is read without them, and text becomes that document.
std::optional<SaveData::BaseData> readSettings(QString &text, bool fast)
{
    // Cleaning is tried only after a failure, so a good document pays no scan. text changes only
    // if the cleaned document can be read, which lets load() notice by the size that something was
    // removed.
    if (auto data = readOnce(text, fast))
        return data;
    QString clean = withoutNonXmlChars(text);
    if (clean.size() == text.size())
        return std::nullopt;
    auto data = readOnce(clean, fast);
    if (data)
        text = std::move(clean);
    return data;
}

} // namespace

std::optional<SaveData::BaseData> SettingsFile::readTyped(const QString &text)
{
    // readSettings may replace the text it is given, so it works on a copy here.
    QString read = text;
    return readSettings(read, true);
}

std::optional<SaveData::BaseData> SettingsFile::readTypedGeneral(const QString &text)
{
    // As readTyped, but the strict reader is left out and every document goes to the general one.
    QString read = text;
    return readSettings(read, false);
}

void SettingsFile::applySaveData(const QVariantMap &record)
{
    applyTyped(typeRecord(record));
}

void SettingsFile::applyTyped(const SaveData::BaseData &data)
{
    // The store is made once, as a child of this object, and later data goes into the same one.
    // Pointers to it and the actions registered with it therefore stay valid through a reload or
    // an import.
    if (!_store)
        _store = new SaveData(data, this);
    else
        _store->updateBaseData(data);
    // These options are copied into MainData because snapshot() takes them from there and not from
    // the store's record. Leaving one out here would write its old MainData value over the loaded
    // one at the next save.
    const QVariantMap &settings = _store->dataSettings();
    MainData::CALLS_SILENCE = settings.value(SaveData::S_SILENCE_RINGTONES).toBool();
    MainData::ANIMATE = settings.value(SaveData::S_ANIMATED).toBool();
    MainData::CALL_POS_X = settings.value(SaveData::S_CALL_POS_X).toDouble();
    MainData::CALL_POS_Y = settings.value(SaveData::S_CALL_POS_Y).toDouble();
    MainData::CALLS_GROUP = settings.value(SaveData::S_GROUP_CALLS).toBool();
    MainData::CALLS_SHRINK = settings.value(SaveData::S_SHRINK).toBool();
    MainData::CALLS_ALPHA = settings.value(SaveData::S_CALL_TRANSPARENCY).toDouble();
    MainData::ADD_TO_STARTUP = settings.value(SaveData::S_ADD_STARTUP).toBool();
    MainData::MAIN_START_SECTION = _store->startSection();
}

void SettingsFile::load()
{
    // A write still under way would race the read.
    flush();
    QFile file(filePath());
    // A missing or empty file is a first start, not a damaged one: nothing is set aside and the
    // defaults are written.
    if (!file.exists() || file.size() == 0) {
        useDefaults();
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcSettings, "Settings file cannot be opened: %s", qPrintable(file.errorString()));
        keepUnreadable(QStringLiteral("cannot be read"));
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    QString text;
    // A file that shows the root tag in its bytes is plain XML and is read as it is; any other
    // content is deciphered first.
    if (bytes.contains("<data>")) {
        text = QString::fromUtf8(bytes);
    } else {
        auto plain = XMLBlend::decryptBytes(bytes, SaveData::LOCK_KEY());
        if (!plain) {
            keepUnreadable(QStringLiteral("cannot be deciphered"));
            return;
        }
        text = std::move(*plain);
    }
    // Whatever deciphered must still be a settings document; one without accounts is a valid one.
    const qsizetype size = text.size();
    auto data = readSettings(text, true);
    if (!data) {
        keepUnreadable(QStringLiteral("is not a settings document"));
        return;
    }
    if (text.size() != size)
        qCWarning(lcSettings, "Settings file held characters that XML cannot carry; read without them");
    // The text is kept only after it has been read as settings. It still has the layout of the
    // file, so it is marked as not formed and currentDocumentText() lays it out anew when asked.
    _currentText = std::move(text);
    _currentFormed = false;
    applyTyped(*data);
}

void SettingsFile::keepUnreadable(const QString &why)
{
    // Every copy is kept: a later unreadable start (a wrong key, then the right one) must not replace the
    // settings an earlier one set aside.
    const QDir folder(_folder);
    QString name;
    bool kept = false;
    // Tries the plain name, then the name with ".1", ".2" and so on until one is free. If the
    // rename fails although the target is still absent, another number would not help and the loop
    // ends.
    for (int n = 0; !kept; ++n) {
        name = n == 0 ? UNREADABLE_NAME : UNREADABLE_NAME + QLatin1Char('.') + QString::number(n);
        const QString aside = folder.filePath(name);
        if (QFile::exists(aside))
            continue;
        // QFile::rename does not replace an existing file, so a name taken between the check and
        // this call only leads to the next number.
        kept = QFile::rename(filePath(), aside);
        if (kept)
            QFile::setPermissions(aside, QFile::ReadOwner | QFile::WriteOwner);
        else if (!QFile::exists(aside))
            break;
    }
    if (kept) {
        qCWarning(lcSettings, "Settings file %s; kept as %s, defaults written", qPrintable(why),
                  qPrintable(name));
    } else {
        // What cannot be moved away must not be written over either: this run keeps the defaults in memory.
        _keepOriginal = true;
        qCWarning(lcSettings,
                  "Settings file %s; it could not be kept aside: defaults in memory, file untouched",
                  qPrintable(why));
    }
    // Must follow the decision above: useDefaults() hands over a write, and _keepOriginal has to
    // be set before the writer looks at it.
    useDefaults();
}

SettingsFile::Node SettingsFile::defaultsDocument() const
{
    // Builds the document of a first start. Its call position is the middle of the visible area,
    // with halves rounded up: a width of 1365 gives floor(682.5 + 0.5) = 683.
    Node settings = element(QStringLiteral("settings"));
    settings.children = {
        element(SaveData::S_TRANSFER_LOCATIONS),
        element(SaveData::S_SILENCE_RINGTONES, kFalse),
        element(SaveData::S_ANIMATED, kTrue),
        element(SaveData::S_GROUP_CALLS, kTrue),
        element(SaveData::S_SHRINK, kTrue),
        element(SaveData::S_ADD_STARTUP, kTrue),
        element(SaveData::S_CALL_TRANSPARENCY, QStringLiteral("1")),
        element(SaveData::S_CALL_POS_X, numberText(std::floor(_visibleArea.width() / 2.0 + 0.5))),
        element(SaveData::S_CALL_POS_Y, numberText(std::floor(_visibleArea.height() / 2.0 + 0.5))),
    };
    Node data = element(QStringLiteral("data"));
    data.children = {settings,
                     element(QStringLiteral("callLog")),
                     element(QStringLiteral("ringtoneLog")),
                     element(QStringLiteral("mac_toLog")),
                     element(QStringLiteral("mac_myLog")),
                     element(QStringLiteral("accounts")),
                     element(QStringLiteral("startSection"), MainData::MAIN_START_SECTION)};
    return data;
}

void SettingsFile::useDefaults()
{
    // saveXML waits for the writer, and the writer hands its text back even when the write failed.
    // So _currentText holds the defaults in the next line also when the file must stay untouched.
    saveXML(defaultsDocument());
    const auto parsed = ParseUtil::parseXMLDocument(_currentText);
    applySaveData(parsed.value_or(QVariantMap()));
}

SettingsFile::Snapshot SettingsFile::snapshot() const
{
    // Values, not the store's shared records: the UI thread may change an entry in place while the writer
    // reads its copy (implicit sharing makes these copies cheap and safe across threads).
    Snapshot s;
    // The options come from MainData and the lists from the store. Without a store the options
    // alone are returned and the lists stay empty.
    s.animated = MainData::ANIMATE;
    s.shrink = MainData::CALLS_SHRINK;
    s.silence = MainData::CALLS_SILENCE;
    s.group = MainData::CALLS_GROUP;
    s.addStartup = MainData::ADD_TO_STARTUP;
    s.alpha = MainData::CALLS_ALPHA;
    s.posX = MainData::CALL_POS_X;
    s.posY = MainData::CALL_POS_Y;
    s.startSection = MainData::MAIN_START_SECTION;
    if (!_store)
        return s;
    s.transferLocations = _store->dataSettings().value(SaveData::S_TRANSFER_LOCATIONS).toList();
    s.callLog.reserve(_store->dataCallLog().size());
    for (const auto &log : _store->dataCallLog()) {
        if (log)
            s.callLog.append(*log);
    }
    s.ringtoneLog = _store->dataRingtoneLog();
    s.macToLog = _store->dataMAC_toLog();
    s.macMyLog = _store->dataMAC_myLog();
    // Only accounts whose number and password were both set (also when empty) are stored.
    for (const auto &account : _store->dataAccounts()) {
        if (account && account->contains(AccountData::F_USERNAME) &&
            account->contains(AccountData::F_PASSWORD))
            s.accounts.append(*account);
    }
    return s;
}

// Works on the snapshot alone and does not look at the store, since it runs on the writer thread.
// Its layout must match documentText(), because the result is later returned as a formed document
// without another pass.
QString SettingsFile::storeDocumentText(const Snapshot &snap)
{
    // The zone is read once per document, not once per date (see dateText).
#ifdef Q_OS_UNIX
    tzset();
#endif
    // Dates go through dateText, which avoids a zone lookup for each one; other values take the
    // common conversion.
    const auto text = [](const QVariant &value) {
        return value.typeId() == QMetaType::QDateTime ? dateText(value.toDateTime()) : valueText(value);
    };
    const auto writeEntry = [&](QString &out, const QString &name, const QVariantMap &record,
                                const QStringList &order) {
        indent(out, 2);
        out += QLatin1Char('<') + name;
        // One walk over the record puts each value in its writing place: no search for each field.
        constexpr qsizetype kMost = 32;
        // Pointers into the record, valid while it is being written. A field the record does not
        // have stays null and is left out, unlike an empty one, which is written as an empty
        // attribute.
        std::array<const QVariant *, kMost> values{};
        const qsizetype fields = std::min(order.size(), kMost);
        qsizetype placed = 0;
        for (auto it = record.constBegin(); it != record.constEnd(); ++it) {
            const QString &key = it.key();
            qsizetype at = -1;
            // Keys are mostly the very texts of the order list (shared), told apart without comparing.
            for (qsizetype i = 0; i < fields && at < 0; ++i) {
                if (order[i].constData() == key.constData() && order[i].size() == key.size())
                    at = i;
            }
            // The same name may be held in a different string, for example in a record built
            // elsewhere, so a failed pointer test is followed by one on the content.
            for (qsizetype i = 0; i < fields && at < 0; ++i) {
                if (order[i] == key)
                    at = i;
            }
            if (at >= 0) {
                values[at] = &it.value();
                ++placed;
            }
        }
        for (qsizetype i = 0; i < fields; ++i) {
            if (values[i])
                writeAttribute(out, order[i], text(*values[i]));
        }
        // Fewer placed than present means the record has fields outside the order list. They are
        // written behind the others in key order, so unknown fields survive a load and a save.
        if (placed < record.size()) {
            for (auto it = record.constBegin(); it != record.constEnd(); ++it) {
                if (order.indexOf(it.key()) < 0 || order.indexOf(it.key()) >= fields)
                    writeAttribute(out, it.key(), text(*it));
            }
        }
        out += QLatin1String("/>\n");
    };

    QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n");
    // An estimate that saves repeated growing: 10000 log entries reserve about four million
    // characters at once.
    out.reserve(4096 + snap.callLog.size() * 400);
    writeOpen(out, 0, QStringLiteral("data"));
    writeOpen(out, 1, QStringLiteral("settings"));
    const QVariantList &locations = snap.transferLocations;
    if (locations.isEmpty()) {
        writeLeaf(out, 2, SaveData::S_TRANSFER_LOCATIONS, {});
    } else {
        writeOpen(out, 2, SaveData::S_TRANSFER_LOCATIONS);
        for (const QVariant &location : locations) {
            // writeEntry indents for depth 2, but locations lie one level deeper, inside the
            // settings element.
            out += QLatin1String("  ");
            writeEntry(out, QStringLiteral("location"), location.toMap(), kLocationOrder);
        }
        writeClose(out, 2, SaveData::S_TRANSFER_LOCATIONS);
    }
    writeLeaf(out, 2, SaveData::S_ANIMATED, valueText(snap.animated));
    writeLeaf(out, 2, SaveData::S_SHRINK, valueText(snap.shrink));
    writeLeaf(out, 2, SaveData::S_SILENCE_RINGTONES, valueText(snap.silence));
    writeLeaf(out, 2, SaveData::S_GROUP_CALLS, valueText(snap.group));
    writeLeaf(out, 2, SaveData::S_ADD_STARTUP, valueText(snap.addStartup));
    writeLeaf(out, 2, SaveData::S_CALL_TRANSPARENCY, numberText(snap.alpha));
    writeLeaf(out, 2, SaveData::S_CALL_POS_X, numberText(snap.posX));
    writeLeaf(out, 2, SaveData::S_CALL_POS_Y, numberText(snap.posY));
    writeClose(out, 1, QStringLiteral("settings"));

    const auto writeList = [&](const QString &container, const auto &entries, auto writeOne) {
        if (entries.isEmpty()) {
            writeLeaf(out, 1, container, {});
            return;
        }
        writeOpen(out, 1, container);
        for (const auto &e : entries)
            writeOne(e);
        writeClose(out, 1, container);
    };
    writeList(QStringLiteral("callLog"), snap.callLog, [&](const QVariantMap &log) {
        writeEntry(out, QStringLiteral("log"), log, CallLogData::FIELDS);
    });
    writeList(QStringLiteral("ringtoneLog"), snap.ringtoneLog, [&](const QVariant &ringtone) {
        writeEntry(out, QStringLiteral("ringtone"), ringtone.toMap(), RingtoneLogData::FIELDS);
    });
    writeList(QStringLiteral("mac_toLog"), snap.macToLog,
              [&](const QString &to) { writeLeaf(out, 2, QStringLiteral("to"), to); });
    writeList(QStringLiteral("mac_myLog"), snap.macMyLog,
              [&](const QString &my) { writeLeaf(out, 2, QStringLiteral("my"), my); });
    writeList(QStringLiteral("accounts"), snap.accounts, [&](const QVariantMap &account) {
        writeEntry(out, QStringLiteral("account"), account, kAccountOrder);
    });
    writeLeaf(out, 1, QStringLiteral("startSection"), snap.startSection);
    writeClose(out, 0, QStringLiteral("data"));
    out.chop(1);
    return out;
}

// One thread writes the file, job after job in the order they were handed over. A snapshot that still waits
// behind a write under way is replaced by a newer one: only the latest state needs to reach the disk.
struct SettingsFile::Writer {
    // Holds either a snapshot, which the writer turns into text, or a finished text; the text
    // counts only when there is no snapshot.
    struct Job {
        std::optional<Snapshot> snapshot;
        QString text;
    };
    // Guards the queue, the flags and the written text.
    std::mutex mutex;
    // wake tells the writer about a job or the stop; idle tells waiting callers that the queue has
    // run empty.
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<Job> jobs;
    // True while a job is out of the queue but not finished. Without it a waiting caller would see
    // an empty queue and go on during the write.
    bool busy = false;
    bool stopping = false;
    bool lastOk = true;
    // The document text of the last write, until the UI thread takes it as the current document.
    std::optional<QString> written;
    std::thread thread;
};

SettingsFile::~SettingsFile()
{
    // Brings a save that still waits for its turn to the file before the thread is stopped. The
    // thread uses this object, so it has to be joined before the members go away.
    flush();
    if (!_writer)
        return;
    {
        const std::lock_guard lock(_writer->mutex);
        _writer->stopping = true;
    }
    _writer->wake.notify_all();
    _writer->thread.join();
}

void SettingsFile::submit(std::optional<Snapshot> snapshot, const QString &text)
{
    if (!_writer)
        _writer = std::make_unique<Writer>();
    Writer &w = *_writer;
    const std::lock_guard lock(w.mutex);
    // The thread starts with the first job. It needs the lock held here, so it cannot look at the
    // queue before the job is in it.
    if (!w.thread.joinable())
        w.thread = std::thread([this] { writerLoop(); });
    // Only a snapshot at the end of the queue is replaced. [S1] with S2 becomes [S2], while a
    // document in between is kept: [S1, T] with S2 becomes [S1, T, S2].
    if (snapshot && !w.jobs.empty() && w.jobs.back().snapshot)
        w.jobs.back().snapshot = std::move(snapshot);
    else
        w.jobs.push_back({std::move(snapshot), text});
    w.wake.notify_one();
}

bool SettingsFile::waitIdle()
{
    if (!_writer)
        return true;
    Writer &w = *_writer;
    std::unique_lock lock(w.mutex);
    // Blocks the caller until the queue is empty and the last job has finished, including jobs
    // that other calls handed over.
    w.idle.wait(lock, [&w] { return w.jobs.empty() && !w.busy; });
    // The text is taken over on the calling thread, so _currentText itself needs no lock. It comes
    // from the writer's own formatting and counts as formed.
    if (w.written) {
        _currentText = std::move(*w.written);
        _currentFormed = true;
        w.written.reset();
    }
    // The outcome of the last write only: a failed one followed by a good one gives true, as the
    // later one holds the newer state. Before any write it is true.
    return w.lastOk;
}

void SettingsFile::writerLoop()
{
    Writer &w = *_writer;
    std::unique_lock lock(w.mutex);
    for (;;) {
        w.wake.wait(lock, [&w] { return w.stopping || !w.jobs.empty(); });
        // Awake with an empty queue means stopping. Jobs still waiting when the stop is asked for
        // are written first.
        if (w.jobs.empty())
            return;
        Writer::Job job = std::move(w.jobs.front());
        w.jobs.pop_front();
        w.busy = true;
        // Formatting, enciphering and the disk are slow; the lock is released so that submit()
        // does not hold up the calling thread meanwhile.
        lock.unlock();
        QString text = job.snapshot ? storeDocumentText(*job.snapshot) : std::move(job.text);
        const bool ok = writeText(text);
        if (ok)
            ++_writeCount;
        lock.lock();
        w.busy = false;
        w.lastOk = ok;
        // Handed back also after a failed write: it is the current state of the settings, and the
        // defaults rely on it when the file may not be written.
        w.written = std::move(text);
        if (w.jobs.empty())
            w.idle.notify_all();
    }
}

bool SettingsFile::save()
{
    // A save planned for later is cancelled, since the snapshot taken now already holds its
    // changes.
    _bolSavePending = false;
    Clock::instance().cancel(_pendingTurn);
    submit(snapshot());
    return waitIdle();
}

void SettingsFile::saveSoon()
{
    // Many changes in one turn share a single save. Its snapshot is taken when the turn comes, so
    // it also holds changes made after this call. The clock is asked too, so that a flag whose
    // call is no longer pending does not block later saves.
    if (_bolSavePending && Clock::instance().isPending(_pendingTurn))
        return;
    _bolSavePending = true;
    _pendingTurn = Clock::instance().callLater(0, this, [this] {
        if (!_bolSavePending)
            return;
        _bolSavePending = false;
        submit(snapshot());
    });
}

bool SettingsFile::flush()
{
    // Moves a planned save forward to now. With nothing planned it still waits for writes under
    // way and returns the result of the last one.
    if (_bolSavePending) {
        _bolSavePending = false;
        Clock::instance().cancel(_pendingTurn);
        submit(snapshot());
    }
    return waitIdle();
}

bool SettingsFile::saveXML(const Node &document)
{
    // Behind whatever was handed over before it, so the writes keep the order of the changes; a save that
    // waits for its turn still comes after it.
    submit(std::nullopt, documentText(document));
    return waitIdle();
}

QString SettingsFile::currentDocumentText()
{
    // Pending changes are written first, so the text returned includes them.
    flush();
    if (_currentFormed)
        return _currentText;
    // A loaded text is parsed and laid out like a written one, with plain line feeds; comments and
    // the file's own indentation are dropped on the way.
    const auto nodes = readNodes(_currentText);
    return nodes ? documentText(*nodes) : _currentText;
}

bool SettingsFile::writeText(const QString &text)
{
    if (_keepOriginal)
        return false;
    // The line ends are changed in a copy. The caller keeps the text with plain line feeds, as
    // that is the form handed back as the current document.
    const QString lines = lineEnd() == QLatin1String("\n") ? text : QString(text).replace('\n', lineEnd());
    const auto cipher = XMLBlend::encryptBytes(lines.toUtf8(), SaveData::LOCK_KEY());
    if (!cipher) {
        qCWarning(lcSettings, "Settings not saved: they cannot be enciphered");
        return false;
    }
    if (!AppShell::makePrivateFolder(_folder)) {
        qCWarning(lcSettings, "Settings not saved: the folder cannot be made");
        return false;
    }
    // Whole file or nothing: only a file whose every byte reached the disk replaces the last complete one.
    // Unbuffered, so that a short write (a full disk) shows at the write and not in a flush that the commit
    // would not report.
    QSaveFile file(filePath());
    const auto failed = [&file](const char *step, const QString &why = {}) {
        qCWarning(lcSettings, "Settings not saved (%s): %s; the file stays as it was", step,
                  qPrintable(why.isEmpty() ? file.errorString() : why));
        // Drops the temporary file, so the last complete settings file stays in place.
        file.cancelWriting();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failed("open");
    // It holds the passwords: for the owner alone, also where an older file was readable by others. A file
    // system without modes (FAT) refuses this; the settings are saved all the same.
    if (!file.setPermissions(QFile::ReadOwner | QFile::WriteOwner)) {
        qCWarning(lcSettings, "Settings file mode not set: %s", qPrintable(file.errorString()));
        file.unsetError(); // else the save file counts it as a failed write
    }
    // One call may take only part of the bytes, so the rest is offered again. A result of 0 counts
    // as a failure too, as the loop would otherwise not end.
    for (qsizetype done = 0; done < cipher->size();) {
        const qint64 n = file.write(cipher->constData() + done, cipher->size() - done);
        if (n <= 0)
            return failed("write");
        done += n;
    }
    if (!file.flush())
        return failed("flush");
#ifdef Q_OS_UNIX
    // The bytes are forced to the disk before the commit renames the file. Otherwise the new name
    // could survive a power cut while its content did not.
    if (::fsync(file.handle()) != 0)
        return failed("sync", qt_error_string(errno));
#endif
    // A last check of the length before the old file is replaced.
    if (file.size() != cipher->size())
        return failed("size", QStringLiteral("%1 of %2 bytes written").arg(file.size()).arg(cipher->size()));
    if (!file.commit()) {
        qCWarning(lcSettings, "Settings not saved (commit): %s; the file stays as it was",
                  qPrintable(file.errorString()));
        return false;
    }
    return true;
}

// Gives the bytes the settings file would hold, with system line ends and the same key, so
// importXML can read them. Nothing is returned when enciphering fails.
std::optional<QByteArray> SettingsFile::exportSettings()
{
    QString text = currentDocumentText();
    if (lineEnd() != QLatin1String("\n"))
        text.replace('\n', lineEnd());
    return XMLBlend::encryptBytes(text.toUtf8(), SaveData::LOCK_KEY());
}

bool SettingsFile::importXML(const QString &documentText)
{
    // An exported file comes enciphered, as the settings file itself.
    QString text = documentText;
    // A text that cannot be deciphered becomes empty, which the parsing below refuses. Up to that
    // point the store and the file are unchanged.
    if (!text.contains(QLatin1String("<data>")))
        text = XMLBlend::decrypt(text, SaveData::LOCK_KEY()).value_or(QString());
    auto parsed = parseDocument(text);
    if (!parsed) {
        qCWarning(lcSettings, "Imported settings are not a settings document");
        return false;
    }
    // The store takes the data first, then the imported document itself is written, not a snapshot
    // of the store. If that write fails the result is false, although the new settings are already
    // in use.
    applySaveData(parsed->second);
    return saveXML(parsed->first);
}
