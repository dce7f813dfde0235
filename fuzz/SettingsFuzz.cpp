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

int savedAccounts(const SaveData &store)
{
    int count = 0;
    for (const auto &account : store.dataAccounts()) {
        if (account && account->contains(AccountData::F_USERNAME) &&
            account->contains(AccountData::F_PASSWORD))
            ++count;
    }
    return count;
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
        const int accounts = savedAccounts(*store);
        const qsizetype calls = store->dataCallLog().size();

        // Whatever was taken (or the defaults put in its place) is written and must come back whole.
        if (!file.save())
            std::abort();
        QFile::remove(unreadable);
        SettingsFile again(folder);
        again.load();
        if (QFile::exists(unreadable) || !again.saveData() || savedAccounts(*again.saveData()) != accounts ||
            again.saveData()->dataCallLog().size() != calls)
            std::abort();
        if (refused && accounts != 0)
            std::abort(); // a refused file must not leave accounts behind
    }
    MainData::LOG.clear();
    return 0;
}
