#pragma once
// One playback of one sound's bytes shared by everyone who plays those bytes: a single player (and decoder
// pipeline) however many claim it. It plays while at least one claim stands; a claim made while it plays
// joins the playback under way. Releasing a claim never stops the others; the last release stops the
// player. The end of the playback (or its failure) reaches every claim of that moment, and ends them.

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class AudioPlayer;

class SoundChannel {
public:
    struct Claim {
        std::function<void()> onEnded;
        std::function<void(const QString &reason)> onFailed;
    };

    // The channel of these bytes: the one already held by someone, else a new one.
    static std::shared_ptr<SoundChannel> of(const QByteArray &bytes);
    // How many channels are alive (for tests and benchmarks).
    static int liveChannels();

    explicit SoundChannel(const QByteArray &bytes);
    ~SoundChannel();
    SoundChannel(const SoundChannel &) = delete;
    SoundChannel &operator=(const SoundChannel &) = delete;

    // Claims the playback for owner (again: replaces its callbacks); starts the player from the beginning
    // when it was idle.
    void claim(const void *owner, Claim claim);
    void release(const void *owner);
    bool isClaimedBy(const void *owner) const;
    int claims() const { return static_cast<int>(_claims.size()); }
    bool isPlaying() const { return _playing; }
    const QByteArray &bytes() const { return _bytes; }

private:
    void finish(bool failed, const QString &reason);

    QByteArray _bytes;
    std::unique_ptr<AudioPlayer> _player;
    std::vector<std::pair<const void *, Claim>> _claims;
    bool _playing = false;
};
