// The settings file as found on disk, plain or enciphered: loading it must neither crash nor lose what it
// loaded, and what is saved from it must load again with the same accounts and call log.
#include "FuzzSupport.h"
#include "data/MainData.h"
#include "data/SettingsFile.h"
#include "util/ParseUtil.h"
#include "util/XMLBlend.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cryptopp/blowfish.h>
#include <cryptopp/modes.h>

#include <cstdint>
#include <cstdlib>

namespace {

QTemporaryDir *g_dir = nullptr;
QString g_startSection;

// The file form of any bytes under the settings key (Blowfish ECB, PKCS#5, Base64), made here rather than
// with the code under test, so that bytes that are no UTF-8 reach the decipherer too.
QByteArray encipher(QByteArray plain)
{
    const QByteArray key = XMLBlend::keyBytes(AppConfig::current().lockKey);
    const int pad = 8 - int(plain.size() % 8);
    plain.append(pad, char(pad));
    CryptoPP::ECB_Mode<CryptoPP::Blowfish>::Encryption mode(
        reinterpret_cast<const CryptoPP::byte *>(key.constData()), size_t(key.size()));
    auto *bytes = reinterpret_cast<CryptoPP::byte *>(plain.data());
    mode.ProcessData(bytes, bytes, size_t(plain.size()));
    return plain.toBase64();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// What a save must keep: the accounts it writes (those with a number and a password), the number
// histories, the start section, and how many call-log, ringtone and transfer entries there are.
QStringList digest(const SaveData &store)
{
    QStringList out;
    for (const auto &account : store.dataAccounts()) {
        if (!account || !account->contains(AccountData::F_USERNAME) ||
            !account->contains(AccountData::F_PASSWORD))
            continue;
        for (const QString &field : {AccountData::F_NICKNAME, AccountData::F_USERNAME,
                                     AccountData::F_PASSWORD, AccountData::F_RINGTONE})
            out << field + QLatin1Char('=') + account->value(field).toString();
    }
    out << QStringLiteral("to:") + store.dataMAC_toLog().join(QLatin1Char('|'));
    out << QStringLiteral("my:") + store.dataMAC_myLog().join(QLatin1Char('|'));
    out << QStringLiteral("start:") + store.startSection();
    out << QStringLiteral("calls:%1 ringtones:%2 locations:%3")
               .arg(store.dataCallLog().size())
               .arg(store.dataRingtoneLog().size())
               .arg(store.dataSettings().value(SaveData::S_TRANSFER_LOCATIONS).toList().size());
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::initialize();
    ParseUtil::initialize();
    const QString shm = QStringLiteral("/dev/shm");
    g_dir = new QTemporaryDir(QDir(shm).exists() ? shm + QStringLiteral("/zdrvx-settings-fuzz-XXXXXX")
                                                 : QString());
    if (!g_dir->isValid())
        std::abort();
    g_startSection = MainData::MAIN_START_SECTION;
    return 0;
}

// The first byte picks the form: even, the rest is the file as it is; odd, the rest enciphered is the file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const bool enciphered = data[0] & 1;
    const QByteArray body(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const QString folder = g_dir->path();
    const QString unreadable = QDir(folder).filePath(SettingsFile::UNREADABLE_NAME);
    MainData::MAIN_START_SECTION = g_startSection;

    {
        SettingsFile file(folder);
        if (!writeFile(file.filePath(), enciphered ? encipher(body) : body))
            std::abort();
        QFile::remove(unreadable);
        file.load();
        SaveData *store = file.saveData();
        if (!store)
            std::abort();
        const bool refused = QFile::exists(unreadable);
        const QStringList before = digest(*store);

        // Whatever was taken (or the defaults put in its place) is written and must come back whole.
        if (!file.save())
            std::abort();
        QFile::remove(unreadable);
        SettingsFile again(folder);
        again.load();
        if (QFile::exists(unreadable) || !again.saveData() || digest(*again.saveData()) != before)
            std::abort();
        if (refused && !store->dataAccounts().isEmpty())
            std::abort(); // a refused file must not leave accounts behind
    }
    // Every loaded account starts its password check; with no web address set it fails without a request.
    fuzz::settle();
    MainData::LOG.clear();
    return 0;
}
