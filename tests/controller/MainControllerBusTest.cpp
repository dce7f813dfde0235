// The core requests of the bus: call commands to the server, account changes, transfer options, hidden
// calls and the message windows (one per message).
#include "controller/ControllerFixture.h"

#include "data/MessageData.h"
#include "event/CTIEvent.h"
#include "window/IMsgWindow.h"

namespace {

// Stands in for a real message window: it draws nothing, counts the controller's calls and keeps
// the options of each activation, so that a test can check them and run the stored remove function
// as a user's close would.
class FakeMsgWindow : public IMsgWindow {
public:
    explicit FakeMsgWindow(std::shared_ptr<MessageData> message) : _message(std::move(message)) {}
    void windowActivate(const ActivateOptions &options) override
    {
        // Kept in order of arrival, so index 0 is the first request for this message and index 1
        // the repeated one.
        activations.append(options);
        showing = true;
    }
    void windowPreClose() override { ++preCloses; }
    void windowClose() override
    {
        ++closes;
        showing = false;
    }
    void update() override { ++updates; }
    void clear() override {}
    void init() override { ++inits; }
    bool isMobile() const override { return true; }
    // Hands out the shared message itself, not a copy, so a flag set through it is seen by every
    // holder of the same message.
    std::shared_ptr<MessageData> msgData() const override { return _message; }
    bool isShowing() const override { return showing; }
    bool isMinimized() const override { return false; }

    QList<ActivateOptions> activations;
    int inits = 0;
    int updates = 0;
    int preCloses = 0;
    int closes = 0;
    bool showing = false;

private:
    std::shared_ptr<MessageData> _message;
};

// Every test starts with Office (1001, selected) and Home (1002) past their logins and with fake
// windows in place of real ones.
class MainControllerBusTest : public ControllerFixture {
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        // Has to come before the factory is set, because the adapter is only created while the
        // application starts.
        startOfficeAndHome();
        adapter->setMsgWindowFactory(
            [this](const std::shared_ptr<MessageData> &message, const std::shared_ptr<AccountData> &) {
                auto window = std::make_shared<FakeMsgWindow>(message);
                // This second owner keeps a fake alive after the controller drops it, so its
                // counters can still be read once it is closed.
                windows.append(window);
                return window;
            });
        ASSERT_TRUE(waitLoginsComplete());
        // Added only after the logins are complete, so saves announced during the start are not
        // counted.
        MainDispatcher::addEventListener(MainEvent::SAVE, [this](const BasicEvent &) { ++saves; });
    }

    // Asks for a message window over the bus. The forward key is left out unless wanted, so a
    // plain request also checks that its absence means false.
    void show(const QString &domainID, bool forward = false)
    {
        QVariantMap details{{"data", QVariantMap{{"domainID", domainID}, {"status", "VM"}}},
                            {"history", true}};
        if (forward)
            details.insert("forward", true);
        MainDispatcher::dispatchEvent(MainEvent(MainEvent::MESSAGE_SHOW, nullptr, details));
    }

    QList<std::shared_ptr<FakeMsgWindow>> windows;
    int saves = 0;
};

TEST_F(MainControllerBusTest, TransferOptionsAreAnsweredInsideTheRequest)
{
    QVariantList options;
    // Tells an empty answer from no answer at all, which the list alone could not.
    bool answered = false;
    const auto id =
        MainDispatcher::addEventListener(MainEvent::TRANSFER_OPTIONS_RESPONSE, [&](const BasicEvent &e) {
            answered = true;
            options = e.details().value("options").toList();
        });
    MainDispatcher::dispatchEvent(MainEvent(MainEvent::TRANSFER_OPTIONS_REQUEST));
    // Nothing pumps the event loop between the request and this check, so an answer that came
    // later would fail here.
    EXPECT_TRUE(answered);
    // The listener holds references to this test's locals, so it goes before the first ASSERT that
    // could leave the function early.
    MainDispatcher::removeEventListener(MainEvent::TRANSFER_OPTIONS_RESPONSE, id);
    ASSERT_EQ(options.size(), 1);
    EXPECT_EQ(options[0].toMap().value("name").toString(), "Desk");
    EXPECT_EQ(options[0].toMap().value("number").toString(), "5550001");
}

TEST_F(MainControllerBusTest, ChangingTheSelectedAccount)
{
    const auto office = store()->getAccountFromUsername("1001");
    const auto home = store()->getAccountFromUsername("1002");
    ASSERT_EQ(store()->selectedAccount(), office);
    // Set by hand so that the switch away from Office has something to reset; the check for false
    // below would otherwise prove little.
    office->setIsMailboxLoaded(true);
    saves = 0;

    // The one already selected, and an unknown id: nothing.
    MainDispatcher::dispatchEvent(
        MainEvent(MainEvent::CHANGE_ACCOUNT, nullptr, {{"accountID", office->ID()}}));
    MainDispatcher::dispatchEvent(MainEvent(MainEvent::CHANGE_ACCOUNT, nullptr, {{"accountID", 77}}));
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(count(MainEvent::ACCOUNT_CHANGED), 0);

    MainDispatcher::dispatchEvent(MainEvent(MainEvent::CHANGE_ACCOUNT, nullptr, {{"accountID", home->ID()}}));
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(count(MainEvent::ACCOUNT_CHANGED), 1);
    EXPECT_EQ(store()->selectedAccount(), home);
    EXPECT_EQ(home->isSelected(), "true");
    EXPECT_EQ(office->isSelected(), "false");
    EXPECT_FALSE(office->isMailboxLoaded());
    // Reading back first flushes a waiting write. The accounts come in seeded order: index 0 is
    // Office, index 1 is Home.
    const auto back = readBack();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->accounts[0]->value("isSelected").toString(), "false");
    EXPECT_EQ(back->accounts[1]->value("isSelected").toString(), "true");

    // An id that is missing or not a number names no account, not the first one.
    ASSERT_EQ(office->ID(), 0);
    // A failed QVariant conversion to a number yields 0, which is Office's ID. With Home selected,
    // taking such a value at face value would visibly switch back to Office.
    for (const QVariantMap &details :
         {QVariantMap{}, QVariantMap{{"accountID", "abc"}}, QVariantMap{{"accountID", ""}},
          QVariantMap{{"accountID", QVariant()}}}) {
        MainDispatcher::dispatchEvent(MainEvent(MainEvent::CHANGE_ACCOUNT, nullptr, details));
        EXPECT_EQ(store()->selectedAccount(), home) << details.value("accountID").toString().toStdString();
    }
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(count(MainEvent::ACCOUNT_CHANGED), 1);
    // A numeric text is an id.
    MainDispatcher::dispatchEvent(MainEvent(MainEvent::CHANGE_ACCOUNT, nullptr, {{"accountID", "0"}}));
    EXPECT_EQ(store()->selectedAccount(), office);
}

TEST_F(MainControllerBusTest, CallCommandsReachTheServer)
{
    const CtiCall call = server().newCall("1001", "5551234");
    server().callStart(call);
    // The call arrives over a real socket, so its card must exist before its data can be read.
    ASSERT_TRUE(waitUntil([&] { return card(call.messagingRefNum); }));
    const auto data = card(call.messagingRefNum)->data();
    MainDispatcher::dispatchEvent(CTIEvent(CTIEvent::ACTION, controller(),
                                           {{"action", "HOLDON"}, {"data", QVariant::fromValue(data)}}));
    EXPECT_TRUE(waitReceived(
        QStringLiteral("^send1\\|%1\\|3\\|%2\\|CTI\\|0\\|HOLDON\\|$").arg(call.messagingRefNum, call.pID)));

    MainDispatcher::dispatchEvent(
        CTIEvent(CTIEvent::MAKE_A_CALL, controller(),
                 {{"my", "5551111"},
                  {"to", "1-800-FLOWERS"},
                  {"account", "1001"},
                  {"connection", store()->getAccountFromUsername("1001")->loginData().value("connection")}}));
    // Letters become their keypad digits and the hyphens stay: FLOWERS gives 3569377. The field
    // before the account number may be any text that is not empty.
    EXPECT_TRUE(waitReceived(
        "^send1\\|JNXCTIREG1\\|localhost\\|00000000\\|MAKECALL\\|[^|]+\\|1001\\|1001\\|5551111\\|"
        "1-800-3569377\\|$"));
}

TEST_F(MainControllerBusTest, HiddenCallsComeBack)
{
    const CtiCall call = server().newCall("1001", "5551234");
    server().callStart(call);
    ASSERT_TRUE(waitUntil([&] { return card(call.messagingRefNum); }));
    // Hidden by its own button, as a person does it; the call stays live.
    clickOn(card(call.messagingRefNum)->mcClose);
    ASSERT_FALSE(card(call.messagingRefNum)->isShowing());
    // Hiding affects only the card: the call still counts as live, which is why the same card can
    // be shown again.
    EXPECT_EQ(surface()->calls().size(), 1);
    MainDispatcher::dispatchEvent(MainEvent(MainEvent::REACTIVATE_HIDDEN_CALLS));
    EXPECT_TRUE(card(call.messagingRefNum)->isShowing());
}

TEST_F(MainControllerBusTest, OneMessageWindowPerMessage)
{
    show("D1");
    show("D1", true);
    ASSERT_EQ(windows.size(), 1);
    // This copy keeps the window alive through its removal, so the raw pointer passed to the
    // second remove call below is still valid.
    const auto window = windows[0];
    EXPECT_EQ(window->inits, 1);
    // The repeated request reaches the existing window as another activation, with no second init,
    // and brings its own forward flag and account.
    ASSERT_EQ(window->activations.size(), 2);
    EXPECT_FALSE(window->activations[0].forward);
    EXPECT_TRUE(window->activations[1].forward);
    EXPECT_EQ(window->activations[1].account, store()->selectedAccount());
    ASSERT_EQ(surface()->messageCards().size(), 1);
    EXPECT_NE(surface()->messageCard(window), nullptr);
    EXPECT_EQ(controller()->openMessageWindows(), 1);

    // The update names its message under "domainid", while the show request uses "domainID". D9
    // has no window, so only the first of these two events counts.
    MainDispatcher::dispatchEvent(MainEvent(MainEvent::MESSAGE_UPDATE, nullptr, {{"domainid", "D1"}}));
    MainDispatcher::dispatchEvent(MainEvent(MainEvent::MESSAGE_UPDATE, nullptr, {{"domainid", "D9"}}));
    EXPECT_EQ(window->updates, 1);

    // The user closes it; a later request makes a new one.
    window->activations[0].remove(window.get());
    EXPECT_EQ(window->closes, 1);
    EXPECT_TRUE(surface()->messageCards().isEmpty());
    EXPECT_EQ(surface()->containerPopup()->numChildren(), 0);
    window->activations[0].remove(window.get()); // a second close is ignored
    EXPECT_EQ(window->closes, 1);
    show("D1");
    // Closing gave up the entry for D1, so the factory is called again instead of the closed
    // window being reused.
    EXPECT_EQ(windows.size(), 2);
}

TEST_F(MainControllerBusTest, WindowsOfDeletedMessagesCloseWhenTheMailboxIsEmptied)
{
    show("D1");
    show("D2");
    ASSERT_EQ(windows.size(), 2);
    // Only D2 is marked, so D1 shows that emptying the mailbox leaves windows of other messages
    // open.
    windows[1]->msgData()->isDeleted = true;
    MainDispatcher::dispatchEvent(MainEvent(MainEvent::MESSAGE_REMOVE_DELETED));
    EXPECT_EQ(windows[0]->closes, 0);
    EXPECT_EQ(windows[1]->preCloses, 1);
    EXPECT_EQ(windows[1]->closes, 1);
    EXPECT_EQ(controller()->openMessageWindows(), 1);
}

} // namespace
