#pragma once
// The one sound object: an MP3 from a web address, a local file or memory, played once from the
// beginning on request, with completion actions and an optional save of the downloaded bytes.

#include "view/widget/MP3Sound.h"

#include <QByteArray>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class AudioPlayer;
class SoundChannel;

class SmartSound : public QObject {
    Q_OBJECT
public:
    using SaveFunction = std::function<void(const QString &path, const QByteArray &bytes)>;

    // Largest download kept in memory; a bigger answer counts as a failed load.
    static constexpr qint64 MAX_DOWNLOAD_BYTES = 32 * 1024 * 1024;

    SmartSound(const QString &url, const QString &path, bool playOnLoad = false, bool playOnLoadComp = true,
               std::shared_ptr<MP3Sound> sound = {});
    ~SmartSound() override;

    // Starts loading (sounds made from an address only). With a save function the downloaded bytes
    // are handed to it once the sound has loaded.
    void start(SaveFunction save = {});
    void play();
    void stop();

    // One action per owner: adding again for the same owner keeps its place and replaces the
    // function. An owner that is destroyed loses its action.
    void addCompleteAction(const QObject *owner, std::function<void()> action);
    void removeCompleteAction(const QObject *owner);
    bool hasCompleteAction(const QObject *owner) const;

    // A sound from memory that shares plays through the one channel of its bytes (SoundChannel) instead of a
    // player of its own: many copies of one sound hold one decoder. Its playing, stop and completion stay its
    // own; a play while another copy plays joins that playback. Set before the first play.
    void setSharedPlayback(bool on) { _bolShared = on; }
    bool isSharedPlayback() const { return _bolShared; }
    // A copy of this sound's bytes that plays on their shared channel (null while there are no bytes). This
    // sound keeps the channel, so later copies find its player ready instead of making a new one.
    std::shared_ptr<SmartSound> sharedCopy();

    const QString &url() const { return _strURL; }
    const QString &path() const { return _strPath; }
    bool isPlayOnLoad() const { return _bolPlayOnLoad; }
    bool isPlaying() const { return _bolPlaying; }
    bool isLoaded() const { return _bolSoundLoaded && _bolBytesLoaded; }
    // The load failed (bad address, no answer, unplayable data); the sound stays silent. A playback that
    // fails once the sound has loaded only ends itself.
    bool isFailed() const { return _bolFailed; }
    const QByteArray &rawData() const { return _rawData; }

signals:
    void loaded();
    void failed(const QString &reason);
    void completed();

private:
    struct Action {
        QPointer<const QObject> owner;
        std::function<void()> fn;
    };
    enum class Source { Memory, Web, File, Resource };

    AudioPlayer &player();
    void onSoundLoaded();
    void onBytesLoaded(QByteArray bytes);
    void onEnded();
    void onFailed(const QString &reason);
    void trySave();

    QString _strURL;
    QString _strPath;
    bool _bolPlayOnLoad = false;
    bool _bolPlayOnLoadComp = true;
    bool _bolPlaying = false;
    bool _bolSoundLoaded = false;
    bool _bolBytesLoaded = false;
    bool _bolStarted = false;
    bool _bolSaved = false;
    bool _bolFailed = false;
    bool _bolDataGiven = false;
    bool _bolShared = false;
    Source _source = Source::Web;
    std::shared_ptr<MP3Sound> _memory;
    QByteArray _rawData;
    SaveFunction _funcSave;
    std::unique_ptr<AudioPlayer> _player;
    std::shared_ptr<SoundChannel> _channel;
    std::shared_ptr<SoundChannel> _keptChannel;
    QPointer<QNetworkReply> _reply;
    std::vector<Action> _arrCompleteActions;
};

using SmartSoundPtr = std::shared_ptr<SmartSound>;
// Hands a sound to whoever asked for it (the `complete` of a sound request).
using SoundReady = std::function<void(const SmartSoundPtr &)>;
Q_DECLARE_METATYPE(SmartSoundPtr)
Q_DECLARE_METATYPE(SoundReady)
