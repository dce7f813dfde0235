#pragma once
// A sound held in memory as MP3 bytes: the built-in default ringtone is one.

#include <QByteArray>
#include <QString>

#include <memory>

class MP3Sound {
public:
    explicit MP3Sound(QByteArray bytes) : _bytes(std::move(bytes)) {}

    const QByteArray &bytes() const { return _bytes; }
    bool isEmpty() const { return _bytes.isEmpty(); }

    // The default ringtone compiled into the application.
    static std::shared_ptr<MP3Sound> defaultRingtone();
    // The bytes of a file or resource; nothing when it cannot be read.
    static std::shared_ptr<MP3Sound> fromFile(const QString &path);

    static constexpr const char *DEFAULT_RINGTONE_RESOURCE = ":/assets/core/sounds/ringtone.mp3";

private:
    QByteArray _bytes;
};
