#pragma once
// One playback channel for a short compressed sound (file, web address or bytes in memory).
// The Qt implementation runs on Qt Multimedia's GStreamer backend; tests can install a fake.

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class AudioPlayer {
public:
    using Factory = std::function<std::unique_ptr<AudioPlayer>()>;

    virtual ~AudioPlayer() = default;

    // Loads from a file or web address; onLoaded or onFailed follows.
    virtual void setSource(const QUrl &url) = 0;
    // Loads from bytes in memory (kept by the player); onLoaded or onFailed follows.
    virtual void setData(const QByteArray &bytes) = 0;
    // Plays from the beginning; a player that is still loading starts once it can. After onFailed it
    // loads its source again first.
    virtual void play() = 0;
    // Stops and rewinds; onEnded is not called.
    virtual void stop() = 0;

    std::function<void()> onLoaded;
    std::function<void()> onEnded;
    std::function<void(const QString &reason)> onFailed;

    // A new player from the installed factory (the Qt one unless a test replaced it).
    static std::unique_ptr<AudioPlayer> create();
    // Replaces the factory; an empty factory restores the Qt player.
    static void setFactory(Factory factory);
};
