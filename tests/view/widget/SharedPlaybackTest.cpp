// Sounds from memory that share their playback: copies of one sound's bytes play through one player, yet
// each copy's playing, stop and completion stay its own.
#include "platform/media/SoundChannel.h"
#include "support/FakeAudioPlayer.h"
#include "view/widget/MP3Sound.h"
#include "view/widget/SmartSound.h"

#include <gtest/gtest.h>

#include <QObject>

#include <memory>
#include <vector>

namespace {

// Checks which SmartSound copies share a player by looking up the scripted players through the
// bytes they hold. Tests make copies with copyOf() or sharedCopy(), play them, and call the
// player's onEnded or onFailed by hand in place of real audio. The player's plays and stops
// counters describe the common playback, while isPlaying() and the complete actions describe one
// copy's claim on it. The fake is a fixture member, so it is installed before a test body makes
// its first sound.
class SharedPlaybackTest : public ::testing::Test {
protected:
    // Wraps the bytes in a new MP3Sound on each call, so copies have no sound object in common and
    // can find each other through the content alone. Sharing is switched on before the copy is
    // handed out, ahead of its first play.
    std::unique_ptr<SmartSound> copyOf(const QByteArray &bytes)
    {
        auto s = std::make_unique<SmartSound>(QString(), QString(), false, false,
                                              std::make_shared<MP3Sound>(bytes));
        s->setSharedPlayback(true);
        return s;
    }
    // Matches by content, so a sound that does not share but holds equal bytes is found too. The
    // pointers are borrowed: fetch them again after copies have gone, since the player may have
    // gone with them.
    static std::vector<FakeAudioPlayer *> playersOf(const QByteArray &bytes)
    {
        std::vector<FakeAudioPlayer *> out;
        for (FakeAudioPlayer *p : FakeAudioPlayer::all)
            if (p->data == bytes)
                out.push_back(p);
        return out;
    }

    FakeAudioPlayer::Install fake;
    const QByteArray tone = QByteArray("ID3-tone");
    const QByteArray bell = QByteArray("ID3-bell");
};

} // namespace

TEST_F(SharedPlaybackTest, CopiesOfOneSoundPlayThroughOnePlayerAndStopOnTheirOwn)
{
    // Building a QByteArray from a pointer and a size makes a deep copy, so c holds its own buffer
    // while a and b start from the same one.
    auto a = copyOf(tone), b = copyOf(tone), c = copyOf(QByteArray(tone.constData(), tone.size()));
    auto other = copyOf(bell);
    EXPECT_TRUE(FakeAudioPlayer::all.empty()) << "nothing is made before a play";
    a->play();
    b->play();
    c->play(); // equal bytes held apart still share
    other->play();
    ASSERT_EQ(playersOf(tone).size(), 1u);
    ASSERT_EQ(playersOf(bell).size(), 1u);
    FakeAudioPlayer *p = playersOf(tone)[0];
    EXPECT_EQ(p->plays, 1) << "a copy joining a playback under way does not restart it";
    // Four copies are playing but they take two channels, one for each distinct sound.
    EXPECT_EQ(SoundChannel::liveChannels(), 2);

    // Three claims are held on the tone player. Stopping a leaves two, destroying b leaves one,
    // and the player's stop is due when c gives up the last.
    a->stop();
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
    EXPECT_EQ(p->stops, 0);
    b.reset(); // a copy that goes releases its claim
    EXPECT_TRUE(c->isPlaying());
    EXPECT_EQ(p->stops, 0);
    c->stop();
    EXPECT_EQ(p->stops, 1) << "the last claim stops the player";
    EXPECT_TRUE(other->isPlaying());

    // Played again from idle, it starts from the beginning on the same player.
    a->play();
    EXPECT_EQ(p->plays, 2);
    EXPECT_EQ(playersOf(tone).size(), 1u);

    a.reset();
    c.reset();
    EXPECT_TRUE(playersOf(tone).empty()) << "the player goes with the last copy";
    // The channel still in use belongs to other, which has been playing throughout.
    EXPECT_EQ(SoundChannel::liveChannels(), 1);
}

TEST_F(SharedPlaybackTest, TheEndReachesEveryPlayingCopyOnceAndOnlyThem)
{
    auto a = copyOf(tone), b = copyOf(tone), idle = copyOf(tone);
    QObject owner;
    int endsA = 0, endsB = 0, endsIdle = 0;
    a->addCompleteAction(&owner, [&] { ++endsA; });
    b->addCompleteAction(&owner, [&] {
        ++endsB;
        b->play(); // a copy may play again from its own completion
    });
    idle->addCompleteAction(&owner, [&] { ++endsIdle; });
    a->play();
    b->play();
    FakeAudioPlayer *p = playersOf(tone).at(0);
    // Ends the playback for a and b together. The play() inside b's action has to count as a new
    // playback: if the states were cleared after the actions ran, b would be left silent.
    p->onEnded();
    EXPECT_EQ(endsA, 1);
    EXPECT_EQ(endsB, 1);
    EXPECT_EQ(endsIdle, 0);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
    EXPECT_EQ(p->plays, 2);
    // A stopped copy hears nothing of a later end.
    a->play();
    a->stop();
    // By now b is on the playback it started itself, and a joined and left it. This end therefore
    // raises b's count to 2 and leaves a's at 1.
    p->onEnded();
    EXPECT_EQ(endsA, 1);
    EXPECT_EQ(endsB, 2);
}

TEST_F(SharedPlaybackTest, AFailedPlaybackEndsEveryCopyWithoutItsActionsAndTheNextPlayTriesAgain)
{
    auto a = copyOf(tone), b = copyOf(tone);
    QObject owner;
    int ends = 0;
    a->addCompleteAction(&owner, [&] { ++ends; });
    a->play();
    b->play();
    FakeAudioPlayer *p = playersOf(tone).at(0);
    p->onFailed(QStringLiteral("device busy"));
    EXPECT_FALSE(a->isPlaying());
    EXPECT_FALSE(b->isPlaying());
    EXPECT_FALSE(a->isFailed()) << "the data is good: only the playback failed";
    EXPECT_EQ(ends, 0);
    // The same player is asked again, which is why its plays count goes from 1 to 2.
    b->play();
    EXPECT_TRUE(b->isPlaying());
    EXPECT_EQ(p->plays, 2);
}

TEST_F(SharedPlaybackTest, ASoundThatDoesNotShareKeepsItsOwnPlayer)
{
    auto shared = copyOf(tone);
    // Same bytes, but setSharedPlayback() is not called, so equal content alone must not join the
    // two.
    SmartSound own(QString(), QString(), false, false, std::make_shared<MP3Sound>(tone));
    shared->play();
    own.play();
    EXPECT_EQ(playersOf(tone).size(), 2u);
    shared->stop();
    EXPECT_TRUE(own.isPlaying());
}

TEST_F(SharedPlaybackTest, TheSoundCopiedFromKeepsThePlayerReadyForLaterCopies)
{
    auto cached =
        std::make_unique<SmartSound>(QString(), QString(), false, false, std::make_shared<MP3Sound>(tone));
    {
        // The copy lives in this inner scope and is destroyed while playing. What remains
        // afterwards is the player held on behalf of cached.
        std::shared_ptr<SmartSound> first = cached->sharedCopy();
        ASSERT_TRUE(first);
        EXPECT_TRUE(first->isSharedPlayback());
        EXPECT_EQ(first->rawData(), tone);
        first->play();
    }
    ASSERT_EQ(playersOf(tone).size(), 1u) << "kept after the last copy went";
    FakeAudioPlayer *p = playersOf(tone)[0];
    std::shared_ptr<SmartSound> second = cached->sharedCopy();
    second->play();
    EXPECT_EQ(playersOf(tone).size(), 1u);
    // One play for each copy. The second copy starts the kept player afresh because the first
    // one's claim ended with it.
    EXPECT_EQ(p->plays, 2);
    EXPECT_FALSE(cached->isPlaying());
    // Both have to go before the player does: the last copy, then the sound it was copied from.
    second.reset();
    cached.reset();
    EXPECT_TRUE(playersOf(tone).empty());

    SmartSound empty{QString(), QString()};
    EXPECT_FALSE(empty.sharedCopy()) << "nothing to copy before the bytes are there";
}
