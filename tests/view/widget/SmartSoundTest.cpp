// SmartSound: play/stop/complete semantics on a scripted player, then real playback headless
// (GStreamer's fake sink) from a file, from an HTTP address and from memory, and failing loads.
#include "view/widget/SmartSound.h"
#include "model/AssetModel.h"
#include "platform/media/AudioPlayer.h"
#include "support/FakeAudioPlayer.h"
#include "support/TinyHttpServer.h"
#include "view/widget/MP3Sound.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

namespace {

// Tests SmartSound in two groups. The SmartSoundFake tests call the player's onLoaded, onEnded and
// onFailed by hand, which fixes the exact order of load, end and failure. The SmartSoundPlayback
// tests use the real player and wait for signals or callbacks, with limits of ten seconds so that
// a missing end fails the test and does not hang it. In both groups a sound from an address needs
// start() to load, while one built on an MP3Sound is loaded from the beginning.
const QString BEEP = QStringLiteral(ZDRVX_FIXTURES "/sound/beep.mp3");

// Gives an empty array when the file cannot be opened, so a caller has to check for that before
// comparing contents.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class SmartSoundFake : public ::testing::Test {
protected:
    // Needs a player to exist already, so call it after a sound has been started or played. It
    // follows the newest player, so a sound created later changes what it returns.
    static FakeAudioPlayer &last()
    {
        EXPECT_TRUE(FakeAudioPlayer::last());
        return *FakeAudioPlayer::last();
    }
    FakeAudioPlayer::Install fake;
};

} // namespace

TEST_F(SmartSoundFake, MemorySoundPlaysAtOnceOnlyWhenAskedTo)
{
    auto bytes = std::make_shared<MP3Sound>(QByteArray("ID3fake"));
    SmartSound quiet(QString(), QString(), false, false, bytes);
    EXPECT_TRUE(quiet.isLoaded());
    EXPECT_FALSE(quiet.isPlaying());
    EXPECT_TRUE(quiet.url().isEmpty());

    // The fourth argument asks for playback once loaded. Bytes in memory count as loaded straight
    // away, so the sound is already playing when the constructor returns.
    SmartSound loud(QString(), QString(), false, true, bytes);
    EXPECT_TRUE(loud.isPlaying());
    EXPECT_EQ(last().plays, 1);
    EXPECT_EQ(last().data, QByteArray("ID3fake"));
}

TEST_F(SmartSoundFake, PlayFlagsDecideWhetherLoadingStartsPlayback)
{
    {
        SmartSound s(BEEP, QString(), false, false);
        s.start();
        last().onLoaded();
        EXPECT_FALSE(s.isPlaying()) << "both flags off: silent until play()";
        s.play();
        EXPECT_TRUE(s.isPlaying());
    }
    {
        SmartSound s(BEEP, QString(), false, true);
        s.start();
        EXPECT_FALSE(s.isPlaying());
        last().onLoaded();
        // A repeated load report must not start a second playback on top of the first.
        last().onLoaded();
        EXPECT_EQ(last().plays, 1) << "plays once when the load completes, not again";
    }
    {
        // With both flags on, start() begins the playback and the later load must not begin it
        // again, so plays stays at 1.
        SmartSound s(BEEP, QString(), true, true);
        s.start();
        EXPECT_TRUE(s.isPlaying()) << "play on load starts at once";
        last().onLoaded();
        EXPECT_EQ(last().plays, 1);
    }
}

TEST_F(SmartSoundFake, PlayTwiceIsOnePlaybackAndStopRestarts)
{
    SmartSound s(BEEP, QString(), false, false);
    s.start();
    last().onLoaded();
    s.play();
    // A play during a playback is ignored, as is a stop when nothing plays. The counters therefore
    // read 1 and 1 after two calls of each, and only a play after the stop raises plays to 2.
    s.play();
    EXPECT_EQ(last().plays, 1);
    s.stop();
    s.stop();
    EXPECT_EQ(last().stops, 1);
    EXPECT_FALSE(s.isPlaying());
    s.play();
    EXPECT_EQ(last().plays, 2);
}

TEST_F(SmartSoundFake, CompleteActionsRunOncePerEndInOrder)
{
    SmartSound s(BEEP, QString(), false, false);
    s.start();
    last().onLoaded();
    QObject a, b, c;
    std::vector<char> calls;
    s.addCompleteAction(&a, [&] { calls.push_back('a'); });
    s.addCompleteAction(&b, [&] { calls.push_back('b'); });
    // Replaces the action under the key &a without moving it, so the end below gives 'A', 'b' and
    // not 'b', 'A'.
    s.addCompleteAction(&a, [&] { calls.push_back('A'); }); // same owner: one action, first place
    {
        // The owner dies before the sound ends, and its action must go with it: an 'x' in the
        // results would mean a callback ran for a destroyed object.
        QObject gone;
        s.addCompleteAction(&gone, [&] { calls.push_back('x'); });
    }

    s.play();
    s.stop();
    EXPECT_TRUE(calls.empty()) << "stop calls no complete action";

    s.play();
    last().onEnded();
    EXPECT_EQ(calls, (std::vector<char>{'A', 'b'}));
    EXPECT_FALSE(s.isPlaying());

    // An action that removes itself and the next one, and restarts the sound: every action of that
    // moment still runs once.
    calls.clear();
    s.addCompleteAction(&c, [&] { calls.push_back('c'); });
    // Again takes over the place of a, so the order at the next end is a, b, c. It changes the
    // list while that list is being worked through.
    s.addCompleteAction(&a, [&] {
        calls.push_back('a');
        s.removeCompleteAction(&a);
        s.removeCompleteAction(&b);
        s.play();
    });
    s.play();
    last().onEnded();
    // b still runs although a removed it a moment earlier, because the actions due are settled
    // when the end arrives. The removal shows at the following end, where c is the one left.
    EXPECT_EQ(calls, (std::vector<char>{'a', 'b', 'c'}));
    EXPECT_TRUE(s.isPlaying());
    EXPECT_FALSE(s.hasCompleteAction(&a));
    calls.clear();
    last().onEnded();
    EXPECT_EQ(calls, (std::vector<char>{'c'}));
}

TEST_F(SmartSoundFake, SaveRunsOnceAfterBothLoadsOfADownload)
{
    TinyHttpServer http;
    http.setAnswer(QStringLiteral("/tone.mp3"), 200, "MP3BYTES");
    SmartSound s(http.url(QStringLiteral("/tone.mp3")), QStringLiteral("audio/wc/7.mp3"), false, false);
    int saves = 0;
    QString savedPath;
    QByteArray savedBytes;
    s.start([&](const QString &p, const QByteArray &b) {
        ++saves;
        savedPath = p;
        savedBytes = b;
    });
    // Polls for up to 100 rounds of 10 ms, letting the event loop serve the download. The check
    // for an empty list comes first because last() needs a player to return.
    for (int i = 0; i < 100 && (FakeAudioPlayer::all.empty() || last().data.isEmpty()); ++i)
        QTest::qWait(10);
    ASSERT_EQ(last().data, QByteArray("MP3BYTES")) << "the player is fed the downloaded bytes";
    EXPECT_EQ(saves, 0) << "bytes alone are not enough";
    EXPECT_FALSE(s.isLoaded());
    // Saving needs two things, the downloaded bytes and the player's word that they can be played.
    // This call supplies the second, and the repeat after it must not save again.
    last().onLoaded();
    last().onLoaded();
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(savedPath, QStringLiteral("audio/wc/7.mp3"));
    EXPECT_EQ(savedBytes, QByteArray("MP3BYTES"));
    EXPECT_EQ(s.rawData(), QByteArray("MP3BYTES"));
    EXPECT_TRUE(s.isLoaded());
    EXPECT_EQ(http.hits(QStringLiteral("/tone.mp3")), 1) << "one download serves playback and cache";
}

TEST_F(SmartSoundFake, FailedLoadReleasesWaitersAndSavesNothing)
{
    SmartSound s(BEEP, QStringLiteral("audio/ringtones/x"), false, false);
    int saves = 0;
    s.start([&](const QString &, const QByteArray &) { ++saves; });
    QObject owner;
    int ends = 0;
    s.addCompleteAction(&owner, [&] { ++ends; });
    // Asked for while the load is still open. That makes the failure below the end of a waiting
    // playback, so its complete action runs once.
    s.play();
    last().onFailed(QStringLiteral("unplayable"));
    EXPECT_TRUE(s.isFailed());
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(ends, 1) << "a requested playback that cannot happen still ends";
    // A load report arriving after the failure must not revive the sound: it stays silent on
    // play() and nothing is saved.
    last().onLoaded();
    s.play();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(saves, 0);
}

// A playback that fails on a loaded sound (the audio device went away, no free channel) ends that playback
// only: not playing, no complete action then or later, and the next play tries again.
TEST_F(SmartSoundFake, APlaybackFailureEndsThatPlaybackOnly)
{
    // The same rule is checked for both kinds of sound, since they become loaded in different
    // ways.
    const auto memory = std::make_shared<MP3Sound>(QByteArray("ID3fake"));
    for (const bool inMemory : {true, false}) {
        SCOPED_TRACE(inMemory ? "in memory" : "loaded file");
        auto s = inMemory ? std::make_unique<SmartSound>(QString(), QString(), false, false, memory)
                          : std::make_unique<SmartSound>(BEEP, QString(), false, false);
        // A sound from a file has to be loaded first. A failure before that point would count as a
        // failed load, which marks the whole sound as failed and releases its waiters.
        if (!inMemory) {
            s->start();
            last().onLoaded();
        }
        QSignalSpy failed(s.get(), &SmartSound::failed);
        QSignalSpy done(s.get(), &SmartSound::completed);
        QObject owner;
        int ends = 0;
        s->addCompleteAction(&owner, [&] { ++ends; });

        s->play();
        ASSERT_TRUE(s->isPlaying());
        last().onFailed(QStringLiteral("audio device lost"));
        EXPECT_FALSE(s->isPlaying());
        EXPECT_FALSE(s->isFailed());
        // The failure already closed this playback, so an end that trails behind must find nothing
        // to complete.
        last().onEnded(); // a late end of the failed playback
        EXPECT_EQ(ends, 0);
        EXPECT_EQ(done.size(), 0);
        EXPECT_EQ(failed.size(), 0) << "the sound itself is fine";

        s->play();
        EXPECT_TRUE(s->isPlaying());
        // The retry goes to the same player, so its count is 2: the failed attempt and this one.
        EXPECT_EQ(last().plays, 2);
        last().onEnded();
        EXPECT_EQ(ends, 1);
        EXPECT_FALSE(s->isPlaying());
    }
}

TEST_F(SmartSoundFake, TheCachedBuiltInRingtoneRingsAtTheNextCallAfterADeviceError)
{
    AssetModel &assets = AssetModel::getInstance();
    // AssetModel is a single shared instance, so it is reset here and again at the end to keep
    // sounds from passing between tests.
    assets.reset();
    assets.initialize();
    const SmartSoundPtr first = assets.getSound(AssetModel::DEFAULT);
    ASSERT_TRUE(first);
    first->play();
    last().onFailed(QStringLiteral("no free playback channel"));
    EXPECT_FALSE(first->isPlaying());

    const SmartSoundPtr next = assets.getSound(AssetModel::DEFAULT);
    // Both calls hand out one cached object. If a device error marked the sound as failed, that
    // state would silence later calls too.
    EXPECT_EQ(next, first);
    QSignalSpy done(next.get(), &SmartSound::completed);
    next->play();
    EXPECT_TRUE(next->isPlaying());
    EXPECT_EQ(last().plays, 2);
    last().onEnded();
    EXPECT_EQ(done.size(), 1);
    assets.reset();
}

// Real playback: Qt Multimedia on GStreamer, no audio device needed.

TEST(SmartSoundPlayback, FileReachesItsEnd)
{
    SmartSound s(BEEP, QString(), false, false);
    QSignalSpy done(&s, &SmartSound::completed);
    QObject owner;
    int ends = 0;
    s.addCompleteAction(&owner, [&] { ++ends; });
    s.start();
    // Comes directly after start(), without waiting for the load, so the request has to be kept
    // until the file can play.
    s.play();
    // wait() runs the event loop until the next emission, which is why the same spy can be used
    // for the second playback below.
    ASSERT_TRUE(done.wait(10000));
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(s.isLoaded());

    s.play(); // a second play starts from the beginning and ends again
    ASSERT_TRUE(done.wait(10000));
    EXPECT_EQ(ends, 2);
}

TEST(SmartSoundPlayback, DownloadPlaysAndIsSaved)
{
    TinyHttpServer http;
    const QByteArray mp3 = readAll(BEEP);
    ASSERT_FALSE(mp3.isEmpty());
    http.setAnswer(QStringLiteral("/rec.mp3"), 200, mp3, "audio/mpeg");
    // No play() follows: the fourth argument starts the sound when the download has loaded.
    SmartSound s(http.url(QStringLiteral("/rec.mp3")), QStringLiteral("audio/wc/abc.mp3"), false, true);
    QSignalSpy done(&s, &SmartSound::completed);
    QByteArray saved;
    // Keeps the bytes handed to the save callback, to compare them with the file that was served.
    s.start([&](const QString &, const QByteArray &b) { saved = b; });
    ASSERT_TRUE(done.wait(10000)) << "plays once loaded and reaches its end";
    EXPECT_EQ(saved, mp3);
}

TEST(SmartSoundPlayback, BuiltInRingtoneIsQuietUntilPlayed)
{
    auto tone = MP3Sound::defaultRingtone();
    ASSERT_TRUE(tone && !tone->isEmpty());
    SmartSound s(QString(), QString(), false, false, tone);
    EXPECT_FALSE(s.isPlaying());
    QSignalSpy done(&s, &SmartSound::completed);
    s.play();
    EXPECT_TRUE(s.isPlaying());
    ASSERT_TRUE(done.wait(10000));
}

// The Qt player after a failure: the next play loads its source again (here the file has appeared since).
TEST(SmartSoundPlayback, TheQtPlayerStartsOverFromItsSourceAfterAFailure)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("late.mp3"));
    std::unique_ptr<AudioPlayer> player = AudioPlayer::create();
    int failures = 0, ends = 0;
    player->onFailed = [&](const QString &) { ++failures; };
    player->onEnded = [&] { ++ends; };
    // The file does not exist yet, so the first play is bound to fail. The source is set just this
    // once, and the second play has to reopen it unaided.
    player->setSource(QUrl::fromLocalFile(file));
    player->play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return failures == 1; }, 10000));
    ASSERT_TRUE(QFile::copy(BEEP, file));
    player->play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ends == 1; }, 10000));
    // Still the first failure: the retry added none.
    EXPECT_EQ(failures, 1);
}

TEST(SmartSoundPlayback, BadSourcesFailWithoutHanging)
{
    QTemporaryDir dir;
    const QString garbage = dir.filePath(QStringLiteral("garbage.mp3"));
    {
        QFile f(garbage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'z'));
    }
    TinyHttpServer http;
    http.setAnswer(QStringLiteral("/html.mp3"), 200, "<html>not a sound</html>", "text/html");

    // Five ways to fail: a missing file, a file of meaningless bytes, a path the server has no
    // answer for, a successful answer that is not audio, and a connection to a port where no
    // listener is expected.
    const QString sources[] = {
        dir.filePath(QStringLiteral("missing.mp3")), garbage, http.url(QStringLiteral("/nothing-here.mp3")),
        http.url(QStringLiteral("/html.mp3")), QStringLiteral("http://127.0.0.1:1/closed.mp3")};
    for (const QString &src : sources) {
        SCOPED_TRACE(src.toStdString());
        SmartSound s(src, QStringLiteral("audio/ringtones/x"), false, true);
        QSignalSpy failed(&s, &SmartSound::failed);
        QSignalSpy done(&s, &SmartSound::completed);
        int saves = 0;
        s.play(); // asked for before the load starts, so someone waits for its end
        s.start([&](const QString &, const QByteArray &) { ++saves; });
        // A source can fail while start() is still running. wait() reacts to a new emission alone,
        // so waiting without this check would run into the time limit for a failure already
        // recorded.
        if (failed.isEmpty())
            ASSERT_TRUE(failed.wait(10000));
        EXPECT_TRUE(s.isFailed());
        EXPECT_FALSE(s.isPlaying());
        // The sound was asked to play twice over, by play() and by the flag for playing once
        // loaded, yet its waiters are released a single time.
        EXPECT_EQ(done.size(), 1) << "the requested playback is released";
        EXPECT_EQ(saves, 0);
    }
}
