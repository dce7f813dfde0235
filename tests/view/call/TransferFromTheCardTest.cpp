// Transferring a call from its card as a person does it: TRANSFER on the card asks the core for the saved
// locations and opens the panel with them; a pick or a typed number, then the panel's TRANSFER or Enter,
// leaves the card as the one command "XFER^" + number + "^P" for that call, in the characters a number
// holds only (a saved "|" or "^" would split the command's fields).

#include "view/call/CallCardTestSupport.h"

#include "event/CTIEvent.h"
#include "platform/display/InputTextNode.h"
#include "platform/display/TextNode.h"
#include "view/call/CallSectionButView.h"
#include "view/call/CallTransferOptionView.h"
#include "view/call/CallTransferView.h"
#include "view/widget/ItemClasses.h"

namespace {
constexpr qint64 kFrameMs = 1000 / Stage::FrameRateActive;

class TransferFromTheCardTest : public CallCardFixture {
protected:
    void SetUp() override
    {
        CallCardFixture::SetUp();
        ItemClasses::registerAll();
        // The core's answer, inside the request's dispatch.
        MainDispatcher::addEventListener(
            MainEvent::TRANSFER_OPTIONS_REQUEST, &owner, [this](const BasicEvent &) {
                ++requests;
                MainDispatcher::dispatchEvent(
                    MainEvent(MainEvent::TRANSFER_OPTIONS_RESPONSE, nullptr, {{"options", saved}}));
            });
        MainDispatcher::addEventListener(CTIEvent::ACTION, &owner, [this](const BasicEvent &e) {
            actions.append(e.detail("action").toString());
            calls.append(e.detail("data").value<std::shared_ptr<CallData>>());
        });
    }
    void TearDown() override
    {
        MainDispatcher::removeEventListeners(&owner);
        CallCardFixture::TearDown();
    }

    // An inbound call that the server is locating: its TRANSFER is enabled.
    TestCallCard *ringingCard()
    {
        TestCallCard *card = addCard();
        give(card, "CALLING", "10.1.2.3");
        return card;
    }
    CallTransferView *openFrom(TestCallCard *card)
    {
        clickOn(card->button("mcTransfer"));
        advance(300 + kFrameMs);
        return card->mcTransferView;
    }

    QObject owner;
    QVariantList saved{QVariantMap{{"ID", "0"}, {"name", "Reception"}, {"number", "100"}},
                       QVariantMap{{"ID", "1"}, {"name", "Night line"}, {"number", "+1 (555) 010-0|^9"}},
                       QVariantMap{{"ID", "2"}, {"name", "Nobody"}, {"number", "n/a"}}};
    int requests = 0;
    QStringList actions;
    QList<std::shared_ptr<CallData>> calls;
};
} // namespace

TEST_F(TransferFromTheCardTest, APickedLocationGoesOutAsOneTransferCommandForThatCall)
{
    TestCallCard *card = ringingCard();
    CallTransferView *panel = openFrom(card);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(panel->isShowing());
    ASSERT_EQ(panel->options().size(), 3);
    EXPECT_EQ(panel->options()[1]->txtNum->text(), "2");

    clickOn(panel->options()[1]);
    EXPECT_EQ(panel->txtInput->text(), "+155501009");
    EXPECT_TRUE(actions.isEmpty()) << "a pick sends nothing";
    shot("transfer-from-card");
    clickOn(panel->mcTransfer);
    EXPECT_EQ(actions, QStringList{"XFER^+155501009^P"});
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0], card->data());
    EXPECT_FALSE(panel->isShowing()) << "the card closes the panel after sending";
}

TEST_F(TransferFromTheCardTest, ATypedNumberTransfersWithEnterAndNothingLeavesForAnEmptyField)
{
    saved.clear(); // no saved locations
    TestCallCard *card = ringingCard();
    CallTransferView *panel = openFrom(card);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->options().isEmpty());

    clickOn(panel->mcTransfer);
    key(Qt::Key_Return);
    EXPECT_TRUE(actions.isEmpty());
    EXPECT_TRUE(panel->isShowing()) << "an empty field leaves the panel open";

    clickOn(panel->txtInput);
    type("*72 555-0101#");
    key(Qt::Key_Return);
    EXPECT_EQ(actions, QStringList{"XFER^*725550101#^P"});

    // Reopened, the panel still holds the number; a location without a dialable number empties it.
    EXPECT_FALSE(panel->isShowing());
    advance(300 + kFrameMs);
    saved = {QVariantMap{{"ID", "0"}, {"name", "Nobody"}, {"number", "n/a"}}};
    panel = openFrom(card);
    EXPECT_EQ(requests, 2);
    EXPECT_EQ(panel->txtInput->text(), "*725550101#");
    clickOn(panel->options()[0]);
    EXPECT_EQ(panel->txtInput->text(), "");
    clickOn(panel->mcTransfer);
    EXPECT_EQ(actions.size(), 1);
}
