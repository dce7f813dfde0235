// The application's end in-process: the entry builds adapter and controller on a real surface and tears
// them down in the reverse order; nothing on the way out calls back into what is already gone, and what was
// changed last is on disk when the application ends.
#include "ZDRVXMobile.h"
#include "controller/ControllerFixture.h"

#include <QWidget>

namespace {

// The fixture's storage, shell and simulated server, with the whole application on them instead of an
// adapter and a controller alone.
class AppShutdownTest : public ControllerFixture {
protected:
    AppShutdownTest()
    {
        QObject::connect(&shell, &AppShell::deactivated, [this] { ++deactivations; });
    }
    void SetUp() override
    {
        ControllerFixture::SetUp();
        CtiScenario scenario;
        scenario.fallback.login = QStringLiteral("PASS");
        QString error;
        ASSERT_TRUE(sim.start(scenario, &error)) << error.toStdString();
        QFile f(settingsPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<data>\n  <accounts>\n"
                "    <account nickname=\"Office\" username=\"1001\" password=\"pw\" ringtone=\"DEFAULT\" "
                "isSelected=\"true\"/>\n  </accounts>\n</data>\n");
        MainDispatcher::addEventListener(MainEvent::SAVE, [this](const BasicEvent &) { ++saves; });
    }
    void TearDown() override
    {
        app.reset();
        ControllerFixture::TearDown();
    }

    // The application as main() makes it, started once the event loop turns, logged in.
    void start()
    {
        app = std::make_unique<ZDRVXMobile>();
        Clock::instance().runDue();
        ASSERT_NE(app->stageControl(), nullptr);
        ASSERT_TRUE(sim.waitForReceived(QStringLiteral("^LOGI1\\|1001\\|")));
        ASSERT_TRUE(waitUntil(
            [] { return MainController::getInstance()->saveData()->classAccounts()[0]->loggedIn(); }));
    }
    std::optional<SaveData::BaseData> onDisk() const
    {
        return readStoredSettings(settingsPath(), sim.config().lockKey, PlainSettings::Refuse);
    }

    std::unique_ptr<ZDRVXMobile> app;
    int saves = 0;
    int deactivations = 0;
};

TEST_F(AppShutdownTest, EndingSavesOnceAndTheTeardownCallsNothingThatIsGone)
{
    const struct {
        const char *how;
        std::function<void()> end;
    } ways[] = {
        {"the server's EXIT", [this] { sim.server().sendExit(); }},
        {"leaving the application", [this] { app->surfaceWidget()->hide(); }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.how);
        TearDown();
        SetUp();
        start();
        // A change whose write still waits for the event loop's turn when the end comes.
        MainController::getInstance()->saveData()->addMACLog(QStringLiteral("5550100"),
                                                             QStringLiteral("5550200"));
        saves = 0;
        deactivations = 0;
        shell.exits = 0;
        way.end();
        ASSERT_TRUE(waitUntil([this] { return shell.exits == 1; }));
        EXPECT_EQ(saves, 2) << "the settings, then the call-window position";
        const auto saved = onDisk();
        ASSERT_TRUE(saved) << "written before the application ends";
        EXPECT_EQ(saved->macToLog, QStringList{"5550100"});
        ASSERT_EQ(saved->accounts.size(), 1);

        const int before = deactivations;
        app.reset();
        EXPECT_EQ(deactivations, before) << "the surface's hide on the way out is no leaving";
        EXPECT_EQ(saves, 2) << "no second save-and-close from the teardown";
        EXPECT_EQ(shell.exits, 1);
        EXPECT_TRUE(onDisk());
    }
}

TEST_F(AppShutdownTest, TheControllerWithdrawsItsCloseHookWhenItGoes)
{
    MobileController adapter(nullptr, PackageInfo::thisBuild(), shell,
                             [](const QUrl &, std::function<void(bool)> done) { done(true); });
    MainController::getInstance()->initialize(&adapter);
    ASSERT_TRUE(adapter.tryClose());
    MainController::destroyInstance();
    EXPECT_FALSE(adapter.tryClose());
    // What the stage's hide did at every shutdown: the adapter closes with no controller behind it.
    adapter.saveClose();
    EXPECT_EQ(shell.exits, 0);
}

} // namespace
