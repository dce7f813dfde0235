// The platform adapters: construction, system detection, reachability, the bus handlers (save, save
// file, sound requests with the sound cache, export, active/inactive) and the mobile focus rule.
#include "controller/stage/AIRController.h"
#include "controller/stage/MobileController.h"
#include "data/MainData.h"
#include "data/SaveData.h"
#include "data/SettingsFile.h"
#include "dispatcher/MainDispatcher.h"
#include "event/MainEvent.h"
#include "model/AssetModel.h"
#include "platform/media/AudioPlayer.h"
#include "support/FakeAudioPlayer.h"
#include "support/TinyHttpServer.h"
#include "util/AppConfig.h"
#include "view/widget/SmartSound.h"
#include "window/IMsgWindow.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Records what a controller asks of the shell instead of doing it: exits are counted and save
// dialogs keep their name and bytes. The system strings are plain members, so a test can change
// them before it constructs a controller.
class FakeShell : public AppShell {
public:
    QString os = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
    QString make = QStringLiteral("linux debian");
    int exits = 0;
    QList<QPair<QString, QByteArray>> dialogs;
    QString osName() const override { return os; }
    QString maker() const override { return make; }
    QRect mainScreenArea() const override { return QRect(0, 0, 1280, 801); }
    void exit(int) override { ++exits; }
    bool saveFileDialog(const QString &name, const QByteArray &bytes) override
    {
        dialogs.append({name, bytes});
        return true;
    }
    // Sends a focus change through the base class, so a controller listening to the shell reacts
    // as it would to a real one.
    void fire(bool active) { setActive(active); }
};

// A file that can't be opened gives the same empty array as an empty file, so the tests read an
// empty result as "nothing was written".
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Gives each test its own storage folder, a recording shell and silent audio players. Folder and
// shell are fixture members, so they outlive the controllers that tests create as locals and that
// hold on to the shell.
class StageControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        AppConfig::setCurrent(
            AppConfig::generate(QStringLiteral("127.0.0.1"), 7399, QStringLiteral("http://127.0.0.1:1")));
        MainData::reset();
        MainDispatcher::reset();
        AudioPlayer::setFactory([] { return std::make_unique<FakeAudioPlayer>(); });
        shell.setStorageFolder(dir.path());
        // The prober never touches the network. It stores the callback, and a test decides when
        // and with which answer the probe ends by calling probeDone.
        prober = [this](const QUrl &, std::function<void(bool)> done) { probeDone = std::move(done); };
        // These listeners sit in the static dispatcher and capture the fixture, so TearDown has to
        // reset the dispatcher before the fixture goes. A test that resets it midway loses them
        // and must add what it needs again.
        for (const QString &type : {MainEvent::INTERNET_RESTORED, MainEvent::INTERNET_FAILURE,
                                    MainEvent::SAVE, MainEvent::GET_SOUND_RESPONSE})
            MainDispatcher::addEventListener(type, [this](const BasicEvent &e) {
                seen.append(e.type());
                origins.append(e.origin());
                if (e.type() == MainEvent::GET_SOUND_RESPONSE)
                    lastResponse = e.details();
            });
    }
    void TearDown() override
    {
        MainDispatcher::reset();
        // An empty factory brings back real playback, so the fake player does not leak into other
        // tests of the same process.
        AudioPlayer::setFactory({});
        MainData::reset();
    }
    QString settingsPath() const { return dir.filePath(QStringLiteral("settings.xml")); }
    // Works because dispatching is synchronous: the fixture's listener has stored the response by
    // the time dispatchEvent returns. A request that got no answer would hand back the response of
    // the previous one.
    QVariantMap request(const QString &url, const QString &wcID, SoundReady complete = {})
    {
        QVariantMap d{{"url", url}, {"playOnLoad", false}, {"playOnLoadComp", false}, {"wcID", wcID}};
        // An empty function tests as false, so the "complete" key is then absent from the event
        // rather than present with nothing to call.
        if (complete)
            d.insert("complete", QVariant::fromValue(complete));
        MainDispatcher::dispatchEvent(MainEvent(MainEvent::GET_SOUND_REQUEST, nullptr, d));
        return lastResponse;
    }

    QTemporaryDir dir;
    FakeShell shell;
    ReachabilityMonitor::Prober prober;
    std::function<void(bool)> probeDone;
    QStringList seen;
    QList<QObject *> origins;
    QVariantMap lastResponse;
};

} // namespace

TEST(StageControllerDetect, SystemTable)
{
    // Mobile rows expect the marker text back, because detection leaves OS_DESKTOP alone for them.
    // Android reports Linux as its system yet counts as mobile through the maker, while a Debian
    // desktop gets the Windows value.
    const struct {
        const char *maker, *os;
        bool mobile;
        QString desktop;
    } cases[] = {
        {"Apple iOS", "iPhone OS 17", true, QStringLiteral("unchanged")},
        {"Google android", "Linux", true, QStringLiteral("unchanged")},
        {"iOS Android", "x", true, QStringLiteral("unchanged")},
        {"Apple", "Mac OS 14", false, MainData::OS_DESKTOP_MAC},
        {"Microsoft", "Windows 10", false, MainData::OS_DESKTOP_WINDOWS},
        {"linux debian", "Debian GNU/Linux 12", false, MainData::OS_DESKTOP_WINDOWS},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.maker);
        // Set again for each row, as the static keeps the last result: the Debian row follows the
        // Windows one and expects the same value, so without the marker it would pass even if
        // nothing were assigned.
        MainData::OS_DESKTOP = QStringLiteral("unchanged");
        AIRController::detectSystem(QString::fromLatin1(c.maker), QString::fromLatin1(c.os));
        EXPECT_EQ(MainData::MOBILE, c.mobile);
        EXPECT_EQ(MainData::OS_DESKTOP, c.desktop);
    }
    // A plain TEST has no fixture to clean up after it, so the changed statics are put back here.
    MainData::reset();
}

TEST(StageControllerCache, CachePaths)
{
    const QString longUrl = QStringLiteral("https://tones.example/library/ringtones/classic/bell-2.mp3");
    const struct {
        QString url, wcID, path;
    } cases[] = {
        {longUrl, QStringLiteral("D-12_ab"), QStringLiteral("audio/wc/D-12_ab.mp3")},
        {QStringLiteral("http://x/y.mp3"), QString(), QStringLiteral("audio/ringtones/httpxy.mp3")},
        {QStringLiteral("http://h/a%20b.mp3"), QString(), QStringLiteral("audio/ringtones/httpha20b.mp3")},
        {longUrl, QString(),
         QStringLiteral("audio/ringtones/") +
             QStringLiteral("tones.examplelibraryringtonesclassicbell-2.mp3").right(40)},
        // Ids and names that could reach outside the cache are not cached.
        {longUrl, QStringLiteral("../../settings"), QString()},
        {longUrl, QStringLiteral("a.b"), QString()},
        {QStringLiteral(".."), QString(), QString()},
        {QString(), QString(), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.url + " " + c.wcID).toStdString());
        EXPECT_EQ(AIRController::cachePath(c.url, c.wcID), c.path);
    }
    // The boundary case: a name of 40 characters is kept whole, and anything in front of those 40
    // is cut off.
    const QString exactly40 = QString(40, QLatin1Char('a'));
    EXPECT_EQ(AIRController::cacheName(exactly40), exactly40);
    EXPECT_EQ(AIRController::cacheName(QStringLiteral("http://one/") + exactly40),
              AIRController::cacheName(QStringLiteral("https://two/") + exactly40))
        << "two addresses with the same last 40 characters share a file";
}

TEST_F(StageControllerTest, MobileConstructionSetsUpEverything)
{
    // A desktop name on purpose, so that detection alone would find no mobile system. The Windows
    // value expected in OS_DESKTOP shows that detection still ran before the controller set
    // MOBILE.
    shell.os = QStringLiteral("Windows 10");
    MobileController m(nullptr, QByteArray("pkg"), shell, prober);
    EXPECT_TRUE(MainData::MOBILE) << "mobile whatever the detection found";
    EXPECT_EQ(MainData::OS_DESKTOP, MainData::OS_DESKTOP_WINDOWS);
    EXPECT_FALSE(MainData::APP_VERSION.isEmpty());
    EXPECT_EQ(shell.frameRate(), 60);
    EXPECT_TRUE(shell.isStageTopLeftNoScale());
    EXPECT_TRUE(m.isAppActive());
    EXPECT_EQ(m.loaderInfo(), QByteArray("pkg"));
    ASSERT_NE(m.saveData(), nullptr);
    // Read right after construction, with no turn of the event loop: the first defaults are
    // written at once, unlike a SAVE event, which leaves a pending write.
    const QByteArray file = readAll(settingsPath());
    ASSERT_FALSE(file.isEmpty()) << "first start writes the defaults";
    EXPECT_FALSE(file.contains("<data>")) << "enciphered";
    // 640 is half of the 1280 wide screen area that the shell reports.
    EXPECT_EQ(MainData::CALL_POS_X, 640);
    for (const QString &type :
         {MainEvent::SAVE_FILE, MainEvent::GET_SOUND_REQUEST, MainEvent::EXPORT_ALL_SETTINGS,
          MainEvent::APP_ACTIVE, MainEvent::APP_DEACTIVE})
        EXPECT_TRUE(MainDispatcher::hasEventListener(type)) << type.toStdString();
    EXPECT_EQ(m.generateMsgWindow(nullptr), nullptr) << "no message card until the presentation gives one";
}

TEST_F(StageControllerTest, ReachabilityRaisesItsEvents)
{
    AIRController a(nullptr, {}, shell, prober);
    ASSERT_TRUE(probeDone) << "probes from construction";
    probeDone(true);
    EXPECT_TRUE(MainData::INTERNET_ACCESS);
    EXPECT_EQ(seen, QStringList{MainEvent::INTERNET_RESTORED});
    // The event names the adapter as its origin, so a listener can tell who raised it. The fixture
    // keeps origins in step with the event types.
    EXPECT_EQ(origins.value(0), &a);
    a.reachability().stop();
    a.reachability().start();
    probeDone(false);
    EXPECT_FALSE(MainData::INTERNET_ACCESS);
    EXPECT_EQ(seen.last(), MainEvent::INTERNET_FAILURE);
}

TEST_F(StageControllerTest, SaveExportAndActiveHandlers)
{
    AIRController a(nullptr, {}, shell, prober);
    // Construction has already written the defaults, so the file is removed first; when it comes
    // back, the SAVE handler must have caused it.
    QFile::remove(settingsPath());
    MainDispatcher::dispatchEvent(MainEvent(MainEvent::SAVE));
    EXPECT_FALSE(QFile::exists(settingsPath())) << "written once the event loop turns";
    EXPECT_TRUE(a.settingsFile().isSavePending());
    // Carries out the pending write now instead of waiting for the event loop.
    EXPECT_TRUE(a.flush());
    const QByteArray written = readAll(settingsPath());
    EXPECT_FALSE(written.isEmpty()) << "SAVE writes the file";

    MainDispatcher::dispatchEvent(MainEvent(MainEvent::EXPORT_ALL_SETTINGS));
    ASSERT_EQ(shell.dialogs.size(), 1);
    EXPECT_EQ(shell.dialogs[0].first, QStringLiteral("settings.xml"));
    // Comparing the bytes shows that the export is enciphered like the file. It relies on no
    // setting having changed since the flush.
    EXPECT_EQ(shell.dialogs[0].second, written) << "the export has the form of the settings file";

    MainDispatcher::dispatchEvent(MainEvent(MainEvent::APP_DEACTIVE));
    EXPECT_FALSE(a.isAppActive());
    // An inactive application drops to one frame per second and returns to 60 once it is active
    // again.
    EXPECT_EQ(shell.frameRate(), 1);
    MainDispatcher::dispatchEvent(MainEvent(MainEvent::APP_ACTIVE));
    EXPECT_TRUE(a.isAppActive());
    EXPECT_EQ(shell.frameRate(), 60);

    a.saveClose(); // the desktop adapter does nothing
    a.exit();
    EXPECT_EQ(shell.exits, 1);
}

TEST_F(StageControllerTest, SaveFileWritesInsideTheStorageFolderOnly)
{
    AIRController a(nullptr, {}, shell, prober);
    // The folder audio/wc/new does not exist yet, so the handler has to create the missing
    // directories before it writes.
    MainDispatcher::dispatchEvent(MainEvent(MainEvent::SAVE_FILE, nullptr,
                                            {{"path", "audio/wc/new/x.mp3"}, {"data", QByteArray("abc")}}));
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral("audio/wc/new/x.mp3"))), QByteArray("abc"));
    // The second content is shorter on purpose: overwriting in place without truncating would
    // leave "dec" instead of "de".
    MainDispatcher::dispatchEvent(MainEvent(MainEvent::SAVE_FILE, nullptr,
                                            {{"path", "audio/wc/new/x.mp3"}, {"data", QByteArray("de")}}));
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral("audio/wc/new/x.mp3"))), QByteArray("de")) << "replaces";

    QTemporaryDir outside;
    // The second path starts inside the storage folder but climbs out again, to the same spot as
    // the first: a file beside the folder, which is where the check after the loop looks. An
    // absolute path and an empty one are refused as well.
    for (const QString &bad : {QStringLiteral("../escaped.mp3"), QStringLiteral("audio/../../escaped.mp3"),
                               outside.filePath(QStringLiteral("abs.mp3")), QString()}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_FALSE(a.saveFile(bad, "x"));
    }
    EXPECT_FALSE(QFile::exists(QFileInfo(dir.path()).dir().filePath(QStringLiteral("escaped.mp3"))));
    EXPECT_FALSE(QFile::exists(outside.filePath(QStringLiteral("abs.mp3"))));
}

TEST_F(StageControllerTest, SoundRequestDownloadsOnceThenPlaysTheCacheFile)
{
    TinyHttpServer http;
    http.setAnswer(QStringLiteral("/wc.mp3"), 200, "RECORDED-NAME");
    AIRController a(nullptr, {}, shell, prober);
    const QString url = http.url(QStringLiteral("/wc.mp3"));

    // Not cached yet: made from the address, handed over at once, saved once loaded.
    QStringList order;
    SmartSoundPtr given;
    // Added after the adapter exists, to record that the completion callback gets the sound before
    // the response event goes round.
    MainDispatcher::addEventListener(MainEvent::GET_SOUND_RESPONSE,
                                     [&](const BasicEvent &) { order << "response"; });
    QVariantMap resp = request(url, QStringLiteral("D77"), [&](const SmartSoundPtr &s) {
        given = s;
        order << "complete";
    });
    ASSERT_TRUE(given);
    EXPECT_EQ(order, (QStringList{"complete", "response"}));
    EXPECT_EQ(resp.value("sound").value<SmartSoundPtr>(), given);
    EXPECT_EQ(resp.value("url").toString(), url);
    EXPECT_EQ(origins.last(), &a);
    EXPECT_EQ(given->url(), url);
    // The target path is already set while the download is still running; the file itself appears
    // after loading.
    EXPECT_EQ(given->path(), QStringLiteral("audio/wc/D77.mp3"));
    // Polls for at most 200 × 5 ms, about a second, until the download has reached a player. The
    // test for an empty list comes first because back() on an empty container is undefined.
    for (int i = 0; i < 200 && (FakeAudioPlayer::all.empty() || FakeAudioPlayer::all.back()->data.isEmpty());
         ++i)
        QTest::qWait(5);
    ASSERT_FALSE(FakeAudioPlayer::all.empty());
    // The fake player decodes nothing, so the test reports the load itself. That report makes the
    // sound save its bytes to the cache.
    FakeAudioPlayer::all.back()->onLoaded();
    const QString cached = dir.filePath(QStringLiteral("audio/wc/D77.mp3"));
    EXPECT_EQ(readAll(cached), QByteArray("RECORDED-NAME"));

    // Cached: the file is played, nothing is downloaded or written.
    resp = request(QStringLiteral("http://elsewhere.example/other.mp3"), QStringLiteral("D77"));
    const SmartSoundPtr fromCache = resp.value("sound").value<SmartSoundPtr>();
    ASSERT_TRUE(fromCache);
    // Canonical paths resolve symbolic links, so the comparison holds even where the temporary
    // folder is reached through one.
    EXPECT_EQ(QFileInfo(fromCache->url()).canonicalFilePath(), QFileInfo(cached).canonicalFilePath())
        << "the id decides the file, whatever the address";
    EXPECT_EQ(FakeAudioPlayer::all.back()->source, QUrl::fromLocalFile(QFileInfo(cached).absoluteFilePath()));
    EXPECT_EQ(http.totalHits(), 1);

    // An id that could name another place: played from the address, never cached.
    http.setAnswer(QStringLiteral("/evil.mp3"), 200, "EVIL");
    resp = request(http.url(QStringLiteral("/evil.mp3")), QStringLiteral("../../x"));
    const SmartSoundPtr unsafe = resp.value("sound").value<SmartSoundPtr>();
    ASSERT_TRUE(unsafe);
    // An empty path marks a sound that has nowhere to be saved. It still loads and can play, and
    // the directory listing at the end shows that D77.mp3 is still alone in the cache.
    EXPECT_TRUE(unsafe->path().isEmpty());
    for (int i = 0; i < 200 && FakeAudioPlayer::all.back()->data.isEmpty(); ++i)
        QTest::qWait(5);
    FakeAudioPlayer::all.back()->onLoaded();
    EXPECT_TRUE(unsafe->isLoaded());
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("audio/wc"))).entryList(QDir::Files), QStringList{"D77.mp3"});
}

TEST_F(StageControllerTest, MobileFocusLossSavesAndEndsExceptOnWindows7)
{
    const struct {
        // The exception goes by the exact name: "Windows 7" keeps running, but the same name with
        // a service pack behind it is saved and ended like the others.
        QString os;
        bool ends;
    } cases[] = {{QStringLiteral("Windows 7"), false},
                 {QStringLiteral("Windows 7 Service Pack 1"), true},
                 {QStringLiteral("Debian GNU/Linux 12"), true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.os.toStdString());
        // Drops the handlers left from the previous round, and the fixture's own listeners too.
        // With the fixture's SAVE listener still in place, each save would enter the list twice
        // and spoil the count of two.
        MainDispatcher::reset();
        seen.clear();
        MainDispatcher::addEventListener(MainEvent::SAVE,
                                         [this](const BasicEvent &e) { seen.append(e.type()); });
        shell.os = c.os;
        // Starts the round with the focus held, so that the later fire(false) is a loss of it.
        shell.fire(true);
        MobileController m(nullptr, {}, shell, prober);
        int hooks = 0;
        // The controller's hook stores the call-window position (a second save) and exits.
        m.addTryClose([&] {
            ++hooks;
            m.saveData()->setCallPos();
            m.exit();
        });
        // The constructor may have written this file already, so it is removed, and the exit count
        // is cleared, before the event under test.
        QFile::remove(settingsPath());
        shell.exits = 0;
        shell.fire(false);
        EXPECT_EQ(hooks, c.ends ? 1 : 0);
        EXPECT_EQ(shell.exits, c.ends ? 1 : 0);
        // One save comes from the controller on losing the focus and one from setCallPos in the
        // hook, hence two. On plain Windows 7 neither happens and the hook stays unused.
        EXPECT_EQ(seen.count(MainEvent::SAVE), c.ends ? 2 : 0) << "the file is written twice";
        // No event loop turns between losing the focus and this check, so the file has to be
        // written straight away: a pending write would be lost when the application exits.
        EXPECT_EQ(QFile::exists(settingsPath()), c.ends);

        // Sent first so that there is something to regain; the desktop adapter drops to one frame
        // per second on this event.
        MainDispatcher::dispatchEvent(MainEvent(MainEvent::APP_DEACTIVE));
        shell.fire(true);
        EXPECT_EQ(shell.frameRate(), 60) << "regaining the focus runs at 60 frames per second";
    }
}

namespace {
// Keeps the account that the factory was given so that the test can compare it; the other members
// just satisfy the interface.
class StubWindow : public IMsgWindow {
public:
    std::shared_ptr<AccountData> account;
    void windowActivate(const ActivateOptions &) override {}
    void windowPreClose() override {}
    void windowClose() override {}
    void update() override {}
    void clear() override {}
    void init() override {}
    bool isMobile() const override { return true; }
    std::shared_ptr<MessageData> msgData() const override { return nullptr; }
    bool isShowing() const override { return false; }
    bool isMinimized() const override { return false; }
};
} // namespace

TEST_F(StageControllerTest, MobileMakesANewCardPerMessageForTheSelectedAccount)
{
    MobileController m(nullptr, {}, shell, prober);
    auto acct = m.saveData()->addAccount();
    // Has to come before a window is generated, because the controller passes the selected account
    // to the factory.
    m.saveData()->setSelectedAccount(acct);
    m.setMsgWindowFactory(
        [](const std::shared_ptr<MessageData> &, const std::shared_ptr<AccountData> &account) {
            auto w = std::make_shared<StubWindow>();
            w->account = account;
            return w;
        });
    // Two calls with the same null message must give two windows, which shows that none is reused.
    auto w1 = m.generateMsgWindow(nullptr);
    auto w2 = m.generateMsgWindow(nullptr);
    ASSERT_TRUE(w1 && w2);
    EXPECT_NE(w1, w2);
    // The static cast is valid because the factory above makes nothing but StubWindow objects.
    EXPECT_EQ(std::static_pointer_cast<StubWindow>(w1)->account, acct);
}

TEST_F(StageControllerTest, RealPlaybackThroughTheAssetModelAndTheCache)
{
    // Replaces the fake that SetUp installed, so that loading and the end of playback come from a
    // real decoder.
    AudioPlayer::setFactory({}); // Qt Multimedia on GStreamer, headless
    QFile beep(QStringLiteral(ZDRVX_FIXTURES "/sound/beep.mp3"));
    ASSERT_TRUE(beep.open(QIODevice::ReadOnly));
    const QByteArray mp3 = beep.readAll();
    TinyHttpServer http;
    http.setAnswer(QStringLiteral("/tone.mp3"), 200, mp3, "audio/mpeg");
    const QString url = http.url(QStringLiteral("/tone.mp3"));
    AIRController a(nullptr, {}, shell, prober);
    AssetModel &assets = AssetModel::getInstance();
    // The model is a singleton, and a sound remembered from an earlier test could answer in place
    // of a download.
    assets.reset();

    SmartSoundPtr first;
    assets.getSound(url, false, true, QString(), [&](const SmartSoundPtr &s) { first = s; });
    ASSERT_TRUE(first);
    // The spy is attached before the event loop runs again. The download needs that loop, so the
    // end of playback can't have passed unnoticed.
    QSignalSpy ended(first.get(), &SmartSound::completed);
    ASSERT_TRUE(ended.wait(10000)) << "plays once loaded and reaches its end";
    const QString cached = dir.filePath(AIRController::cachePath(url, QString()));
    EXPECT_EQ(readAll(cached), mp3) << "the download is in the cache";

    assets.reset(); // a new run: the model has forgotten the sound, the cache has not
    SmartSoundPtr second;
    assets.getSound(url, false, true, QString(), [&](const SmartSoundPtr &s) { second = s; });
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    // The second sound's address is the local cache file, which is why the server still counts one
    // hit at the end.
    EXPECT_EQ(QFileInfo(second->url()).absoluteFilePath(), QFileInfo(cached).absoluteFilePath());
    QSignalSpy ended2(second.get(), &SmartSound::completed);
    ASSERT_TRUE(ended2.wait(10000));
    EXPECT_EQ(http.hits(QStringLiteral("/tone.mp3")), 1);
    // The singleton outlives this test, so it is emptied before the adapter and the temporary
    // folder go away.
    assets.reset();
}
