/*
 * Times the stages of loading and saving a settings file that it first writes itself, with 10,000
 * calls and 10 accounts, into a temporary folder. The first argument picks what follows: "parse"
 * deciphers once and repeats the typed read, "save" loads once and repeats the save, and "none"
 * stops after the setup. These three print no timings, so they have to be measured from outside
 * the process. Without one of them, three rounds print the time of a whole load and save and then
 * of each stage.
 */
#include <cstdlib>
// scratch: phase timings
#include "data/MainData.h"
#include "data/SaveData.h"
#include "data/SettingsFile.h"
#include "util/XMLBlend.h"
#include "util/AppConfig.h"
#include "platform/time/Clock.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include "data/CallLogData.h"
#include <cstdio>
int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    AppConfig::setCurrent(AppConfig::generate("127.0.0.1", 7399, "http://127.0.0.1:9"));
    MainData::applyConfig(AppConfig::current());
    Clock::useManual();
    QTemporaryDir dir;
    {
        SettingsFile file(dir.path());
        file.load();
        SaveData *store = file.saveData();
        SaveData::BaseData data = store->baseData();
        const QDateTime start(QDate(2026, 1, 1), QTime(8, 0));
        for (int i = 0; i < 10000; ++i)
            data.callLog.append(CallLogData::create(
                "Office " + QString::number(i % 10), "555010" + QString::number(i % 10),
                QString::number(880000 + i), "555" + QString::number(1000000 + i),
                "Caller & Co <" + QString::number(i) + ">", i % 600, start.addSecs(i * 97), "call", "",
                "10.0.0.9", "http://audio/x?a=" + QString::number(i) + "&b=2", "D-" + QString::number(i),
                i % 3 == 0));
        for (int i = 0; i < 10; ++i)
            data.accounts.append(
                SaveData::defaultAccountRecord("555010" + QString::number(i), "pw" + QString::number(i)));
        store->updateBaseData(data);
        file.save();
    }
    // These bytes stay the setup's own file for all later stages, even though the rounds below
    // save over it.
    QFile f(dir.path() + "/settings.xml"); f.open(QIODevice::ReadOnly); QByteArray b = f.readAll();
    QByteArray key = SaveData::LOCK_KEY().toLatin1();
    if (argc > 1 && QByteArray(argv[1]) == "parse") {
        auto text = XMLBlend::decryptBytes(b, QString::fromLatin1(key));
        // The environment variable N sets the number of passes: unset gives 20, and text that is
        // not a number gives 0, so no pass at all.
        for (int r = 0; r < (getenv("N") ? atoi(getenv("N")) : 20); ++r) SettingsFile::readTyped(*text);
        return 0;
    }
    if (argc > 1 && QByteArray(argv[1]) == "none") return 0;
    if (argc > 1 && QByteArray(argv[1]) == "save") {
        SettingsFile sf(dir.path());
        sf.load();
        for (int r = 0; r < (getenv("N") ? atoi(getenv("N")) : 20); ++r) sf.save();
        return 0;
    }
    for (int r = 0; r < 3; ++r) {
    {
        // The timer starts before the SettingsFile is built, so its construction is part of the
        // load figure.
        QElapsedTimer lt; lt.start();
        SettingsFile sf(dir.path());
        sf.load();
        double l = lt.nsecsElapsed()/1e6; lt.restart();
        sf.save();
        std::printf("load %.1f save %.1f\n", l, lt.nsecsElapsed()/1e6);
    }
    QElapsedTimer t; t.start();
    auto dec = QByteArray::fromBase64(b);
    double b64 = t.nsecsElapsed()/1e6; t.restart();
    // Takes the stored bytes b, not the decoded dec, so any decoding they need is counted in d as
    // well as in b64.
    auto text = XMLBlend::decryptBytes(b, QString::fromLatin1(key));
    double d = t.nsecsElapsed()/1e6; t.restart();
    auto typed = SettingsFile::readTyped(*text);
    double p = t.nsecsElapsed()/1e6; t.restart();
    // Reads the same text as readTyped just above, so the two times can be compared directly.
    auto typed2 = SettingsFile::readTypedGeneral(*text);
    // The elapsed time is taken before printing and the timer restarts after it, so the output is
    // charged to neither stage.
    std::printf("general %.1f ms\n", t.nsecsElapsed()/1e6); t.restart();
    QByteArray u = text->toUtf8();
    double u8 = t.nsecsElapsed()/1e6; t.restart();
    auto enc = XMLBlend::encryptBytes(u, QString::fromLatin1(key));
    double e = t.nsecsElapsed()/1e6; t.restart();
    // Encodes dec, the bytes decoded at the top of the round, and so times the reverse step on the
    // same data without any cipher work.
    auto e64 = dec.toBase64();
    double eb = t.nsecsElapsed()/1e6;
    std::printf("b64dec %.1f decrypt(all) %.1f parse %.1f toUtf8 %.1f encrypt(all) %.1f b64enc %.1f entries %lld\n", b64, d, p, u8, e, eb, (long long)typed->callLog.size());
    }
}
