// The application as main() builds it, logged in and idle against the simulated server, on the manual clock:
// once the start has settled, the one clock's next wake-up is the heartbeat, the reachability probe goes
// along with it, and after it nothing is due before the next heartbeat (no frame ticks, no tween runs).
#include "ZDRVXMobile.h"
#include "controller/MainController.h"
#include "controller/socket/MainSocket.h"
#include "controller/stage/AIRController.h"
#include "data/AccountData.h"
#include "data/MainData.h"
#include "data/SaveData.h"
#include "data/SettingsFile.h"
#include "dispatcher/MainDispatcher.h"
#include "platform/anim/Ticker.h"
#include "platform/anim/Tween.h"
#include "platform/shell/AppShell.h"
#include "platform/time/Clock.h"
#include "support/CtisimHarness.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class QuietShell : public AppShell {
public:
    void exit(int) override {}
    bool openUrl(const QUrl &) override { return true; }
};

// Pumps the event loop (the simulated server and web service answer on it) until pred holds.
bool waitUntil(const std::function<bool()> &pred, int timeoutMs = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QTest::qWait(5);
    }
    return true;
}

class IdleBetweenHeartbeatsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Clock::useManual();
        MainDispatcher::reset();
        MainData::reset();
        ASSERT_TRUE(dir.isValid());
        shell.setStorageFolder(dir.path());
        AppShell::setInstance(&shell);
        CtiScenario scenario;
        scenario.fallback.login = QStringLiteral("PASS");
        QString error;
        ASSERT_TRUE(sim.start(scenario, &error)) << error.toStdString();
        QFile f(dir.filePath(SettingsFile::FILE_NAME));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<data>\n  <accounts>\n"
                "    <account nickname=\"Office\" username=\"1001\" password=\"pw\" ringtone=\"DEFAULT\" "
                "isSelected=\"true\"/>\n  </accounts>\n</data>\n");
    }
    void TearDown() override
    {
        app.reset();
        MainController::destroyInstance();
        MainController::setSurfaceFactory({});
        MainDispatcher::reset();
        AppShell::setInstance(nullptr);
        MainData::reset();
    }

    ReachabilityMonitor &reachability()
    {
        return dynamic_cast<AIRController *>(app->stageControl())->reachability();
    }

    QTemporaryDir dir;
    QuietShell shell;
    CtisimHarness sim;
    std::unique_ptr<ZDRVXMobile> app;
};

TEST_F(IdleBetweenHeartbeatsTest, LoggedInTheClockWakesForTheHeartbeatAlone)
{
    app = std::make_unique<ZDRVXMobile>();
    Clock &clock = Clock::instance();
    clock.runDue();
    ASSERT_TRUE(sim.waitForReceived(QStringLiteral("^LOGI1\\|1001\\|")));
    auto account = [] { return MainController::getInstance()->saveData()->classAccounts().value(0); };
    ASSERT_TRUE(waitUntil([&] { return account() && account()->loggedIn(); }));
    ASSERT_TRUE(waitUntil([&] { return reachability().available() == std::optional<bool>(true); }));
    // The slide-in, the start section and whatever the start-up set off.
    for (int step = 0; step < 30; ++step) {
        clock.advance(100);
        QTest::qWait(5);
    }
    ASSERT_EQ(Tween::activeCount(), 0);

    constexpr qint64 beatMs = MainSocket::HEARTBEAT_SECONDS * 1000;
    for (int beat = 0; beat < 2; ++beat) {
        SCOPED_TRACE(beat);
        const qint64 wake = clock.msToNextWake();
        ASSERT_GT(wake, 0);
        ASSERT_LE(wake, beatMs);
        const int from = int(sim.server().received().size());
        clock.advance(wake);
        EXPECT_TRUE(sim.waitForReceived(QStringLiteral("BEAT\\|%1\\|").arg(beat), 5000, from))
            << "the next wake-up, " << wake << " ms on, was not the heartbeat's";
        // The probe that went along answers; then the clock holds nothing due before the next heartbeat.
        EXPECT_TRUE(waitUntil([&] { return clock.msToNextWake() == beatMs; }))
            << "the next wake-up after the heartbeat is " << clock.msToNextWake() << " ms on";
        EXPECT_EQ(reachability().available(), std::optional<bool>(true));
        EXPECT_EQ(Ticker::getInstance().count(), 0);
        EXPECT_EQ(Tween::activeCount(), 0);
    }
}

} // namespace
