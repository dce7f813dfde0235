/*
 * Plays one sound through a QMediaPlayer and reports its course through callbacks. Loading is
 * asynchronous: setting a source clears _loaded and _failed, play records the request in
 * _wantPlay, and onStatus starts playback once the media is ready. After a failure, play first
 * builds a new player and loads again.
 */
#include "platform/media/QtAudioPlayer.h"

#include <QAudioOutput>
#include <QBuffer>
#include <QMediaPlayer>

void QtAudioPlayer::selectBackend()
{
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
}

QtAudioPlayer::QtAudioPlayer()
{
    selectBackend();
    makePlayer();
}

void QtAudioPlayer::makePlayer()
{
    _player = new QMediaPlayer(this);
    _output = new QAudioOutput(this);
    _player->setAudioOutput(_output);
    connect(_player, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus s) { onStatus(int(s)); });
    connect(_player, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString &text) { fail(text); });
}

void QtAudioPlayer::replacePlayer()
{
    // A pipeline that has failed does not recover: the next playback gets a new one.
    disconnect(_player, nullptr, this, nullptr);
    // deleteLater keeps the old player alive until the event loop runs, so it is stopped and
    // parted from the buffer now.
    _player->stop();
    _player->setSourceDevice(nullptr);
    _player->deleteLater();
    _output->deleteLater();
    makePlayer();
}

QtAudioPlayer::~QtAudioPlayer()
{
    // The player reads the buffer until it is gone: stop it first.
    _player->stop();
    _player->setSourceDevice(nullptr);
}

void QtAudioPlayer::setSource(const QUrl &url)
{
    _loaded = _failed = false;
    _url = url;
    if (!url.isValid() || url.isEmpty()) {
        fail(QStringLiteral("no address"));
        return;
    }
    _player->setSource(url);
}

void QtAudioPlayer::setData(const QByteArray &bytes)
{
    _loaded = _failed = false;
    if (bytes.isEmpty()) {
        fail(QStringLiteral("no data"));
        return;
    }
    auto *old = _buffer;
    _buffer = new QBuffer(this);
    _buffer->setData(bytes);
    _buffer->open(QIODevice::ReadOnly);
    // The address only hints at the kind of data.
    _player->setSourceDevice(_buffer, QUrl(QStringLiteral("sound.mp3")));
    // Deleted after the switch, so the player never holds a freed buffer.
    delete old;
}

void QtAudioPlayer::play()
{
    if (_failed) {
        // A failure ends only the playback it hit: this one starts over from the source.
        replacePlayer();
        // The copy keeps the bytes alive when setData deletes the old buffer.
        if (_buffer)
            setData(QByteArray(_buffer->data()));
        else
            setSource(_url);
        // The reload can fail at once, for example on an empty address; onFailed has then been
        // called already.
        if (_failed)
            return;
    }
    _wantPlay = true;
    if (_loaded)
        startPlayback();
    // Otherwise playback starts when the media has loaded.
}

void QtAudioPlayer::startPlayback()
{
    if (_player->playbackState() != QMediaPlayer::StoppedState)
        _player->stop();
    _player->setPosition(0);
    _player->play();
}

void QtAudioPlayer::stop()
{
    // Cleared first, so a pending start is cancelled and the stop can't count as an end.
    _wantPlay = false;
    _player->stop();
}

void QtAudioPlayer::onStatus(int status)
{
    switch (QMediaPlayer::MediaStatus(status)) {
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferedMedia:
        // One load can report both statuses; the first one counts, so onLoaded runs once.
        if (!_loaded) {
            _loaded = true;
            if (_wantPlay)
                startPlayback();
            if (onLoaded)
                onLoaded();
        }
        break;
    case QMediaPlayer::EndOfMedia:
        // The end can arrive before a loaded status; onLoaded still comes before onEnded.
        if (!_loaded) {
            _loaded = true;
            if (onLoaded)
                onLoaded();
        }
        if (_wantPlay) {
            // Cleared before the callback, so a play call made inside onEnded keeps its request.
            _wantPlay = false;
            if (onEnded)
                onEnded();
        }
        break;
    case QMediaPlayer::InvalidMedia:
        fail(_player->errorString());
        break;
    default:
        break;
    }
}

void QtAudioPlayer::fail(const QString &reason)
{
    // One fault can arrive both as an error and as InvalidMedia; it is reported once.
    if (_failed)
        return;
    _failed = true;
    _wantPlay = false;
    if (onFailed)
        onFailed(reason);
}
