/*
 * Creates players through a replaceable process-wide factory, and falls back to QtAudioPlayer
 * while that factory is empty.
 */
#include "platform/media/AudioPlayer.h"

#include "platform/media/QtAudioPlayer.h"

namespace {
AudioPlayer::Factory &factory()
{
    static AudioPlayer::Factory f;
    return f;
}
} // namespace

std::unique_ptr<AudioPlayer> AudioPlayer::create()
{
    if (factory())
        return factory()();
    return std::make_unique<QtAudioPlayer>();
}

void AudioPlayer::setFactory(Factory f)
{
    factory() = std::move(f);
}
