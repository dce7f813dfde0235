#include "data/SettingsFile.h"
#include "data/MainData.h"
#include "data/SaveData.h"
#include "dispatcher/MainDispatcher.h"
#include "event/MainEvent.h"
#include "platform/time/Clock.h"
#include "util/AppConfig.h"
#include "util/ParseUtil.h"
#include "util/XMLBlend.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cryptopp/base64.h>
#include <cryptopp/blowfish.h>
#include <cryptopp/filters.h>
#include <cryptopp/modes.h>

#include <cmath>
#include <ctime>

namespace {

// Enciphers like the settings file without XMLBlend: Crypto++ for both the cipher and the Base64.
QByteArray independentCipher(const QByteArray &plain, const QString &keyText)
{
    std::string key;
    CryptoPP::StringSource(keyText.toStdString() + "==", true,
                           new CryptoPP::Base64Decoder(new CryptoPP::StringSink(key)));
    key.resize(keyText.size() * 6 / 8);
    CryptoPP::ECB_Mode<CryptoPP::Blowfish>::Encryption mode(
        reinterpret_cast<const CryptoPP::byte *>(key.data()), key.size());
    std::string out;
    CryptoPP::StringSource(plain.toStdString(), true,
                           new CryptoPP::StreamTransformationFilter(
                               mode, new CryptoPP::Base64Encoder(new CryptoPP::StringSink(out), false)));
    return QByteArray::fromStdString(out);
}

QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(ZDRVX_FIXTURES "/settings/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

class SettingsFileTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Dates in the file are local time texts; pin the zone so the fixtures hold anywhere.
        qputenv("TZ", "UTC");
        tzset();
    }
    void SetUp() override
    {
        Clock::useManual();
        MainDispatcher::reset();
        MainData::reset();
        AppConfig::setCurrent(AppConfig::generate("127.0.0.1", 7399, "http://127.0.0.1:9"));
        MainData::applyConfig(AppConfig::current());
        ASSERT_TRUE(dir.isValid());
        file = std::make_unique<SettingsFile>(dir.path());
        MainDispatcher::addEventListener(MainEvent::SAVE, [this](const BasicEvent &) {
            ++saves;
            file->save();
        });
    }
    void TearDown() override { MainDispatcher::reset(); }

    QString path() const { return dir.filePath(SettingsFile::FILE_NAME); }
    QByteArray bytes(const QString &name = SettingsFile::FILE_NAME) const
    {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void write(const QByteArray &content, const QString &name = SettingsFile::FILE_NAME) const
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QString plainOnDisk() const
    {
        return XMLBlend::decrypt(QString::fromUtf8(bytes()), AppConfig::current().lockKey).value_or("<none>");
    }
    // A fresh run over the same folder.
    SaveData *reload()
    {
        MainData::reset();
        file = std::make_unique<SettingsFile>(dir.path());
        file->load();
        return file->saveData();
    }
    bool logHas(const QString &part) const
    {
        return std::any_of(MainData::LOG.begin(), MainData::LOG.end(),
                           [&](const QString &l) { return l.contains(part); });
    }

    QTemporaryDir dir;
    std::unique_ptr<SettingsFile> file;
    int saves = 0;
};

const char kDefaults[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                         "<data>\n"
                         "  <settings>\n"
                         "    <transferLocations/>\n"
                         "    <bolSilenceRingtones>false</bolSilenceRingtones>\n"
                         "    <bolAnimated>true</bolAnimated>\n"
                         "    <bolGroupCalls>true</bolGroupCalls>\n"
                         "    <bolShrink>true</bolShrink>\n"
                         "    <bolAddStartup>true</bolAddStartup>\n"
                         "    <numCallTransparency>1</numCallTransparency>\n"
                         "    <numCallPosX>641</numCallPosX>\n"
                         "    <numCallPosY>400</numCallPosY>\n"
                         "  </settings>\n"
                         "  <callLog/>\n"
                         "  <ringtoneLog/>\n"
                         "  <mac_toLog/>\n"
                         "  <mac_myLog/>\n"
                         "  <accounts/>\n"
                         "  <startSection/>\n"
                         "</data>";

TEST_F(SettingsFileTest, FirstStartWritesEncipheredDefaults)
{
    file->setVisibleArea(QSize(1281, 800)); // halves round upward
    file->load();
    ASSERT_TRUE(QFile::exists(path()));
    EXPECT_FALSE(bytes().contains("<data>"));
    EXPECT_EQ(plainOnDisk(), QString::fromUtf8(kDefaults));
    SaveData *store = file->saveData();
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->isNew());
    EXPECT_FALSE(store->selectedAccount());
    EXPECT_EQ(MainData::MAIN_START_SECTION, "About");
    EXPECT_TRUE(MainData::CALLS_GROUP);
    EXPECT_FALSE(MainData::CALLS_SILENCE);
    EXPECT_EQ(MainData::CALL_POS_X, 641);
    EXPECT_EQ(MainData::CALLS_ALPHA, 1);
    EXPECT_TRUE(store->dataSettings().value("transferLocations").toList().isEmpty());

    // An empty file is a first start too.
    write({});
    reload();
    EXPECT_FALSE(bytes().isEmpty());
}

// Plain (contains "<data>"), one entry in every list, odd Boolean and number texts.
const char kOddPlain[] =
    "<?xml version=\"1.0\"?>\n<!-- kept by hand -->\n<data>\n"
    "<settings><transferLocations><location ID=\"0\" name=\"a\" number=\"1\"/></transferLocations>"
    "<bolAnimated>TRUE</bolAnimated><bolShrink>true</bolShrink><numCallTransparency>0.5</"
    "numCallTransparency>"
    "<numCallPosX></numCallPosX><numCallPosY>wide</numCallPosY></settings>"
    "<callLog><log callID=\"1\" date=\"not a date\" length=\"9\"/></callLog>"
    "<ringtoneLog><ringtone number=\"5\" ringtone=\"DEFAULT\" wcID=\"w\"/></ringtoneLog>"
    "<mac_toLog><to>555</to></mac_toLog><mac_myLog><my>666</my></mac_myLog>"
    "<accounts><account username=\"5550100\" password=\"\" silent=\"TRUE\" autoPlayWC=\"true\" "
    "isSelected=\"true\"/></accounts>"
    "</data>";

// A fixed store: every list with entries, an account without the optional options, one never given a number.
void fillStore(SaveData &store)
{
    MainData::ANIMATE = false;
    MainData::CALLS_SHRINK = true;
    MainData::CALLS_SILENCE = true;
    MainData::CALLS_GROUP = false;
    MainData::ADD_TO_STARTUP = false;
    MainData::CALLS_ALPHA = 0.75;
    MainData::CALL_POS_X = 300;
    MainData::CALL_POS_Y = std::nan("");
    MainData::MAIN_START_SECTION = MainData::MAIN_MAILBOX;
    QVariantMap settings = store.dataSettings();
    settings.insert(
        "transferLocations",
        QVariantList{QVariantMap{{"ID", "0"}, {"name", "Front desk"}, {"number", "5551000"}},
                     QVariantMap{{"ID", "1"}, {"name", "R&D \"lab\" <2>"}, {"number", "5551001"}}});
    store.setDataSettings(settings);
    const QDateTime date(QDate(2026, 12, 24), QTime(9, 5, 7), Qt::UTC);
    store.addCallToLog(CallLogData::create("Office", "5550100", "88121", "5557777", "Unavailable", 75, date,
                                           "call", "", "", "", "D-1", false));
    store.addCallToLog(CallLogData::create("Office", "5550100", "88122", "", "J\xc3\xbcrgen", 3,
                                           date.addDays(1), "VM", "left message", "10.0.0.9",
                                           "http://audio/x?a=1&b=2", "D-2", true));
    store.setCIDRingtone("5557777", "DEFAULT");
    store.addMACLog("5552000", "5550100");
    store.addMACLog("5552001", "5550100");
    auto office = store.addAccount(std::make_shared<QVariantMap>(QVariantMap{
        {"nickname", "Office"},
        {"username", "5550100"},
        {"password", "p&ss+word"},
        {"ringtone", "DEFAULT"},
        {"isSelected", "true"},
        {"autoPlayWC", false},
        {"autoGetWC", true},
        {"showAccountStatus", true},
        {"showCallStatus", false},
        {"silent", true},
        {"popOutlookContact", false},
    }));
    store.addDefaultAccount("5550200", "secret");
    store.addAccount(); // never given a number or a password: stays in memory only
}

TEST_F(SettingsFileTest, GoldenDocumentFromAFixedStore)
{
    file->load();
    fillStore(*file->saveData());
    EXPECT_EQ(file->currentDocumentText().toUtf8(), fixture("golden.xml"));
    EXPECT_EQ(plainOnDisk().toUtf8(), fixture("golden.xml"));
}

TEST_F(SettingsFileTest, IndependentlyEncipheredFixtureLoads)
{
    write(independentCipher(fixture("golden.xml"), AppConfig::current().lockKey));
    file->load();
    SaveData *store = file->saveData();
    ASSERT_TRUE(store);
    EXPECT_EQ(saves, 0); // a file read is not written back

    EXPECT_FALSE(MainData::ANIMATE);
    EXPECT_TRUE(MainData::CALLS_SILENCE);
    EXPECT_FALSE(MainData::CALLS_GROUP);
    EXPECT_EQ(MainData::CALLS_ALPHA, 0.75);
    EXPECT_EQ(MainData::CALL_POS_X, 300);
    EXPECT_TRUE(std::isnan(MainData::CALL_POS_Y));
    EXPECT_EQ(MainData::MAIN_START_SECTION, "Mailbox");

    const QVariantList locations = store->dataSettings().value("transferLocations").toList();
    ASSERT_EQ(locations.size(), 2);
    EXPECT_EQ(locations[1].toMap().value("name").toString(), "R&D \"lab\" <2>");
    EXPECT_EQ(locations[1].toMap().value("ID").toString(), "1");

    ASSERT_EQ(store->dataCallLog().size(), 2);
    const QVariantMap second = *store->dataCallLog()[1];
    EXPECT_EQ(second.value("contact").toString(), QString::fromUtf8("J\xc3\xbcrgen"));
    EXPECT_EQ(second.value("wcURL").toString(), "http://audio/x?a=1&b=2");
    EXPECT_EQ(second.value("date").toDateTime(), QDateTime(QDate(2026, 12, 25), QTime(9, 5, 7), Qt::UTC));
    EXPECT_EQ(second.value("length").typeId(), QMetaType::QString);
    EXPECT_EQ(second.value("length").toString(), "3");
    EXPECT_EQ(second.value("outbound").toString(), "true");

    ASSERT_EQ(store->dataRingtoneLog().size(), 1);
    EXPECT_EQ(store->dataRingtoneLog()[0].toMap().value("wcID").toString(), "");
    EXPECT_EQ(store->dataMAC_toLog(), QStringList({"5552000", "5552001"}));
    EXPECT_EQ(store->dataMAC_myLog(), QStringList({"5550100"}));

    ASSERT_EQ(store->classAccounts().size(), 2); // the never-set account was not written
    auto office = store->classAccounts()[0];
    EXPECT_EQ(office->password(), "p&ss+word");
    EXPECT_TRUE(office->silent());
    EXPECT_FALSE(office->autoPlayWC());
    EXPECT_FALSE(office->showCallStatus());
    auto wizard = store->classAccounts()[1];
    // Written without the two options; a missing attribute loads as false.
    EXPECT_FALSE(wizard->baseData()->value("silent").toBool());
    EXPECT_EQ(wizard->baseData()->value("silent").typeId(), QMetaType::Bool);
    EXPECT_EQ(wizard->isSelected(), "true");
    EXPECT_EQ(store->selectedAccount(), wizard); // the later of two selected accounts
    EXPECT_FALSE(store->isNew());
}

// The one-pass reader and the XML-to-record parser with typing must agree on every document.
void expectSameTyping(const QString &text)
{
    const auto direct = SettingsFile::readTyped(text);
    const auto record = ParseUtil::parseXMLDocument(text);
    ASSERT_TRUE(direct.has_value());
    ASSERT_TRUE(record.has_value());
    const SaveData::BaseData viaRecord = SettingsFile::typeRecord(*record);
    EXPECT_EQ(direct->settings.keys(), viaRecord.settings.keys());
    for (const QString &key : viaRecord.settings.keys()) {
        const QVariant a = direct->settings.value(key), b = viaRecord.settings.value(key);
        if (b.typeId() == QMetaType::Double && std::isnan(b.toDouble()))
            EXPECT_TRUE(std::isnan(a.toDouble())) << key.toStdString();
        else
            EXPECT_EQ(a, b) << key.toStdString();
    }
    ASSERT_EQ(direct->callLog.size(), viaRecord.callLog.size());
    for (int i = 0; i < viaRecord.callLog.size(); ++i)
        EXPECT_EQ(*direct->callLog[i], *viaRecord.callLog[i]);
    EXPECT_EQ(direct->ringtoneLog, viaRecord.ringtoneLog);
    EXPECT_EQ(direct->macToLog, viaRecord.macToLog);
    EXPECT_EQ(direct->macMyLog, viaRecord.macMyLog);
    ASSERT_EQ(direct->accounts.size(), viaRecord.accounts.size());
    for (int i = 0; i < viaRecord.accounts.size(); ++i)
        EXPECT_EQ(*direct->accounts[i], *viaRecord.accounts[i]);
    EXPECT_EQ(direct->startSection, viaRecord.startSection);
}

TEST_F(SettingsFileTest, OnePassReaderAgreesWithTheRecordParser)
{
    const QString cases[] = {
        QString::fromUtf8(fixture("golden.xml")),
        QString::fromUtf8(kDefaults),
        QString::fromUtf8(kOddPlain),
        // Repeated and missing containers, dashed names, text split by comments, attributes on options.
        "<data><callLog><log a=\"1\"/></callLog><callLog/><settings><bolAnimated x=\"1\">true</bolAnimated>"
        "<bolShrink>tr<!-- c -->ue</bolShrink><bolShrink>true</bolShrink><numCallPosX> 12 </numCallPosX>"
        "<transferLocations><location/><location ID=\"0\"/></transferLocations></settings>"
        "<mac-toLog><to>1</to><to a=\"b\">2</to><to/></mac-toLog><accounts><account user-name=\"9\" "
        "silent=\"true\"/><other/></accounts><startSection>Mailbox</startSection><startSection/></data>",
        "<data/>",
    };
    for (const QString &text : cases) {
        SCOPED_TRACE(text.left(80).toStdString());
        expectSameTyping(text);
    }
    EXPECT_FALSE(SettingsFile::readTyped("<other/>").has_value());
    EXPECT_FALSE(SettingsFile::readTyped("<data><x></data>").has_value());
    EXPECT_FALSE(SettingsFile::readTyped("<data/><data/>").has_value());
}

TEST_F(SettingsFileTest, DatesToTheSecondAndLengthTextAcrossReload)
{
    file->load();
    const QDateTime date = QDateTime(QDate(2026, 3, 1), QTime(23, 59, 58, 640), Qt::LocalTime);
    auto entry = CallLogData::create("N", "1", "2", "3", "C", 1234, date, "call", "", "", "", "D", false);
    file->saveData()->addCallToLog(entry);
    EXPECT_EQ(entry->value("length").typeId(), QMetaType::LongLong);
    SaveData *store = reload();
    ASSERT_EQ(store->dataCallLog().size(), 1);
    const QVariantMap loaded = *store->dataCallLog()[0];
    EXPECT_EQ(loaded.value("date").toDateTime(), date.addMSecs(-640));
    EXPECT_EQ(loaded.value("length").toString(), "1234");
    EXPECT_EQ(loaded.value("length").typeId(), QMetaType::QString);
}

TEST_F(SettingsFileTest, DateTextParsing)
{
    const std::pair<const char *, QDateTime> cases[] = {
        {"Sat Dec 26 00:15:48 GMT+0000 2026", QDateTime(QDate(2026, 12, 26), QTime(0, 15, 48), Qt::UTC)},
        {"Mon Jan 5 13:01:02 GMT+0130 2026", QDateTime(QDate(2026, 1, 5), QTime(11, 31, 2), Qt::UTC)},
        {"Mon Jan 5 13:01:02 GMT-0500 2026", QDateTime(QDate(2026, 1, 5), QTime(18, 1, 2), Qt::UTC)},
        {"", QDateTime()},
        {"Sat Foo 26 00:15:48 GMT+0000 2026", QDateTime()},
        {"Sat Dec 32 00:15:48 GMT+0000 2026", QDateTime()},
        {"Sat Dec 26 25:15:48 GMT+0000 2026", QDateTime()},
        {"Sat Dec 26 00:15:48 UTC 2026", QDateTime()},
    };
    for (const auto &[text, expected] : cases) {
        SCOPED_TRACE(text);
        const QDateTime parsed = SettingsFile::parseDateText(QString::fromLatin1(text));
        EXPECT_EQ(parsed.isValid(), expected.isValid());
        if (expected.isValid()) {
            EXPECT_EQ(parsed.toUTC(), expected);
        }
    }
}

TEST_F(SettingsFileTest, TypingOfAPlainDocument)
{
    // Plain (contains "<data>"), one entry in every list, odd Boolean and number texts.
    write(kOddPlain);
    file->load();
    SaveData *store = file->saveData();
    EXPECT_FALSE(MainData::ANIMATE);
    EXPECT_TRUE(MainData::CALLS_SHRINK);
    EXPECT_FALSE(MainData::CALLS_GROUP); // missing element
    EXPECT_EQ(MainData::CALLS_ALPHA, 0.5);
    EXPECT_EQ(MainData::CALL_POS_X, 0); // empty text
    EXPECT_TRUE(std::isnan(MainData::CALL_POS_Y));
    EXPECT_EQ(MainData::MAIN_START_SECTION, "About"); // missing start section
    EXPECT_EQ(store->dataSettings().value("transferLocations").toList().size(), 1);
    ASSERT_EQ(store->dataCallLog().size(), 1);
    EXPECT_FALSE(store->dataCallLog()[0]->value("date").toDateTime().isValid());
    EXPECT_EQ(store->dataRingtoneLog().size(), 1);
    EXPECT_EQ(store->dataMAC_toLog(), QStringList({"555"}));
    EXPECT_EQ(store->dataMAC_myLog(), QStringList({"666"}));
    ASSERT_EQ(store->classAccounts().size(), 1);
    auto account = store->classAccounts()[0];
    EXPECT_FALSE(account->silent());
    EXPECT_TRUE(account->autoPlayWC());
    EXPECT_FALSE(account->autoGetWC());  // missing attribute: false after a load
    EXPECT_FALSE(account->isNewLogin()); // empty password: no check, not a new login
    EXPECT_FALSE(account->isValidating());
    EXPECT_TRUE(bytes().contains("<data>")); // stays plain until the next save

    store->save();
    EXPECT_FALSE(bytes().contains("<data>"));
    EXPECT_TRUE(plainOnDisk().contains("<to>555</to>"));
}

TEST_F(SettingsFileTest, UndecipherableFileIsKeptAsideBeforeDefaults)
{
    const struct {
        const char *why;
        QByteArray content;
    } cases[] = {
        {"another key", independentCipher("<data><accounts/></data>", "QUJDRA")},
        {"not Base64", "\x01\x02 garbage"},
        {"deciphers to no document",
         independentCipher("just text, <account here", AppConfig::current().lockKey)},
        {"broken plain document", "<data><accounts><account username=\"1\" password=\"2\"></data>"},
        {"other root", independentCipher("<other><data>x</data></other>", AppConfig::current().lockKey)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        MainData::LOG.clear();
        write(c.content);
        SaveData *store = reload();
        EXPECT_EQ(bytes(SettingsFile::UNREADABLE_NAME), c.content); // the newest kept
        EXPECT_TRUE(logHas("kept as settings.xml.unreadable"));
        EXPECT_EQ(plainOnDisk().left(60), QString::fromUtf8(kDefaults).left(60));
        EXPECT_TRUE(store->isNew());
        EXPECT_TRUE(MainData::CALLS_GROUP);
    }
}

TEST_F(SettingsFileTest, DocumentWithoutAccountsKeepsEverythingElse)
{
    file->load();
    fillStore(*file->saveData());
    SaveData *store = file->saveData();
    while (!store->classAccounts().isEmpty())
        store->deleteAccount(store->classAccounts().first());
    store = reload();
    EXPECT_FALSE(QFile::exists(dir.filePath(SettingsFile::UNREADABLE_NAME)));
    EXPECT_TRUE(store->classAccounts().isEmpty());
    EXPECT_TRUE(store->isNew());
    EXPECT_EQ(store->dataSettings().value("transferLocations").toList().size(), 2);
    EXPECT_EQ(store->dataCallLog().size(), 2);
    EXPECT_EQ(store->dataRingtoneLog().size(), 1);
    EXPECT_EQ(store->dataMAC_toLog().size(), 2);
    EXPECT_EQ(store->dataMAC_myLog().size(), 1);
    EXPECT_EQ(MainData::MAIN_START_SECTION, "Mailbox");
    EXPECT_TRUE(MainData::CALLS_SILENCE);
    EXPECT_EQ(MainData::CALLS_ALPHA, 0.75);
}

TEST_F(SettingsFileTest, FailedWritesKeepTheOldFileAndLog)
{
    file->load();
    file->saveData()->addMACLog("1", "2");
    const QByteArray before = bytes();

    // Enciphering fails (a key too short): nothing is written.
    AppConfig broken = AppConfig::current();
    broken.lockKey = "QUI";
    const AppConfig good = AppConfig::current();
    AppConfig::setCurrent(broken);
    MainData::LOG.clear();
    file->saveData()->addMACLog("3", "4");
    EXPECT_EQ(bytes(), before);
    EXPECT_TRUE(logHas("cannot be enciphered"));
    EXPECT_FALSE(file->exportSettings().has_value());
    AppConfig::setCurrent(good);

    // The folder cannot be written (its path is a file): the save reports it and the store keeps its data.
    QFile blocker(dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    file->setFolder(dir.filePath("blocker/inner"));
    MainData::LOG.clear();
    EXPECT_FALSE(file->save());
    EXPECT_TRUE(logHas("Settings not saved"));
    EXPECT_EQ(file->saveData()->dataMAC_toLog(), QStringList({"1", "3"}));
}

TEST_F(SettingsFileTest, ExportAndImport)
{
    file->load();
    fillStore(*file->saveData());
    const auto exported = file->exportSettings();
    ASSERT_TRUE(exported);
    EXPECT_EQ(
        XMLBlend::decrypt(QString::fromUtf8(*exported), AppConfig::current().lockKey).value_or("").toUtf8(),
        fixture("golden.xml"));

    // Into a fresh installation: the store re-wraps the accounts and the file is written.
    QTemporaryDir other;
    SettingsFile second(other.path());
    second.load();
    EXPECT_TRUE(second.saveData()->isNew());
    EXPECT_TRUE(second.importXML(QString::fromUtf8(*exported)));
    EXPECT_EQ(second.saveData()->classAccounts().size(), 2);
    EXPECT_EQ(second.saveData()->classAccounts()[0]->ID(), 0);
    EXPECT_FALSE(second.saveData()->isNew());
    QFile written(other.filePath(SettingsFile::FILE_NAME));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(XMLBlend::decrypt(QString::fromUtf8(written.readAll()), AppConfig::current().lockKey)
                  .value_or("")
                  .toUtf8(),
              fixture("golden.xml"));

    EXPECT_FALSE(second.importXML("no settings here"));
    EXPECT_EQ(second.saveData()->classAccounts().size(), 2);
}

} // namespace
