/*
 * Drives the settings file through whole runs: first start, load, change, save, export, import and
 * the failures between them. The fixture gives a test its own folder, resets the shared state in
 * MainData, MainDispatcher and AppConfig, and answers the SAVE event with a save, so a change to
 * the store travels through the dispatcher to the disk. Tests put bytes in the folder or fill the
 * store, load or reload, and then compare the store, the MainData values, the log lines and the
 * deciphered file. The golden.xml fixture is the common reference for writer and reader. Zone,
 * umask, size limit, capabilities and message handler belong to the process or thread, so helpers
 * and tests that change them must mind what runs next.
 */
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
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cryptopp/base64.h>
#include <cryptopp/blowfish.h>
#include <cryptopp/filters.h>
#include <cryptopp/modes.h>

#include <cmath>
#include <csignal>
#include <ctime>

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The permission bits of a file or folder, or -1.
int modeOf(const QString &path)
{
    // The mask drops the file type, so a regular file of mode 0100600 gives 0600. A missing path
    // gives -1, which equals no mode and so fails a comparison.
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// The lines of the settings file's logging category; other messages go on to the usual handler.
QStringList g_settingsLines;
// Qt calls the handler as a plain function without any context, so it cannot reach the fixture and
// its state lives at file scope. SetUp fills this in and TearDown puts it back.
QtMessageHandler g_previousHandler = nullptr;

// Lines of the captured category are kept and not printed. The category may be null, and it is
// compared by content because it is a C string.
void captureSettingsLines(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && qstrcmp(context.category, "zdrvx.settings") == 0)
        g_settingsLines << message;
    else if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// Enciphers like the settings file without XMLBlend: Crypto++ for both the cipher and the Base64.
QByteArray independentCipher(const QByteArray &plain, const QString &keyText)
{
    std::string key;
    // The key text comes without Base64 padding, so padding is added for decoding and the length
    // is then set from the text itself: six characters carry 36 bits, which make 4 whole bytes.
    CryptoPP::StringSource(keyText.toStdString() + "==", true,
                           new CryptoPP::Base64Decoder(new CryptoPP::StringSink(key)));
    key.resize(keyText.size() * 6 / 8);
    // ECB takes no initialisation vector, so the same text and key give the same bytes every time.
    // The mode is passed to the filter by reference and must outlive it.
    CryptoPP::ECB_Mode<CryptoPP::Blowfish>::Encryption mode(
        reinterpret_cast<const CryptoPP::byte *>(key.data()), key.size());
    std::string out;
    // The source owns the filters created with new and deletes them. The transformation filter
    // pads to the 8-byte block by default, adding a full block when the text already ends on one.
    // The false argument keeps line breaks out of the Base64.
    CryptoPP::StringSource(plain.toStdString(), true,
                           new CryptoPP::StreamTransformationFilter(
                               mode, new CryptoPP::Base64Encoder(new CryptoPP::StringSink(out), false)));
    return QByteArray::fromStdString(out);
}

// A fixture that cannot be opened is reported and gives empty bytes, so a comparison that follows
// fails as well.
QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(ZDRVX_FIXTURES "/settings/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// A fresh folder, fresh shared state and one SettingsFile for each test. A test that needs a
// second run calls reload() instead of building the parts itself.
class SettingsFileTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Dates in the file are local time texts; pin the zone so the fixtures hold anywhere.
        qputenv("TZ", "UTC");
        // Setting the variable is not enough for a C library that has already read the zone; tzset
        // makes it read TZ again.
        tzset();
    }
    void SetUp() override
    {
        // The order matters: the shared state is reset first, the configuration is applied to the
        // reset MainData, and the SettingsFile and the listener come last, so that they start from
        // that state.
        Clock::useManual();
        MainDispatcher::reset();
        MainData::reset();
        AppConfig::setCurrent(AppConfig::generate("127.0.0.1", 7399, "http://127.0.0.1:9"));
        MainData::applyConfig(AppConfig::current());
        // ASSERT in SetUp keeps the test body from running without a folder.
        ASSERT_TRUE(dir.isValid());
        file = std::make_unique<SettingsFile>(dir.path());
        // The listener looks up file through the fixture when the event arrives, so after reload()
        // it saves through the new object. It counts the event even if the save fails, and it
        // drops the result; a test that wants the result calls save() itself.
        MainDispatcher::addEventListener(MainEvent::SAVE, [this](const BasicEvent &) {
            ++saves;
            file->save();
        });
        g_settingsLines.clear();
        // Installed after the old lines are cleared, so what is captured belongs to this test.
        g_previousHandler = qInstallMessageHandler(captureSettingsLines);
    }
    void TearDown() override
    {
        // The usual handler comes back first, so messages from the rest of the teardown are no
        // longer captured. The dispatcher is reset because the listener holds a pointer to this
        // fixture.
        qInstallMessageHandler(g_previousHandler);
        MainDispatcher::reset();
    }

    QString path() const { return dir.filePath(SettingsFile::FILE_NAME); }
    // A file that is missing and one that is empty both give empty bytes. Tests that must tell
    // them apart use QFile::exists.
    QByteArray bytes(const QString &name = SettingsFile::FILE_NAME) const
    {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Opening for writing alone empties an existing file, so the content replaces whatever a
    // former run left. Being void, this helper can use ASSERT, but a failure leaves just the
    // helper and not the test.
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
        // MainData is reset first, so that values seen after the load come from the file and not
        // from the run before. The saves counter and the captured lines are left as they are, and
        // a visible area set on the old object is not carried over. Callers take the returned
        // store in place of the one they held.
        MainData::reset();
        file = std::make_unique<SettingsFile>(dir.path());
        file->load();
        return file->saveData();
    }
    // A line of the settings file's logging category holds the text.
    bool logHas(const QString &part) const
    {
        return std::any_of(g_settingsLines.begin(), g_settingsLines.end(),
                           [&](const QString &l) { return l.contains(part); });
    }

    // Declared before file, so the SettingsFile is destroyed while the folder still exists; the
    // folder is removed with this member.
    QTemporaryDir dir;
    std::unique_ptr<SettingsFile> file;
    // Counts SAVE events, not completed writes. Direct calls of file->save() do not change it.
    int saves = 0;
};

// The exact text of a first start with a visible area of 1281 by 800: half of 1281 is 640.5 and
// becomes 641, half of 800 is 400. Empty lists are written as self-closing elements, and no line
// break follows the root.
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
    // The size must be set before load(), since a first start writes the call position during the
    // load.
    file->setVisibleArea(QSize(1281, 800)); // halves round upward
    file->load();
    ASSERT_TRUE(QFile::exists(path()));
    EXPECT_FALSE(bytes().contains("<data>"));
    EXPECT_EQ(plainOnDisk(), QString::fromUtf8(kDefaults));
    SaveData *store = file->saveData();
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->isNew());
    EXPECT_FALSE(store->selectedAccount());
    // The element for the start section is written empty, yet the run itself starts in a named
    // section.
    EXPECT_EQ(MainData::MAIN_START_SECTION, "About");
    EXPECT_TRUE(MainData::CALLS_GROUP);
    EXPECT_FALSE(MainData::CALLS_SILENCE);
    EXPECT_EQ(MainData::CALL_POS_X, 641);
    EXPECT_EQ(MainData::CALLS_ALPHA, 1);
    EXPECT_TRUE(store->dataSettings().value("transferLocations").toList().isEmpty());

    // An empty file is a first start too.
    write({});
    // The empty file is replaced by a written one. It is not compared with the defaults above,
    // because the new object has not been given the visible area.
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
    // The MainData values are set before the store is touched, so the saves that the later changes
    // raise already contain them.
    MainData::ANIMATE = false;
    MainData::CALLS_SHRINK = true;
    MainData::CALLS_SILENCE = true;
    MainData::CALLS_GROUP = false;
    MainData::ADD_TO_STARTUP = false;
    MainData::CALLS_ALPHA = 0.75;
    MainData::CALL_POS_X = 300;
    // A number that is not a number has to survive the file as well; the fixture load below
    // expects NaN back.
    MainData::CALL_POS_Y = std::nan("");
    MainData::MAIN_START_SECTION = MainData::MAIN_MAILBOX;
    // This is a copy of the settings, so the changed map has to be handed back through
    // setDataSettings.
    QVariantMap settings = store.dataSettings();
    settings.insert(
        "transferLocations",
        QVariantList{QVariantMap{{"ID", "0"}, {"name", "Front desk"}, {"number", "5551000"}},
                     QVariantMap{{"ID", "1"}, {"name", "R&D \"lab\" <2>"}, {"number", "5551001"}}});
    store.setDataSettings(settings);
    // A fixed instant in UTC, so that the written text does not depend on when the test runs.
    const QDateTime date(QDate(2026, 12, 24), QTime(9, 5, 7), Qt::UTC);
    // The two entries differ on purpose: the second has no number in one field, a letter beyond
    // ASCII in the name and an ampersand in the address, so escaping and encoding both reach the
    // golden text.
    store.addCallToLog(CallLogData::create("Office", "5550100", "88121", "5557777", "Unavailable", 75, date,
                                           "call", "", "", "", "D-1", false));
    store.addCallToLog(CallLogData::create("Office", "5550100", "88122", "", "J\xc3\xbcrgen", 3,
                                           date.addDays(1), "VM", "left message", "10.0.0.9",
                                           "http://audio/x?a=1&b=2", "D-2", true));
    store.setCIDRingtone("5557777", "DEFAULT");
    // Both calls pass the same second number. It is expected once in the list after a load, while
    // the two first numbers are both kept.
    store.addMACLog("5552000", "5550100");
    store.addMACLog("5552001", "5550100");
    // The selection is given as the text "true" while the options are Booleans, and the options
    // take both values, so a reader that gave one answer for all of them would be noticed.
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
    // Compared as UTF-8 bytes, so spacing, attribute order and escapes count too.
    EXPECT_EQ(file->currentDocumentText().toUtf8(), fixture("golden.xml"));
    // No save is asked for here: the file must have reached the same state through the events that
    // the store raised while it was being filled.
    EXPECT_EQ(plainOnDisk().toUtf8(), fixture("golden.xml"));
}

TEST_F(SettingsFileTest, IndependentlyEncipheredFixtureLoads)
{
    // Enciphered by the other implementation, so an error that XMLBlend made alike in both
    // directions would show up here.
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
    // NaN never equals itself, so the value is tested with isnan.
    EXPECT_TRUE(std::isnan(MainData::CALL_POS_Y));
    EXPECT_EQ(MainData::MAIN_START_SECTION, "Mailbox");

    const QVariantList locations = store->dataSettings().value("transferLocations").toList();
    // The sizes are asserted before indexing, here and below, since an index past the end would
    // end the whole test run.
    ASSERT_EQ(locations.size(), 2);
    EXPECT_EQ(locations[1].toMap().value("name").toString(), "R&D \"lab\" <2>");
    EXPECT_EQ(locations[1].toMap().value("ID").toString(), "1");

    ASSERT_EQ(store->dataCallLog().size(), 2);
    const QVariantMap second = *store->dataCallLog()[1];
    EXPECT_EQ(second.value("contact").toString(), QString::fromUtf8("J\xc3\xbcrgen"));
    EXPECT_EQ(second.value("wcURL").toString(), "http://audio/x?a=1&b=2");
    EXPECT_EQ(second.value("date").toDateTime(), QDateTime(QDate(2026, 12, 25), QTime(9, 5, 7), Qt::UTC));
    // The length was a number when the entry was created; the file holds text and the load leaves
    // it as text.
    EXPECT_EQ(second.value("length").typeId(), QMetaType::QString);
    EXPECT_EQ(second.value("length").toString(), "3");
    EXPECT_EQ(second.value("outbound").toString(), "true");

    ASSERT_EQ(store->dataRingtoneLog().size(), 1);
    // The ringtone was set without this field, and it comes back as an empty text.
    EXPECT_EQ(store->dataRingtoneLog()[0].toMap().value("wcID").toString(), "");
    EXPECT_EQ(store->dataMAC_toLog(), QStringList({"5552000", "5552001"}));
    EXPECT_EQ(store->dataMAC_myLog(), QStringList({"5550100"}));

    ASSERT_EQ(store->classAccounts().size(), 2); // the never-set account was not written
    auto office = store->classAccounts()[0];
    // The ampersand must have been escaped once and resolved once, and the plus sign left alone.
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
    // Two routes to the same typed data: straight from the text, and through an untyped record
    // that typeRecord then types. A change to the typing rules has to be made in both.
    const auto direct = SettingsFile::readTyped(text);
    const auto record = ParseUtil::parseXMLDocument(text);
    // These assertions leave this helper but not the calling test, so the loop over the cases goes
    // on with the next text.
    ASSERT_TRUE(direct.has_value());
    ASSERT_TRUE(record.has_value());
    const SaveData::BaseData viaRecord = SettingsFile::typeRecord(*record);
    EXPECT_EQ(direct->settings.keys(), viaRecord.settings.keys());
    for (const QString &key : viaRecord.settings.keys()) {
        const QVariant a = direct->settings.value(key), b = viaRecord.settings.value(key);
        // NaN values cannot be compared with EXPECT_EQ, so the direct reader is asked for NaN in
        // the same place.
        if (b.typeId() == QMetaType::Double && std::isnan(b.toDouble()))
            EXPECT_TRUE(std::isnan(a.toDouble())) << key.toStdString();
        else
            EXPECT_EQ(a, b) << key.toStdString();
    }
    ASSERT_EQ(direct->callLog.size(), viaRecord.callLog.size());
    // The entries are pointers to separate records, so the records themselves are compared.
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
        // Entries whose fields are child elements.
        "<data><accounts><account><username>1</username><password>2</password><silent>true</silent></account>"
        "</accounts><callLog><log callID=\"3\"><date>Sat Dec 26 00:15:48 GMT+0000 2026</date></log></callLog>"
        "<settings><transferLocations><location ID=\"0\"><name>A</name></location></transferLocations>"
        "</settings></data>",
    };
    for (const QString &text : cases) {
        SCOPED_TRACE(text.left(80).toStdString());
        expectSameTyping(text);
    }
    // Three texts that must be refused: another root, an element closed by the wrong tag, and a
    // second root after the first.
    EXPECT_FALSE(SettingsFile::readTyped("<other/>").has_value());
    EXPECT_FALSE(SettingsFile::readTyped("<data><x></data>").has_value());
    EXPECT_FALSE(SettingsFile::readTyped("<data/><data/>").has_value());
}

TEST_F(SettingsFileTest, DatesToTheSecondAndLengthTextAcrossReload)
{
    file->load();
    // The 640 milliseconds are there to be lost: the file keeps 23:59:58, so the loaded date is
    // the original less 640 ms.
    const QDateTime date = QDateTime(QDate(2026, 3, 1), QTime(23, 59, 58, 640), Qt::LocalTime);
    auto entry = CallLogData::create("N", "1", "2", "3", "C", 1234, date, "call", "", "", "", "D", false);
    file->saveData()->addCallToLog(entry);
    // Adding and saving the entry leaves its number in memory untouched. The change to text comes
    // with the load, as the last check shows.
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
    // The offset is taken off the clock time to get UTC: 13:01:02 at +0130 is 11:31:02, and at
    // -0500 it is 18:01:02. An unknown month, a day or hour out of range and a zone not written as
    // GMT with an offset must all give an invalid date.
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
        // Validity is compared by itself first; the instant is compared for valid dates, after
        // conversion to UTC because the parsed date may carry its own offset.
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
    // The text was TRUE in capitals. Just the lower-case form counts as true, for options of an
    // account too, as silent shows further down.
    EXPECT_FALSE(MainData::ANIMATE);
    EXPECT_TRUE(MainData::CALLS_SHRINK);
    EXPECT_FALSE(MainData::CALLS_GROUP); // missing element
    // Numbers are read with their fraction. An empty text gives 0 below, while a word gives NaN.
    EXPECT_EQ(MainData::CALLS_ALPHA, 0.5);
    EXPECT_EQ(MainData::CALL_POS_X, 0); // empty text
    EXPECT_TRUE(std::isnan(MainData::CALL_POS_Y));
    EXPECT_EQ(MainData::MAIN_START_SECTION, "About"); // missing start section
    EXPECT_EQ(store->dataSettings().value("transferLocations").toList().size(), 1);
    ASSERT_EQ(store->dataCallLog().size(), 1);
    // A date that cannot be read does not cost the entry: the entry stays in the log with an
    // invalid date.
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

    // Saving goes through the SAVE event and the fixture's listener, and replaces the plain text
    // with an enciphered one.
    store->save();
    EXPECT_FALSE(bytes().contains("<data>"));
    EXPECT_TRUE(plainOnDisk().contains("<to>555</to>"));
}

TEST_F(SettingsFileTest, UndecipherableFileIsKeptAsideBeforeDefaults)
{
    // One case for each stage at which reading can fail: the key, the Base64 layer, the deciphered
    // text, the XML itself and the root element.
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
    // Each unreadable start keeps its file under the next free name; none replaces an earlier copy.
    const auto copyName = [](int n) {
        // The first copy takes the bare name, the next ones add a number: n = 1 gives the name
        // followed by .1.
        return n == 0 ? SettingsFile::UNREADABLE_NAME
                      : SettingsFile::UNREADABLE_NAME + '.' + QString::number(n);
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        // Cleared so that the message checked below comes from this case and not from an earlier
        // one.
        g_settingsLines.clear();
        write(c.content);
        // The file is made readable by others first, so a mode of 0600 on the copy shows that it
        // was narrowed and not just carried over.
        ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0644), 0);
        SaveData *store = reload();
        EXPECT_EQ(bytes(copyName(n)), c.content);
        EXPECT_EQ(modeOf(dir.filePath(copyName(n))), 0600);
        EXPECT_TRUE(logHas("kept as " + copyName(n)));
        // The first 60 characters end just after the line that opens the settings. The call
        // position further on depends on the visible area, which a reloaded object has not been
        // given.
        EXPECT_EQ(plainOnDisk().left(60), QString::fromUtf8(kDefaults).left(60));
        EXPECT_TRUE(store->isNew());
        // A document read without this element would give false, so true shows that the defaults
        // were taken.
        EXPECT_TRUE(MainData::CALLS_GROUP);
        ++n;
    }
    // Read again after the last case, when a later copy could have replaced an earlier one. The
    // name with number n is still free.
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(bytes(copyName(i)), cases[i].content) << i;
    EXPECT_FALSE(QFile::exists(dir.filePath(copyName(n))));
}

TEST_F(SettingsFileTest, DocumentWithoutAccountsKeepsEverythingElse)
{
    file->load();
    fillStore(*file->saveData());
    SaveData *store = file->saveData();
    // The list is fetched anew at each step because every deletion changes it.
    while (!store->classAccounts().isEmpty())
        store->deleteAccount(store->classAccounts().first());
    store = reload();
    // Having no accounts makes the store new, but it must not make the file count as unreadable:
    // nothing is set aside and the lists and settings below survive.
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
    // Taken after a successful save, as the content that a failed one has to leave alone.
    const QByteArray before = bytes();

    // Enciphering fails (a key too short): nothing is written.
    AppConfig broken = AppConfig::current();
    // Three characters of Base64 carry 18 bits and so 2 whole bytes, while Blowfish needs at least
    // 4.
    broken.lockKey = "QUI";
    const AppConfig good = AppConfig::current();
    AppConfig::setCurrent(broken);
    g_settingsLines.clear();
    // The change raises a save, which fails at the cipher. The entry stays in the store, as the
    // last line of the test confirms.
    file->saveData()->addMACLog("3", "4");
    EXPECT_EQ(bytes(), before);
    EXPECT_TRUE(logHas("cannot be enciphered"));
    EXPECT_FALSE(file->exportSettings().has_value());
    // The good key is put back before the next part, so that the failure there can come from the
    // folder alone.
    AppConfig::setCurrent(good);

    // The folder cannot be written (its path is a file): the save reports it and the store keeps its data.
    QFile blocker(dir.filePath("blocker"));
    // A file standing where a folder is needed blocks the path for root as well, which permissions
    // would not.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    file->setFolder(dir.filePath("blocker/inner"));
    g_settingsLines.clear();
    EXPECT_FALSE(file->save());
    EXPECT_TRUE(logHas("Settings not saved"));
    // Both entries are there, including the one whose save failed.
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
    // The fixture's listener saves the fixture's own file, so what is found in this folder was
    // written by this object.
    SettingsFile second(other.path());
    second.load();
    EXPECT_TRUE(second.saveData()->isNew());
    EXPECT_TRUE(second.importXML(QString::fromUtf8(*exported)));
    EXPECT_EQ(second.saveData()->classAccounts().size(), 2);
    // The imported accounts are numbered from 0 in the store that takes them in.
    EXPECT_EQ(second.saveData()->classAccounts()[0]->ID(), 0);
    EXPECT_FALSE(second.saveData()->isNew());
    QFile written(other.filePath(SettingsFile::FILE_NAME));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(XMLBlend::decrypt(QString::fromUtf8(written.readAll()), AppConfig::current().lockKey)
                  .value_or("")
                  .toUtf8(),
              fixture("golden.xml"));

    // A text that cannot be read is refused before the store is touched, so the accounts imported
    // above remain.
    EXPECT_FALSE(second.importXML("no settings here"));
    EXPECT_EQ(second.saveData()->classAccounts().size(), 2);
}

// A file-size limit on this process, as a full disk looks to a writer: a write beyond it is cut short, the
// next one fails (EFBIG, with SIGXFSZ ignored).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // Ignored before the limit is set: by default SIGXFSZ ends the process, and a write past
        // the limit could then never return its error.
        _handler = std::signal(SIGXFSZ, SIG_IGN);
        if (::getrlimit(RLIMIT_FSIZE, &_old) != 0)
            return;
        // Just the soft limit is lowered. The hard one stays as it was, because an ordinary user
        // may raise the soft limit again up to it, which the destructor relies on.
        rlimit limit = _old;
        limit.rlim_cur = bytes;
        _ok = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    // Undone in reverse: the limit goes back first, while the signal is still ignored, and the
    // handler last. A limit that was never set is left alone.
    ~FileSizeLimit()
    {
        if (_ok)
            ::setrlimit(RLIMIT_FSIZE, &_old);
        std::signal(SIGXFSZ, _handler);
    }
    // False when the limit could not be read or set; a test must look at it, since writes then go
    // through as usual.
    bool ok() const { return _ok; }

private:
    rlimit _old{};
    void (*_handler)(int) = nullptr;
    bool _ok = false;
};

TEST_F(SettingsFileTest, AFullDiskKeepsTheLastCompleteFile)
{
    const QDateTime date(QDate(2026, 12, 24), QTime(9, 5, 7), Qt::UTC);
    const auto entry = [&](int i) {
        return CallLogData::create("Office", "5550100", QString::number(88000 + i), "5557777", "Ann", i, date,
                                   "call", "", "", "", "D-1", false);
    };
    // A file of one page and one of many; each change makes it larger than what it replaces.
    for (const int entries : {0, 400}) {
        SCOPED_TRACE(entries);
        // Removing the file makes the reload a first start, so the second size does not build on
        // the first.
        QFile::remove(path());
        SaveData *store = reload();
        store->addDefaultAccount("5550100", "pw");
        QList<CallLogData::Entry> log;
        for (int i = 0; i < entries; ++i)
            log << entry(i);
        store->setDataCallLog(log);
        // The last complete file. Every limited run below starts from these bytes and must leave
        // them as they were.
        const QByteArray before = bytes();
        ASSERT_FALSE(before.isEmpty());
        // Adds one entry to the empty log and 101 to the log of 400. Applied to the same file it
        // gives the same result each time, which lets one measured size serve for all the cuts.
        const auto change = [&](SaveData *s) {
            QList<CallLogData::Entry> more = s->dataCallLog();
            for (int i = 0; i < 1 + entries / 4; ++i)
                more << entry(entries + i);
            s->setDataCallLog(more); // one save
        };

        // The first case gives the size of the new file; the others cut it at telling places.
        QList<qint64> limits = {0};
        qint64 newSize = -1;
        // The list grows during the first pass, so it is walked by index with the size read again
        // each time, and the limit is copied out; a range-based loop would be left with iterators
        // that no longer hold.
        for (qsizetype k = 0; k < limits.size(); ++k) {
            const qint64 limit = limits[k];
            SCOPED_TRACE(limit);
            // The failed change of the pass before is still in memory, so the store is read afresh
            // from the untouched file.
            store = reload();
            ASSERT_EQ(bytes(), before);
            g_settingsLines.clear();
            saves = 0;
            bool limited = false, saved = true;
            {
                // Nothing is reported inside: a test log written to a file would meet the limit too.
                FileSizeLimit full{rlim_t(limit)};
                limited = full.ok();
                // This save comes through the listener and its result is lost there. The direct
                // call after it gives the result without raising the count, so one event is
                // expected.
                change(store);
                saved = file->save();
            }
            ASSERT_TRUE(limited);
            EXPECT_EQ(saves, 1);
            EXPECT_FALSE(saved);
            EXPECT_EQ(bytes(), before);
            EXPECT_TRUE(logHas("Settings not saved"));
            // Hidden files are listed too, so a partly written temporary file left behind would be
            // found.
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                      QStringList{SettingsFile::FILE_NAME});
            if (k == 0) {
                // With the limit lifted, the export tells how large the new file would have been.
                // The last check of the loop confirms it against a real save.
                newSize = file->exportSettings().value_or(QByteArray()).size();
                ASSERT_GT(newSize, before.size());
                // The cuts fall after one byte, after a page of 4096, at the old size, halfway
                // between old and new, and one byte short of the end. A cut that the new file
                // would not reach, or one already listed, is left out.
                for (const qint64 cut : {qint64(1), qint64(4096), qint64(before.size()),
                                         (before.size() + newSize) / 2, newSize - 1}) {
                    if (cut < newSize && !limits.contains(cut))
                        limits << cut;
                }
            }
        }

        // Without the limit the last complete file reads whole, and the next save goes through.
        store = reload();
        // Again the old number of entries: none of the failed changes reached the file.
        EXPECT_EQ(store->dataCallLog().size(), entries);
        ASSERT_EQ(store->classAccounts().size(), 1);
        EXPECT_EQ(store->classAccounts()[0]->username(), "5550100");
        change(store);
        EXPECT_EQ(bytes().size(), newSize);
    }
}

// Every character of the text may stand in an XML 1.0 document.
::testing::AssertionResult onlyXmlCharacters(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // A surrogate is fine as half of a pair, so a high one looks ahead for a low one and a low
        // one looks back for a high one. The bounds are tested first, which makes a half at either
        // end of the text count as alone.
        const bool pairHigh =
            QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const bool pairLow = QChar::isLowSurrogate(c) && i > 0 && text[i - 1].isHighSurrogate();
        // Below 0x20 XML 1.0 allows tab, line feed and carriage return. DEL is above that range
        // and passes.
        const bool bad = (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0xFFFE || c == 0xFFFF ||
                         (QChar::isSurrogate(c) && !pairHigh && !pairLow);
        if (bad)
            return ::testing::AssertionFailure() << "U+" << std::hex << int(c) << " at " << std::dec << i;
    }
    return ::testing::AssertionSuccess();
}

TEST_F(SettingsFileTest, CharactersXmlCannotCarryAreLeftOutOfTheFile)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is needed as an independent XML reader";
    file->load();
    SaveData *store = file->saveData();
    // Halves of a pair without their partner: valid in a QString, but with no meaning in UTF-8 or
    // XML.
    const QString loneHigh(QChar(0xD800)), loneLow(QChar(0xDC00));
    const QString nonCharacters = QString(QChar(0xFFFE)) + QChar(0xFFFF);
    // Characters that XML carries and the file keeps: line breaks and tabs (as references in attributes),
    // a pair of surrogates, DEL, the ends of the ranges beside the surrogates and the noncharacters.
    const QString kept = QStringLiteral("\t|\n|\r|\x7f|") + QString::fromUtf8("\xf0\x9f\x98\x80") +
                         QChar(0xD7FF) + QChar(0xE000) + QChar(0xFFFD);
    const QDateTime date(QDate(2026, 12, 24), QTime(9, 5, 7), Qt::UTC);
    // The caller's name and number as a server sent them.
    store->addCallToLog(CallLogData::create("Office", "5550100", "88121",
                                            "555\x01"
                                            "7777",
                                            "A\x01nn\x0b Lee", 75, date, "call", "x\x1f" + loneHigh + "y", "",
                                            "", "D-1", false));
    // Each field mixes characters that must go with ones that must stay, so dropping a whole field
    // or keeping too much would both be noticed.
    store->addAccount(std::make_shared<QVariantMap>(QVariantMap{{"nickname", "Off\x02ice" + loneLow},
                                                                {"username", "5550100"},
                                                                {"password", "p\x0bw" + nonCharacters + kept},
                                                                {"ringtone", "DEFAULT"},
                                                                {"isSelected", "true"}}));
    // The low half stands before the high one, so the two do not form a pair and both are dropped,
    // which leaves 5551.
    store->setCIDRingtone(QStringLiteral("555\x1b") + loneLow + loneHigh + "1", "DEFAULT");
    // The literal is split because a hex escape takes every hex digit that follows it; joined, the
    // digits of the number would become part of the escape.
    store->addMACLog("555\x01"
                     "2000",
                     "5550100\x0c");
    QVariantMap settings = store->dataSettings();
    settings.insert("transferLocations",
                    QVariantList{QVariantMap{{"ID", "0"}, {"name", "Desk\x0e"}, {"number", "1"}}});
    // Set before setDataSettings, so that the save raised by that call already writes it.
    MainData::MAIN_START_SECTION = QStringLiteral("Mail\x01"
                                                  "box");
    store->setDataSettings(settings);

    // The text made in memory is checked as well as the deciphered file, so both ways out of the
    // store are covered.
    EXPECT_TRUE(onlyXmlCharacters(file->currentDocumentText()));
    const QString onDisk = plainOnDisk();
    EXPECT_TRUE(onlyXmlCharacters(onDisk));

    // An XML reader that is neither ours nor Qt's (expat, through Python) reads the file's document.
    QProcess reader;
    // The script reads raw bytes, so the parser decodes them by the declaration in the document. A
    // character it does not accept raises an error, and Python then ends with an exit code other
    // than 0.
    reader.start(python, {"-c", R"(import sys, json, xml.etree.ElementTree as ET
d = ET.fromstring(sys.stdin.buffer.read())
print(json.dumps({"contact": d.find("callLog/log").get("contact"), "cid": d.find("callLog/log").get("cid"),
    "info": d.find("callLog/log").get("info"), "nickname": d.find("accounts/account").get("nickname"),
    "password": d.find("accounts/account").get("password"), "number": d.find("ringtoneLog/ringtone").get("number"),
    "to": d.find("mac_toLog/to").text, "my": d.find("mac_myLog/my").text,
    "location": d.find("settings/transferLocations/location").get("name"), "start": d.find("startSection").text}))
)"});
    ASSERT_TRUE(reader.waitForStarted(5000));
    reader.write(onDisk.toUtf8());
    // The script reads to the end of its input. Without closing the channel it would wait and the
    // next line would time out.
    reader.closeWriteChannel();
    ASSERT_TRUE(reader.waitForFinished(10000));
    // The reader's own error text is added to the failure, as it names the place in the document.
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    // Python's JSON output escapes everything beyond ASCII by default, so the values do not depend
    // on the console encoding.
    const QVariantMap seen = QJsonDocument::fromJson(reader.readAllStandardOutput()).toVariant().toMap();
    EXPECT_EQ(seen.value("contact").toString(), "Ann Lee");
    EXPECT_EQ(seen.value("cid").toString(), "5557777");
    EXPECT_EQ(seen.value("info").toString(), "xy");
    EXPECT_EQ(seen.value("nickname").toString(), "Office");
    // The control character and the noncharacters are gone, while line breaks and tabs came
    // through. Written raw in an attribute, they would have been turned into spaces by the reader.
    EXPECT_EQ(seen.value("password").toString(), "pw" + kept);
    EXPECT_EQ(seen.value("number").toString(), "5551");
    EXPECT_EQ(seen.value("to").toString(), "5552000");
    EXPECT_EQ(seen.value("my").toString(), "5550100");
    EXPECT_EQ(seen.value("location").toString(), "Desk");
    EXPECT_EQ(seen.value("start").toString(), "Mailbox");

    // A restart keeps every account and the entry.
    store = reload();
    EXPECT_FALSE(QFile::exists(dir.filePath(SettingsFile::UNREADABLE_NAME)));
    ASSERT_EQ(store->classAccounts().size(), 1);
    EXPECT_EQ(store->classAccounts()[0]->username(), "5550100");
    EXPECT_EQ(store->classAccounts()[0]->password(), "pw" + kept);
    ASSERT_EQ(store->dataCallLog().size(), 1);
    EXPECT_EQ(store->dataCallLog()[0]->value("contact").toString(), "Ann Lee");
    EXPECT_EQ(store->dataCallLog()[0]->value("date").toDateTime(), date);
    EXPECT_EQ(MainData::MAIN_START_SECTION, "Mailbox");

    // The writer of whole documents leaves them out too.
    SettingsFile::Node node;
    // Built by hand to reach the writer without a store: the attribute and the text both lose
    // their characters, and an element with text is written on one line.
    node.name = "data";
    node.attributes = {{"a", "x\x01" + loneLow}};
    node.text = "t\x0b" + nonCharacters + "u";
    EXPECT_EQ(SettingsFile::documentText(node),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<data a=\"x\">tu</data>");
}

TEST_F(SettingsFileTest, AFileAnOlderBuildWroteWithSuchCharactersLoadsWhole)
{
    // As an older writer left it: the characters raw in attributes and in text.
    QString older = QString::fromUtf8(fixture("golden.xml"));
    older.replace("contact=\"Unavailable\"", "contact=\"Un\x01"
                                             "avail\x0b"
                                             "able\"");
    older.replace("<to>5552000</to>", "<to>555\x1f"
                                      "2000</to>");
    older.replace("<startSection>Mailbox", QStringLiteral("<startSection>Mail") + QChar(0xFFFF) + "box");
    older.replace("nickname=\"Office\" username",
                  QStringLiteral("nickname=\"Off") + QChar(0xFFFE) + "ice\" username");
    // A replacement whose pattern is not found changes nothing and reports nothing. This catches
    // the case in which none of them matched the golden text.
    ASSERT_NE(older.toUtf8(), fixture("golden.xml"));
    const auto golden = SettingsFile::readTyped(QString::fromUtf8(fixture("golden.xml")));
    ASSERT_TRUE(golden);
    // Both readers must give exactly what the untouched document gives, so dropping the characters
    // may not shift or lose a neighbouring field.
    for (const auto &read : {SettingsFile::readTyped(older), SettingsFile::readTypedGeneral(older)}) {
        ASSERT_TRUE(read);
        ASSERT_EQ(read->callLog.size(), golden->callLog.size());
        for (qsizetype i = 0; i < golden->callLog.size(); ++i)
            EXPECT_EQ(*read->callLog[i], *golden->callLog[i]);
        ASSERT_EQ(read->accounts.size(), golden->accounts.size());
        for (qsizetype i = 0; i < golden->accounts.size(); ++i)
            EXPECT_EQ(*read->accounts[i], *golden->accounts[i]);
        EXPECT_EQ(read->macToLog, golden->macToLog);
        EXPECT_EQ(read->startSection, golden->startSection);
        EXPECT_EQ(read->settings.value("transferLocations"), golden->settings.value("transferLocations"));
    }

    // Enciphered as the file was, and plain: nothing set aside, everything there, and clean once saved.
    for (const bool enciphered : {true, false}) {
        SCOPED_TRACE(enciphered);
        const QByteArray bytesOfOlder = older.toUtf8();
        // Replaces the file that the pass before has saved, so both passes start from the older
        // text.
        write(enciphered ? independentCipher(bytesOfOlder, AppConfig::current().lockKey) : bytesOfOlder);
        g_settingsLines.clear();
        SaveData *store = reload();
        EXPECT_FALSE(QFile::exists(dir.filePath(SettingsFile::UNREADABLE_NAME)));
        // Leaving characters out is logged, so a load that changed the text does not go unnoticed.
        EXPECT_TRUE(logHas("read without them"));
        ASSERT_EQ(store->classAccounts().size(), 2);
        EXPECT_EQ(store->classAccounts()[0]->password(), "p&ss+word");
        ASSERT_EQ(store->dataCallLog().size(), 2);
        EXPECT_EQ(store->dataCallLog()[0]->value("contact").toString(), "Unavailable");
        EXPECT_EQ(store->dataMAC_toLog(), QStringList({"5552000", "5552001"}));
        EXPECT_EQ(MainData::MAIN_START_SECTION, "Mailbox");
        // In memory the document already equals the golden one, before a save has rewritten the
        // file.
        EXPECT_EQ(file->currentDocumentText().toUtf8(), fixture("golden.xml"));
        store->save();
        const QString saved = plainOnDisk();
        EXPECT_TRUE(onlyXmlCharacters(saved));
        EXPECT_TRUE(saved.contains("contact=\"Unavailable\"") && saved.contains("<to>5552000</to>") &&
                    saved.contains("<startSection>Mailbox</startSection>"));
    }
}

// Takes from this thread the power to pass over file permissions (a test run as root has it), so that a
// folder's mode binds it as it binds any user; nothing to take for another user.
class OwnPermissionsOnly {
public:
    OwnPermissionsOnly()
    {
        // A user other than root is taken to be bound by permissions already, so there is nothing
        // to drop and nothing to give back.
        if (::geteuid() != 0) {
            _ok = true;
            return;
        }
        // Version 3 of the interface splits 64 capability bits over two structures of 32, hence
        // the arrays of two. Process id 0 means the calling thread.
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        if (::syscall(SYS_capget, &header, _saved) != 0)
            return;
        __user_cap_data_struct reduced[2] = {_saved[0], _saved[1]};
        // The number divided by 32 picks the structure and the remainder picks the bit. Just the
        // effective set is reduced: the permitted set keeps the bits, and without them there the
        // destructor could not raise them again.
        for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            reduced[cap / 32].effective &= ~(1u << (cap % 32));
        // One result fills both flags: the test may go on, and there is something to restore. On a
        // failed call both stay false.
        _ok = _dropped = ::syscall(SYS_capset, &header, reduced) == 0;
    }
    ~OwnPermissionsOnly()
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        // Runs when the test's block is left, also through a failed ASSERT or a skip.
        if (_dropped)
            ::syscall(SYS_capset, &header, _saved);
    }
    bool ok() const { return _ok; }

private:
    __user_cap_data_struct _saved[2]{};
    bool _ok = false, _dropped = false;
};

TEST_F(SettingsFileTest, AFileThatCannotBeSetAsideIsNeverWrittenOver)
{
    const QByteArray original = independentCipher("<data><accounts/></data>", "QUJDRA"); // another key
    // Written while the folder still allows it; the mode is changed further down.
    write(original);
    const QByteArray folder = QFile::encodeName(dir.path());
    {
        // Without this a run as root would pass over the folder mode, set the file aside, and the
        // case would not arise.
        OwnPermissionsOnly own;
        if (!own.ok())
            GTEST_SKIP() << "file permissions cannot be made to bind this run";
        // A folder the run cannot change: the unreadable file stays where it is.
        ASSERT_EQ(::chmod(folder.constData(), 0500), 0);
        SaveData *store = reload();
        // Whatever the folder allows later in the run, the file is not written.
        ASSERT_EQ(::chmod(folder.constData(), 0700), 0);
        ASSERT_TRUE(store);
        EXPECT_TRUE(logHas("could not be kept aside"));
        EXPECT_TRUE(store->isNew());
        EXPECT_TRUE(MainData::CALLS_GROUP);
        // Raises a save at a time when the folder would accept one, so the refusal has to come
        // from the SettingsFile remembering the failure.
        store->addDefaultAccount("5550100", "pw");
        MainData::ANIMATE = false;
        EXPECT_FALSE(file->save());
        // Proves that saves were tried. Without it the unchanged bytes could mean that none was
        // asked for.
        EXPECT_GT(saves, 0);
        EXPECT_EQ(store->classAccounts().size(), 1); // the run goes on in memory
        EXPECT_EQ(bytes(), original);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{SettingsFile::FILE_NAME});
    }
    // The next run that can set it aside does.
    reload();
    EXPECT_EQ(bytes(SettingsFile::UNREADABLE_NAME), original);
}

TEST_F(SettingsFileTest, TheFileAndTheFolderItMakesAreTheOwnersAlone)
{
    // With this common mask a plainly created folder would get 0755 and a file 0644, so the
    // stricter modes checked below must be set by the code itself.
    const mode_t mask = ::umask(022);
    const QString folder = dir.filePath("made/private");
    // Neither part of this path exists yet, so the load has to create the folders before it writes
    // the defaults.
    file->setFolder(folder);
    file->load();
    EXPECT_EQ(modeOf(folder), 0700);
    EXPECT_EQ(modeOf(folder + "/" + SettingsFile::FILE_NAME), 0600);
    // A file that an older build left readable by others is the owner's alone after the next save.
    ASSERT_EQ(::chmod(QFile::encodeName(folder + "/" + SettingsFile::FILE_NAME).constData(), 0644), 0);
    // The mode has to be narrowed on a file that already exists, not just when it is first made.
    EXPECT_TRUE(file->save());
    EXPECT_EQ(modeOf(folder + "/" + SettingsFile::FILE_NAME), 0600);
    ::umask(mask);
}

TEST_F(SettingsFileTest, EntriesWrittenAsChildElementsLoadAndSurviveTheNextSave)
{
    // Fields stand as child elements, as attributes and as both in the same log entry, and the
    // ringtone entry has a child of its own name, which must be read as a field and not as another
    // entry.
    write(
        "<?xml version=\"1.0\"?>\n<data><accounts><account><nickname>Office</nickname>"
        "<username>5550100</username><password>pw</password><isSelected>true</isSelected>"
        "<silent>true</silent></account><account nickname=\"Home\" username=\"5550200\" password=\"x\"/>"
        "</accounts><callLog><log callID=\"7\"><contact>Ann</contact></log></callLog>"
        "<ringtoneLog><ringtone><number>5557777</number><ringtone>DEFAULT</ringtone></ringtone></ringtoneLog>"
        "</data>");
    // The first run reads the document above, the second the file that the first one saved. The
    // same checks hold in both, so nothing may be lost in the change of form.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        SaveData *store = reload();
        ASSERT_EQ(store->classAccounts().size(), 2);
        const auto office = store->classAccounts()[0];
        EXPECT_EQ(office->username(), "5550100");
        EXPECT_EQ(office->password(), "pw");
        EXPECT_TRUE(office->silent());
        // Just the first account carries the selection, and it must still be the selected one
        // after the save.
        EXPECT_EQ(store->selectedAccount(), office);
        EXPECT_EQ(store->classAccounts()[1]->username(), "5550200");
        ASSERT_EQ(store->dataCallLog().size(), 1);
        // One field came from an attribute and the next from a child element of the same entry.
        EXPECT_EQ(store->dataCallLog()[0]->value("callID").toString(), "7");
        EXPECT_EQ(store->dataCallLog()[0]->value("contact").toString(), "Ann");
        ASSERT_EQ(store->dataRingtoneLog().size(), 1);
        EXPECT_EQ(store->dataRingtoneLog()[0].toMap().value("number").toString(), "5557777");
        store->save(); // written as attributes, read by the fast reader at the second run
    }
    EXPECT_TRUE(plainOnDisk().contains("username=\"5550100\""));
}

} // namespace
