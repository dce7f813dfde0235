/*
 * Reads, checks, writes and generates the settings that the packet scrambler and the web requests
 * depend on. Loading collects the values as text first and reports the first absent key, then
 * checks each required value in turn and stops at the first bad one, so a caller gets either a
 * complete configuration or one message. Saving writes the INI text by hand in a form the loader
 * reads back, and generating builds values that meet the loader's rules for keys and tables. One
 * process-wide copy is held here; loading and generating leave it alone, and only setCurrent
 * replaces it.
 */
#include "util/AppConfig.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSettings>
#include <QStringList>
#include <QUrl>

namespace {

// Until setCurrent runs this holds empty strings and port 0, and Blender built from it reports not
// ready because the key lengths do not match.
AppConfig g_current;

// Accepts 0x20 to 0xFF except 0x7F. Each accepted character becomes exactly one byte in toLatin1,
// so a key's length in characters is also its length in bytes when Blender converts it. An empty
// string passes, which is why load compares the length as well.
bool isPrintableLatin1(const QString &s)
{
    for (QChar c : s) {
        const ushort u = c.unicode();
        if (u < 0x20 || u > 0xFF || u == 0x7F)
            return false;
    }
    return true;
}

// Turns text such as "0, 3,1,2,0,1" into six numbers; spaces around a digit are trimmed. Five
// entries, an empty entry, "4" or "10" give nothing, so a returned table holds only 0 to 3.
std::optional<std::array<int, 6>> parseTable(const QString &text)
{
    const QStringList parts = text.split(',');
    if (parts.size() != 6)
        return std::nullopt;
    std::array<int, 6> out{};
    for (int i = 0; i < 6; ++i) {
        const QString p = parts[i].trimmed();
        if (p.size() != 1 || p[0] < '0' || p[0] > '3')
            return std::nullopt;
        out[i] = p[0].unicode() - '0';
    }
    return out;
}

QString tableText(const std::array<int, 6> &t)
{
    QStringList parts;
    for (int v : t)
        parts << QString::number(v);
    return parts.join(',');
}

// An absolute http or https address with a host; nothing looser reaches a request.
bool isWebAddress(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.isRelative() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// QSettings reads a value that starts with "@" as a typed value ("@@" stands for one "@").
QString atEscaped(const QString &value)
{
    // For example "@home" is written as "@@home" and reads back as "@home". Without the extra
    // sign, a key that happens to begin with "@" would not come back as it was saved.
    return value.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + value : value;
}

// A value for the hand-written INI file: quoted, with the escapes QSettings reads back.
QString quoted(QString value)
{
    // Backslashes are doubled before quotes are escaped. In the other order, the backslash put in
    // front of a quote would itself be doubled and the quote would end the value early.
    value.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + atEscaped(value) + QLatin1Char('"');
}

// Draws each character independently from the system generator. The alphabet has no quote,
// backslash, comma, semicolon or equals sign, so save can put the result between quotes unescaped;
// "@" is in it, so a leading one still needs atEscaped.
QString randomPrintable(int length)
{
    // Printable ASCII without the characters that INI files treat specially.
    static const QString alphabet =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!#$%&()*+-./:<>?@[]^_{}~");
    QString s;
    for (int i = 0; i < length; ++i)
        s += alphabet[QRandomGenerator::system()->bounded(alphabet.size())];
    return s;
}

} // namespace

std::optional<AppConfig> AppConfig::load(const QString &file, QString *error)
{
    // The error pointer may be null; the message is then dropped and the caller sees only the
    // empty result.
    auto fail = [&](const QString &msg) -> std::optional<AppConfig> {
        if (error)
            *error = msg;
        return std::nullopt;
    };
    if (file.isEmpty())
        return fail(QStringLiteral("no configuration file given (--config FILE)"));
    // QSettings treats an absent file as an empty one without an error, so this is tested first;
    // otherwise a wrong path would be reported as a missing key.
    if (!QFileInfo(file).isFile() || !QFileInfo(file).isReadable())
        return fail(QStringLiteral("configuration file %1 cannot be read").arg(file));

    QSettings ini(file, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        return fail(QStringLiteral("configuration file %1 is not a valid INI file").arg(file));

    AppConfig c;
    QString missing;
    // A list is joined again with bare commas, so keyOffsets=0,1,2 and keyOffsets="0,1,2" give the
    // same text. An absent key gives an empty string.
    auto optionalText = [&](const char *key) -> QString {
        const QVariant v = ini.value(QLatin1String(key));
        // QSettings splits unquoted values on commas into lists.
        return v.typeId() == QMetaType::QStringList ? v.toStringList().join(',') : v.toString();
    };
    // Remembers only the first absent key, in the order of the calls below. A key that is present
    // but empty is not missing here; the later checks on its value deal with it.
    auto text = [&](const char *key) -> QString {
        if (!ini.contains(QLatin1String(key)) && missing.isEmpty())
            missing = QLatin1String(key);
        return optionalText(key);
    };
    c.host = text("server/host");
    const QString port = text("server/port");
    c.cipherKey = text("server/cipherKey");
    c.xorKey = text("server/xorKey");
    const QString keyOffsets = text("server/keyOffsets");
    const QString fillerOffsets = text("server/fillerOffsets");
    c.webBase = text("web/base");
    c.logUrl = text("web/logUrl");
    c.callerAudioUrl = text("web/callerAudioUrl");
    c.probeUrl = text("web/probeUrl");
    c.lockKey = text("settings/lockKey");
    c.aboutUrl = optionalText("about/url");
    c.aboutSupport = optionalText("about/support");
    c.aboutEmail = optionalText("about/email");
    c.aboutCopyright = optionalText("about/copyright");
    // Tested before any value is looked at, so that an absent port is reported as missing and not
    // as a bad number.
    if (!missing.isEmpty())
        return fail(QStringLiteral("configuration key %1 is missing").arg(missing));

    if (c.host.trimmed().isEmpty())
        return fail(QStringLiteral("configuration key server/host is empty"));
    bool ok = false;
    // toInt must accept the whole text: "80x" clears ok, while "0" and "65536" convert but fall
    // outside the range.
    c.port = port.toInt(&ok);
    if (!ok || c.port < 1 || c.port > 65535)
        return fail(QStringLiteral("configuration key server/port must be a port number 1..65535"));
    if (c.cipherKey.size() != CIPHER_KEY_LENGTH || !isPrintableLatin1(c.cipherKey))
        return fail(QStringLiteral("configuration key server/cipherKey must be %1 printable characters")
                        .arg(CIPHER_KEY_LENGTH));
    if (c.xorKey.size() != XOR_KEY_LENGTH || !isPrintableLatin1(c.xorKey))
        return fail(QStringLiteral("configuration key server/xorKey must be %1 printable characters")
                        .arg(XOR_KEY_LENGTH));
    const auto keyTable = parseTable(keyOffsets);
    if (!keyTable)
        return fail(QStringLiteral("configuration key server/keyOffsets must be six comma-separated digits 0..3"));
    const auto fillerTable = parseTable(fillerOffsets);
    if (!fillerTable)
        return fail(
            QStringLiteral("configuration key server/fillerOffsets must be six comma-separated digits 0..3"));
    // In each four-byte header field one position holds the mask and another the filler, leaving
    // two for the value. Equal offsets would leave three, and the value would no longer fit the
    // layout. Blender repeats this test and stays unready if it fails.
    for (int i = 0; i < 6; ++i) {
        if ((*keyTable)[i] == (*fillerTable)[i])
            return fail(QStringLiteral("configuration key server/fillerOffsets must differ from "
                                       "server/keyOffsets at every position (position %1)")
                            .arg(i));
    }
    c.keyOffsets = *keyTable;
    c.fillerOffsets = *fillerTable;
    // Pairs each key name with a pointer to its field, so one loop can test all four addresses and
    // name the one that fails.
    for (const auto &[key, value] : {std::pair{"web/base", &c.webBase}, std::pair{"web/logUrl", &c.logUrl},
                                     std::pair{"web/callerAudioUrl", &c.callerAudioUrl},
                                     std::pair{"web/probeUrl", &c.probeUrl}}) {
        if (value->trimmed().isEmpty())
            return fail(QStringLiteral("configuration key %1 is empty").arg(QLatin1String(key)));
        // The caller-audio template is checked with its placeholders filled in.
        QString address = *value;
        // Only the local copy is filled in; the stored template keeps its placeholders. The angle
        // brackets would not pass the strict URL parse.
        address.replace(QLatin1String("<domainid>"), QLatin1String("0"))
            .replace(QLatin1String("<systemip>"), QLatin1String("127.0.0.1"));
        if (!isWebAddress(address))
            return fail(
                QStringLiteral("configuration key %1 must be an absolute http or https address with a host")
                    .arg(QLatin1String(key)));
    }
    // Six Base64 characters carry 36 bits, enough for four whole bytes with four bits left over,
    // hence the minimum of 4 decoded bytes. A character outside Latin-1 becomes "?", which is not
    // in the Base64 alphabet, so decoding fails.
    const QByteArray lock = c.lockKey.toLatin1();
    const auto decoded = QByteArray::fromBase64Encoding(lock, QByteArray::AbortOnBase64DecodingErrors);
    if (c.lockKey.size() != LOCK_KEY_LENGTH || !decoded || decoded.decoded.size() < 4)
        return fail(QStringLiteral("configuration key settings/lockKey must be %1 Base64 characters")
                        .arg(LOCK_KEY_LENGTH));
    return c;
}

bool AppConfig::save(const QString &file) const
{
    // Written by hand so that keys stay exactly as generated (QSettings would quote and escape).
    QString out;
    // The last four values go in through one arg call, which substitutes them in a single pass. A
    // generated key may contain "%" followed by a digit, and separate calls could take that for a
    // place marker.
    out += QStringLiteral("[server]\nhost=%1\nport=%2\ncipherKey=\"%3\"\nxorKey=\"%4\"\nkeyOffsets=\"%5\"\n"
                          "fillerOffsets=\"%6\"\n\n")
               .arg(host)
               .arg(port)
               .arg(atEscaped(cipherKey), atEscaped(xorKey), tableText(keyOffsets), tableText(fillerOffsets));
    out += QStringLiteral("[web]\nbase=%1\nlogUrl=%2\ncallerAudioUrl=\"%3\"\nprobeUrl=%4\n\n")
               .arg(webBase, logUrl, callerAudioUrl, probeUrl);
    out += QStringLiteral("[settings]\nlockKey=\"%1\"\n").arg(atEscaped(lockKey));
    // The section is written when at least one of its values is set. Leaving it out loses nothing,
    // since load reads absent about keys as empty strings.
    if (!aboutUrl.isEmpty() || !aboutSupport.isEmpty() || !aboutEmail.isEmpty() || !aboutCopyright.isEmpty())
        out += QStringLiteral("\n[about]\nurl=%1\nsupport=%2\nemail=%3\ncopyright=%4\n")
                   .arg(quoted(aboutUrl), quoted(aboutSupport), quoted(aboutEmail), quoted(aboutCopyright));
    // UTF-8, as QSettings reads INI files back. The keys are secrets: the file is for its owner alone.
    const QByteArray bytes = out.toUtf8();
    // The text goes to a temporary file that replaces the target only on commit, so a failure on
    // the way leaves an existing configuration as it was.
    QSaveFile f(file);
    // Permissions are narrowed before the first byte is written, so the keys do not pass through a
    // file that others may read.
    if (!f.open(QIODevice::WriteOnly) ||
        !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) || f.write(bytes) != bytes.size())
        return false;
    return f.commit();
}

// Host and port are taken as given, without the checks load makes. The result is only returned;
// the caller decides whether to save it or make it current.
AppConfig AppConfig::generate(const QString &host, int port, const QString &httpRoot)
{
    AppConfig c;
    c.host = host;
    c.port = port;
    c.cipherKey = randomPrintable(CIPHER_KEY_LENGTH);
    c.xorKey = randomPrintable(XOR_KEY_LENGTH);
    auto *rng = QRandomGenerator::system();
    for (int i = 0; i < 6; ++i) {
        c.keyOffsets[i] = rng->bounded(4);
        // Adds 1 to 3 modulo 4, so the filler offset can be any position but the mask's. With key
        // offset 3 and a draw of 2, the sum is 6 and the filler goes to 2.
        c.fillerOffsets[i] = (c.keyOffsets[i] + 1 + rng->bounded(3)) % 4;
    }
    c.webBase = httpRoot + QStringLiteral("/php/");
    c.logUrl = httpRoot + QStringLiteral("/zdrvx/email.php");
    // The two placeholders stay in the stored address, as load expects of this template.
    c.callerAudioUrl = httpRoot + QStringLiteral("/ctigetremoterec2.phtml?GetFile=<domainid>&ip=<systemip>&outrate=11025&"
                                                 "outbits=w&outtype=mp3");
    c.probeUrl = httpRoot + QStringLiteral("/probe");
    QByteArray key(4, '\0');
    for (char &b : key)
        b = char(rng->bounded(256));
    // Four bytes encode to six characters plus two padding signs; without the padding the length
    // is exactly what load requires.
    c.lockKey = QString::fromLatin1(key.toBase64(QByteArray::OmitTrailingEquals)).left(LOCK_KEY_LENGTH);
    return c;
}

const AppConfig &AppConfig::current() { return g_current; }

// Assigns into the same object, so references obtained from current() see the new values. Blender
// works from its own copy and keeps the old keys until reloadConfig or configure is called.
void AppConfig::setCurrent(const AppConfig &config) { g_current = config; }
