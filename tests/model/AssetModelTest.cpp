// AssetModel: built-in icons and ringtone, theme pictures, and the sound cache over the bus.
#include "model/AssetModel.h"
#include "dispatcher/MainDispatcher.h"
#include "event/MainEvent.h"
#include "platform/media/AudioPlayer.h"
#include "support/FakeAudioPlayer.h"

#include <gtest/gtest.h>

namespace {
// Stands in for the platform adapter: answers every sound request inside its dispatch.
class AssetModelTest : public ::testing::Test {
protected:
    // The fake player factory goes in first, so that sounds made from here on play through it. The
    // listener is added after the dispatcher's reset, to a bus that starts fresh for each test.
    void SetUp() override
    {
        AudioPlayer::setFactory([] { return std::make_unique<FakeAudioPlayer>(); });
        MainDispatcher::reset();
        AssetModel::getInstance().reset();
        AssetModel::getInstance().initialize();
        // The whole answer happens inside the dispatch of the request: by the time getSound
        // returns, the callback has run and the response event has gone out. The tests can
        // therefore check results straight after the call, without an event loop.
        MainDispatcher::addEventListener(MainEvent::GET_SOUND_REQUEST, [this](const BasicEvent &e) {
            requests.append(e.details());
            auto sound = std::make_shared<SmartSound>(e.detail("url").toString(), QString(),
                                                      e.detail("playOnLoad").toBool(),
                                                      e.detail("playOnLoadComp").toBool());
            // Holds a reference until the fixture ends, so a sound doesn't die just because the
            // model lets go of it.
            made.push_back(sound);
            // Started before it is handed over, so a sound that can't be loaded has already failed
            // when the callback and the response see it.
            sound->start();
            // The callback is optional: without one the value is an empty function, which tests
            // false.
            if (auto complete = e.detail("complete").value<SoundReady>())
                complete(sound);
            MainDispatcher::dispatchEvent(
                MainEvent(MainEvent::GET_SOUND_RESPONSE, nullptr,
                          {{"sound", QVariant::fromValue<SmartSoundPtr>(sound)}, {"url", e.detail("url")}}));
        });
    }
    // The listener captures this fixture, so the bus is reset before the fixture goes. The empty
    // factory takes the fake player out again for tests that follow in the same process.
    void TearDown() override
    {
        MainDispatcher::reset();
        AssetModel::getInstance().reset();
        AudioPlayer::setFactory({});
    }
    QList<QVariantMap> requests;
    std::vector<SmartSoundPtr> made;
};
} // namespace

TEST_F(AssetModelTest, IconsAreTheFourteenBuiltInOnes)
{
    AssetModel &m = AssetModel::getInstance();
    ASSERT_EQ(AssetModel::ICON_NAMES.size(), 14);
    for (const QString &name : AssetModel::ICON_NAMES) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(m.getBMD(name).isNull());
    }
    // An unknown name yields a null picture, not a substitute.
    EXPECT_TRUE(m.getBMD(QStringLiteral("MB_Icon_VM_Gone")).isNull());
    EXPECT_TRUE(m.getTheme(QStringLiteral("logo")).isNull()) << "theme pictures come from the theme model";
    // The two pictures differ in size because their pixels are never filled in; the size alone
    // tells which one is held.
    QImage a(4, 4, QImage::Format_ARGB32), b(8, 8, QImage::Format_ARGB32);
    m.addThemeAsset(QStringLiteral("logo"), a);
    m.addThemeAsset(QStringLiteral("logo"), b);
    EXPECT_EQ(m.getTheme(QStringLiteral("logo")).size(), QSize(8, 8)) << "a second call replaces";
}

TEST_F(AssetModelTest, DefaultRingtoneIsHeldAndQuiet)
{
    // The default ringtone is in the model from the start, so it comes back both as the return
    // value and through the callback, with no request on the bus. It stays quiet even though the
    // second flag, playOnLoadComp, is true.
    SmartSoundPtr given;
    SmartSoundPtr got = AssetModel::getInstance().getSound(AssetModel::DEFAULT, false, true, QString(),
                                                           [&](const SmartSoundPtr &s) { given = s; });
    ASSERT_TRUE(got);
    EXPECT_EQ(got, given);
    EXPECT_FALSE(got->isPlaying());
    EXPECT_TRUE(got->isLoaded());
    EXPECT_TRUE(requests.isEmpty());
}

TEST_F(AssetModelTest, FirstRequestAsksTheAdapterThenTheSoundIsShared)
{
    AssetModel &m = AssetModel::getInstance();
    const QString url = QStringLiteral("http://audio.example/name.mp3");
    SmartSoundPtr first;
    // The return value is null although the callback has already filled in the sound: a sound not
    // yet cached is delivered through the callback alone.
    EXPECT_EQ(m.getSound(url, true, false, QStringLiteral("D42"), [&](const SmartSoundPtr &s) { first = s; }),
              nullptr);
    ASSERT_TRUE(first);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].value("url").toString(), url);
    EXPECT_EQ(requests[0].value("wcID").toString(), QStringLiteral("D42"));
    EXPECT_TRUE(requests[0].value("playOnLoad").toBool());
    EXPECT_FALSE(requests[0].value("playOnLoadComp").toBool());
    EXPECT_EQ(m.waitingRequests(), 0);
    EXPECT_FALSE(MainDispatcher::hasEventListener(MainEvent::GET_SOUND_RESPONSE)) << "stops listening";

    SmartSoundPtr second;
    // Both flags and the wcID differ from the first call, yet the same object comes back and the
    // request count stays at 1. The address alone decides what is shared.
    EXPECT_EQ(m.getSound(url, false, true, QString(), [&](const SmartSoundPtr &s) { second = s; }), first);
    EXPECT_EQ(second, first);
    EXPECT_EQ(requests.size(), 1);
}

TEST_F(AssetModelTest, FailedSoundIsAskedForAgain)
{
    AssetModel &m = AssetModel::getInstance();
    const QString missing = QStringLiteral("/nonexistent/missing.mp3");
    m.getSound(missing); // fails before the answer arrives
    // A failed sound isn't kept, so the next call for the same address sends a second request
    // instead of returning the broken one.
    EXPECT_FALSE(m.hasSound(missing));
    m.getSound(missing);
    EXPECT_EQ(requests.size(), 2);

    const QString url = QStringLiteral(ZDRVX_FIXTURES "/sound/beep.mp3");
    m.getSound(url);
    ASSERT_TRUE(m.hasSound(url));
    ASSERT_TRUE(FakeAudioPlayer::last());
    FakeAudioPlayer::last()->onFailed(QStringLiteral("unplayable")); // fails after it was cached
    EXPECT_FALSE(m.hasSound(url));
    m.getSound(url);
    // Two requests for the missing file, one for the first beep and one after its failure removed
    // it from the cache make 4.
    EXPECT_EQ(requests.size(), 4);
    EXPECT_TRUE(m.hasSound(url));
}
