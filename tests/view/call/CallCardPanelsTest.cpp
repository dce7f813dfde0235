// The card's three panels as the card drives them: TRANSFER asks for the locations and opens its panel with
// them, QUICK REPLY and MEET ME open theirs, statuses close the panels the call no longer allows, and
// clear leaves no fade, key listener or clock behind.

#include "view/call/CallCardTestSupport.h"

#include "event/CTIEvent.h"
#include "platform/anim/Tween.h"
#include "platform/display/InputTextNode.h"
#include "view/call/CallMeetMeView.h"
#include "view/call/CallReplyView.h"
#include "view/call/CallSectionButView.h"
#include "view/call/CallTransferView.h"

namespace {

// Drives cards through their own buttons and statuses, and reads the panels the card made. The
// TRANSFER panel also needs an answer to its locations request, so a test that wants it open calls
// answerLocations before the press; a test that skips it gets no answer. Closing takes two steps:
// isShowing turns false at once, while isVisible turns false when the fade is over, so tests call
// fade() between the two checks.
class CallCardPanelsTest : public CallCardFixture {
protected:
    // Answers the locations request inside its dispatch, as the core does.
    void answerLocations(QVariantList locations)
    {
        // The listener runs inside the dispatch of the request, so the answer reaches the card
        // before the press returns. The card must therefore listen for the response before it
        // sends the request. The locations are captured by value because the listener outlives
        // this call.
        MainDispatcher::addEventListener(
            MainEvent::TRANSFER_OPTIONS_REQUEST, &owner, [this, locations](const BasicEvent &) {
                ++requests;
                // Read before the response goes out, because the card stops listening once it has
                // its answer.
                listenedDuringRequest =
                    MainDispatcher::hasEventListener(MainEvent::TRANSFER_OPTIONS_RESPONSE);
                MainDispatcher::dispatchEvent(
                    MainEvent(MainEvent::TRANSFER_OPTIONS_RESPONSE, nullptr, {{"options", locations}}));
            });
    }
    static QVariantMap location(const QString &name, const QString &number)
    {
        return {{"ID", name}, {"name", name}, {"number", number}};
    }
    // TRANSFER is disabled while an inbound call first rings and is enabled by CONNECT, so the
    // press needs this status first.
    TestCallCard *connectedCard()
    {
        TestCallCard *card = addCard();
        give(card, "CONNECT");
        return card;
    }
    // Runs 20 past the 300 of a panel's fade, so the fade has ended when the checks that follow
    // are made.
    void fade() { advance(300 + 20); }

    QObject owner;
    int requests = 0;
    // Stays false when no request is sent at all, so a missing request fails this check as well.
    bool listenedDuringRequest = false;
};

} // namespace

TEST_F(CallCardPanelsTest, TransferAsksForTheLocationsAndListensOnlyForTheAnswer)
{
    answerLocations({location("Desk", "5550001"), location("Home", "5550002")});
    TestCallCard *card = connectedCard();
    // The listener is checked at three moments: absent before the press, present while the request
    // is dispatched, absent again after the answer.
    EXPECT_FALSE(MainDispatcher::hasEventListener(MainEvent::TRANSFER_OPTIONS_RESPONSE));
    clickOn(card->mcTransfer);
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(listenedDuringRequest);
    EXPECT_FALSE(MainDispatcher::hasEventListener(MainEvent::TRANSFER_OPTIONS_RESPONSE));
    ASSERT_TRUE(card->mcTransferView->isShowing());
    EXPECT_EQ(card->mcTransferView->options().size(), 2);
    EXPECT_TRUE(card->isAnySectionShowing());

    // A response nobody asked for changes nothing (the open panel covers the card's TRANSFER).
    fade();
    // The list sent here is empty, so a card that still listened would show itself by dropping
    // from 2 options to 0.
    MainDispatcher::dispatchEvent(
        MainEvent(MainEvent::TRANSFER_OPTIONS_RESPONSE, nullptr, {{"options", QVariantList{}}}));
    EXPECT_EQ(card->mcTransferView->options().size(), 2);
}

// No answerLocations here, so the request is dispatched and nobody replies. An answer counts only
// within that dispatch: when the press returns, the card has already taken its listener off and
// left the panel closed.
TEST_F(CallCardPanelsTest, WithoutAnAnswerTheCardStopsWaiting)
{
    TestCallCard *card = connectedCard();
    clickOn(card->mcTransfer);
    EXPECT_FALSE(card->mcTransferView->isShowing());
    EXPECT_FALSE(MainDispatcher::hasEventListener(MainEvent::TRANSFER_OPTIONS_RESPONSE));
}

TEST_F(CallCardPanelsTest, StatusesCloseThePanelsTheCallNoLongerAllows)
{
    TestCallCard *card = addCard();
    clickOn(card->mcQuickReply);
    fade();
    ASSERT_TRUE(card->mcReplyView->isShowing());
    // CONNECT disables QUICK REPLY, and the panel that button opened closes with it. Its key
    // listener goes at once and does not wait for the fade.
    give(card, "CONNECT");
    EXPECT_FALSE(card->mcReplyView->isShowing());
    EXPECT_FALSE(card->mcReplyView->isListeningKeys());
    fade();
    EXPECT_FALSE(card->mcReplyView->isVisible());

    // The closed panel lets the pointer through to the card again.
    clickOn(card->mcMeetMe);
    fade();
    ASSERT_TRUE(card->mcMeetMeView->isShowing());
    // A held call still allows MEET ME, so its panel stays; VM disables the button and closes the
    // panel.
    give(card, "HOLD_ON");
    EXPECT_TRUE(card->mcMeetMeView->isShowing());
    give(card, "VM");
    EXPECT_FALSE(card->mcMeetMeView->isShowing());
    fade();
    EXPECT_FALSE(card->mcMeetMeView->isVisible());
}

TEST_F(CallCardPanelsTest, AnOpenTransferPanelOutlivesEveryStatus)
{
    answerLocations({location("Desk", "5550001")});
    TestCallCard *card = connectedCard();
    clickOn(card->mcTransfer);
    fade();
    // VM and FAX disable TRANSFER, yet the panel stays open. The button is still disabled after
    // the loop, so the open panel does not depend on the state of the button that opened it.
    for (const char *s : {"VM", "FAX", "HOLD_ON", "RECSTART", "START", "XFER"}) {
        give(card, s);
        EXPECT_TRUE(card->mcTransferView->isShowing()) << s;
    }
    EXPECT_FALSE(card->mcTransfer->isEnabled());
}

TEST_F(CallCardPanelsTest, CancelClosesAPanelAndSendsNothing)
{
    int actions = 0;
    // Listens before the card exists, so an action sent while the card is set up would be counted
    // too.
    MainDispatcher::addEventListener(CTIEvent::ACTION, &owner, [&](const BasicEvent &) { ++actions; });
    TestCallCard *card = addCard();
    clickOn(card->mcMeetMe);
    fade();
    clickOn(card->mcMeetMeView->mcCancel);
    EXPECT_FALSE(card->mcMeetMeView->isShowing());
    EXPECT_FALSE(card->isAnySectionShowing());
    EXPECT_EQ(actions, 0);
}

TEST_F(CallCardPanelsTest, ClearLeavesNoFadeKeyListenerOrClock)
{
    TestCallCard *card = addCard();
    clickOn(card->mcQuickReply);
    // 100 into a fade of 300, the tween and the key listener are both alive. That is asserted
    // first, so the checks after clear prove that clear ended them.
    advance(100); // mid-fade
    ASSERT_TRUE(Tween::isTweening(card->mcReplyView));
    ASSERT_TRUE(card->mcReplyView->isListeningKeys());
    card->clear();
    EXPECT_FALSE(Tween::isTweening(card->mcReplyView));
    EXPECT_FALSE(card->mcReplyView->isListeningKeys());
    EXPECT_FALSE(card->isClockRunning());
    EXPECT_FALSE(card->ringtone()->isPlaying());
    // A press on a cleared card does nothing; the card can go at once.
    clickOn(card->mcMeetMe);
    // The panel may not exist, since a panel is made on its first opening, hence the null check
    // before isShowing.
    EXPECT_FALSE(card->mcMeetMeView && card->mcMeetMeView->isShowing());
    delete card;
    cards.clear();
    // Time and a key press after the delete give a leftover tween, clock or key listener its
    // chance to act on the destroyed card.
    advance(2'000);
    key(Qt::Key_Return);
}

TEST_F(CallCardPanelsTest, APanelIsMadeWhenFirstOpenedOverTheWaitingOverlayAndThenKept)
{
    TestCallCard *card = addCard();
    EXPECT_FALSE(card->mcTransferView);
    EXPECT_FALSE(card->mcReplyView);
    EXPECT_FALSE(card->mcMeetMeView);
    const int childrenBefore = card->inside->numChildren();

    clickOn(card->mcQuickReply);
    CallReplyView *reply = card->mcReplyView;
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->parentNode(), card->inside);
    EXPECT_EQ(reply->name(), "mcReplyView");
    // The panel goes directly above the waiting overlay, not at the end of the child list.
    EXPECT_EQ(card->inside->childIndex(reply), card->inside->childIndex(card->mcWait) + 1);
    EXPECT_FALSE(card->mcMeetMeView) << "only the panel opened is made";
    fade();
    clickOn(reply->txtInput);
    type("Later");
    clickOn(reply->mcCancel);
    fade();

    clickOn(card->mcMeetMe);
    ASSERT_TRUE(card->mcMeetMeView);
    // A later panel goes above the earlier one: with the overlay at index i, the reply panel is at
    // i + 1 and this one at i + 2.
    EXPECT_EQ(card->inside->childIndex(card->mcMeetMeView), card->inside->childIndex(reply) + 1);
    // The reply panel is closed by now but remains a child, so both panels count.
    EXPECT_EQ(card->inside->numChildren(), childrenBefore + 2);
    clickOn(card->mcMeetMeView->mcCancel);
    fade();

    // Opened again, it is the same panel with the text it kept.
    clickOn(card->mcQuickReply);
    EXPECT_EQ(card->mcReplyView, reply);
    EXPECT_TRUE(reply->isShowing());
    EXPECT_EQ(reply->txtInput->text(), "Later");
    EXPECT_EQ(card->inside->numChildren(), childrenBefore + 2);
}
