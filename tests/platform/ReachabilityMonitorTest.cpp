// ReachabilityMonitor: rhythm and notifications on the virtual clock with a scripted probe, then the
// HTTP probe against a local server and a closed port.
#include "platform/net/ReachabilityMonitor.h"
#include "platform/time/Clock.h"
#include "support/TinyHttpServer.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <functional>
#include <vector>

namespace {
struct ScriptedProbe {
    int probes = 0;
    std::function<void(bool)> pending;
    ReachabilityMonitor::Prober prober()
    {
        return [this](const QUrl &, std::function<void(bool)> done) {
            ++probes;
            pending = std::move(done);
        };
    }
    void answer(bool up)
    {
        auto done = std::move(pending);
        pending = nullptr;
        ASSERT_TRUE(done);
        done(up);
    }
};
} // namespace

TEST(ReachabilityMonitor, NotifiesFirstResultAndEveryChangeOnItsOwnRhythm)
{
    Clock &clock = Clock::useManual();
    ScriptedProbe probe;
    std::vector<bool> notices;
    {
        ReachabilityMonitor m(QUrl(QStringLiteral("http://probe.example/")));
        m.setProber(probe.prober());
        m.onStatus = [&](bool up) { notices.push_back(up); };
        m.start();
        EXPECT_EQ(probe.probes, 1) << "probes at once";
        EXPECT_FALSE(m.available().has_value());
        probe.answer(true);
        EXPECT_EQ(notices, std::vector<bool>{true});

        // Up: the next probe is due after the interval and goes along with the clock's next wake-up then (a
        // heartbeat), or at the end of its tolerance; it never wakes an idle process on its own.
        clock.callLater(ReachabilityMonitor::INTERVAL_UP_MS - 1, nullptr, [] {});
        clock.advance(ReachabilityMonitor::INTERVAL_UP_MS - 1);
        EXPECT_EQ(probe.probes, 1) << "a wake-up before it is due";
        clock.advance(ReachabilityMonitor::UP_TOLERANCE_MS);
        EXPECT_EQ(probe.probes, 1) << "nothing else woke the clock";
        clock.advance(1);
        EXPECT_EQ(probe.probes, 2) << "at the end of the tolerance";
        probe.answer(true);
        EXPECT_EQ(notices.size(), 1u) << "no change, no notice";

        clock.callLater(ReachabilityMonitor::INTERVAL_UP_MS + 5000, nullptr, [] {});
        clock.advance(ReachabilityMonitor::INTERVAL_UP_MS + 5000);
        EXPECT_EQ(probe.probes, 3) << "along with the next wake-up";
        probe.answer(false);
        EXPECT_EQ(notices, (std::vector<bool>{true, false}));
        EXPECT_EQ(m.available(), std::optional<bool>(false));

        // Down: probes more often, and a probe that never answers counts as down.
        clock.advance(ReachabilityMonitor::INTERVAL_DOWN_MS);
        EXPECT_EQ(probe.probes, 4);
        clock.advance(ReachabilityMonitor::PROBE_TIMEOUT_MS);
        EXPECT_EQ(notices.size(), 2u);
        probe.answer(true); // too late: ignored
        EXPECT_EQ(notices.size(), 2u);

        clock.advance(ReachabilityMonitor::INTERVAL_DOWN_MS);
        EXPECT_EQ(probe.probes, 5);
        probe.answer(true);
        EXPECT_EQ(notices, (std::vector<bool>{true, false, true}));

        m.stop();
        clock.advance(10 * ReachabilityMonitor::INTERVAL_UP_MS);
        EXPECT_EQ(probe.probes, 5) << "a stopped monitor does not probe";
    }
    EXPECT_EQ(clock.pendingCount(), 0) << "nothing left scheduled";
    Clock::useReal();
}

TEST(ReachabilityMonitor, HttpProbe)
{
    Clock::useManual();
    TinyHttpServer http;
    http.setAnswer(QStringLiteral("/ping"), 200, "ok");
    http.setAnswer(QStringLiteral("/nohead"), 405, "");
    const struct {
        QString url;
        bool up;
    } cases[] = {
        {http.url(QStringLiteral("/ping")), true},
        {http.url(QStringLiteral("/nohead")), false}, // asks again with GET, which is also refused
        {http.url(QStringLiteral("/missing")), false},
        {QStringLiteral("http://127.0.0.1:1/"), false},
        {QString(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        ReachabilityMonitor m{QUrl(c.url)};
        QSignalSpy spy(&m, &ReachabilityMonitor::statusChanged);
        m.start();
        if (spy.isEmpty())
            ASSERT_TRUE(spy.wait(5000));
        EXPECT_EQ(spy.first().first().toBool(), c.up);
    }
    EXPECT_EQ(http.hits(QStringLiteral("/nohead")), 2);
    Clock::useReal();
}
