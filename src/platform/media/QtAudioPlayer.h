#pragma once
// AudioPlayer over QMediaPlayer and QAudioOutput. Without an audio device GStreamer plays into a
// fake sink in real time, so the end of media still arrives.

#include "platform/media/AudioPlayer.h"

#include <QObject>

class QAudioOutput;
class QBuffer;
class QMediaPlayer;

class QtAudioPlayer : public QObject, public AudioPlayer {
    Q_OBJECT
public:
    QtAudioPlayer();
    ~QtAudioPlayer() override;

    void setSource(const QUrl &url) override;
    void setData(const QByteArray &bytes) override;
    void play() override;
    void stop() override;

    // Chooses the GStreamer backend unless the environment already names one; must run before the
    // first QMediaPlayer of the process (the other backend aborts without an audio device).
    static void selectBackend();

private:
    void makePlayer();
    void replacePlayer();
    void onStatus(int status);
    void startPlayback();
    void fail(const QString &reason);

    QMediaPlayer *_player = nullptr;
    QAudioOutput *_output = nullptr;
    QBuffer *_buffer = nullptr;
    QUrl _url;
    bool _loaded = false;
    bool _failed = false;
    bool _wantPlay = false;
};
