// The zdrvx binary against the ctisim binary, where its settings file meets trouble: a full disk at every
// save, a control character in a caller's name, and a storage folder it makes itself.
#include "data/SaveData.h"
#include "data/SettingsFile.h"
#include "support/CtisimHarness.h"
#include "support/StoredSettings.h"
#include "util/XMLBlend.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

const QByteArray SCENARIO = R"({"default": {"login": "FAIL"},
    "accounts": {"1001": {"login": "PASS"}, "1002": {"login": "PASS"}}})";

// Two accounts, as a user's earlier run left them (plain, as it is until the first save).
const QByteArray SEED =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<data>\n  <accounts>\n"
    "    <account nickname=\"Office\" username=\"1001\" password=\"pw\" ringtone=\"DEFAULT\" "
    "isSelected=\"true\"/>\n"
    "    <account nickname=\"Home\" username=\"1002\" password=\"pw\" ringtone=\"DEFAULT\" "
    "isSelected=\"false\"/>\n  </accounts>\n</data>\n";

QString zdrvxBinary()
{
    return QDir(QFileInfo(QStringLiteral(ZDRVX_CTISIM)).absolutePath()).filePath("zdrvx");
}

int modeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

class SettingsFileSurvivesAppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(sim.start(SCENARIO, {}, &error)) << error.toStdString();
        ASSERT_TRUE(data.isValid());
        folder = data.path();
    }
    void TearDown() override
    {
        if (app.state() != QProcess::NotRunning) {
            app.kill();
            app.waitForFinished(3000);
        }
        sim.stop();
    }

    QString settingsPath() const { return QDir(folder).filePath(SettingsFile::FILE_NAME); }
    void seed()
    {
        QFile f(settingsPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(SEED), SEED.size());
    }
    QByteArray onDisk() const
    {
        QFile f(settingsPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Starts a run; a file-size limit above 0 stands for a disk that is full beyond that many bytes.
    void startApp(rlim_t fileSizeLimit = 0)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        app.setProcessEnvironment(env);
        app.setChildProcessModifier([fileSizeLimit] {
            ::umask(022);
            if (fileSizeLimit > 0) {
                std::signal(SIGXFSZ, SIG_IGN);
                rlimit limit{};
                ::getrlimit(RLIMIT_FSIZE, &limit);
                limit.rlim_cur = fileSizeLimit;
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
        });
        app.start(zdrvxBinary(), {"--config", sim.configFile(), "--data-dir", folder});
        ASSERT_TRUE(app.waitForStarted(5000)) << app.errorString().toStdString();
    }
    // Both accounts logged in, from log line FROM on.
    bool loggedIn(int from)
    {
        return sim.waitForLog("<<< LOGI\\d\\|1001\\|", 10000, from) &&
               sim.waitForLog("<<< LOGI\\d\\|1002\\|", 10000, from);
    }
    ::testing::AssertionResult endsOnSigterm()
    {
        app.terminate();
        QElapsedTimer t;
        t.start();
        while (app.state() != QProcess::NotRunning && t.elapsed() < 10000)
            QTest::qWait(20);
        if (app.state() != QProcess::NotRunning)
            return ::testing::AssertionFailure() << "still running";
        if (app.exitStatus() != QProcess::NormalExit || app.exitCode() != 0)
            return ::testing::AssertionFailure()
                   << "ended with status " << app.exitStatus() << " and code " << app.exitCode();
        return ::testing::AssertionSuccess();
    }
    // A call from CID to ACCOUNT that is answered and hung up, which puts it in the call log.
    bool callAndHangUp(const QString &account, const QString &cid, const QString &name)
    {
        const auto answer = sim.command(QStringLiteral("call %1 %2 %3").arg(account, cid, name));
        if (!answer || !answer->startsWith("ok "))
            return false;
        const QString ref = answer->mid(3).trimmed();
        if (!sim.command(QStringLiteral("status %1 CONNECT desk").arg(ref)))
            return false;
        QTest::qWait(300);
        if (!sim.command(QStringLiteral("end %1").arg(ref)))
            return false;
        QTest::qWait(300);
        return true;
    }
    std::optional<SaveData::BaseData> saved() const
    {
        return readStoredSettings(settingsPath(), sim.config().lockKey, PlainSettings::Refuse);
    }

    CtisimProcess sim;
    QTemporaryDir data;
    QString folder;
    QProcess app;
};

TEST_F(SettingsFileSurvivesAppTest, AFullDiskLeavesTheLastFileAndSaysSo)
{
    seed();
    // Every save of this run needs more room than the disk has left.
    startApp(512);
    ASSERT_TRUE(loggedIn(0));
    ASSERT_TRUE(callAndHangUp("1002", "5551234", "Ann"));
    ASSERT_TRUE(endsOnSigterm());
    EXPECT_EQ(onDisk(), SEED);
    EXPECT_TRUE(app.readAllStandardError().contains("zdrvx.settings: Settings not saved"));
    const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(left, QStringList{SettingsFile::FILE_NAME});

    // With room again, the next run has both accounts and saves them.
    const int from = int(sim.logLines().size());
    startApp();
    ASSERT_TRUE(loggedIn(from));
    ASSERT_TRUE(endsOnSigterm());
    const auto after = saved();
    ASSERT_TRUE(after);
    ASSERT_EQ(after->accounts.size(), 2);
    EXPECT_EQ(after->accounts[0]->value("username").toString(), "1001");
    EXPECT_EQ(after->accounts[1]->value("username").toString(), "1002");
}

TEST_F(SettingsFileSurvivesAppTest, AControlCharacterInACallersNameCostsNothingAtTheNextStart)
{
    seed();
    startApp();
    ASSERT_TRUE(loggedIn(0));
    ASSERT_TRUE(callAndHangUp("1002", "5551234",
                              QStringLiteral("Ann\x01 L\x0b"
                                             "ee")));
    ASSERT_TRUE(endsOnSigterm());
    const QString document =
        XMLBlend::decrypt(QString::fromLatin1(onDisk()), sim.config().lockKey).value_or(QString());
    EXPECT_TRUE(document.contains("contact=\"Ann Lee\""));
    EXPECT_FALSE(document.contains(QChar(1)) || document.contains(QChar(0xb)));

    // The next start reads the file: nothing set aside, both accounts log in again, the entry is there.
    const int from = int(sim.logLines().size());
    startApp();
    ASSERT_TRUE(loggedIn(from));
    ASSERT_TRUE(endsOnSigterm());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{SettingsFile::FILE_NAME});
    const auto after = saved();
    ASSERT_TRUE(after);
    ASSERT_EQ(after->accounts.size(), 2);
    EXPECT_EQ(after->accounts[0]->value("nickname").toString(), "Office");
    EXPECT_EQ(after->accounts[1]->value("nickname").toString(), "Home");
    ASSERT_EQ(after->callLog.size(), 1);
    EXPECT_EQ(after->callLog[0]->value("cid").toString(), "5551234");
    EXPECT_EQ(after->callLog[0]->value("contact").toString(), "Ann Lee");
}

TEST_F(SettingsFileSurvivesAppTest, TheStorageFolderItMakesAndTheFileAreTheOwnersAlone)
{
    folder = data.filePath("new/zdrvx");
    startApp();
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(settingsPath()) && t.elapsed() < 10000)
        QTest::qWait(20);
    ASSERT_TRUE(QFile::exists(settingsPath()));
    EXPECT_EQ(modeOf(folder), 0700);
    EXPECT_EQ(modeOf(settingsPath()), 0600);
    ASSERT_TRUE(endsOnSigterm());
    EXPECT_EQ(modeOf(settingsPath()), 0600);
}

} // namespace
