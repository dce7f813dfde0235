// The header's account selector: which logged-in account it lists and chooses after a rebuild, the
// debounce of rebuilds and of choices, and the bus events it sends, through the real view.

#include "view/main/header/HeaderTestSupport.h"
#include "view/main/header/MainHeaderMessageBarView.h"

namespace {
// The types each test's recorder listens for. BusRecorder keeps nothing of a type not listed here,
// so a count of zero for such a type would hold whatever the header sent.
const QStringList SENT = {MainEvent::ACCOUNT_PRESELECTED, MainEvent::ACCOUNT_PREUNSELECTED,
                          MainEvent::CHANGE_ACCOUNT, MainEvent::SAVE};
}

class AccountSelectorTest : public HeaderFixture {};

TEST_F(AccountSelectorTest, StartupListsTheLoggedInAccountsAndChangesToTheMarkedOneAfterHalfASecond)
{
    // Account 0 is left logged out, so rows and accounts are numbered differently: row 0 is
    // account 1 and row 1 is account 2.
    makeStore({"Front desk", "Sales line", "Night service"}, {1, 2}, {2});
    BusRecorder bus(SENT);
    build();
    // The rebuild waits 0.05 s after initialize.
    advance(49);
    // Checking at 49 ms and again at 50 ms pins the delay from both sides; a single check after a
    // longer wait would also pass for a shorter delay.
    EXPECT_TRUE(rowLabels().isEmpty());
    EXPECT_EQ(bus.count(MainEvent::ACCOUNT_PRESELECTED), 0);
    advance(1);
    EXPECT_EQ(rowLabels(), QStringList({"Sales line", "Night service"}));
    EXPECT_EQ(selector()->selectedLabel(), "Night service");
    EXPECT_EQ(bus.count(MainEvent::ACCOUNT_PRESELECTED), 1);
    EXPECT_EQ(bus.count(MainEvent::ACCOUNT_PREUNSELECTED), 0);
    // A marked account needs no save.
    EXPECT_EQ(bus.count(MainEvent::SAVE), 0);

    // The half second counts from the rebuild, not from the start, so the change falls due at 50 +
    // 500 = 550 ms.
    advance(499);
    EXPECT_EQ(bus.count(MainEvent::CHANGE_ACCOUNT), 0);
    advance(1);
    ASSERT_EQ(bus.count(MainEvent::CHANGE_ACCOUNT), 1);
    // The whole map is compared, so a further detail in the event would fail too. The ID travels
    // as a string.
    EXPECT_EQ(bus.of(MainEvent::CHANGE_ACCOUNT)[0].details,
              QVariantMap({{"accountID", QString::number(store->classAccounts().at(2)->ID())}}));
    // A long wait with no new cause shows that the change is sent once and does not repeat.
    advance(5000);
    EXPECT_EQ(bus.count(MainEvent::CHANGE_ACCOUNT), 1);

    // What the list holds is what the field opens onto.
    setupComplete();
    // The tap works only after setupComplete(), because the selector is hidden until the
    // SETUP_COMPLETE event.
    clickOn(field());
    advance(500);
    EXPECT_TRUE(selector()->isOpen());
    ASSERT_EQ(selector()->rows().size(), 2);
    EXPECT_TRUE(selector()->rows().at(1)->hitTestPoint(stagePosOf(selector()->rows().at(1))));
    shot("AccountSelector-startup-open");
}

// One set of stored accounts and what a rebuild makes of it. The numbers in loggedIn and marked
// are indexes into the three nicknames of the test, and the name becomes part of the test's name,
// where GoogleTest wants letters and digits only.
struct ChoiceCase {
    const char *name;
    QList<int> loggedIn;
    QList<int> marked;
    QStringList rows;
    QString shown;
    // An index into the store's accounts, not into the rows: in the first case it is 2 although
    // the list has a single row.
    int chosenAccount; // -1: none
};

class AccountSelectorChoiceTest : public HeaderFixture, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(AccountSelectorChoiceTest, RebuildChoosesByTheStoredMarks)
{
    const ChoiceCase &c = GetParam();
    makeStore({"Front desk", "Sales line", "Night service"}, c.loggedIn, c.marked);
    BusRecorder bus(SENT);
    build();
    advance(50);
    EXPECT_EQ(rowLabels(), c.rows);
    EXPECT_EQ(selector()->selectedLabel(), c.shown);
    // A rebuild reports its outcome with exactly one of two events, preselected when it chose an
    // account and preunselected when it had none to choose.
    const bool chosen = c.chosenAccount >= 0;
    EXPECT_EQ(bus.count(MainEvent::ACCOUNT_PRESELECTED), chosen ? 1 : 0);
    EXPECT_EQ(bus.count(MainEvent::ACCOUNT_PREUNSELECTED), chosen ? 0 : 1);
    // Where no logged-in account is marked, the rebuild saves a mark and so causes another one 50
    // ms later. 600 ms covers that as well: 50 + 500 = 550.
    advance(600);
    if (!chosen) {
        EXPECT_EQ(bus.count(MainEvent::CHANGE_ACCOUNT), 0);
        // Leaving here also keeps the -1 from being used as an index further down.
        return;
    }
    // The number of changes is not the point here, only that the last one names the right account.
    // The assertion must stop the test when there is none, as last() needs a list that is not
    // empty.
    ASSERT_GE(bus.count(MainEvent::CHANGE_ACCOUNT), 1);
    EXPECT_EQ(bus.of(MainEvent::CHANGE_ACCOUNT).last().details.value("accountID"),
              QString::number(store->classAccounts().at(c.chosenAccount)->ID()));
}

// The cases hold the rule of choice: among the logged-in accounts the last marked one wins, and
// without a marked one the first logged-in is taken. With marks on 0 and 2 and all logged in,
// account 2 is chosen; with a mark on the logged-out 0 only, account 1 is. With nobody logged in,
// a mark counts for nothing and the field shows its prompt.
INSTANTIATE_TEST_SUITE_P(
    Marks, AccountSelectorChoiceTest,
    ::testing::Values(
        ChoiceCase{"MarkedBehindLoggedOutOnes", {2}, {2}, {"Night service"}, "Night service", 2},
        ChoiceCase{"BothMarkedTheLaterWins",
                   {0, 1, 2},
                   {0, 2},
                   {"Front desk", "Sales line", "Night service"},
                   "Night service",
                   2},
        ChoiceCase{"MarkOfALoggedOutAccountIsPassedOver",
                   {1, 2},
                   {0},
                   {"Sales line", "Night service"},
                   "Sales line",
                   1},
        ChoiceCase{"NoneLoggedIn", {}, {1}, {}, "Select an Account", -1}),
    [](const auto &info) { return std::string(info.param.name); });

// The rebuild here causes another one: it marks the first logged-in account, and saving that mark
// triggers the next rebuild. The stored mark is what ends the cycle, since the second rebuild
// finds it and has nothing left to save.
TEST_F(AccountSelectorTest, WithNoneMarkedTheFirstLoggedInIsMarkedSavedAndKeptByTheNextRebuild)
{
    makeStore({"Front desk", "Sales line", "Night service"}, {1, 2});
    BusRecorder bus(SENT);
    build();
    advance(50);
    const auto accounts = store->classAccounts();
    // The mark is the string "true", not a bool, so it is compared as text.
    EXPECT_EQ(accounts[1]->isSelected(), "true");
    EXPECT_NE(accounts[2]->isSelected(), "true");
    EXPECT_EQ(selector()->selectedLabel(), "Sales line");
    // The mark saved through the record (running the save actions) and the store saved once more.
    EXPECT_EQ(bus.count(MainEvent::SAVE), 2);
    // Running the save actions has already scheduled the second rebuild, although the first has
    // only just finished.
    EXPECT_TRUE(header->isRebuildPending());

    advance(50);
    EXPECT_FALSE(header->isRebuildPending());
    // Still two saves: the second rebuild wrote nothing, which is why no third one is pending.
    EXPECT_EQ(bus.count(MainEvent::SAVE), 2);
    EXPECT_EQ(selector()->selectedLabel(), "Sales line");
    EXPECT_EQ(accounts[1]->isSelected(), "true");
    // Both rebuilds announce their choice, even though the second chose the same account.
    EXPECT_EQ(bus.count(MainEvent::ACCOUNT_PRESELECTED), 2);
    advance(500);
    // Two rebuilds, at 50 and 100 ms, lead to one change by 600 ms: the second choice does not add
    // a change of its own to that of the first.
    ASSERT_EQ(bus.count(MainEvent::CHANGE_ACCOUNT), 1);
    EXPECT_EQ(bus.of(MainEvent::CHANGE_ACCOUNT)[0].details.value("accountID"),
              QString::number(accounts[1]->ID()));
}

TEST_F(AccountSelectorTest, ABurstOfSavesAndLoginsGivesOneRebuild)
{
    makeStore({"Front desk", "Sales line"}, {0}, {0});
    build();
    // Lets the rebuild and the change of the start-up pass, so that the recorder made next counts
    // only what the burst causes.
    advance(1000);
    BusRecorder bus(SENT);
    // Ten triggers 5 ms apart: saves that run the actions, and a login result that logs the second in.
    for (int i = 0; i < 10; ++i) {
        // 555001 is the number makeStore() gives to account 1, the one still logged out.
        if (i == 5)
            store->loginDataSet({{"account", "555001"}});
        else
            store->save();
        advance(5);
    }
    // The loop took 50 ms and its last trigger came at 45 ms, so 5 ms of the new wait are gone; 44
    // more make 49 and the next one makes 50. Had the triggers not restarted the wait, a rebuild
    // would have run inside the loop.
    EXPECT_EQ(bus.count(MainEvent::ACCOUNT_PRESELECTED), 0);
    advance(44);
    EXPECT_EQ(bus.count(MainEvent::ACCOUNT_PRESELECTED), 0);
    advance(1);
    EXPECT_EQ(bus.count(MainEvent::ACCOUNT_PRESELECTED), 1);
    // The login came in the middle of the burst, and the one rebuild at the end still lists it,
    // because it reads the accounts when it runs.
    EXPECT_EQ(rowLabels(), QStringList({"Front desk", "Sales line"}));
    advance(1000);
    // A rebuild sends one of these two events, so their sum is the number of rebuilds.
    EXPECT_EQ(bus.count(MainEvent::ACCOUNT_PRESELECTED) + bus.count(MainEvent::ACCOUNT_PREUNSELECTED), 1);

    // A save without the actions rebuilds nothing.
    store->save(false);
    advance(1000);
    EXPECT_EQ(bus.count(MainEvent::ACCOUNT_PRESELECTED), 1);
}

TEST_F(AccountSelectorTest, TwoPicksWithinHalfASecondGiveOneChangeForTheSecond)
{
    makeStore({"Front desk", "Sales line", "Night service"}, {0, 1, 2}, {0});
    build();
    setupComplete();
    advance(1000);
    BusRecorder bus(SENT);
    // The panel opens at once, so that two picks fit in the pause.
    MainData::ANIMATE = false;

    // With ANIMATE off, pick() skips its own wait of 500 ms, so the pick takes no time on the
    // clock. All accounts are logged in, so here row and account numbers agree.
    pick(2);
    EXPECT_EQ(selector()->selectedLabel(), "Night service");
    EXPECT_FALSE(selector()->isOpen());
    advance(400);
    pick(1);
    EXPECT_EQ(selector()->selectedLabel(), "Sales line");
    // The second pick came at 400 ms. By now it is 899 ms, well past the 500 ms at which the first
    // pick would have been sent, so the zero below shows that the second pick replaced it.
    advance(499);
    EXPECT_EQ(bus.count(MainEvent::CHANGE_ACCOUNT), 0);
    advance(1);
    ASSERT_EQ(bus.count(MainEvent::CHANGE_ACCOUNT), 1);
    EXPECT_EQ(bus.of(MainEvent::CHANGE_ACCOUNT)[0].details.value("accountID"),
              QString::number(store->classAccounts().at(1)->ID()));
    advance(2000);
    EXPECT_EQ(bus.count(MainEvent::CHANGE_ACCOUNT), 1);
}

TEST_F(AccountSelectorTest, NicknamesShowAsPlainText)
{
    // Holds tags, an attribute and an ampersand, so a label that read it as markup would lose
    // characters or change its look.
    const QString nick = QStringLiteral("<b>Boss</b> & <font color='red'>co</font>");
    makeStore({nick, "Sales line"}, {0, 1}, {0});
    build();
    setupComplete();
    clickOn(field());
    advance(500);
    // Too long for the field, it ends in an ellipsis there.
    EXPECT_TRUE(selector()->selectedLabel().startsWith("<b>Boss</b> &"));
    EXPECT_TRUE(selector()->selectedLabel().endsWith(QChar(0x2026)));
    auto *text = qobject_cast<TextNode *>(selector()->selectedText());
    ASSERT_TRUE(text);
    // Comparing strings shows only what was handed to the label; this flag shows that the node
    // does not read it as markup.
    EXPECT_FALSE(text->isHtml());
    DropDownItemView *row = selector()->rows().at(0);
    ASSERT_TRUE(row->txtLabel);
    EXPECT_FALSE(row->txtLabel->isHtml());
    EXPECT_TRUE(row->txtLabel->text().startsWith("<b>Boss</b>"));
    shot("AccountSelector-plain-nicknames");
}

TEST_F(AccountSelectorTest, SelectorWaitsForSetupAndIsDimmedAndDeafDuringAReconnect)
{
    makeStore({"Front desk", "Sales line"}, {0, 1}, {0});
    build();
    advance(100);
    // The rebuild has already run by 100 ms, so a filled list alone does not bring the selector
    // out.
    EXPECT_FALSE(selector()->isVisible());
    EXPECT_EQ(selector()->alpha(), 0);
    clickOn(field());
    EXPECT_FALSE(selector()->isOpen());

    // Sent directly, as setupComplete() would also advance 500 ms and jump over the middle of the
    // fade.
    MainDispatcher::dispatchEvent(MainEvent(MainEvent::SETUP_COMPLETE));
    EXPECT_TRUE(selector()->isVisible());
    advance(250);
    // The bounds are wide on purpose: they show that a fade is under way without fixing its curve.
    EXPECT_GT(selector()->alpha(), 0.1);
    EXPECT_LT(selector()->alpha(), 1);
    advance(250);
    EXPECT_NEAR(selector()->alpha(), 1, 0.01);

    MainDispatcher::dispatchEvent(MainEvent(MainEvent::RECONNECT_SHOW));
    advance(500);
    EXPECT_NEAR(selector()->alpha(), 0.2, 0.01);
    clickOn(field());
    // Gives a panel the time to open, so that the check below does not pass merely because it is
    // early.
    advance(500);
    EXPECT_FALSE(selector()->isOpen());
    shot("AccountSelector-reconnect-dimmed");
    MainDispatcher::dispatchEvent(MainEvent(MainEvent::RECONNECT_HIDE));
    advance(250);
    EXPECT_GT(selector()->alpha(), 0.2);
    advance(250);
    EXPECT_NEAR(selector()->alpha(), 1, 0.01);
    clickOn(field());
    advance(500);
    EXPECT_TRUE(selector()->isOpen());
}

TEST_F(AccountSelectorTest, ClearCancelsThePendingChangeAndStopsListening)
{
    makeStore({"Front desk", "Sales line"}, {0, 1}, {1});
    BusRecorder bus(SENT);
    build();
    advance(50);
    EXPECT_TRUE(header->isChangePending());
    header->clear();
    EXPECT_FALSE(header->isChangePending());
    // Nothing at all is left on the clock for the header, neither a change nor a rebuild.
    EXPECT_EQ(Clock::instance().pendingOf(header), 0);
    advance(1000);
    EXPECT_EQ(bus.count(MainEvent::CHANGE_ACCOUNT), 0);
    // After clear() both a save and the end of the wizard must go unheard: the count stays at the
    // one rebuild from the start, and the selector stays hidden.
    store->save();
    MainDispatcher::dispatchEvent(MainEvent(MainEvent::SETUP_COMPLETE));
    advance(1000);
    EXPECT_EQ(bus.count(MainEvent::ACCOUNT_PRESELECTED), 1);
    EXPECT_FALSE(selector()->isVisible());
    // The bitmaps of the normal and the mini layout are both dropped.
    EXPECT_TRUE(header->backgroundBitmap(false).isNull());
    EXPECT_TRUE(header->backgroundBitmap(true).isNull());
    // The header goes with its host afterwards, and a save then reaches nothing.
    delete header.data();
    // The header pointer is a QPointer and became null with the delete, so TearDown() skips its
    // own clear and delete.
    store->save();
    advance(100);
}

TEST_F(AccountSelectorTest, LosingTheLastLoggedInAccountEmptiesTheListAndRaisesTheMessageBar)
{
    makeStore({"Front desk", "Sales line"}, {0}, {0});
    build();
    setupComplete();
    advance(1000);
    MainData::ANIMATE = false;
    MainDispatcher::dispatchEvent(MainEvent(
        MainEvent::MAILBOX_LOAD_COMPLETE, nullptr,
        {{"msg_info",
          QVariantMap{{"quota_usage", "1048576"}, {"quota_limit", "10485760"}, {"new_sms", "2"}}}}));
    // Without a filled bar at this point, the later check that it is empty would prove nothing.
    ASSERT_TRUE(header->mcMessageBar->isPopulated());
    BusRecorder bus(SENT);

    // The server logs the account out: the login result rebuilds the list.
    store->loginDataUnset({{"account", "555000"}});
    advance(50);
    EXPECT_TRUE(rowLabels().isEmpty());
    EXPECT_EQ(selector()->selectedLabel(), "Select an Account");
    EXPECT_EQ(bus.count(MainEvent::ACCOUNT_PREUNSELECTED), 1);
    EXPECT_FALSE(header->mcMessageBar->isPopulated());
    // Twice the half second, so a change that was still waiting would have shown up.
    advance(1000);
    EXPECT_EQ(bus.count(MainEvent::CHANGE_ACCOUNT), 0);
}

// Unlike the test before, the logout comes while the change from the start-up is still waiting.
TEST_F(AccountSelectorTest, AChangeStillPendingWhenTheLastAccountLogsOutIsDropped)
{
    makeStore({"Front desk"}, {0}, {0});
    BusRecorder bus(SENT);
    build();
    advance(50);
    ASSERT_TRUE(header->isChangePending());
    store->loginDataUnset({{"account", "555000"}, {"result", "BADPW"}});
    // The rebuild after the logout runs at 100 ms, well before the waiting change falls due at 550
    // ms, and has to cancel it.
    advance(50);
    EXPECT_EQ(bus.count(MainEvent::ACCOUNT_PREUNSELECTED), 1);
    advance(1000);
    EXPECT_EQ(bus.count(MainEvent::CHANGE_ACCOUNT), 0);
}

TEST_F(AccountSelectorTest, SetupCompleteShowsTheSelectorWhateverReconnectsCameBefore)
{
    const struct {
        const char *name;
        bool reconnectEnded; // the overlay came and went before the wizard ended, or still shows
        qreal alpha;
        bool opens;
    } cases[] = {{"after a reconnect", true, 1.0, true}, {"during a reconnect", false, 0.2, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // On the second round the header of the first is still there. It goes before makeStore()
        // replaces the store, because it was given a plain pointer to that store.
        if (header) {
            header->clear();
            delete header.data();
        }
        makeStore({"Front desk", "Sales line"}, {0, 1}, {0});
        build();
        advance(100);
        MainDispatcher::dispatchEvent(MainEvent(MainEvent::RECONNECT_SHOW));
        advance(500);
        if (c.reconnectEnded) {
            MainDispatcher::dispatchEvent(MainEvent(MainEvent::RECONNECT_HIDE));
            advance(500);
        }
        // The reconnect events change the alpha but must not make the selector visible before the
        // wizard has ended.
        EXPECT_FALSE(selector()->isVisible());
        setupComplete();
        EXPECT_TRUE(selector()->isVisible());
        EXPECT_NEAR(selector()->alpha(), c.alpha, 0.01);
        clickOn(field());
        advance(500);
        EXPECT_EQ(selector()->isOpen(), c.opens);
        // The first case has no reconnect left to end.
        if (c.reconnectEnded)
            continue;
        // The end of the reconnect brings it to full strength and back to use.
        MainDispatcher::dispatchEvent(MainEvent(MainEvent::RECONNECT_HIDE));
        advance(500);
        EXPECT_NEAR(selector()->alpha(), 1, 0.01);
        clickOn(field());
        advance(500);
        EXPECT_TRUE(selector()->isOpen());
    }
}
