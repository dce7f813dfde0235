// The controller against the simulated server with the real mobile surface on its stage: a call from its
// start to its log entry, one Meet-Me moderator from the waiting card to the closed panel, the same run cut
// by a connection loss, a loss in a running conference, and a waiting card taken away while it is held.
#include "controller/ControllerFixture.h"

#include "data/ConferenceGroupItemData.h"
#include "platform/display/Stage.h"
#include "view/main/MobileWindow.h"

namespace {

// Drives the controller with scripted server messages and checks the cards, panels and tables they
// leave on the surface. An ordinary call start gives a card; a Meet-Me start gives a card and a
// pending record under the same reference number. A MEETMESTATUS for that number takes both away
// and puts a member into a conference panel, until the call's end or a connection loss clears it.
// Messages arrive asynchronously, so a test waits for one visible result with waitUntil and then
// checks the rest at once, while timed behaviour is moved on with advance.
class ControllerOnTheSurfaceTest : public ControllerFixture {
protected:
    void SetUp() override
    {
        // The base comes first because the server and the surface used below belong to the
        // fixture. A failed ASSERT in SetUp makes GoogleTest skip the test body, so the tests use
        // mobile() without a null check.
        ControllerFixture::SetUp();
        startOfficeAndHome();
        ASSERT_TRUE(waitLoginsComplete());
        ASSERT_TRUE(mobile());
    }
    MobileWindow *mobile() { return surface(); }

    // A Meet-Me caller of the account Office with the reference number 500.
    CtiCall caller500()
    {
        CtiCall c = server().newCall(QStringLiteral("1001"), QStringLiteral("5552000"));
        // Replaces the number newCall gave, so the tests can look the card and the pending record
        // up by the literal "500".
        c.messagingRefNum = QStringLiteral("500");
        return c;
    }
};

TEST_F(ControllerOnTheSurfaceTest, ACallRunsOnItsCardFromStartToItsLogEntry)
{
    int restoreShows = 0;
    MainDispatcher::addEventListener(MainEvent::RESTORE_CALLS_SHOW,
                                     [&](const BasicEvent &) { ++restoreShows; });
    const CtiCall call = server().newCall(QStringLiteral("1001"), QStringLiteral("5551234"));
    server().callStart(call);
    // An ASSERT, not an EXPECT: the card is dereferenced right below, and a timeout has to end the
    // test here.
    ASSERT_TRUE(waitUntil([&] { return mobile()->callCard(call.messagingRefNum) != nullptr; }));
    auto *card = mobile()->callCard(call.messagingRefNum);
    EXPECT_EQ(card->pos(), QPointF(322, 278));
    EXPECT_EQ(card->account()->nickname(), "Office");
    EXPECT_EQ(MainData::ACTIVE_CALLS, 1);
    EXPECT_EQ(controller()->surface()->call(call.messagingRefNum), card->data());

    server().status(call, QStringLiteral("CONNECT"), QStringLiteral("desk"));
    ASSERT_TRUE(waitUntil([&] { return card->statusLabel() == "CONNECTED"; }));
    advance(61'000);
    // The bars are escaped because a bare one means "or" in a regular expression: the pattern
    // would then be met by any text that merely starts with send1. The two arguments fill in the
    // call's reference number and its pID.
    ASSERT_TRUE(waitReceived(
        QStringLiteral("^send1\\|%1\\|3\\|%2\\|CTI\\|0\\|CTIBEAT\\|").arg(call.messagingRefNum, call.pID)));

    // Hidden by its own button, back through the header's restore.
    clickOn(card->mcClose);
    // Hiding is not closing: the card object stays, and the same pointer is used again after the
    // restore.
    EXPECT_FALSE(card->isShowing());
    EXPECT_EQ(restoreShows, 1);
    MainDispatcher::dispatchEvent(BasicEvent(MainEvent::REACTIVATE_HIDDEN_CALLS));
    EXPECT_TRUE(card->isShowing());

    server().callEnd(call);
    // The log entry is the only thing waited for, so the card, the counter and the container must
    // be settled by the time it appears. The card is looked up by number from here on, as the old
    // pointer may no longer be valid.
    ASSERT_TRUE(waitUntil([&] { return store()->dataCallLog().size() == 1; }));
    EXPECT_EQ(mobile()->callCard(call.messagingRefNum), nullptr);
    EXPECT_EQ(MainData::ACTIVE_CALLS, 0);
    EXPECT_EQ(count(MainEvent::RESTORE_CALLS_HIDE), 1);
    EXPECT_EQ(store()->dataCallLog()[0]->value("length").toString(), "62");
    EXPECT_EQ(mobile()->containerAbove()->numChildren(), 0);
}

TEST_F(ControllerOnTheSurfaceTest, OneModeratorFromTheWaitingCardToTheClosedPanel)
{
    // Reference 500, conference 77.
    const CtiCall waiting = caller500();
    server().meetMeStart(waiting);
    ASSERT_TRUE(waitUntil([&] { return mobile()->callCard("500") != nullptr; }));
    EXPECT_TRUE(mobile()->pendingConfMembers().contains("500"));
    EXPECT_EQ(mobile()->callCard("500")->pos(), QPointF(322, 278));
    EXPECT_EQ(MainData::ACTIVE_CALLS, 1);

    // The same call that was waiting now reports conference 77 with the role MOD, which turns its
    // card into the panel's first member.
    server().status(waiting, QStringLiteral("MEETMESTATUS"), QStringLiteral("77"), QStringLiteral("MOD"));
    ASSERT_TRUE(waitUntil([&] { return mobile()->panel("77") != nullptr; }));
    auto *panel = mobile()->panel("77");
    EXPECT_EQ(panel->pos(), QPointF(112, 109));
    EXPECT_EQ(mobile()->frontPanel(), panel);
    EXPECT_EQ(mobile()->callCard("500"), nullptr);
    EXPECT_TRUE(panel->isStarted());
    EXPECT_EQ(panel->confID(), "77");
    EXPECT_EQ(panel->account(), "Office");
    ASSERT_EQ(panel->members().size(), 1);
    EXPECT_EQ(panel->members()[0]->type, ConferenceGroupItemData::TYPE_MODERATOR);
    EXPECT_EQ(panel->members()[0]->confID, "77");
    // The member keeps the start record of its call. That ties it to number 500, whose end further
    // down closes the panel.
    EXPECT_EQ(panel->members()[0]->objMeetMeStart.value("messagingRefNum").toString(), "500");
    // The elements compare as pointers, so both lists must hold the very same item, not an equal
    // copy.
    EXPECT_EQ(mobile()->allConfMembers(), panel->members());
    EXPECT_FALSE(mobile()->pendingConfMembers().contains("500"));

    server().status(waiting, QStringLiteral("RECSTART"), QStringLiteral("77"));
    ASSERT_TRUE(waitUntil([&] { return mobile()->panel("77")->panel()->recordLabel() == "STOP RECORDING"; }));

    // The moderator is the only member, so the end of this one call has to empty the conference
    // and close its panel.
    server().callEnd(waiting);
    ASSERT_TRUE(waitUntil([&] { return mobile()->panel("77") == nullptr; }));
    EXPECT_TRUE(mobile()->allConfMembers().isEmpty());
    EXPECT_EQ(mobile()->containerConf()->numChildren(), 0);
    EXPECT_EQ(MainData::ACTIVE_CALLS, 0);
}

TEST_F(ControllerOnTheSurfaceTest, AConnectionLossLeavesNoPanelMemberOrPendingRecord)
{
    server().meetMe(QStringLiteral("90"), QStringLiteral("1001"), {{"5556003", "MOD"}});
    const CtiCall pending = server().newCall(QStringLiteral("1001"), QStringLiteral("5556004"));
    server().meetMeStart(pending);
    const CtiCall call = server().newCall(QStringLiteral("1002"), QStringLiteral("5556005"));
    server().callStart(call);
    // One member is 5556003, already in conference 90. The two calls are the Meet-Me caller still
    // waiting and the ordinary call; the joined member is not among them.
    ASSERT_TRUE(
        waitUntil([&] { return mobile()->allConfMembers().size() == 1 && mobile()->calls().size() == 2; }));
    // A panel opened by a status whose caller had no start record.
    const CtiCall stray = server().newCall(QStringLiteral("1001"), QStringLiteral("5556006"));
    server().status(stray, QStringLiteral("MEETMESTATUS"), QStringLiteral("91"), QStringLiteral("MEM"));
    ASSERT_TRUE(waitUntil([&] { return mobile()->panel("91") != nullptr; }));

    server().closeConnection();
    // RECONNECT_SHOW is the signal that the loss has been handled: everything below is checked
    // without another wait, so the clearing must be complete by then.
    ASSERT_TRUE(waitUntil([&] { return count(MainEvent::RECONNECT_SHOW) == 1; }));
    EXPECT_TRUE(mobile()->calls().isEmpty());
    EXPECT_TRUE(mobile()->confs().isEmpty());
    EXPECT_TRUE(mobile()->allConfMembers().isEmpty());
    EXPECT_TRUE(mobile()->pendingConfMembers().isEmpty());
    EXPECT_EQ(mobile()->containerConf()->numChildren(), 0);
    EXPECT_EQ(mobile()->containerAbove()->numChildren(), 0);
    EXPECT_EQ(MainData::ACTIVE_CALLS, 0);
    EXPECT_TRUE(mobile()->overlay()->isShowing());

    advance(3000);
    ASSERT_TRUE(waitUntil([&] { return count(MainEvent::RECONNECT_HIDE) == 1; }));
    EXPECT_FALSE(mobile()->overlay()->isShowing());
    // Conference 90 is used again on purpose: if 5556003 had survived the loss, the count would
    // reach two and not one.
    server().meetMe(QStringLiteral("90"), QStringLiteral("1001"), {{"5556007", "MOD"}});
    ASSERT_TRUE(waitUntil([&] { return mobile()->allConfMembers().size() == 1; }));
    EXPECT_TRUE(mobile()->panel("90")->isStarted());
}

TEST_F(ControllerOnTheSurfaceTest, TheModeratorsRunCutByALossLeavesNoPanelMemberOrPendingRecord)
{
    const CtiCall waiting = caller500();
    server().meetMeStart(waiting);
    server().status(waiting, QStringLiteral("MEETMESTATUS"), QStringLiteral("77"), QStringLiteral("MOD"));
    server().status(waiting, QStringLiteral("RECSTART"), QStringLiteral("77"));
    // A second caller still waiting to join the same conference.
    const CtiCall next = server().newCall(QStringLiteral("1001"), QStringLiteral("5552001"));
    server().meetMeStart(next);
    // The four messages above go out without a wait between them. They are handled in order, so
    // the card of the last one shows that the panel, its member and the recording state are
    // already there.
    ASSERT_TRUE(waitUntil([&] { return mobile()->callCard(next.messagingRefNum) != nullptr; }));
    ASSERT_NE(mobile()->panel("77"), nullptr);
    ASSERT_EQ(mobile()->panel("77")->panel()->recordLabel(), "STOP RECORDING");
    ASSERT_EQ(mobile()->allConfMembers().size(), 1);
    ASSERT_TRUE(mobile()->pendingConfMembers().contains(next.messagingRefNum));
    // Taken before the loss, since the table no longer leads to the panel afterwards. A QPointer
    // turns null when its object is destroyed.
    QPointer<MobileWindow::ConfPanel> closed = mobile()->panel("77");

    server().closeConnection();
    ASSERT_TRUE(waitUntil([&] { return count(MainEvent::RECONNECT_SHOW) == 1; }));
    EXPECT_TRUE(mobile()->confs().isEmpty());
    EXPECT_EQ(mobile()->panel("77"), nullptr);
    EXPECT_EQ(mobile()->frontPanel(), nullptr);
    EXPECT_TRUE(mobile()->allConfMembers().isEmpty());
    EXPECT_TRUE(mobile()->pendingConfMembers().isEmpty());
    EXPECT_TRUE(mobile()->calls().isEmpty());
    EXPECT_EQ(mobile()->containerConf()->numChildren(), 0);
    EXPECT_EQ(mobile()->containerAbove()->numChildren(), 0);
    EXPECT_EQ(MainData::ACTIVE_CALLS, 0);
    // The waiting leg is a call of a stored account: it is logged like any call a loss ends.
    ASSERT_EQ(store()->dataCallLog().size(), 1);
    EXPECT_EQ(store()->dataCallLog()[0]->value("callID").toString(), next.messagingRefNum);
    // Objects released with deleteLater go only when their DeferredDelete event is handled, so it
    // is forced here before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull()) << "the closed panel is gone, not only hidden";

    // The same run after the reconnect opens a new panel, not yet recording.
    advance(3000);
    ASSERT_TRUE(waitUntil([&] { return count(MainEvent::RECONNECT_HIDE) == 1; }));
    // The same call with the same numbers 500 and 77, so any record or recording label left from
    // the first run would show up in the checks below.
    server().meetMeStart(waiting);
    server().status(waiting, QStringLiteral("MEETMESTATUS"), QStringLiteral("77"), QStringLiteral("MOD"));
    ASSERT_TRUE(waitUntil([&] { return mobile()->allConfMembers().size() == 1; }));
    ASSERT_NE(mobile()->panel("77"), nullptr);
    EXPECT_TRUE(mobile()->panel("77")->isStarted());
    EXPECT_EQ(mobile()->panel("77")->panel()->recordLabel(), "START RECORDING");
    EXPECT_EQ(mobile()->panel("77")->members(), mobile()->allConfMembers());
}

TEST_F(ControllerOnTheSurfaceTest, AWaitingCardHeldByThePointerCanGoWhenItsCallerJoins)
{
    const CtiCall call = server().newCall(QStringLiteral("1002"), QStringLiteral("5553000"));
    // Started first, this call takes the first place at (322, 278). The waiting card then stands
    // 40 further right and down, at (362, 318).
    server().callStart(call);
    const CtiCall waiting = caller500();
    server().meetMeStart(waiting);
    ASSERT_TRUE(waitUntil([&] { return mobile()->callCard("500") != nullptr; }));
    auto *other = mobile()->callCard(call.messagingRefNum);
    QPointer<MobileWindow::CallCard> held = mobile()->callCard("500");
    ASSERT_EQ(mobile()->frontCall(), held.data());
    const QPointF otherAt = other->pos();

    // Whatever the removal sets off finds the tables settled already.
    QList<bool> settledAtStop;
    MainDispatcher::addEventListener(MainEvent::DRAG_WINDOW_STOP, [&](const BasicEvent &) {
        settledAtStop << (mobile()->callCard("500") == nullptr && !mobile()->calls().contains("500") &&
                          mobile()->callCards().size() == 1 && mobile()->frontCall() == nullptr);
    });
    // The person grabs the waiting card by its body (its title band) and is still holding it when the
    // caller joins.
    const QPointF grip = held->localToGlobal({40, 12});
    press(grip);
    move(grip + QPointF(10, 10));
    // The card follows the pointer by (10, 10): from (362, 318) to (372, 328).
    ASSERT_EQ(held->pos(), QPointF(372, 328));
    server().status(waiting, QStringLiteral("MEETMESTATUS"), QStringLiteral("77"), QStringLiteral("MOD"));
    ASSERT_TRUE(waitUntil([&] { return mobile()->allConfMembers().size() == 1; }));

    EXPECT_EQ(settledAtStop, QList<bool>{true}) << "the drag ends once, with the card gone";
    EXPECT_EQ(mobile()->callCard("500"), nullptr);
    EXPECT_EQ(mobile()->calls().keys(), QStringList{call.messagingRefNum});
    EXPECT_EQ(MainData::ACTIVE_CALLS, 1);
    EXPECT_TRUE(mobile()->panel("77")->isStarted());
    EXPECT_FALSE(mobile()->pendingConfMembers().contains("500"));

    // The pointer goes on and lets go: nothing follows it, and the other card is where it was.
    move(grip + QPointF(200, 100));
    release(grip + QPointF(200, 100));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(held.isNull());
    EXPECT_EQ(mobile()->panel("77")->pos(), QPointF(112, 109));
    EXPECT_EQ(other->pos(), otherAt);
    // Letting go must not send a second stop event, as the drag already ended when the card was
    // taken away.
    EXPECT_EQ(settledAtStop.size(), 1);

    // The surface goes on as before: the next call stands in front, placed after the one still open.
    const CtiCall later = server().newCall(QStringLiteral("1001"), QStringLiteral("5553001"));
    server().callStart(later);
    ASSERT_TRUE(waitUntil([&] { return mobile()->callCard(later.messagingRefNum) != nullptr; }));
    EXPECT_EQ(mobile()->frontCall(), mobile()->callCard(later.messagingRefNum));
    // One card is open at (322, 278), so the new one is placed 40 further on each axis. That is
    // where the waiting card first stood; dragging it left no trace in the placing.
    EXPECT_EQ(mobile()->callCard(later.messagingRefNum)->pos(), QPointF(362, 318));
}

} // namespace
