#pragma once
// A scripted playback channel: records what it was asked to do; the test fires its loaded, ended
// and failed callbacks. Install one factory per test with FakeAudioPlayer::Install.

#include "platform/media/AudioPlayer.h"

#include <algorithm>
#include <vector>

struct FakeAudioPlayer : AudioPlayer {
    static inline std::vector<FakeAudioPlayer *> all; // live players, newest last
    int plays = 0;
    int stops = 0;
    QUrl source;
    QByteArray data;

    FakeAudioPlayer() { all.push_back(this); }
    ~FakeAudioPlayer() override { std::erase(all, this); }
    void setSource(const QUrl &u) override { source = u; }
    void setData(const QByteArray &b) override { data = b; }
    void play() override { ++plays; }
    void stop() override { ++stops; }

    static FakeAudioPlayer *last() { return all.empty() ? nullptr : all.back(); }

    // Every player made while it lives is a fake; the Qt player comes back afterwards.
    struct Install {
        Install()
        {
            AudioPlayer::setFactory([] { return std::make_unique<FakeAudioPlayer>(); });
        }
        ~Install() { AudioPlayer::setFactory({}); }
    };
};
