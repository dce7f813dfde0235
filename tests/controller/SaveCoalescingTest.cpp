// Saving the settings file: every change raises SAVE, but what changes while one packet, one connection loss
// or one turn of the event loop is handled goes to disk in one write, built off the UI thread; writes keep
// their order and whatever waits is written before the application ends.
#include "controller/ControllerFixture.h"

#include "data/CallLogData.h"

namespace {

// The counting tests first flush, so that writes left over from the start-up are already in
// writeCount(), then cause the changes, let the due save run and flush again before they compare.
// Skipping the first flush would mix earlier saves into the difference.
class SaveCoalescingTest : public ControllerFixture {
protected:
    SettingsFile &file() { return adapter->settingsFile(); }
    // A file that cannot be opened reads as empty, so a missing file and an empty one compare
    // equal here.
    QByteArray bytesOnDisk() const
    {
        QFile f(settingsPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The index makes both numbers unique: entry(7) gets 3000000007 and 800007. The LL suffix
    // keeps the sum in 64 bits, as 3000000000 does not fit a 32-bit int.
    static CallLogData::Entry entry(int i)
    {
        return CallLogData::create(QStringLiteral("Office"), QStringLiteral("1001"),
                                   QString::number(3000000000LL + i), QStringLiteral("5551234"),
                                   QStringLiteral("Ann"), 12,
                                   QDateTime(QDate(2026, 12, 26), QTime(9, 0), Qt::UTC),
                                   QStringLiteral("CONNECT"), {}, {}, {}, QString::number(800000 + i), false);
    }
};

TEST_F(SaveCoalescingTest, ALossWithManyLiveCallsEndsThemAllInOneWrite)
{
    startOfficeAndHome();
    ASSERT_TRUE(waitLoginsComplete());
    constexpr int kCalls = 50;
    // Odd calls go to 1001 and even ones to 1002, 25 each, so the loss hits two accounts at once.
    // The index is padded to two digits: call 7 comes from 5550007.
    for (int i = 0; i < kCalls; ++i)
        server().callStart(
            server().newCall(i % 2 ? "1001" : "1002", QStringLiteral("55500%1").arg(i, 2, 10, QChar('0'))));
    ASSERT_TRUE(waitUntil([&] { return surface()->calls().size() == kCalls; }));
    ASSERT_TRUE(adapter->flush());
    const QByteArray before = bytesOnDisk();
    const int writes = file().writeCount();

    server().closeConnection();
    // The reconnect notice marks the loss as handled. The save it raised must still be pending at
    // this point, which is what lets 50 log entries share one write.
    ASSERT_TRUE(waitUntil([&] { return count(MainEvent::RECONNECT_SHOW) == 1; }));
    EXPECT_TRUE(surface()->calls().isEmpty());
    EXPECT_EQ(count(MainEvent::RECEIVE_CALL_LOG), kCalls);
    EXPECT_EQ(file().writeCount(), writes) << "nothing is written while the loss is handled";
    EXPECT_EQ(bytesOnDisk(), before);
    EXPECT_TRUE(file().isSavePending());

    Clock::instance().runDue(); // the event loop's next turn
    // No longer pending means handed to the writer, not yet on disk; the flush below waits for the
    // write before the count and the file are read.
    EXPECT_FALSE(file().isSavePending());
    ASSERT_TRUE(adapter->flush());
    EXPECT_EQ(file().writeCount(), writes + 1);
    const auto back = readBack();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->callLog.size(), kCalls);
}

TEST_F(SaveCoalescingTest, AnEndAndItsEndStatusAreOneWrite)
{
    startOfficeAndHome();
    ASSERT_TRUE(waitLoginsComplete());
    const CtiCall call = server().newCall("1001", "5551234", "Ann");
    server().callStart(call);
    ASSERT_TRUE(waitUntil([&] { return surface()->calls().size() == 1; }));
    ASSERT_TRUE(adapter->flush());
    const int writes = file().writeCount();

    server().callEnd(call);
    server().callEndStatus(call, QStringLiteral("Voicemail left"));
    // The log update comes from the second packet, so both changes are in before runDue releases
    // the save. Running the clock earlier could split them into two writes.
    ASSERT_TRUE(waitUntil([&] { return count(MainEvent::RECEIVE_CALL_LOG_UPDATE) == 1; }));
    Clock::instance().runDue();
    ASSERT_TRUE(adapter->flush());
    EXPECT_EQ(file().writeCount(), writes + 1);
    const auto back = readBack();
    ASSERT_TRUE(back);
    ASSERT_EQ(back->callLog.size(), 1);
    EXPECT_EQ(back->callLog[0]->value("info").toString(), "Voicemail left");
}

TEST_F(SaveCoalescingTest, LaterStatesAreNeverOverwrittenByEarlierOnes)
{
    startOfficeAndHome();
    ASSERT_TRUE(waitLoginsComplete());
    // Long enough a log that the writer is still busy when the next turns hand it newer states.
    QList<CallLogData::Entry> log;
    for (int i = 0; i < 10000; ++i)
        log.append(entry(i));
    store()->setDataCallLog(log);
    const int writes = file().writeCount();
    constexpr int kTurns = 12;
    for (int i = 0; i < kTurns; ++i) {
        // Each round raises a save, changes the first entry in place and hands the state over
        // without waiting for the writer.
        store()->setDataMAC_toLog({QString::number(i)});
        // Changed in place after the state was handed over: the write under way keeps what it was given.
        store()->dataCallLog().first()->insert(QStringLiteral("info"), QStringLiteral("turn %1").arg(i));
        Clock::instance().runDue();
    }
    store()->updateCallToLog(store()->dataCallLog().first());
    ASSERT_TRUE(adapter->flush());
    const int made = file().writeCount() - writes;
    EXPECT_GE(made, 1);
    // Twelve turns hand over at most twelve states and the last update adds one, so 13 is the
    // ceiling. The exact number depends on how far the writer has got.
    EXPECT_LE(made, kTurns + 1);
    const auto back = readBack();
    ASSERT_TRUE(back);
    // The last turn is number 11, so the file must hold "11" and "turn 11". An older state written
    // late would leave a smaller number.
    EXPECT_EQ(back->macToLog, QStringList{QString::number(kTurns - 1)});
    ASSERT_EQ(back->callLog.size(), 10000);
    EXPECT_EQ(back->callLog.first()->value("info").toString(), QStringLiteral("turn %1").arg(kTurns - 1));
}

TEST_F(SaveCoalescingTest, WhatWaitsIsWrittenBeforeTheEnd)
{
    const struct {
        const char *how;
        std::function<void()> end;
    } ways[] = {
        {"the adapter's exit", [this] { adapter->exit(); }},
        {"the adapter going",
         [this] {
             MainController::destroyInstance();
             adapter.reset();
         }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.how);
        // gtest has already run SetUp once, so each round takes that fixture down and builds a new
        // one. The lambdas read the adapter member when called and thus get the new round's
        // adapter.
        TearDown();
        SetUp();
        startOfficeAndHome();
        store()->addMACLog(QStringLiteral("5550100"), QStringLiteral("5550200"));
        // No runDue follows: the save is left waiting on purpose, so that the ending itself has to
        // write it.
        ASSERT_TRUE(adapter->settingsFile().isSavePending());
        way.end();
        // The adapter may be gone by now, so the file is read by its path and key instead of
        // through it.
        const auto back = readStoredSettings(settingsPath(), SaveData::LOCK_KEY(), PlainSettings::Refuse);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->macToLog, QStringList{"5550100"});
        EXPECT_EQ(back->macMyLog, QStringList{"5550200"});
    }
}

} // namespace
