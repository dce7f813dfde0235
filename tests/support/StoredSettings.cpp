/*
 * Turns a settings file into a typed record in one pass: read, decipher unless plain, parse, type.
 * A failure to open, decipher or parse gives nullopt.
 */
#include "support/StoredSettings.h"

#include "data/SettingsFile.h"
#include "util/XMLBlend.h"

#include <QFile>

std::optional<SaveData::BaseData> readStoredSettings(const QString &path, const QString &lockKey,
                                                     PlainSettings plain)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString raw = QString::fromUtf8(f.readAll());
    std::optional<QString> text;
    // A literal <data> tag marks the text as plain; anything else goes to decrypt with lockKey.
    if (raw.contains(QStringLiteral("<data>"))) {
        if (plain == PlainSettings::Refuse)
            return std::nullopt;
        text = raw;
    } else {
        text = XMLBlend::decrypt(raw, lockKey);
    }
    if (!text)
        return std::nullopt;
    const auto parsed = SettingsFile::parseDocument(*text);
    if (!parsed)
        return std::nullopt;
    return SettingsFile::typeRecord(parsed->second);
}
