/*
 * Lets owners of equal bytes share one player. The registry holds weak pointers, so a channel
 * lives as long as its callers keep it. claim stores an owner's callbacks and starts an idle
 * player, release stops it when no claim is left, and finish turns the player's end or failure
 * into callbacks to the claimants.
 */
#include "platform/media/SoundChannel.h"

#include "platform/media/AudioPlayer.h"

#include <algorithm>
#include <cstring>

namespace {
std::vector<std::weak_ptr<SoundChannel>> &registry()
{
    static std::vector<std::weak_ptr<SoundChannel>> r;
    return r;
}

bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    // Copies of one cached sound share their data: no need to compare it.
    return a.size() == b.size() && (a.constData() == b.constData() ||
                                    std::memcmp(a.constData(), b.constData(), size_t(a.size())) == 0);
}
} // namespace

std::shared_ptr<SoundChannel> SoundChannel::of(const QByteArray &bytes)
{
    auto &r = registry();
    // Dead entries are dropped at each lookup, which keeps the list from growing with past sounds.
    std::erase_if(r, [](const std::weak_ptr<SoundChannel> &w) { return w.expired(); });
    for (const auto &w : r)
        if (auto c = w.lock(); c && sameBytes(c->_bytes, bytes))
            return c;
    auto c = std::make_shared<SoundChannel>(bytes);
    r.push_back(c);
    return c;
}

int SoundChannel::liveChannels()
{
    auto &r = registry();
    return static_cast<int>(std::count_if(r.begin(), r.end(), [](const auto &w) { return !w.expired(); }));
}

SoundChannel::SoundChannel(const QByteArray &bytes) : _bytes(bytes) {}

SoundChannel::~SoundChannel() = default;

void SoundChannel::claim(const void *owner, Claim claim)
{
    if (!owner)
        return;
    auto it =
        std::find_if(_claims.begin(), _claims.end(), [owner](const auto &c) { return c.first == owner; });
    if (it != _claims.end())
        it->second = std::move(claim);
    else
        _claims.emplace_back(owner, std::move(claim));
    if (_playing)
        return;
    if (!_player) {
        // Made on the first claim and kept for later playbacks. The callbacks may capture this
        // because the channel owns the player.
        _player = AudioPlayer::create();
        _player->onEnded = [this] { finish(false, {}); };
        _player->onFailed = [this](const QString &reason) { finish(true, reason); };
        _player->setData(_bytes);
    }
    // Set before play, which can fail at once and call finish; set afterwards, the flag would stay
    // true.
    _playing = true;
    _player->play();
}

void SoundChannel::release(const void *owner)
{
    std::erase_if(_claims, [owner](const auto &c) { return c.first == owner; });
    if (_claims.empty() && _playing) {
        // Cleared before stop, so finish ignores an end reported meanwhile.
        _playing = false;
        _player->stop();
    }
}

bool SoundChannel::isClaimedBy(const void *owner) const
{
    return std::any_of(_claims.begin(), _claims.end(), [owner](const auto &c) { return c.first == owner; });
}

void SoundChannel::finish(bool failed, const QString &reason)
{
    // A failure passes even when idle, since loading can fail before play is called.
    if (!_playing && !failed)
        return;
    // Cleared before the callbacks: if A claims again from its onEnded, a new playback starts,
    // while B still hears of the old one's end.
    _playing = false;
    // The claims of this moment, each told once; whoever is told may claim again or release others.
    const auto ended = std::exchange(_claims, {});
    for (const auto &[owner, c] : ended) {
        if (failed && c.onFailed)
            c.onFailed(reason);
        else if (!failed && c.onEnded)
            c.onEnded();
    }
}
