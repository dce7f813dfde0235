// Messages per second through the server link's packet path: scramble, unscramble and parse, for a call
// start, a status and a login. Prints the median of repeated runs; exits non-zero below the target.

#include "data/MainData.h"
#include "util/AppConfig.h"
#include "util/Blender.h"
#include "util/ParseUtil.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr double TARGET_ROUND_TRIPS = 200000;
// An odd count gives rate() a true middle value: of 7 sorted rates it takes index 3.
constexpr int RUNS = 7;
constexpr int MESSAGES_PER_RUN = 100000;

struct Message {
    const char *name;
    QString text;
};

// Median messages per second of FN over RUNS runs.
double rate(const std::function<void(int)> &fn)
{
    std::vector<double> rates;
    fn(MESSAGES_PER_RUN / 10); // warm-up
    // Each run is timed on its own, so a single disturbed run lands at an end of the sorted list
    // and barely moves the median. With the untimed warm-up, one measurement handles 10000 + 7 *
    // 100000 = 710000 messages.
    for (int r = 0; r < RUNS; ++r) {
        QElapsedTimer t;
        t.start();
        fn(MESSAGES_PER_RUN);
        // Nanoseconds become seconds first: 100000 messages in 0.25 s count as 400000 per second.
        rates.push_back(MESSAGES_PER_RUN / (t.nsecsElapsed() / 1e9));
    }
    std::sort(rates.begin(), rates.end());
    return rates[rates.size() / 2];
}

qsizetype g_sink = 0; // read at the end so the work is not optimised away

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The configuration is made current before reloadConfig(), the same order
    // prepareAppAgainstSim() keeps.
    AppConfig::setCurrent(
        AppConfig::generate(QStringLiteral("127.0.0.1"), 7399, QStringLiteral("http://127.0.0.1:1")));
    Blender::reloadConfig();
    ParseUtil::initialize();

    const Message messages[] = {
        {"CALLSTART",
         QStringLiteral("|CALLSTART|5559876543|8881234567|sys07|p4242|5551234567|Jane Q Public|D99123|")},
        {"STATUS",
         QStringLiteral("|STATUS|5559876543|8881234567|sys07|p4242|5551234567|CONNECT|5550001111||")},
        {"login",
         QStringLiteral("LOGI1|5551234567|secret|1.0.0  Linux 6.1 /home/ann  10.0.0.5|Sat Dec 26 00:15:48 "
                        "GMT+0000 2026|LOGGEDIN|")},
    };

    bool ok = true;
    std::printf("%-10s %14s %14s %14s %14s\n", "message", "blend/s", "unblend/s", "parse/s", "roundtrip/s");
    for (const Message &m : messages) {
        // Blended once, outside the clock, so that the unblend rate contains no blending time.
        const QByteArray packet = *Blender::blend(m.text);
        const double blend = rate([&](int n) {
            for (int i = 0; i < n; ++i)
                g_sink += Blender::blend(m.text)->size();
        });
        const double unblend = rate([&](int n) {
            for (int i = 0; i < n; ++i)
                g_sink += Blender::unblend(packet)->size();
        });
        const double parse = rate([&](int n) {
            for (int i = 0; i < n; ++i)
                g_sink += ParseUtil::parse(m.text).size();
        });
        // Each step works on the output of the one before, so their costs add up: steps that reach
        // 1000000, 1000000 and 500000 per second alone take 1 + 1 + 2 microseconds together, about
        // 250000 round trips per second.
        const double roundTrip = rate([&](int n) {
            for (int i = 0; i < n; ++i) {
                const auto p = Blender::blend(m.text);
                g_sink += ParseUtil::parse(*Blender::unblend(*p)).size();
            }
        });
        std::printf("%-10s %14.0f %14.0f %14.0f %14.0f\n", m.name, blend, unblend, parse, roundTrip);
        // Only the round trip is held to the target. One slow message kind is enough for exit code
        // 1, but the loop goes on so that every row is printed.
        if (roundTrip < TARGET_ROUND_TRIPS)
            ok = false;
    }
    MainData::LOG.clear();
    if (g_sink == 42)
        std::printf(" \n");
    std::printf("target: %.0f round trips per second: %s\n", TARGET_ROUND_TRIPS, ok ? "met" : "NOT met");
    return ok ? 0 : 1;
}
