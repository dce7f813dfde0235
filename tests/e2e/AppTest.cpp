// The zdrvx binary against the ctisim binary: start, logins, a call into the stored call log, and the
// two ways a headless run ends (the server's EXIT, SIGTERM), each saving first.
#include "data/SaveData.h"
#include "data/SettingsFile.h"
#include "support/CtisimHarness.h"
#include "util/AppConfig.h"
#include "util/XMLBlend.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QByteArray SCENARIO = R"({"default": {"login": "FAIL"},
    "accounts": {"1001": {"login": "PASS"}, "1002": {"login": "PASS"}}})";

QString zdrvxBinary()
{
    return QDir(QFileInfo(QStringLiteral(ZDRVX_CTISIM)).absolutePath()).filePath("zdrvx");
}

class AppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(sim.start(SCENARIO, {}, &error)) << error.toStdString();
        ASSERT_TRUE(data.isValid());
        QFile f(data.filePath(SettingsFile::FILE_NAME));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<data>\n  <accounts>\n"
                "    <account nickname=\"Office\" username=\"1001\" password=\"pw\" ringtone=\"DEFAULT\" "
                "isSelected=\"true\"/>\n"
                "    <account nickname=\"Home\" username=\"1002\" password=\"pw\" ringtone=\"DEFAULT\" "
                "isSelected=\"false\"/>\n  </accounts>\n</data>\n");
    }
    void TearDown() override
    {
        if (app.state() != QProcess::NotRunning) {
            app.kill();
            app.waitForFinished(3000);
        }
        sim.stop();
    }

    void startApp(const QStringList &extra = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        app.setProcessEnvironment(env);
        app.start(zdrvxBinary(),
                  QStringList{"--config", sim.configFile(), "--data-dir", data.path()} + extra);
        ASSERT_TRUE(app.waitForStarted(5000)) << app.errorString().toStdString();
    }
    bool waitForExit(int timeoutMs = 10000)
    {
        QElapsedTimer t;
        t.start();
        while (app.state() != QProcess::NotRunning && t.elapsed() < timeoutMs)
            QTest::qWait(20);
        return app.state() == QProcess::NotRunning;
    }
    // The settings file as the application left it: enciphered, read back with the configuration's key.
    std::optional<SaveData::BaseData> settings()
    {
        QFile f(data.filePath(SettingsFile::FILE_NAME));
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        const QString raw = QString::fromLatin1(f.readAll());
        if (raw.contains(QStringLiteral("<data>")))
            return std::nullopt; // never saved
        const auto plain = XMLBlend::decrypt(raw, sim.config().lockKey);
        if (!plain)
            return std::nullopt;
        const auto parsed = SettingsFile::parseDocument(*plain);
        if (!parsed)
            return std::nullopt;
        return SettingsFile::typeRecord(parsed->second);
    }

    CtisimProcess sim;
    QTemporaryDir data;
    QProcess app;
};

TEST_F(AppTest, LogsInAndEndsOnTheServersExitAfterSaving)
{
    startApp();
    ASSERT_TRUE(sim.waitForLog("<<< LOGI1\\|1001\\|\\*+\\|.* - Mobile\\|", 10000));
    ASSERT_TRUE(sim.waitForLog("<<< LOGI2\\|1002\\|"));
    // Whatever is on disk now, what remains after the exit was written by it.
    QTest::qWait(200);
    ASSERT_TRUE(QFile::remove(data.filePath(SettingsFile::FILE_NAME)));
    ASSERT_TRUE(sim.command(QStringLiteral("exit")));
    ASSERT_TRUE(waitForExit());
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0);
    const auto saved = settings();
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->accounts.size(), 2);
    EXPECT_EQ(saved->accounts[0]->value("username").toString(), "1001");
}

TEST_F(AppTest, ACallEndsInTheCallLogAndSigtermSavesAndEnds)
{
    startApp();
    ASSERT_TRUE(sim.waitForLog("<<< LOGI2\\|1002\\|", 10000));
    const auto answer = sim.command(QStringLiteral("call 1002 5551234 Ann"));
    ASSERT_TRUE(answer && answer->startsWith("ok ")) << answer.value_or("none").toStdString();
    const QString ref = answer->mid(3).trimmed();
    ASSERT_TRUE(sim.command(QStringLiteral("status %1 CONNECT desk").arg(ref)));
    QTest::qWait(300);
    ASSERT_TRUE(sim.command(QStringLiteral("end %1").arg(ref)));
    QTest::qWait(300);
    ASSERT_TRUE(QFile::remove(data.filePath(SettingsFile::FILE_NAME)));

    app.terminate();
    ASSERT_TRUE(waitForExit());
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0);
    const auto saved = settings();
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->callLog.size(), 1);
    const QVariantMap entry = *saved->callLog[0];
    EXPECT_EQ(entry.value("callID").toString(), ref);
    EXPECT_EQ(entry.value("account").toString(), "1002");
    EXPECT_EQ(entry.value("nickname").toString(), "Home");
    EXPECT_EQ(entry.value("cid").toString(), "5551234");
    EXPECT_EQ(entry.value("status").toString(), "CONNECT");
    EXPECT_EQ(entry.value("outbound").toString(), "false");
}

TEST_F(AppTest, ABadConfigurationIsRefusedWithOneLine)
{
    QTemporaryDir dir;
    const QString bad = dir.filePath("bad.ini");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[server]\nhost=127.0.0.1\n");
    f.close();
    app.start(zdrvxBinary(), {"--config", bad, "--data-dir", data.path()});
    ASSERT_TRUE(app.waitForFinished(10000));
    EXPECT_EQ(app.exitCode(), 2);
    EXPECT_TRUE(app.readAllStandardError().startsWith("zdrvx: configuration key"));
}

} // namespace
