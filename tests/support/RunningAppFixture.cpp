/*
 * Builds and clears the process-wide state around a run of the application. SetUp puts the clock,
 * bus and data in place before the shell, the server and the settings file, and leaves making the
 * application to the test. TearDown works from the application down to the data.
 */
#include "support/RunningAppFixture.h"

#include "controller/MainController.h"
#include "data/MainData.h"
#include "data/SettingsFile.h"
#include "dispatcher/MainDispatcher.h"
#include "platform/time/Clock.h"

#include <QFile>

void RunningAppFixture::SetUp()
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

void RunningAppFixture::TearDown()
{
    // The application goes first, while the controller, bus, shell and data still stand.
    app.reset();
    MainController::destroyInstance();
    MainController::setSurfaceFactory({});
    MainDispatcher::reset();
    AppShell::setInstance(nullptr);
    MainData::reset();
}
