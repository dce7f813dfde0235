/*
 * Checks the store of accounts, call log, ringtones, number histories and settings. Tests build it
 * with make, change it through its methods, and watch three counters: SAVE events, save actions
 * and login actions. The accounts exist twice, as plain records and as AccountData wrappers that
 * work on those same records, so a change through a wrapper shows in the stored data. The counters
 * keep running through a test, so the expected numbers are totals since its start.
 */
#include "data/SaveData.h"
#include "data/CallData.h"
#include "data/MainData.h"
#include "dispatcher/MainDispatcher.h"
#include "event/MainEvent.h"
#include "platform/time/Clock.h"
#include "util/AppConfig.h"

#include <gtest/gtest.h>

namespace {

// The selection flag is stored as the text "true" or "false", not as a bool.
AccountData::Record account(const QString &username, const QString &password, bool selected = false)
{
    return std::make_shared<QVariantMap>(QVariantMap{{"nickname", "n" + username},
                                                     {"username", username},
                                                     {"password", password},
                                                     {"isSelected", selected ? "true" : "false"}});
}

class SaveDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Clock::useManual();
        MainDispatcher::reset();
        MainData::reset();
        AppConfig::setCurrent(AppConfig::generate("127.0.0.1", 7399, "http://127.0.0.1:9"));
        // The origin is compared with the store held at the time of the event, so the check still
        // fits after make has replaced the store.
        MainDispatcher::addEventListener(MainEvent::SAVE, [this](const BasicEvent &e) {
            ++saves;
            EXPECT_EQ(e.origin(), store.get());
        });
    }
    void TearDown() override { MainDispatcher::reset(); }

    // Actions belong to the store they were added to, so they are registered again on each new
    // one. The counters are not cleared here.
    void make(QList<AccountData::Record> accounts)
    {
        SaveData::BaseData data;
        data.accounts = accounts;
        store = std::make_unique<SaveData>(data);
        store->addSaveAction(nullptr, [this] { ++saveActions; });
        store->addLoginAction(nullptr, [this] { ++loginActions; });
    }

    std::unique_ptr<SaveData> store;
    int saves = 0, saveActions = 0, loginActions = 0;
};

TEST_F(SaveDataTest, SelectionAndIsNewWhenTakingData)
{
    make({account("1", ""), account("2", "", true), account("3", "", true)});
    EXPECT_EQ(store->selectedAccount()->username(), "3"); // the later selected one
    // A selected account makes the store count as not new. Neither the single unselected account
    // nor the empty list below does.
    EXPECT_FALSE(store->isNew());
    make({account("1", "")});
    EXPECT_TRUE(store->isNew());
    make({});
    EXPECT_TRUE(store->isNew());
    EXPECT_EQ(saves, 0);
}

TEST_F(SaveDataTest, IdsAreNotPositions)
{
    make({account("1", ""), account("2", ""), account("3", "")});
    // The accounts start with the ids 0, 1 and 2. After 1 is deleted, the next account gets 3: an
    // id is not reused, and account "3" keeps id 2 although it now stands at position 1.
    store->deleteAccount(store->getAccount(1));
    auto added = store->addAccount();
    EXPECT_EQ(added->ID(), 3);
    EXPECT_FALSE(store->getAccount(1));
    EXPECT_EQ(store->classAccounts().size(), 3);
    EXPECT_EQ(store->dataAccounts().size(), 3);
    EXPECT_EQ(added->ringtone(), "DEFAULT");
    EXPECT_EQ(store->dataAccounts().last(), added->baseData()); // the wrapper works on the stored record
    EXPECT_EQ(store->getAccountFromUsername("3")->ID(), 2);
    EXPECT_FALSE(store->getAccountFromUsername("4"));
    EXPECT_FALSE(store->isUniqueAccount("3"));
    // The second argument names an account to leave out of the comparison, so an account being
    // edited does not clash with its own username.
    EXPECT_TRUE(store->isUniqueAccount("3", store->getAccount(2).get()));
    // Updating data starts the count again.
    store->updateBaseData(store->baseData());
    EXPECT_EQ(store->classAccounts().last()->ID(), 2);
}

TEST_F(SaveDataTest, DeletingRunsSaveActionsOnlyForALoggedInAccount)
{
    make({account("1", "", true), account("2", "")});
    // This shared pointer keeps the account usable after the store has removed it, which the last
    // deletion below relies on.
    auto selected = store->selectedAccount();
    store->deleteAccount(selected);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(saveActions, 0);
    EXPECT_EQ(store->selectedAccount(), selected); // still readable until another is selected
    EXPECT_EQ(selected->username(), "1");

    // Account "2" has moved to position 0 after the first deletion. Being logged in, it makes its
    // own deletion run the save action.
    store->classAccounts()[0]->setLoggedIn(true);
    store->deleteAccount(store->classAccounts()[0]);
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(saveActions, 1);

    store->deleteAccount(selected); // not held any more: removes nothing, still saves
    EXPECT_EQ(saves, 3);
}

TEST_F(SaveDataTest, AccountSettersSaveWithActionsWhileAutoSaveIsOn)
{
    make({account("1", "")});
    auto a = store->classAccounts()[0];
    a->setNickname("x");
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(saveActions, 1);
    // While automatic saving is off, the setters still change the record but write nothing. Two
    // changes can so be gathered into the one save requested below, which takes the count from 1
    // to 2.
    a->disableAutoSave();
    a->setSilent(true);
    a->setRingtone("r");
    EXPECT_EQ(saves, 1);
    a->enableAutoSave();
    a->save();
    EXPECT_EQ(saves, 2);
    EXPECT_TRUE(store->dataAccounts()[0]->value("silent").toBool());
}

TEST_F(SaveDataTest, LoginAnswersGoToTheNamedAccount)
{
    make({account("1", ""), account("2", "")});
    // No account has the username "9", so the answer is dropped and no login action runs.
    store->loginDataSet({{"account", "9"}, {"result", "PASS"}});
    EXPECT_EQ(loginActions, 0);
    store->loginDataSet({{"account", "2"}, {"result", "PASS"}, {"connection", "c7"}});
    EXPECT_EQ(loginActions, 1);
    EXPECT_TRUE(store->getAccountFromUsername("2")->loggedIn());
    EXPECT_EQ(store->getAccountFromUsername("2")->loginData().value("connection").toString(), "c7");
    // A refused login runs the login action as well, so listeners hear of failures too. BADPW is
    // kept on the account as a bad password.
    store->loginDataUnset({{"account", "1"}, {"result", "BADPW"}});
    EXPECT_EQ(loginActions, 2);
    EXPECT_TRUE(store->getAccountFromUsername("1")->hasBadPW());
}

TEST_F(SaveDataTest, NumberHistoriesSaveOnlyWhenSomethingWasAdded)
{
    make({});
    // The first number goes to the "to" history and the second to the "my" history.
    store->addMACLog("100", "200");
    EXPECT_EQ(saves, 1);
    // "100" is already held and only "201" is new; one new number is enough for a save. Repeating
    // the same pair below adds nothing and leaves the count at 2.
    store->addMACLog("100", "201");
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(store->dataMAC_toLog(), QStringList({"100"}));
    EXPECT_EQ(store->dataMAC_myLog(), QStringList({"200", "201"}));
    store->addMACLog("100", "201");
    EXPECT_EQ(saves, 2);
    store->clearMACtoLog();
    store->clearMACmyLog();
    EXPECT_TRUE(store->dataMAC_toLog().isEmpty());
    EXPECT_TRUE(store->dataMAC_myLog().isEmpty());
    EXPECT_EQ(saves, 4);
}

TEST_F(SaveDataTest, CallLogAndRingtones)
{
    make({});
    auto entry =
        CallLogData::create("n", "1", "9", "555", "c", 3, QDateTime(), "call", "", "", "", "d", false);
    store->addCallToLog(entry);
    // This entry has the same values as the one added but is a different object. Deletion goes by
    // identity, so the log keeps its entry, though the attempt still saves.
    store->deleteCallFromLog(
        CallLogData::create("n", "1", "9", "555", "c", 3, QDateTime(), "call", "", "", "", "d", false));
    EXPECT_EQ(store->dataCallLog().size(), 1); // another entry, though equal: not removed
    EXPECT_EQ(saves, 2);
    store->deleteCallFromLog(entry);
    EXPECT_TRUE(store->dataCallLog().isEmpty());
    store->addCallToLog(entry);
    store->clearCallLog();
    EXPECT_TRUE(store->dataCallLog().isEmpty());

    // Setting a ringtone for a number that already has one replaces its entry, so two calls leave
    // a single entry.
    store->setCIDRingtone("555", "a.mp3", "w1");
    store->setCIDRingtone("555", "b.mp3"); // no wcID: empties it
    ASSERT_EQ(store->dataRingtoneLog().size(), 1);
    EXPECT_EQ(store->dataRingtoneLog()[0].toMap().value("ringtone").toString(), "b.mp3");
    EXPECT_EQ(store->dataRingtoneLog()[0].toMap().value("wcID").toString(), "");
    // setCIDRingtone would replace the entry, so a second one for 555 can only be put in by
    // setting the whole list.
    store->setDataRingtoneLog(
        store->dataRingtoneLog() +
        QVariantList{QVariantMap{{"number", "555"}, {"ringtone", "c.mp3"}, {"wcID", "w3"}}});

    // Applying a ringtone changes the call and not the store, so the number of saves has to stay
    // the same.
    const int before = saves;
    CallData match({{"number", "555"}});
    store->applyPossibleRingtone(match);
    EXPECT_EQ(match.customRingtone, "c.mp3"); // the last matching entry wins
    EXPECT_EQ(match.wcID, "w3");
    CallData other({{"number", "556"}});
    store->applyPossibleRingtone(other);
    EXPECT_EQ(other.customRingtone, "");
    EXPECT_EQ(other.wcID, "");
    EXPECT_EQ(saves, before);
}

TEST_F(SaveDataTest, DefaultAccountDoesNotChangeTheSelection)
{
    make({});
    // The new account is marked as selected in its own record, yet the store does not take it up
    // as its selection and still counts as new.
    store->addDefaultAccount("5550100", "pw");
    EXPECT_TRUE(store->isNew());
    EXPECT_FALSE(store->selectedAccount());
    auto a = store->classAccounts()[0];
    EXPECT_EQ(a->nickname(), "5550100");
    EXPECT_EQ(a->isSelected(), "true");
    // A default account is stored without these two keys, so readers of the record have to cope
    // with their absence.
    EXPECT_FALSE(a->baseData()->contains("silent"));
    EXPECT_FALSE(a->baseData()->contains("popOutlookContact"));
    EXPECT_TRUE(a->isNewLogin());
    EXPECT_TRUE(a->isValidating());
}

TEST_F(SaveDataTest, CallPositionAndActionsTiedToOwners)
{
    make({});
    // setCallPos takes no arguments: it copies the position from these static members into the
    // settings, so they must be set first.
    MainData::CALL_POS_X = 12;
    MainData::CALL_POS_Y = 34;
    store->setCallPos();
    EXPECT_EQ(store->dataSettings().value("numCallPosX").toDouble(), 12);
    EXPECT_EQ(store->dataSettings().value("numCallPosY").toDouble(), 34);

    int owned = 0;
    auto owner = std::make_unique<QObject>();
    // Both actions share one owner, but each has its own id. Removing the first leaves the second
    // in place, so the next save raises the count from 2 to 3.
    const auto id = store->addSaveAction(owner.get(), [&] { ++owned; });
    store->addSaveAction(owner.get(), [&] { ++owned; });
    store->save();
    EXPECT_EQ(owned, 2);
    store->removeSaveAction(id);
    store->save();
    EXPECT_EQ(owned, 3);
    // Destroying the owner drops its remaining action. Nothing is called after that, and the count
    // stays at 3.
    owner.reset();
    store->save();
    // False asks for a save without actions. The fixture's own action has therefore run three
    // times, once for each plain save().
    store->save(false);
    EXPECT_EQ(owned, 3);
    EXPECT_EQ(saveActions, 3); // setCallPos writes the file without the actions
}

} // namespace
