// Load and save of the settings file with 10,000 call-log entries and 10 accounts; each must stay under 100
// ms.
#include "data/MainData.h"
#include "data/SaveData.h"
#include "data/SettingsFile.h"
#include "dispatcher/MainDispatcher.h"
#include "event/MainEvent.h"
#include "platform/time/Clock.h"
#include "util/AppConfig.h"
#include "util/XMLBlend.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

// Milliseconds of CPU used by the calling thread (unaffected by other work on a busy machine).
double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    // Seconds and nanoseconds are joined into milliseconds: 1 s and 500,000,000 ns give 1000 + 500
    // = 1500. A caller takes two readings on the same thread and uses the difference.
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Sorts its own copy, so the caller's list keeps its run order. Fifteen values give index 15 / 2 =
// 7, the eighth smallest; an even count gives the upper of the two middle values. The list must
// hold at least one value.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Clock::useManual();
    AppConfig::setCurrent(AppConfig::generate("127.0.0.1", 7399, "http://127.0.0.1:9"));
    MainData::applyConfig(AppConfig::current());
    QTemporaryDir dir;

    {
        SettingsFile file(dir.path());
        file.load();
        SaveData *store = file.saveData();
        SaveData::BaseData data = store->baseData();
        const QDateTime start(QDate(2026, 1, 1), QTime(8, 0));
        // Entry i goes to account i % 10, whose number matches a username appended below. Calls
        // start 97 s apart, so the last comes 9999 * 97 = 969,903 s, about 11 days, after the
        // first. The & and < in names and links are characters that XML has to escape.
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
        // The entries were appended to a local copy; they must be handed back to the store before
        // the save, or the file would lack them.
        store->updateBaseData(data);
        file.save();
    }

    constexpr int runs = 15;
    std::vector<double> loads, saves, loadCpu, saveCpu;
    qint64 bytes = 0;
    for (int i = 0; i < runs; ++i) {
        // The reset and the construction come before the timer starts, so neither counts as
        // loading. From the second run on, the file loaded is the one the previous run saved.
        MainDispatcher::reset();
        SettingsFile file(dir.path());
        QElapsedTimer timer;
        timer.start();
        double cpu = threadCpuMs();
        file.load();
        loads.push_back(timer.nsecsElapsed() / 1e6);
        loadCpu.push_back(threadCpuMs() - cpu);
        // Checked once both load figures are taken, so the check costs them nothing. Exit code 2
        // marks a run that did not work, apart from 1 for a missed limit.
        if (file.saveData()->dataCallLog().size() != 10000 || file.saveData()->classAccounts().size() != 10) {
            std::fprintf(stderr, "settings did not load whole\n");
            return 2;
        }
        timer.restart();
        cpu = threadCpuMs();
        if (!file.save()) {
            std::fprintf(stderr, "save failed\n");
            return 2;
        }
        saves.push_back(timer.nsecsElapsed() / 1e6);
        saveCpu.push_back(threadCpuMs() - cpu);
        bytes = QFileInfo(file.filePath()).size();
    }
    // Where a load goes, part by part, on the same file (the rest is reading the file and applying).
    QFile stored(QDir(dir.path()).filePath(SettingsFile::FILE_NAME));
    stored.open(QIODevice::ReadOnly);
    // Read once, ahead of the loop, which keeps disk time out of the part figures.
    const QByteArray cipher = stored.readAll();
    std::vector<double> deciphers, reads, enciphers;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        const auto text = XMLBlend::decryptBytes(cipher, SaveData::LOCK_KEY());
        deciphers.push_back(timer.nsecsElapsed() / 1e6);
        timer.restart();
        // A failed decipher becomes an empty result here, so the check below ends the run before
        // text is dereferenced again.
        const auto typed = text ? SettingsFile::readTyped(*text) : std::nullopt;
        reads.push_back(timer.nsecsElapsed() / 1e6);
        if (!typed || typed->callLog.size() != 10000) {
            std::fprintf(stderr, "settings file did not read whole\n");
            return 2;
        }
        // Converted before the timer restarts, so the encipher figure leaves the conversion out.
        const QByteArray utf8 = text->toUtf8();
        timer.restart();
        XMLBlend::encryptBytes(utf8, SaveData::LOCK_KEY());
        enciphers.push_back(timer.nsecsElapsed() / 1e6);
    }
    const double load = median(loads), save = median(saves);
    std::printf("settings file: %lld bytes, 10000 call-log entries, 10 accounts\n",
                static_cast<long long>(bytes));
    // The cipher's worker threads are not in the main thread's CPU figure.
    std::printf("load  median %.1f ms (limit 100), main thread CPU %.1f ms\n", load, median(loadCpu));
    std::printf("save  median %.1f ms (limit 100), main thread CPU %.1f ms\n", save, median(saveCpu));
    std::printf("parts median: decipher %.1f ms, read %.1f ms, encipher %.1f ms\n", median(deciphers),
                median(reads), median(enciphers));
    // Only the wall-clock medians decide, and a median of exactly 100 ms already fails.
    return load < 100 && save < 100 ? 0 : 1;
}
