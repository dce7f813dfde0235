/*
 * Checks the shared static state of MainData: the bounded link log, the masking of login passwords
 * in it, the starting values and the addresses built from an AppConfig. Lines enter through
 * addLog, which masks a login's password before storing the line and drops the oldest line once
 * 200 are held. The last test swaps in a Qt message handler, runs password checks and file
 * operations that each write a note, and then shows that those notes reached the logging
 * categories while LOG stayed empty. Because the state is static, the fixture resets it on both
 * sides of each test.
 */
#include "controller/stage/AIRController.h"
#include "data/AccountData.h"
#include "data/MainData.h"
#include "data/SettingsFile.h"
#include "dispatcher/MainDispatcher.h"
#include "platform/shell/AppShell.h"
#include "platform/time/Clock.h"
#include "support/TinyHttpServer.h"
#include "util/AppConfig.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {
// Filled by qInstallMessageHandler when capturing starts, and needed again to put the earlier
// handler back.
QtMessageHandler g_previousHandler = nullptr;
QStringList g_notes; // "category: message" of every note while a test listens

// Qt calls this for each message while it is installed. It keeps the category in front of the text
// so that the test can filter by category, then passes the message on so that normal output is not
// lost.
void captureNote(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    g_notes.append(QString::fromLatin1(context.category) + QStringLiteral(": ") + message);
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}
} // namespace

class MainDataLogTest : public ::testing::Test {
protected:
    void SetUp() override { MainData::reset(); }
    void TearDown() override { MainData::reset(); }
};

TEST_F(MainDataLogTest, StartsEmptyAndKeepsTheLast200Lines)
{
    EXPECT_TRUE(MainData::LOG.isEmpty());
    for (int i = 1; i <= 200; ++i)
        MainData::addLog(QStringLiteral("line %1").arg(i));
    ASSERT_EQ(MainData::LOG.size(), 200);
    EXPECT_EQ(MainData::LOG.first(), QStringLiteral("line 1"));
    MainData::addLog(QStringLiteral("line 201"));
    ASSERT_EQ(MainData::LOG.size(), 200);
    EXPECT_EQ(MainData::LOG.first(), QStringLiteral("line 2"));
    EXPECT_EQ(MainData::LOG.last(), QStringLiteral("line 201"));
}

TEST_F(MainDataLogTest, LoginPasswordsNeverReachTheLog)
{
    const QString sending = QStringLiteral(">>>>>>>> SENDING: ");
    const QString mask = MainData::LOG_PASSWORD_MASK;
    // The password is whatever lies between the number and the trailing fields, which are two for
    // LOGI2 and three for a LOGI1 ending in LOGGEDIN. In "LOGI1|5551234|a|b|c|sys|date|LOGGEDIN|"
    // the last three are sys, date and LOGGEDIN, so "a|b|c" is replaced as one password. An empty
    // password gets the mask too.
    struct Case {
        QString message, logged;
    } cases[] = {
        {"LOGI1|5551234|s3cret|1.0  Linux 6  10.0.0.2|Sat Dec 26 00:15:48 GMT+0000 2026|LOGGEDIN|",
         "LOGI1|5551234|" + mask + "|1.0  Linux 6  10.0.0.2|Sat Dec 26 00:15:48 GMT+0000 2026|LOGGEDIN|"},
        {"LOGI2|5551234|pw|1.0  Android  - Mobile|Sat Dec 26 00:15:48 GMT+0000 2026|",
         "LOGI2|5551234|" + mask + "|1.0  Android  - Mobile|Sat Dec 26 00:15:48 GMT+0000 2026|"},
        // A password with the field separator in it is still hidden whole.
        {"LOGI1|5551234|a|b|c|sys|date|LOGGEDIN|", "LOGI1|5551234|" + mask + "|sys|date|LOGGEDIN|"},
        {"LOGI2|5551234||sys|date|", "LOGI2|5551234|" + mask + "|sys|date|"},
        // Cut off: everything after the number is hidden.
        {"LOGI1|5551234|secretonly", "LOGI1|5551234|" + mask},
        {"LOGO1|5551234|date|", "LOGO1|5551234|date|"},
        {"send1|1|2|3|CTI|0|HANGUP|", "send1|1|2|3|CTI|0|HANGUP|"},
    };
    for (const auto &c : cases) {
        // The log line carries the sending prefix while maskPassword below gets the bare message,
        // so a login has to be recognized in both forms.
        MainData::addLog(sending + c.message);
        EXPECT_EQ(MainData::LOG.last(), sending + c.logged) << c.message.toStdString();
        EXPECT_EQ(MainData::maskPassword(c.message), c.logged);
        // Masking twice (the socket and the log) changes nothing more.
        EXPECT_EQ(MainData::maskPassword(c.logged), c.logged);
    }
    // Long and short passwords leave lines of the same length.
    EXPECT_EQ(MainData::maskPassword(QStringLiteral("LOGI2|1|x|s|d|")).size(),
              MainData::maskPassword(QStringLiteral("LOGI2|1|xxxxxxxxxxxxxxxxxxxx|s|d|")).size());
}

TEST_F(MainDataLogTest, InitialValuesAndConfiguredAddresses)
{
    EXPECT_FALSE(MainData::MOBILE);
    EXPECT_TRUE(MainData::INTERNET_ACCESS);
    EXPECT_FALSE(MainData::CALLS_GROUP);
    EXPECT_TRUE(MainData::ANIMATE);
    // NaN marks a call position that has not been set. It compares unequal even to itself, so
    // isnan is needed here.
    EXPECT_TRUE(std::isnan(MainData::CALL_POS_X));
    EXPECT_EQ(MainData::URL_SOCKET_PORT, 7399);
    EXPECT_EQ(MainData::MAIN_SECTIONS, (QStringList{"Mailbox", "Make A Call", "Call History", "Accounts",
                                                    "Global Settings", "About"}));

    const AppConfig config = AppConfig::generate(QStringLiteral("cti.example.test"), 7399,
                                                 QStringLiteral("http://127.0.0.1:8081"));
    MainData::applyConfig(config);
    MainData::applyConfig(config); // prefixing happens once however often the configuration is applied
    EXPECT_EQ(MainData::URL_SOCKET_IP, QStringLiteral("cti.example.test"));
    EXPECT_EQ(MainData::URL_BASE, QStringLiteral("http://127.0.0.1:8081/php/"));
    EXPECT_EQ(MainData::URL_MAIL_FE, QStringLiteral("http://127.0.0.1:8081/php/mail_frontend.php"));
    EXPECT_EQ(MainData::URL_VALID_PASSWORD, QStringLiteral("http://127.0.0.1:8081/php/checkpw2.php"));
    EXPECT_EQ(MainData::URL_MAIL_ACTION,
              QStringLiteral("http://127.0.0.1:8081/php/mail_frontend.php?action=LIST&dnis=<dnis>&pw=<pw>"));
    // The log address is taken from the configuration as it stands, unlike the script addresses
    // above, which start with URL_BASE.
    EXPECT_EQ(MainData::URL_EMAIL_LOG, config.logUrl);
    EXPECT_TRUE(MainData::URL_WC_AUDIO.contains(QStringLiteral("GetFile=<domainid>&ip=<systemip>")));
}

// The log is what passed over the link and nothing else: notes of password checks, of the settings file and
// of stored files go to their logging categories, so they cannot push link lines out of the 200.
TEST_F(MainDataLogTest, NotesOfChecksAndFilesStayOutOfTheLog)
{
    Clock::useManual();
    MainDispatcher::reset();
    AppConfig::setCurrent(AppConfig::generate("127.0.0.1", 7399, "http://127.0.0.1:1"));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The notes are kept in a global list, so leftovers have to go before the handler starts
    // adding to it.
    g_notes.clear();
    g_previousHandler = qInstallMessageHandler(captureNote);

    TinyHttpServer http;
    http.setAnswer(QStringLiteral("/php/checkpw2.php"), 200, "<response><result>PASS</result></response>");
    // One address is answered with PASS by the local server, the other points at port 1, where no
    // answer is expected. Both outcomes have to write a note, which gives the count of two checked
    // at the end.
    for (const QString &address : {http.url(QStringLiteral("/php/checkpw2.php")),
                                   QStringLiteral("http://127.0.0.1:1/php/checkpw2.php")}) {
        MainData::URL_VALID_PASSWORD = address;
        AccountData account(
            std::make_shared<QVariantMap>(QVariantMap{{"username", "5551234"}, {"password", "s3cr3t-pw"}}), 0,
            [] {});
        bool done = false;
        account.validate([&] { done = true; });
        // The answer arrives through the event loop, so the test has to keep it running until the
        // callback sets done. The account lives until the end of the loop body and so outlasts its
        // request.
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
    }

    {
        // The inner block closes the file before load reads it; without that, the written text
        // could still sit in the buffer.
        QFile unreadable(dir.filePath(SettingsFile::FILE_NAME));
        ASSERT_TRUE(unreadable.open(QIODevice::WriteOnly));
        unreadable.write("not a settings file");
    }
    SettingsFile file(dir.path());
    file.load();
    EXPECT_FALSE(file.importXML(QStringLiteral("nor is this")));

    AppShell shell;
    shell.setStorageFolder(dir.path());
    {
        AIRController adapter(nullptr, {}, shell, [](const QUrl &, std::function<void(bool)>) {});
        // The name climbs out of the storage folder with "..", so saveFile refuses it, returns
        // false and writes the storage note looked for below.
        EXPECT_FALSE(adapter.saveFile(QStringLiteral("../outside.mp3"), "x"));
    }
    // The earlier handler goes back before the assertions, so that nothing logged from here on
    // changes the collected notes.
    qInstallMessageHandler(g_previousHandler);
    MainDispatcher::reset();

    EXPECT_TRUE(MainData::LOG.isEmpty()) << MainData::LOG.join('\n').toStdString();
    const QString notes = g_notes.join('\n');
    // The pattern is anchored at the category that captureNote puts first, so a note with the same
    // text under another category would not count.
    EXPECT_EQ(g_notes.filter(QRegularExpression("^zdrvx\\.account: Password check of 5551234")).size(), 2)
        << notes.toStdString();
    EXPECT_FALSE(g_notes.filter(QRegularExpression("^zdrvx\\.settings: Imported settings")).isEmpty())
        << notes.toStdString();
    EXPECT_FALSE(g_notes.filter(QRegularExpression("^zdrvx\\.storage: saveFile refused")).isEmpty())
        << notes.toStdString();
    EXPECT_FALSE(notes.contains(QStringLiteral("s3cr3t"))) << "no password in a note either";
}
