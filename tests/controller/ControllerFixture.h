#pragma once
// The controller in-process against the simulated server, on the real mobile surface in its window (1024 by
// 768): manual clock for every delay, real loopback sockets pumped by the waits, a private storage folder per
// test and a shell that records exit and browser.

#include "controller/MainController.h"
#include "controller/socket/MainSocket.h"
#include "controller/stage/MobileController.h"
#include "data/AccountData.h"
#include "data/CallData.h"
#include "data/MainData.h"
#include "data/SaveData.h"
#include "data/SettingsFile.h"
#include "dispatcher/MainDispatcher.h"
#include "event/MainEvent.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/shell/AppShell.h"
#include "platform/time/Clock.h"
#include "support/CtisimHarness.h"
#include "support/DisplayFixture.h"
#include "support/StoredSettings.h"
#include "util/PackageInfo.h"
#include "view/main/MobileWindow.h"
#include "view/main/mobile/PlaceholderCards.h"
#include "view/widget/ItemClasses.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class RecordingShell : public AppShell {
public:
    int exits = 0;
    QList<QUrl> opened;
    void exit(int) override { ++exits; }
    bool openUrl(const QUrl &url) override
    {
        opened.append(url);
        return true;
    }
};

// One account line of a plain settings document.
struct SeedAccount {
    QString number;
    QString nickname;
    bool selected = false;
    QString password = QStringLiteral("pw");
};

class ControllerFixture : public DisplayFixture {
protected:
    QSize stageSize() const override { return {1024, 768}; }

    void SetUp() override
    {
        DisplayFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        shell.setStorageFolder(dir.path());
        AppShell::setInstance(&shell);
        surfaceStage = &stage();
        // As the entry does: the item classes first, and the controller makes the surface once it holds the
        // settings store.
        ItemClasses::registerAll();
        MainController::setSurfaceFactory([](Stage *s) {
            return std::make_unique<MobileWindow>(s, MainController::getInstance()->saveData());
        });
    }

    void TearDown() override
    {
        MainController::destroyInstance();
        MainController::setSurfaceFactory({});
        adapter.reset();
        MainDispatcher::reset();
        AppShell::setInstance(nullptr);
        MainData::reset();
        DisplayFixture::TearDown();
    }

    // The simulated peer with SCENARIO, then the configuration of both sides.
    void startServer(const CtiScenario &scenario = {})
    {
        QString error;
        ASSERT_TRUE(sim.start(scenario, &error)) << error.toStdString();
        MainData::applyConfig(sim.config());
        MainData::INTERNET_ACCESS = true;
    }

    // A plain settings document with ACCOUNTS, which the adapter accepts and enciphers at its next save.
    void seedSettings(const QList<SeedAccount> &accounts, const QString &extra = {})
    {
        QString doc = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<data>\n  <settings>\n"
                                     "    <transferLocations>\n"
                                     "      <location ID=\"0\" name=\"Desk\" number=\"5550001\"/>\n"
                                     "    </transferLocations>\n    <bolAnimated>true</bolAnimated>\n"
                                     "  </settings>\n");
        doc += extra;
        doc += QStringLiteral("  <accounts>\n");
        for (const auto &a : accounts) {
            doc += QStringLiteral(
                       "    <account nickname=\"%1\" username=\"%2\" password=\"%3\" ringtone=\"DEFAULT\" "
                       "isSelected=\"%4\" autoPlayWC=\"true\" autoGetWC=\"true\" "
                       "showAccountStatus=\"true\" showCallStatus=\"true\" silent=\"false\" "
                       "popOutlookContact=\"false\"/>\n")
                       .arg(a.nickname, a.number, a.password, a.selected ? "true" : "false");
        }
        doc += QStringLiteral("  </accounts>\n  <startSection>About</startSection>\n</data>\n");
        QFile f(settingsPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(doc.toUtf8());
    }

    // A server that lets everybody in, the accounts Office (1001, selected) and Home (1002), and the
    // application started on them; the logins are still under way.
    void startOfficeAndHome()
    {
        CtiScenario s;
        s.fallback.login = QStringLiteral("PASS");
        startServer(s);
        seedSettings({{"1001", "Office", true}, {"1002", "Home"}});
        startApp();
    }

    // Adapter, then controller, as the application entry builds them; every event of the bus is recorded.
    void startApp()
    {
        for (const QString &type : watchedTypes())
            MainDispatcher::addEventListener(type, [this, type](const BasicEvent &e) {
                events.append({type, e.details()});
            });
        adapter = std::make_unique<MobileController>(
            surfaceStage, PackageInfo::thisBuild(), shell,
            [this](const QUrl &, std::function<void(bool)> done) { done(internetUp); });
        adapter->initialize();
        Clock::instance().runDue();
        controller()->initialize(adapter.get());
    }

    static QStringList watchedTypes()
    {
        return {MainEvent::ACCOUNT_LOGINS_COMPLETE,
                MainEvent::RECONNECT_SHOW,
                MainEvent::RECONNECT_HIDE,
                MainEvent::RECONNECT_UPDATE,
                MainEvent::CALLS_STARTED,
                MainEvent::CALLS_ENDED,
                MainEvent::RESTORE_CALLS_HIDE,
                MainEvent::RECEIVE_CALL_LOG,
                MainEvent::RECEIVE_CALL_LOG_UPDATE,
                MainEvent::NOTIFY_MSG,
                MainEvent::MAKE_A_CALL_RESULT,
                MainEvent::ACCOUNT_CHANGED,
                MainEvent::UPDATE_APP,
                MainEvent::UPDATE_FORCE_APP,
                MainEvent::TRANSFER_OPTIONS_RESPONSE};
    }

    MainController *controller() { return MainController::getInstance(); }
    SaveData *store() { return controller()->saveData(); }
    MobileWindow *surface() { return dynamic_cast<MobileWindow *>(controller()->surface()); }
    // The call card of that reference number on the surface, or null.
    MobileWindow::CallCard *card(const QString &id) { return surface()->callCard(id); }
    // The reference numbers of the call cards in the order they were added.
    QStringList callOrder()
    {
        QStringList ids;
        for (const auto &c : surface()->callCards())
            ids.append(c ? c->data()->ID() : QString());
        return ids;
    }
    CtiServer &server() { return sim.server(); }
    QString settingsPath() const { return dir.filePath(SettingsFile::FILE_NAME); }

    // Pumps the event loop (real time, the clock stands still) until pred holds.
    static bool waitUntil(const std::function<bool()> &pred, int timeoutMs = 5000)
    {
        QElapsedTimer t;
        t.start();
        while (!pred()) {
            if (t.elapsed() > timeoutMs)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QTest::qWait(5);
        }
        return true;
    }
    // Lets the loop run a little so that what would happen, happens (for checks that something did not).
    static void settle(int ms = 150) { QTest::qWait(ms); }
    static void advance(qint64 ms) { Clock::instance().advance(ms); }

    int count(const QString &type) const
    {
        return static_cast<int>(
            std::count_if(events.cbegin(), events.cend(), [&](const auto &e) { return e.first == type; }));
    }
    QStringList updates() const
    {
        QStringList texts;
        for (const auto &e : events) {
            if (e.first == MainEvent::RECONNECT_UPDATE)
                texts.append(e.second.value(QStringLiteral("msg")).toString());
        }
        return texts;
    }
    QVariantMap lastDetails(const QString &type) const
    {
        for (auto it = events.crbegin(); it != events.crend(); ++it) {
            if (it->first == type)
                return it->second;
        }
        return {};
    }
    int received(const QString &pattern)
    {
        const QRegularExpression re(pattern);
        int n = 0;
        for (const auto &m : sim.server().received())
            n += re.match(m).hasMatch() ? 1 : 0;
        return n;
    }
    bool waitReceived(const QString &pattern, int times = 1)
    {
        return waitUntil([&] { return received(pattern) >= times; });
    }
    // Waits for the chain of logins to be complete N times in the run.
    bool waitLoginsComplete(int n = 1)
    {
        return waitUntil([&] { return count(MainEvent::ACCOUNT_LOGINS_COMPLETE) >= n; });
    }

    // The settings file read back from disk as the store would type it, once a save that waits for the
    // event loop's turn is written.
    std::optional<SaveData::BaseData> readBack() const
    {
        if (adapter)
            adapter->flush();
        return readStoredSettings(settingsPath(), SaveData::LOCK_KEY(), PlainSettings::Accept);
    }

    QTemporaryDir dir;
    RecordingShell shell;
    CtisimHarness sim;
    bool internetUp = true; // what the reachability probe finds
    // The adapter's stage, which the controller hands to the surface factory: the fixture's own.
    Stage *surfaceStage = nullptr;
    std::unique_ptr<MobileController> adapter;
    QList<QPair<QString, QVariantMap>> events;
};
