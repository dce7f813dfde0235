/*
 * Reads a file or resource whole into memory; an unreadable or empty one gives a null pointer.
 */
#include "view/widget/MP3Sound.h"

#include <QFile>

std::shared_ptr<MP3Sound> MP3Sound::fromFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = f.readAll();
    if (bytes.isEmpty())
        return {};
    return std::make_shared<MP3Sound>(std::move(bytes));
}

std::shared_ptr<MP3Sound> MP3Sound::defaultRingtone()
{
    // Read once, on the first call, and then shared by all callers; a null result is kept too.
    static const std::shared_ptr<MP3Sound> sound = fromFile(QString::fromLatin1(DEFAULT_RINGTONE_RESOURCE));
    return sound;
}
