// The zdrvx binary against the ctisim binary: start, logins, a call into the stored call log, a server
// restart, the two ways a headless run ends (the server's EXIT, SIGTERM), each saving first and ending
// cleanly every time, and a connection loss under a thousand live calls.
#include "data/SaveData.h"
#include "data/SettingsFile.h"
#include "support/CtisimHarness.h"
#include "support/StoredSettings.h"
#include "util/AppConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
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

// The sanitized build runs the binary several times slower, and by how much depends on the machine's load:
// its waits stretch, and the freeze bounds hold only for the plain build.
#ifdef __SANITIZE_ADDRESS__
constexpr int kSlowdown = 4;
constexpr bool kTimed = false;
#else
constexpr int kSlowdown = 1;
constexpr bool kTimed = true;
#endif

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
        return readStoredSettings(data.filePath(SettingsFile::FILE_NAME), sim.config().lockKey,
                                  PlainSettings::Refuse);
    }
    ::testing::AssertionResult endedCleanly()
    {
        if (!waitForExit())
            return ::testing::AssertionFailure() << "still running";
        // A sanitized build reports a fault of the ending (a use after free, a leak) on stderr.
        const QByteArray errors = app.readAllStandardError();
        const bool reported = errors.contains("Sanitizer") || errors.contains("runtime error:");
        if (app.exitStatus() != QProcess::NormalExit || app.exitCode() != 0 || reported)
            return ::testing::AssertionFailure()
                   << "ended with status " << app.exitStatus() << " and code " << app.exitCode() << "\n"
                   << errors.toStdString();
        return ::testing::AssertionSuccess();
    }
    // Sends SIGTERM and gives what the run left on disk; the file is removed first, so that what is read
    // was written by the ending.
    std::optional<SaveData::BaseData> savedOnSigterm()
    {
        if (!QFile::remove(data.filePath(SettingsFile::FILE_NAME))) {
            ADD_FAILURE() << "no settings file before the end";
            return std::nullopt;
        }
        app.terminate();
        if (const auto ended = endedCleanly(); !ended) {
            ADD_FAILURE() << ended.message();
            return std::nullopt;
        }
        return settings();
    }
    struct LoggedCall {
        QString ref;
        QString account;
        QString nickname;
        QString cid;
    };
    // The call log holds just CALL, an incoming call that was answered.
    static void expectOnlyLogged(const SaveData::BaseData &saved, const LoggedCall &call)
    {
        ASSERT_EQ(saved.callLog.size(), 1);
        const QVariantMap entry = *saved.callLog[0];
        EXPECT_EQ(entry.value("callID").toString(), call.ref);
        EXPECT_EQ(entry.value("account").toString(), call.account);
        EXPECT_EQ(entry.value("nickname").toString(), call.nickname);
        EXPECT_EQ(entry.value("cid").toString(), call.cid);
        EXPECT_EQ(entry.value("status").toString(), "CONNECT");
        EXPECT_EQ(entry.value("outbound").toString(), "false");
    }
    // A call from CID to ACCOUNT that is answered and hung up; gives the call's reference.
    QString callAndHangUp(const QString &account, const QString &cid, const QString &name)
    {
        const auto answer = sim.command(QStringLiteral("call %1 %2 %3").arg(account, cid, name));
        if (!answer || !answer->startsWith("ok "))
            return {};
        const QString ref = answer->mid(3).trimmed();
        if (!sim.command(QStringLiteral("status %1 CONNECT desk").arg(ref)))
            return {};
        QTest::qWait(300);
        if (!sim.command(QStringLiteral("end %1").arg(ref)))
            return {};
        QTest::qWait(300);
        return ref;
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
    ASSERT_TRUE(endedCleanly());
    const auto saved = settings();
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->accounts.size(), 2);
    EXPECT_EQ(saved->accounts[0]->value("username").toString(), "1001");
}

TEST_F(AppTest, ACallEndsInTheCallLogAndSigtermSavesAndEnds)
{
    startApp();
    ASSERT_TRUE(sim.waitForLog("<<< LOGI2\\|1002\\|", 10000));
    const QString ref = callAndHangUp("1002", "5551234", "Ann");
    ASSERT_FALSE(ref.isEmpty());

    const auto saved = savedOnSigterm();
    ASSERT_TRUE(saved);
    expectOnlyLogged(*saved, {ref, "1002", "Home", "5551234"});
}

TEST_F(AppTest, AfterTheServerRestartsItLogsInAgainAndSigtermLeavesACompleteFile)
{
    startApp();
    ASSERT_TRUE(sim.waitForLog("<<< LOGI\\d\\|1002\\|", 10000));
    QTest::qWait(200);

    // A new server process on the same ports and keys: the client finds it after its reconnect delay.
    const int before = static_cast<int>(sim.logLines().size());
    QString error;
    ASSERT_TRUE(sim.restart(&error)) << error.toStdString();
    EXPECT_TRUE(sim.waitForLog("<<< LOGI\\d\\|1001\\|\\*+\\|", 20000, before));
    ASSERT_TRUE(sim.waitForLog("<<< LOGI\\d\\|1002\\|\\*+\\|", 20000, before));
    QTest::qWait(300);
    EXPECT_EQ(app.state(), QProcess::Running);

    // The new session carries calls.
    const QString ref = callAndHangUp("1001", "5559876", "Bob");
    ASSERT_FALSE(ref.isEmpty());

    const auto saved = savedOnSigterm();
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->accounts.size(), 2);
    EXPECT_EQ(saved->accounts[0]->value("username").toString(), "1001");
    EXPECT_EQ(saved->accounts[0]->value("nickname").toString(), "Office");
    EXPECT_EQ(saved->accounts[0]->value("password").toString(), "pw");
    EXPECT_EQ(saved->accounts[1]->value("username").toString(), "1002");
    EXPECT_EQ(saved->accounts[1]->value("nickname").toString(), "Home");
    expectOnlyLogged(*saved, {ref, "1001", "Office", "5559876"});
}

TEST_F(AppTest, ARepeatedCallStartLeavesOneCallThatALostLinkEnds)
{
    startApp();
    ASSERT_TRUE(sim.waitForLog("<<< LOGI2\\|1002\\|", 10000));
    const auto answer = sim.command(QStringLiteral("call 1001 5557001 Ann"));
    ASSERT_TRUE(answer && answer->startsWith("ok "));
    const QString ref = answer->mid(3).trimmed();
    ASSERT_TRUE(sim.command(QStringLiteral("status %1 CONNECT desk").arg(ref)));
    ASSERT_TRUE(sim.command(QStringLiteral("callstart %1").arg(ref)));
    QTest::qWait(300);

    // The lost link ends the call; a late end from the server after the reconnect finds nothing left.
    const int before = static_cast<int>(sim.logLines().size());
    ASSERT_TRUE(sim.command(QStringLiteral("drop")));
    ASSERT_TRUE(sim.waitForLog("<<< LOGI\\d\\|1002\\|\\*+\\|", 20000, before));
    QTest::qWait(300);
    ASSERT_TRUE(sim.command(QStringLiteral("end %1").arg(ref)));
    QTest::qWait(300);

    const auto saved = savedOnSigterm();
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->callLog.size(), 1);
    EXPECT_EQ(saved->callLog[0]->value("callID").toString(), ref);
    EXPECT_EQ(saved->callLog[0]->value("account").toString(), "1001");
}

TEST_F(AppTest, EndingAgainAndAgainBySigtermOrExitIsCleanAndLeavesACompleteFile)
{
    // The ends of earlier builds crashed now and then in the teardown, after the file was written.
    for (int run = 0; run < 10; ++run) {
        const bool bySignal = run % 2 == 0;
        SCOPED_TRACE(bySignal ? "SIGTERM" : "EXIT");
        const int from = static_cast<int>(sim.logLines().size());
        startApp();
        ASSERT_TRUE(sim.waitForLog("<<< LOGI2\\|1002\\|", 10000, from));
        const QString ref = callAndHangUp("1002", QStringLiteral("555%1").arg(1000 + run), "Ann");
        ASSERT_FALSE(ref.isEmpty());
        if (bySignal)
            app.terminate();
        else
            ASSERT_TRUE(sim.command(QStringLiteral("exit")));
        ASSERT_TRUE(endedCleanly()) << app.readAllStandardError().toStdString();
        const auto saved = settings();
        ASSERT_TRUE(saved);
        ASSERT_EQ(saved->accounts.size(), 2);
        ASSERT_EQ(saved->callLog.size(), run + 1);
        EXPECT_EQ(saved->callLog.last()->value("callID").toString(), ref);
    }
}

TEST_F(AppTest, ALossWithAThousandLiveCallsEndsThemWritesTheFileAndReconnectsWithoutAFreeze)
{
    startApp();
    ASSERT_TRUE(sim.waitForLog("<<< LOGI2\\|1002\\|", 10000));
    const auto started = sim.command(QStringLiteral("calls 1000 1001 5550000"), 10000);
    ASSERT_TRUE(started && started->startsWith("ok ")) << started.value_or("no answer").toStdString();
    QTest::qWait(500);

    const int from = static_cast<int>(sim.logLines().size());
    QElapsedTimer sinceLoss;
    sinceLoss.start();
    ASSERT_TRUE(sim.command(QStringLiteral("close")));
    // The loss ends every call with its call-log entry; all of it reaches the disk at once.
    qint64 writtenMs = -1;
    while (sinceLoss.elapsed() < 15000 * kSlowdown) {
        const auto saved = settings();
        if (saved && saved->callLog.size() == 1000) {
            writtenMs = sinceLoss.elapsed();
            break;
        }
        QTest::qWait(50);
    }
    ASSERT_GE(writtenMs, 0) << "the call log never held the thousand calls";
    // A file rewritten per ended call takes tens of seconds; the bounds leave room for a busy machine.
    if (kTimed)
        EXPECT_LT(writtenMs, 8000);
    // The reconnect comes 3 seconds after the loss, not after seconds of rewriting the file.
    ASSERT_TRUE(sim.waitForLog("<<< LOGI1\\|1001\\|", 15000 * kSlowdown, from));
    if (kTimed)
        EXPECT_LT(sinceLoss.elapsed(), 12000);

    app.terminate();
    ASSERT_TRUE(endedCleanly());
    const auto saved = settings();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->callLog.size(), 1000);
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
