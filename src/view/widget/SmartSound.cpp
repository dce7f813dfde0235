/*
 * Loads one sound and plays it, reporting by signals and complete actions. The constructor picks
 * the kind of source, and start() fetches the data and gives it to the player. The player's
 * callbacks return through onSoundLoaded(), onEnded() and onFailed(). _bolPlaying marks a
 * requested playback, even before the data is there, and _bolFailed marks a failed load, after
 * which play() does nothing. A sound from memory needs no start() and can play through a
 * SoundChannel instead of its own player.
 */
#include "view/widget/SmartSound.h"

#include "platform/media/AudioPlayer.h"
#include "platform/media/SoundChannel.h"
#include "util/SmartURLLoader.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QPointer>
#include <QUrl>

namespace {
Q_LOGGING_CATEGORY(lcSound, "zdrvx.sound")

bool isWebAddress(const QUrl &u)
{
    const QString s = u.scheme().toLower();
    return s == QLatin1String("http") || s == QLatin1String("https");
}
} // namespace

SmartSound::SmartSound(const QString &url, const QString &path, bool playOnLoad, bool playOnLoadComp,
                       std::shared_ptr<MP3Sound> sound)
    : _strURL(url), _strPath(path), _bolPlayOnLoad(playOnLoad), _bolPlayOnLoadComp(playOnLoadComp),
      _memory(std::move(sound))
{
    // Given bytes win over the address. The sound counts as loaded from here on, so loaded() is
    // not emitted for it.
    if (_memory) {
        _source = Source::Memory;
        _strURL.clear();
        _bolSoundLoaded = _bolBytesLoaded = true;
        _rawData = _memory->bytes();
        if (_bolPlayOnLoadComp)
            play();
        return;
    }
    // What is neither web nor resource is taken as a file. A path such as C:/a.mp3 parses with the
    // scheme "c" and so ends up there too.
    const QUrl u(_strURL);
    if (isWebAddress(u))
        _source = Source::Web;
    else if (_strURL.startsWith(QLatin1String(":/")) || u.scheme() == QLatin1String("qrc"))
        _source = Source::Resource;
    else
        _source = Source::File;
}

SmartSound::~SmartSound()
{
    if (_reply)
        _reply->abort();
    if (_channel)
        _channel->release(this);
}

// The player is made on first use, so a sound that plays only through a shared channel never
// creates one.
AudioPlayer &SmartSound::player()
{
    if (!_player) {
        _player = AudioPlayer::create();
        _player->onLoaded = [this] { onSoundLoaded(); };
        _player->onEnded = [this] { onEnded(); };
        _player->onFailed = [this](const QString &reason) { onFailed(reason); };
    }
    return *_player;
}

void SmartSound::start(SaveFunction save)
{
    if (_source == Source::Memory || _bolStarted)
        return;
    // Only the first call counts; a save function passed to a later one is dropped.
    _bolStarted = true;
    _funcSave = std::move(save);
    if (_bolPlayOnLoad)
        play();

    switch (_source) {
    case Source::Web: {
        // One download serves both the playback and the cache file.
        QNetworkRequest req{QUrl(_strURL)};
        // Follows redirects, but not from https down to http.
        req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        // In milliseconds: a transfer that stalls for 30 seconds is aborted.
        req.setTransferTimeout(30000);
        _reply = SmartURLLoader::network().get(req);
        QNetworkReply *reply = _reply;
        // The size is watched while data arrives, as an answer need not announce its length. The
        // abort ends in the finished handler below, which reports the failure.
        connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64) {
            if (received > MAX_DOWNLOAD_BYTES)
                reply->abort();
        });
        connect(reply, &QNetworkReply::finished, this, [this, reply] {
            // Deleted later, because the reply is still emitting this signal.
            reply->deleteLater();
            // Without an HTTP answer the attribute is missing and reads as 0, which counts as a
            // failure.
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299) {
                onFailed(reply->errorString());
                return;
            }
            QByteArray bytes = reply->readAll();
            if (bytes.isEmpty() || bytes.size() > MAX_DOWNLOAD_BYTES) {
                onFailed(QStringLiteral("empty or oversized answer"));
                return;
            }
            onBytesLoaded(std::move(bytes));
        });
        break;
    }
    case Source::Resource: {
        // Cutting three characters keeps the colon: qrc:/a.mp3 becomes :/a.mp3, the form QFile
        // opens.
        QFile f(_strURL.startsWith(QLatin1String("qrc:")) ? _strURL.mid(3) : _strURL);
        if (!f.open(QIODevice::ReadOnly)) {
            onFailed(QStringLiteral("resource not found"));
            return;
        }
        onBytesLoaded(f.readAll());
        break;
    }
    case Source::File: {
        const QUrl u(_strURL);
        const QString file = u.isLocalFile() ? u.toLocalFile() : _strURL;
        if (!QFileInfo(file).isFile()) {
            onFailed(QStringLiteral("file not found"));
            return;
        }
        // The player reads the file itself. The bytes are held only for saving, so without a save
        // function sharedCopy() has nothing to copy and returns null.
        if (_funcSave) {
            QFile f(file);
            if (f.open(QIODevice::ReadOnly) && f.size() <= MAX_DOWNLOAD_BYTES)
                _rawData = f.readAll();
        }
        _bolBytesLoaded = true;
        player().setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
        break;
    }
    case Source::Memory:
        break;
    }
}

void SmartSound::onBytesLoaded(QByteArray bytes)
{
    if (_bolFailed)
        return;
    _rawData = std::move(bytes);
    _bolBytesLoaded = true;
    _bolDataGiven = true;
    player().setData(_rawData);
}

void SmartSound::play()
{
    if (_bolPlaying || _bolFailed)
        return;
    // Set before the player or channel is called, so that an end or failure reported during the
    // call is not ignored.
    _bolPlaying = true;
    if (_bolShared && _source == Source::Memory) {
        if (!_channel)
            _channel = SoundChannel::of(_rawData);
        _channel->claim(this, {[this] { onEnded(); }, [this](const QString &reason) { onFailed(reason); }});
        return;
    }
    // The player gets the bytes on the first play only; later plays reuse them.
    if (_source == Source::Memory && !_bolDataGiven) {
        _bolDataGiven = true;
        player().setData(_rawData);
    }
    player().play();
}

void SmartSound::stop()
{
    if (!_bolPlaying)
        return;
    // Cleared first, so an end reported while stopping does not run the complete actions.
    _bolPlaying = false;
    if (_channel)
        _channel->release(this);
    if (_player)
        _player->stop();
}

void SmartSound::onSoundLoaded()
{
    if (_bolSoundLoaded || _bolFailed) {
        return;
    }
    _bolSoundLoaded = true;
    emit loaded();
    if (_bolPlayOnLoadComp)
        play();
    trySave();
}

void SmartSound::trySave()
{
    // Saves at most once, and not after a failed load.
    if (_bolSaved || !_funcSave || !isLoaded() || _bolFailed)
        return;
    _bolSaved = true;
    _funcSave(_strPath, _rawData);
}

void SmartSound::onEnded()
{
    if (!_bolPlaying)
        return;
    // Cleared before the actions run, so that one of them may call play() again.
    _bolPlaying = false;
    // The actions of this moment, each once, even when one of them changes the list.
    const std::vector<Action> actions = _arrCompleteActions;
    for (const Action &a : actions)
        if (a.owner && a.fn)
            a.fn();
    emit completed();
}

void SmartSound::onFailed(const QString &reason)
{
    if (_bolFailed)
        return;
    // Sound data that has loaded (a sound from memory always has) is good: the failure was the playback's
    // (a busy or lost audio device). Only this playback ends, without its complete actions; the next play
    // tries again.
    if (_bolSoundLoaded) {
        if (_bolPlaying)
            qCWarning(lcSound) << "playback failed:" << reason;
        _bolPlaying = false;
        return;
    }
    // Set before the signal, so a listener that calls play() is refused.
    _bolFailed = true;
    // A listener of the failure may drop the last hold on this sound.
    const QPointer<SmartSound> self(this);
    emit failed(reason);
    // Whoever waits for the end of a playback requested before the load failed is released rather than
    // left hanging.
    if (self && _bolPlaying)
        onEnded();
}

// Gives a second sound over the same bytes with its own state and actions. The channel is held
// here so that it does not depend on a copy having played.
std::shared_ptr<SmartSound> SmartSound::sharedCopy()
{
    if (_rawData.isEmpty())
        return nullptr;
    if (!_keptChannel)
        _keptChannel = SoundChannel::of(_rawData);
    auto copy = std::make_shared<SmartSound>(QString(), QString(), false, false,
                                             std::make_shared<MP3Sound>(_rawData));
    // Both play flags passed above are false, so nothing has started before the copy is switched
    // to the shared channel.
    copy->setSharedPlayback(true);
    return copy;
}

void SmartSound::addCompleteAction(const QObject *owner, std::function<void()> action)
{
    if (!owner)
        return;
    // One action per owner: adding again replaces the old one.
    for (Action &a : _arrCompleteActions)
        if (a.owner == owner) {
            a.fn = std::move(action);
            return;
        }
    std::erase_if(_arrCompleteActions, [](const Action &a) { return !a.owner; });
    _arrCompleteActions.push_back({owner, std::move(action)});
}

void SmartSound::removeCompleteAction(const QObject *owner)
{
    std::erase_if(_arrCompleteActions, [owner](const Action &a) { return !a.owner || a.owner == owner; });
}

bool SmartSound::hasCompleteAction(const QObject *owner) const
{
    // The first test matters for a null argument, which would otherwise match an entry whose owner
    // is gone.
    for (const Action &a : _arrCompleteActions)
        if (a.owner && a.owner == owner)
            return true;
    return false;
}
