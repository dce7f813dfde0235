#include "data/SettingsFile.h"

#include "data/MainData.h"
#include "util/FormatUtil.h"
#include "util/ParseUtil.h"
#include "util/XMLBlend.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>

#include <cmath>
#include <limits>

namespace {

using Node = SettingsFile::Node;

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

QString numberText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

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

// A record's fields as attributes: the known ones in their order, the rest by name.
QList<QPair<QString, QString>> attributes(const QVariantMap &record, const QStringList &order)
{
    QList<QPair<QString, QString>> out;
    for (const QString &name : order) {
        auto it = record.constFind(name);
        if (it != record.constEnd())
            out.append({name, valueText(*it)});
    }
    for (auto it = record.constBegin(); it != record.constEnd(); ++it) {
        if (!order.contains(it.key()))
            out.append({it.key(), valueText(*it)});
    }
    return out;
}

Node entry(const QString &name, const QVariantMap &record, const QStringList &order)
{
    Node node = element(name);
    node.attributes = attributes(record, order);
    return node;
}

QString escapeText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString escapeAttribute(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        // Kept as references so that line breaks and tabs in a value survive the reader's normalisation.
        case '\n':
            out += QLatin1String("&#xA;");
            break;
        case '\r':
            out += QLatin1String("&#xD;");
            break;
        case '\t':
            out += QLatin1String("&#x9;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

void writeNode(const Node &node, int depth, QString &out)
{
    out += QString(depth * 2, QLatin1Char(' '));
    out += QLatin1Char('<') + node.name;
    for (const auto &[name, value] : node.attributes)
        out += QLatin1Char(' ') + name + QLatin1String("=\"") + escapeAttribute(value) + QLatin1Char('"');
    if (!node.children.isEmpty()) {
        out += QLatin1String(">\n");
        for (const Node &child : node.children)
            writeNode(child, depth + 1, out);
        out += QString(depth * 2, QLatin1Char(' ')) + QLatin1String("</") + node.name + QLatin1String(">\n");
    } else if (!node.text.isEmpty()) {
        out +=
            QLatin1Char('>') + escapeText(node.text) + QLatin1String("</") + node.name + QLatin1String(">\n");
    } else {
        out += QLatin1String("/>\n");
    }
}

// Elements, attributes and trimmed non-blank text; comments and processing instructions are dropped.
std::optional<Node> readNodes(const QString &text)
{
    QXmlStreamReader reader(text);
    QList<Node> stack;
    std::optional<Node> root;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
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
            if (!stack.isEmpty() && !reader.isWhitespace())
                stack.last().text += reader.text();
            break;
        default:
            break;
        }
    }
    if (reader.hasError() || !root)
        return std::nullopt;
    std::function<void(Node &)> trim = [&](Node &node) {
        node.text = node.text.trimmed();
        for (Node &child : node.children)
            trim(child);
    };
    trim(*root);
    return root;
}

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

QList<QVariantMap> recordsOf(const QVariant &container, const QString &name)
{
    QList<QVariantMap> out;
    for (const QVariant &value : listOf(container, name)) {
        if (value.typeId() == QMetaType::QVariantMap)
            out.append(value.toMap());
    }
    return out;
}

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

QString SettingsFile::lineEnd()
{
#ifdef Q_OS_WIN
    return QStringLiteral("\r\n");
#else
    return QStringLiteral("\n");
#endif
}

QString SettingsFile::documentText(const Node &document, const QString &lineEnd)
{
    QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n");
    writeNode(document, 0, out);
    out.chop(1); // the document ends with its closing tag
    if (lineEnd != QLatin1String("\n"))
        out.replace(QLatin1Char('\n'), lineEnd);
    return out;
}

std::optional<QPair<Node, QVariantMap>> SettingsFile::parseDocument(const QString &text)
{
    auto nodes = readNodes(text);
    if (!nodes || nodes->name != QLatin1String("data"))
        return std::nullopt;
    auto record = ParseUtil::parseXMLDocument(text);
    if (!record)
        return std::nullopt;
    return QPair<Node, QVariantMap>{*nodes, *record};
}

QDateTime SettingsFile::parseDateText(const QString &text)
{
    static const QStringList months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 6)
        return {};
    const int month = months.indexOf(parts[1]) + 1;
    bool okDay = false, okYear = false;
    const int day = parts[2].toInt(&okDay);
    const int year = parts[5].toInt(&okYear);
    const QTime time = QTime::fromString(parts[3], QStringLiteral("HH:mm:ss"));
    const QString zone = parts[4];
    if (month == 0 || !okDay || !okYear || !time.isValid() || zone.size() != 8 || !zone.startsWith("GMT") ||
        (zone[3] != QLatin1Char('+') && zone[3] != QLatin1Char('-')))
        return {};
    bool okH = false, okM = false;
    const int hours = zone.mid(4, 2).toInt(&okH);
    const int minutes = zone.mid(6, 2).toInt(&okM);
    const QDate date(year, month, day);
    if (!okH || !okM || !date.isValid())
        return {};
    const int offset = (hours * 3600 + minutes * 60) * (zone[3] == QLatin1Char('-') ? -1 : 1);
    return QDateTime(date, time, Qt::OffsetFromUTC, offset).toLocalTime();
}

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

    for (QVariantMap log : recordsOf(record.value(QStringLiteral("callLog")), QStringLiteral("log"))) {
        log.insert(CallLogData::DATE, parseDateText(log.value(CallLogData::DATE).toString()));
        data.callLog.append(std::make_shared<QVariantMap>(log));
    }
    for (const QVariantMap &ringtone : recordsOf(record.value(QStringLiteral("ringtoneLog")), "ringtone"))
        data.ringtoneLog.append(ringtone);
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
        for (const QString &name : AccountData::BOOLEAN_FIELDS)
            account.insert(name, booleanOf(account.value(name)));
        data.accounts.append(std::make_shared<QVariantMap>(account));
    }
    const QVariant section = record.value(QStringLiteral("startSection"));
    data.startSection = section.typeId() == QMetaType::QString ? section.toString() : QString();
    if (data.startSection.isEmpty())
        data.startSection = MainData::MAIN_ABOUT;
    return data;
}

void SettingsFile::applySaveData(const QVariantMap &record)
{
    const SaveData::BaseData data = typeRecord(record);
    if (!_store)
        _store = new SaveData(data, this);
    else
        _store->updateBaseData(data);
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
    QFile file(filePath());
    if (!file.exists() || file.size() == 0) {
        useDefaults();
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        MainData::addLog(QStringLiteral("Settings file cannot be read: %1").arg(file.errorString()));
        keepUnreadable(QStringLiteral("cannot be read"));
        return;
    }
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    if (!text.contains(QLatin1String("<data>"))) {
        const auto plain = XMLBlend::decrypt(text, SaveData::LOCK_KEY());
        if (!plain) {
            keepUnreadable(QStringLiteral("cannot be deciphered"));
            return;
        }
        text = *plain;
    }
    // Whatever deciphered must still be a settings document; one without accounts is a valid one.
    auto parsed = parseDocument(text);
    if (!parsed) {
        keepUnreadable(QStringLiteral("is not a settings document"));
        return;
    }
    _current = parsed->first;
    applySaveData(parsed->second);
}

void SettingsFile::keepUnreadable(const QString &why)
{
    const QString aside = QDir(_folder).filePath(UNREADABLE_NAME);
    QFile::remove(aside);
    const bool kept = QFile::rename(filePath(), aside);
    MainData::addLog(QStringLiteral("Settings file %1; %2, defaults written")
                         .arg(why, kept ? QStringLiteral("kept as ") + UNREADABLE_NAME
                                        : QStringLiteral("it could not be kept aside")));
    useDefaults();
}

SettingsFile::Node SettingsFile::defaultsDocument() const
{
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
    _current = defaultsDocument();
    saveXML(_current);
    const auto parsed = ParseUtil::parseXMLDocument(documentText(_current));
    applySaveData(parsed.value_or(QVariantMap()));
}

SettingsFile::Node SettingsFile::storeDocument() const
{
    Node settings = element(QStringLiteral("settings"));
    Node locations = element(SaveData::S_TRANSFER_LOCATIONS);
    if (_store) {
        for (const QVariant &location : _store->dataSettings().value(SaveData::S_TRANSFER_LOCATIONS).toList())
            locations.children.append(entry(QStringLiteral("location"), location.toMap(), kLocationOrder));
    }
    settings.children = {
        locations,
        element(SaveData::S_ANIMATED, valueText(MainData::ANIMATE)),
        element(SaveData::S_SHRINK, valueText(MainData::CALLS_SHRINK)),
        element(SaveData::S_SILENCE_RINGTONES, valueText(MainData::CALLS_SILENCE)),
        element(SaveData::S_GROUP_CALLS, valueText(MainData::CALLS_GROUP)),
        element(SaveData::S_ADD_STARTUP, valueText(MainData::ADD_TO_STARTUP)),
        element(SaveData::S_CALL_TRANSPARENCY, numberText(MainData::CALLS_ALPHA)),
        element(SaveData::S_CALL_POS_X, numberText(MainData::CALL_POS_X)),
        element(SaveData::S_CALL_POS_Y, numberText(MainData::CALL_POS_Y)),
    };
    Node callLog = element(QStringLiteral("callLog"));
    Node ringtoneLog = element(QStringLiteral("ringtoneLog"));
    Node toLog = element(QStringLiteral("mac_toLog"));
    Node myLog = element(QStringLiteral("mac_myLog"));
    Node accounts = element(QStringLiteral("accounts"));
    if (_store) {
        for (const auto &log : _store->dataCallLog()) {
            if (log)
                callLog.children.append(entry(QStringLiteral("log"), *log, CallLogData::FIELDS));
        }
        for (const QVariant &ringtone : _store->dataRingtoneLog())
            ringtoneLog.children.append(
                entry(QStringLiteral("ringtone"), ringtone.toMap(), RingtoneLogData::FIELDS));
        for (const QString &to : _store->dataMAC_toLog())
            toLog.children.append(element(QStringLiteral("to"), to));
        for (const QString &my : _store->dataMAC_myLog())
            myLog.children.append(element(QStringLiteral("my"), my));
        for (const auto &account : _store->dataAccounts()) {
            if (account && account->contains(AccountData::F_USERNAME) &&
                account->contains(AccountData::F_PASSWORD))
                accounts.children.append(entry(QStringLiteral("account"), *account, kAccountOrder));
        }
    }
    Node data = element(QStringLiteral("data"));
    data.children = {settings,
                     callLog,
                     ringtoneLog,
                     toLog,
                     myLog,
                     accounts,
                     element(QStringLiteral("startSection"), MainData::MAIN_START_SECTION)};
    return data;
}

bool SettingsFile::save()
{
    _current = storeDocument();
    return saveXML(_current);
}

bool SettingsFile::saveXML(const Node &document)
{
    const auto cipher = XMLBlend::encrypt(documentText(document, lineEnd()), SaveData::LOCK_KEY());
    if (!cipher) {
        MainData::addLog(QStringLiteral("Settings not saved: they cannot be enciphered"));
        return false;
    }
    if (!QDir().mkpath(_folder)) {
        MainData::addLog(QStringLiteral("Settings not saved: the folder cannot be made"));
        return false;
    }
    // Whole file or nothing: a failed write leaves the last complete file in place.
    QSaveFile file(filePath());
    if (!file.open(QIODevice::WriteOnly) || file.write(cipher->toUtf8()) < 0 || !file.commit()) {
        MainData::addLog(QStringLiteral("Settings not saved: %1").arg(file.errorString()));
        file.cancelWriting();
        return false;
    }
    return true;
}

std::optional<QByteArray> SettingsFile::exportSettings() const
{
    const auto cipher = XMLBlend::encrypt(documentText(_current, lineEnd()), SaveData::LOCK_KEY());
    if (!cipher)
        return std::nullopt;
    return cipher->toUtf8();
}

bool SettingsFile::importXML(const QString &documentText)
{
    auto parsed = parseDocument(documentText);
    if (!parsed) {
        MainData::addLog(QStringLiteral("Imported settings are not a settings document"));
        return false;
    }
    _current = parsed->first;
    applySaveData(parsed->second);
    return saveXML(_current);
}
