/*
 * Pins down which changes to the store run its registered save actions and which only write the
 * file. A listener on MainEvent::SAVE counts the writes, and an action registered on the store
 * counts the action runs. Each table entry performs one change between a reset of both counters
 * and the checks, so it has to cause exactly one save, with no action run in the first test and
 * exactly one in the second.
 */
#include "data/CallData.h"
#include "data/CallLogData.h"
#include "data/MainData.h"
#include "data/SaveData.h"
#include "dispatcher/MainDispatcher.h"
#include "event/MainEvent.h"
#include "platform/time/Clock.h"
#include "util/AppConfig.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The store's save actions (the header's selector rebuild) follow account changes only; the store's own
// changes write the file and nothing more.
class SaveDataActionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Clock::useManual();
        MainDispatcher::reset();
        MainData::reset();
        AppConfig::setCurrent(AppConfig::generate("127.0.0.1", 7399, "http://127.0.0.1:9"));
        // The listener captures the fixture, so the dispatcher is reset in TearDown, before the
        // fixture is gone.
        MainDispatcher::addEventListener(MainEvent::SAVE, [this](const BasicEvent &) { ++saves; });
        SaveData::BaseData data;
        data.accounts = {std::make_shared<QVariantMap>(QVariantMap{{"username", "100"}, {"password", ""}})};
        store = std::make_unique<SaveData>(data);
        // With a null owner the action is tied to no object's lifetime and stays registered as
        // long as the store keeps it.
        store->addSaveAction(nullptr, [this] { ++actions; });
    }
    void TearDown() override { MainDispatcher::reset(); }

    std::unique_ptr<SaveData> store;
    int saves = 0, actions = 0;
};

TEST_F(SaveDataActionsTest, StoreChangesSaveWithoutActions)
{
    const auto entry = CallLogData::create("n", "100", "r1", "555", "Unavailable", 3,
                                           QDateTime::currentDateTime(), "call", "", "", "", "d1", false);
    // The entries run in order on one store and build on each other: the call entry is added,
    // updated and then deleted. The last one deletes the first account, "100", which has not
    // logged in, so no action is due.
    const std::vector<std::pair<const char *, std::function<void()>>> cases = {
        {"addAccount", [&] { store->addAccount(); }},
        {"addDefaultAccount", [&] { store->addDefaultAccount("200", "pw"); }},
        {"addCallToLog", [&] { store->addCallToLog(entry); }},
        {"updateCallToLog", [&] { store->updateCallToLog(entry); }},
        {"deleteCallFromLog", [&] { store->deleteCallFromLog(entry); }},
        {"clearCallLog", [&] { store->clearCallLog(); }},
        {"addMACLog", [&] { store->addMACLog("1", "2"); }},
        {"clearMACtoLog", [&] { store->clearMACtoLog(); }},
        {"clearMACmyLog", [&] { store->clearMACmyLog(); }},
        {"setCIDRingtone", [&] { store->setCIDRingtone("555", "DEFAULT"); }},
        {"setCallPos", [&] { store->setCallPos(); }},
        {"dataSettings", [&] { store->setDataSettings(store->dataSettings()); }},
        {"dataCallLog", [&] { store->setDataCallLog({}); }},
        {"dataRingtoneLog", [&] { store->setDataRingtoneLog({}); }},
        {"dataMAC_toLog", [&] { store->setDataMAC_toLog({"3"}); }},
        {"dataMAC_myLog", [&] { store->setDataMAC_myLog({"4"}); }},
        {"startSection", [&] { store->setStartSection("About"); }},
        {"deleteAccount (not logged in)", [&] { store->deleteAccount(store->classAccounts().first()); }},
    };
    for (const auto &[name, change] : cases) {
        // Both counters start again for each entry, so a failure names the change that caused it.
        saves = actions = 0;
        change();
        EXPECT_EQ(saves, 1) << name;
        EXPECT_EQ(actions, 0) << name;
    }
}

TEST_F(SaveDataActionsTest, AccountChangesSaveWithActions)
{
    const auto account = store->classAccounts().first();
    // The setter saves by itself because automatic saving is on, and it takes the same path with
    // actions as an explicit save.
    const std::vector<std::pair<const char *, std::function<void()>>> cases = {
        {"account setter", [&] { account->setNickname("x"); }},
        {"account save", [&] { account->save(); }},
        {"dataAccounts", [&] { store->setDataAccounts(store->dataAccounts()); }},
        {"save()", [&] { store->save(); }},
    };
    for (const auto &[name, change] : cases) {
        saves = actions = 0;
        change();
        EXPECT_EQ(saves, 1) << name;
        EXPECT_EQ(actions, 1) << name;
    }
    // Deleting runs the actions only for a logged-in account, so the flag is set first. The
    // counters are cleared after it to leave out anything the flag itself may cause.
    account->setLoggedIn(true);
    saves = actions = 0;
    store->deleteAccount(account);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(actions, 1);
}

} // namespace
