// Call, fax and Meet-Me messages through the controller to the surface, and the call log on disk.
#include "controller/ControllerFixture.h"

#include "data/CallLogData.h"
#include "data/ConferenceGroupItemData.h"
#include "event/CTIEvent.h"

namespace {

// Each test sends server messages through the fixture's server object, waits for one visible
// effect on the surface, the store or the recorded events, and then checks the rest of the state.
// SetUp logs in two accounts first, 1001 as "Office" and 1002 as "Home", so that calls to those
// numbers find their account. Effects arrive asynchronously: a check that something happened
// follows a wait, and a check that nothing happened follows settle(). Call length, beats and
// reconnects depend on time, which the tests move with advance(). Several checks read static
// MainData fields, so they depend on the calls made earlier in the same test.
class MainControllerCallTest : public ControllerFixture {
protected:
    // The base set-up has to run before the accounts are started. A fatal failure here makes the
    // test framework skip the test body, so a test does not run against a half-finished login.
    void SetUp() override
    {
        ControllerFixture::SetUp();
        startOfficeAndHome();
        ASSERT_TRUE(waitLoginsComplete());
    }

    // Waits until the surface has (or no longer has) the card.
    bool waitCard(const CtiCall &call, bool present = true)
    {
        return waitUntil([&] { return (card(call.messagingRefNum) != nullptr) == present; });
    }
    // Waits for exactly n entries, not for at least n. If a call were logged twice before the
    // first look, the wait would run out and return false, so this also guards against duplicates.
    bool waitLogEntries(int n)
    {
        return waitUntil([&] { return store()->dataCallLog().size() == n; });
    }
    // Gives the first entry with this call ID, or null when there is none. The pointer leads into
    // data.callLog, so the caller must keep the data that was read back alive while using it.
    const CallLogData::Entry *storedEntry(const SaveData::BaseData &data, const QString &callID)
    {
        // The loop variable must stay a reference: its address is returned, and the address of a
        // copy would dangle as soon as the loop ends.
        for (const auto &e : data.callLog) {
            if (e->value(CallLogData::CALL_ID).toString() == callID)
                return &e;
        }
        return nullptr;
    }
};

TEST_F(MainControllerCallTest, TheRoadOfOneIncomingCallEndsInTheStoredCallLog)
{
    MainData::URL_WC_AUDIO = QStringLiteral("http://audio.example/rec?GetFile=<domainid>&ip=<systemip>");
    const CtiCall call =
        server().newCall(QStringLiteral("1001"), QStringLiteral("5551234"), QStringLiteral("Ann Lee"));
    server().callStart(call);
    ASSERT_TRUE(waitCard(call));
    EXPECT_EQ(count(MainEvent::CALLS_STARTED), 1);
    EXPECT_EQ(MainData::ACTIVE_CALLS, 1);
    const auto *shown = card(call.messagingRefNum);
    EXPECT_EQ(shown->account()->nickname(), "Office");
    EXPECT_EQ(shown->pos(), QPointF(322, 278));
    // Held in its own variable because the checks after the call's end still read the call, when
    // its card and the pointer in shown are gone.
    const auto data = shown->data();
    EXPECT_FALSE(data->isOutbound);

    // The address sent with CALLING is what the log later gives as wcIP. The following CONNECT
    // carries "desk" in the same position and must not replace it.
    server().status(call, QStringLiteral("CALLING"), QStringLiteral("10.1.2.3"));
    server().status(call, QStringLiteral("CONNECT"), QStringLiteral("desk"));
    ASSERT_TRUE(waitUntil([&] { return data->curStatus.value("status").toString() == "CONNECT"; }));
    // One second more than a beat period of 60 ticks, so exactly one beat is due. It also fixes
    // the logged length: the count stands at 1 when the card is set up, and 1 + 61 gives 62.
    advance(61'000);
    ASSERT_TRUE(waitReceived(
        QStringLiteral("^send1\\|%1\\|3\\|%2\\|CTI\\|0\\|CTIBEAT\\|").arg(call.messagingRefNum, call.pID)));

    server().callEnd(call);
    // The log entry is the one thing waited for. The card, the counters and the events below are
    // then read at once, so all of them must be settled by the time the entry is in the store.
    ASSERT_TRUE(waitLogEntries(1));
    EXPECT_EQ(card(call.messagingRefNum), nullptr);
    EXPECT_EQ(MainData::ACTIVE_CALLS, 0);
    EXPECT_EQ(count(MainEvent::CALLS_ENDED), 1);
    EXPECT_EQ(count(MainEvent::RESTORE_CALLS_HIDE), 1);
    ASSERT_EQ(count(MainEvent::RECEIVE_CALL_LOG), 1);
    EXPECT_EQ(lastDetails(MainEvent::RECEIVE_CALL_LOG).value("callID").toString(), call.messagingRefNum);
    EXPECT_FALSE(MainData::MAILBOX_OLD); // CONNECT says nothing about the mailbox
    ASSERT_EQ(controller()->endedCalls().size(), 1);
    EXPECT_EQ(controller()->endedCalls()[0], data);
    // Entries are handles to a map, so equality here means the same map: the ended call and the
    // store share one entry, and a change made through either is seen by both.
    EXPECT_EQ(data->callLog, store()->dataCallLog()[0]);

    const auto back = readBack();
    ASSERT_TRUE(back);
    const auto *entry = storedEntry(*back, call.messagingRefNum);
    ASSERT_NE(entry, nullptr);
    // The first star follows the pointer from storedEntry, the second follows the entry to its
    // map. The copy is what the checks below read.
    const QVariantMap e = **entry;
    EXPECT_EQ(e.value("nickname").toString(), "Office");
    EXPECT_EQ(e.value("account").toString(), "1001");
    EXPECT_EQ(e.value("callID").toString(), call.messagingRefNum);
    EXPECT_EQ(e.value("cid").toString(), "5551234");
    EXPECT_EQ(e.value("contact").toString(), "Ann Lee");
    EXPECT_EQ(e.value("length").toString(), "62");
    // Compared in whole seconds, so the check does not depend on whether the file keeps fractions
    // of a second.
    EXPECT_EQ(e.value("date").toDateTime().toSecsSinceEpoch(), data->date().toSecsSinceEpoch());
    EXPECT_EQ(e.value("status").toString(), "CONNECT");
    // The text "desk" that came with CONNECT belongs to the live status and does not become the
    // entry's info. That field is filled by an end status, as the next test shows.
    EXPECT_EQ(e.value("info").toString(), "");
    EXPECT_EQ(e.value("wcIP").toString(), "10.1.2.3");
    EXPECT_EQ(e.value("wcURL").toString(),
              QStringLiteral("http://audio.example/rec?GetFile=%1&ip=10.1.2.3").arg(call.domainID));
    EXPECT_EQ(e.value("domainID").toString(), call.domainID);
    // The log holds this flag as the text "false", while the live call has a bool. Code that reads
    // the log must compare the text.
    EXPECT_EQ(e.value("outbound").toString(), "false");
}

// An end status arrives after the card is gone, so it has to find its target by call ID in the
// stored log rather than on the surface.
TEST_F(MainControllerCallTest, EndStatusAfterTheEndUpdatesTheStoredEntry)
{
    // No contact name is given here, and the entry then shows "Unavailable" as its contact.
    const CtiCall call = server().newCall(QStringLiteral("1002"), QStringLiteral("5550000"));
    server().callStart(call);
    ASSERT_TRUE(waitCard(call));
    server().status(call, QStringLiteral("VM"));
    server().callEnd(call);
    ASSERT_TRUE(waitLogEntries(1));
    // The VM status raises this flag, in contrast to CONNECT in the test before.
    EXPECT_TRUE(MainData::MAILBOX_OLD);
    // This is a handle to the stored entry, not a copy of its values. The later checks through it
    // therefore prove that the entry was changed in place and not replaced by a new one.
    const auto entry = store()->dataCallLog()[0];
    EXPECT_EQ(entry->value("contact").toString(), "Unavailable");
    EXPECT_EQ(entry->value("nickname").toString(), "Home");

    server().callEndStatus(call, QStringLiteral("Voicemail left"));
    ASSERT_TRUE(waitUntil([&] { return count(MainEvent::RECEIVE_CALL_LOG_UPDATE) == 1; }));
    const QVariantMap update = lastDetails(MainEvent::RECEIVE_CALL_LOG_UPDATE);
    // The event names the entry by "ID" and carries the whole updated map under "callLog", so a
    // listener needs no lookup in the store.
    EXPECT_EQ(update.value("ID").toString(), call.messagingRefNum);
    EXPECT_EQ(update.value("callLog").toMap().value("info").toString(), "Voicemail left");
    EXPECT_EQ(entry->value("info").toString(), "Voicemail left");
    const auto back = readBack();
    ASSERT_TRUE(back);
    ASSERT_EQ(back->callLog.size(), 1);
    EXPECT_EQ(back->callLog[0]->value("info").toString(), "Voicemail left");
    // The late text goes into info and leaves the status alone: the file has "Voicemail left"
    // beside the unchanged "VM".
    EXPECT_EQ(back->callLog[0]->value("status").toString(), "VM");

    // An empty end status keeps the text but still saves and announces.
    server().callEndStatus(call, QString());
    ASSERT_TRUE(waitUntil([&] { return count(MainEvent::RECEIVE_CALL_LOG_UPDATE) == 2; }));
    EXPECT_EQ(entry->value("info").toString(), "Voicemail left");
    // One for a call that never ended here changes nothing.
    server().callEndStatus(server().newCall(QStringLiteral("1001"), QStringLiteral("1")),
                           QStringLiteral("x"));
    // Nothing is expected, so there is no event to wait for. Without letting the messages through
    // first, the count of 2 would hold simply because the last one had not been handled yet.
    settle();
    EXPECT_EQ(count(MainEvent::RECEIVE_CALL_LOG_UPDATE), 2);
}

TEST_F(MainControllerCallTest, AFaxSwitchesItsCallAndIsLoggedAsFax)
{
    const CtiCall call = server().newCall(QStringLiteral("1001"), QStringLiteral("5557777"));
    server().callStart(call);
    ASSERT_TRUE(waitCard(call));
    // Sent with the same reference number as the running call. The existing card changes its
    // status to FAX, which is why the number of cards stays at 1.
    server().faxStart(call);
    ASSERT_TRUE(waitUntil(
        [&] { return card(call.messagingRefNum)->data()->curStatus.value("status").toString() == "FAX"; }));
    EXPECT_EQ(surface()->calls().size(), 1); // no second card
    // The end of a fax takes the same road as the end of a call: the card goes and an entry is
    // written with the last status, here FAX.
    server().faxEnd(call, QStringLiteral("3 pages"));
    ASSERT_TRUE(waitLogEntries(1));
    EXPECT_EQ(store()->dataCallLog()[0]->value("status").toString(), "FAX");
    // A fax raises the same flag as a VM status does.
    EXPECT_TRUE(MainData::MAILBOX_OLD);

    // An outbound fax is outbound and fax; a fax start for no card does nothing.
    const CtiCall out = server().newCall(QStringLiteral("1001"), QStringLiteral("5558888"));
    server().faxOutStart(out);
    ASSERT_TRUE(waitCard(out));
    EXPECT_TRUE(card(out.messagingRefNum)->data()->isOutbound);
    EXPECT_TRUE(card(out.messagingRefNum)->data()->isFax);
    // Sent before the end of the outbound fax, so it has been handled once the second log entry
    // exists. A card opened by mistake would then show up in the final count of 0.
    server().faxStart(server().newCall(QStringLiteral("1001"), QStringLiteral("1")));
    server().callEnd(out);
    ASSERT_TRUE(waitLogEntries(2));
    EXPECT_EQ(store()->dataCallLog()[1]->value("outbound").toString(), "true");
    EXPECT_EQ(surface()->calls().size(), 0);
}

TEST_F(MainControllerCallTest, AMeetMeConferenceFromPendingStartToItsClose)
{
    // A pending start: a waiting card and its record.
    const CtiCall waiting = server().newCall(QStringLiteral("1001"), QStringLiteral("5552000"));
    // The conference number is not known at this point, so the leg waits as an ordinary card and a
    // record of its start is kept under its reference number. Both are needed until the status
    // below tells where it belongs.
    server().meetMeStart(waiting);
    ASSERT_TRUE(waitCard(waiting));
    EXPECT_TRUE(surface()->pendingConfMembers().contains(waiting.messagingRefNum));
    EXPECT_TRUE(card(waiting.messagingRefNum)->data()->isMeetMe);
    // This status carries the conference number 77 and the role MOD. It turns the waiting card
    // into the first member of the panel, and the card and its pending record go away.
    server().status(waiting, QStringLiteral("MEETMESTATUS"), QStringLiteral("77"), QStringLiteral("MOD"));

    const auto others = server().meetMe(QStringLiteral("77"), QStringLiteral("1001"),
                                        {{"5552001", "MEM"}, {"5552002", "LIS"}});
    // Three members: the leg that was waiting plus the two started by meetMe. The checks that no
    // card and no pending record are left make sure that the leg was moved and not copied.
    ASSERT_TRUE(waitUntil([&] { return surface()->allConfMembers().size() == 3; }));
    EXPECT_TRUE(surface()->calls().isEmpty());
    EXPECT_TRUE(surface()->pendingConfMembers().isEmpty());
    const auto *panel = surface()->panel(QStringLiteral("77"));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isStarted());
    EXPECT_EQ(panel->account(), "Office");
    // Members stand in the order they joined: the waiting leg first, then 5552001 and 5552002.
    // Their roles MOD, MEM and LIS become moderator, participant and listener.
    EXPECT_EQ(panel->members()[0]->type, ConferenceGroupItemData::TYPE_MODERATOR);
    EXPECT_EQ(panel->members()[1]->type, ConferenceGroupItemData::TYPE_PARTICIPANT);
    EXPECT_EQ(panel->members()[1]->name, "Member 5552001");
    EXPECT_EQ(panel->members()[2]->type, ConferenceGroupItemData::TYPE_LISTENER);
    // One start for each of the three legs. Moving the waiting leg into the panel announces
    // neither a second start nor an end.
    EXPECT_EQ(count(MainEvent::CALLS_STARTED), 3);
    EXPECT_EQ(count(MainEvent::CALLS_ENDED), 0); // the waiting cards went, the members are live

    // Recording goes to the panel, not to a card.
    server().status(waiting, QStringLiteral("RECSTART"), QStringLiteral("77"));
    ASSERT_TRUE(
        waitUntil([&] { return surface()->panel("77")->panel()->recordLabel() == "STOP RECORDING"; }));
    server().status(waiting, QStringLiteral("RECSTOP"), QStringLiteral("77"));
    ASSERT_TRUE(
        waitUntil([&] { return surface()->panel("77")->panel()->recordLabel() == "START RECORDING"; }));

    // A conference command takes the member's start record ids.
    MainDispatcher::dispatchEvent(
        CTIEvent(CTIEvent::CONF_ACTION, controller(),
                 {{"action", "HANGUP"}, {"data", QVariant::fromValue(panel->members()[2])}}));
    // members()[2] is the second of the two added legs, because index 0 is the leg that waited.
    // The command must therefore carry the reference number and pID of others[1].
    ASSERT_TRUE(waitReceived(QStringLiteral("^send1\\|%1\\|3\\|%2\\|CTI\\|0\\|HANGUP\\|$")
                                 .arg(others[1].messagingRefNum, others[1].pID)));

    // Two of the three members leave, the moderator among them. The panel stays as long as one
    // member is left, whatever that member's role, and the calls do not count as ended yet.
    server().callEnd(others[1]);
    server().callEnd(waiting);
    ASSERT_TRUE(waitUntil([&] { return surface()->allConfMembers().size() == 1; }));
    EXPECT_NE(surface()->panel(QStringLiteral("77")), nullptr);
    EXPECT_EQ(count(MainEvent::CALLS_ENDED), 0);
    // The last member takes the panel along, and this is the point where CALLS_ENDED is announced:
    // once for the whole conference, not once per member.
    server().callEnd(others[0]);
    ASSERT_TRUE(waitUntil([&] { return surface()->panel(QStringLiteral("77")) == nullptr; }));
    EXPECT_EQ(count(MainEvent::CALLS_ENDED), 1);
    EXPECT_EQ(count(MainEvent::RESTORE_CALLS_HIDE), 1);
    EXPECT_TRUE(store()->dataCallLog().isEmpty()); // members leave no call-log entry
}

// CALLS_ENDED means that neither a card nor a conference member is left. Here the last card goes
// while a member is still live, so the event must wait for that member's end.
TEST_F(MainControllerCallTest, TheLastCardGoingWhileAConferenceRunsLeavesCallsLive)
{
    const auto members = server().meetMe(QStringLiteral("88"), QStringLiteral("1001"), {{"5553001", "MOD"}});
    const CtiCall call = server().newCall(QStringLiteral("1001"), QStringLiteral("5553002"));
    server().callStart(call);
    // Messages are handled in the order they are sent, so once this card is there the conference
    // start before it has been handled as well.
    ASSERT_TRUE(waitCard(call));
    server().callEnd(call);
    ASSERT_TRUE(waitLogEntries(1));
    EXPECT_EQ(count(MainEvent::CALLS_ENDED), 0);
    server().callEnd(members[0]);
    ASSERT_TRUE(waitUntil([&] { return count(MainEvent::CALLS_ENDED) == 1; }));
}

TEST_F(MainControllerCallTest, PerNumberRingtoneTheLastMatchingEntryWins)
{
    // Rows one and three share the number 5556000. The later row gives both the tone b.mp3 and the
    // wcID w2, so the two values come from the same row and are not mixed.
    store()->setDataRingtoneLog(
        {QVariantMap{{"number", "5556000"}, {"ringtone", "http://tones/a.mp3"}, {"wcID", "w1"}},
         QVariantMap{{"number", "5559999"}, {"ringtone", "http://tones/x.mp3"}, {"wcID", ""}},
         QVariantMap{{"number", "5556000"}, {"ringtone", "http://tones/b.mp3"}, {"wcID", "w2"}}});
    const CtiCall call = server().newCall(QStringLiteral("1001"), QStringLiteral("5556000"));
    server().callStart(call);
    const CtiCall plain = server().newCall(QStringLiteral("1001"), QStringLiteral("5551111"));
    server().callStart(plain);
    // Waiting for the second card is enough, as the first call was sent earlier and has its card
    // by then.
    ASSERT_TRUE(waitCard(plain));
    EXPECT_EQ(card(call.messagingRefNum)->data()->customRingtone, "http://tones/b.mp3");
    EXPECT_EQ(card(call.messagingRefNum)->data()->wcID, "w2");
    // A number without a row gets empty strings, which stand for no tone of its own. The row for
    // 5559999 must not leak into this call.
    EXPECT_EQ(card(plain.messagingRefNum)->data()->customRingtone, "");
    EXPECT_EQ(card(plain.messagingRefNum)->data()->wcID, "");
}

TEST_F(MainControllerCallTest, ARefusedCommandEndsItsCall)
{
    const CtiCall call = server().newCall(QStringLiteral("1001"), QStringLiteral("5554000"));
    server().callStart(call);
    ASSERT_TRUE(waitCard(call));
    // The refusal names the call, and it has the effect of an ordinary end: the card goes and the
    // call gets its log entry.
    server().sendNak(call);
    ASSERT_TRUE(waitCard(call, false));
    ASSERT_TRUE(waitLogEntries(1));
    EXPECT_EQ(store()->dataCallLog()[0]->value("callID").toString(), call.messagingRefNum);

    // A refusal too short to name a call ends nothing.
    const CtiCall other = server().newCall(QStringLiteral("1001"), QStringLiteral("5554001"));
    server().callStart(other);
    ASSERT_TRUE(waitCard(other));
    server().sendText(QStringLiteral("SEND|NAK|ERR|1001|short-text|"));
    // This one does contain the live call's number, but it is an ACK and not a NAK. It must leave
    // the card alone too.
    server().sendText(QStringLiteral("SEND|ACK|ERR|1001|send1 refused: %1-x|").arg(other.messagingRefNum));
    settle();
    EXPECT_NE(card(other.messagingRefNum), nullptr);
}

TEST_F(MainControllerCallTest, AServerNoticeOpensOnlyAWholeWebAddress)
{
    // Start-up has already announced notices, so the checks below count from this number and not
    // from zero.
    const int logins = count(MainEvent::NOTIFY_MSG); // the accounts' login notices
    server().sendMessage(QStringLiteral("https://example.com/news?id=4"));
    ASSERT_TRUE(waitUntil([&] { return shell.opened.size() == 1; }));
    EXPECT_EQ(shell.opened[0], QUrl(QStringLiteral("https://example.com/news?id=4")));
    EXPECT_EQ(count(MainEvent::NOTIFY_MSG), logins);

    // Four texts that must be shown and not opened: plain words, an address inside a sentence, a
    // different scheme with "http:" further on, and a scheme with no host behind it.
    const QStringList notices{QStringLiteral("Maintenance tonight at 10"),
                              QStringLiteral("See https://example.com/news for more"),
                              QStringLiteral("javascript:alert(1) http:"), QStringLiteral("http://")};
    for (const auto &text : notices)
        server().sendMessage(text);
    ASSERT_TRUE(waitUntil([&] { return count(MainEvent::NOTIFY_MSG) == logins + notices.size(); }));
    EXPECT_EQ(shell.opened.size(), 1);
    EXPECT_EQ(lastDetails(MainEvent::NOTIFY_MSG).value("type").toString(), "msg");
    // Counts back from the end of the recorded events: with four notices the index is size - 4,
    // the first of them. This holds when no other event came in between, so it also checks that
    // the notices kept their order.
    EXPECT_EQ(events[events.size() - notices.size()].second.value("msg").toString(), notices[0]);
}

TEST_F(MainControllerCallTest, MakeACallResults)
{
    server().sendMakeCallResult(QStringLiteral("id=9&result=Accepted"));
    ASSERT_TRUE(waitUntil([&] { return count(MainEvent::MAKE_A_CALL_RESULT) == 1; }));
    QVariantMap r = lastDetails(MainEvent::MAKE_A_CALL_RESULT);
    // A result of "Accepted" gives the fixed text "please stand by..." in result2, while an error
    // below passes on the server's own words there.
    EXPECT_TRUE(r.value("result1").toString().contains("Request Accepted!"));
    EXPECT_EQ(r.value("result2").toString(), "please stand by...");
    EXPECT_FALSE(r.value("error").toBool());

    // The text contains "accepted" in lower case and is still an error. A search that ignored case
    // or looked anywhere in the text would report this call as a success.
    server().sendMakeCallResult(QStringLiteral("id=9&result=ERROR not accepted"));
    ASSERT_TRUE(waitUntil([&] { return count(MainEvent::MAKE_A_CALL_RESULT) == 2; }));
    r = lastDetails(MainEvent::MAKE_A_CALL_RESULT);
    EXPECT_TRUE(r.value("result1").toString().contains(">Error</font>"));
    EXPECT_EQ(r.value("result2").toString(), "ERROR not accepted");
    EXPECT_TRUE(r.value("error").toBool());

    // Without "&" or "result=" nothing is announced.
    server().sendMakeCallResult(QStringLiteral("no-ampersand"));
    // This has the "&" but no "result=", while the message before it has neither. Each lacks
    // something needed, and neither may produce a half-filled result.
    server().sendMakeCallResult(QStringLiteral("a&b"));
    settle();
    EXPECT_EQ(count(MainEvent::MAKE_A_CALL_RESULT), 2);
}

TEST_F(MainControllerCallTest, UpdateNoticesAreAnnouncedAndUnknownTypesIgnored)
{
    server().sendUpdate(QStringLiteral("2.0"));
    server().sendForceUpdate(QStringLiteral("2.1"));
    server().sendText(QStringLiteral("HELLO|x|"));
    // Message types are matched with their case: a lower-case "callstart" is an unknown type and
    // opens no call, even with its fields filled.
    server().sendText(QStringLiteral("callstart|1|2|3|4|1001|"));
    ASSERT_TRUE(waitUntil([&] { return count(MainEvent::UPDATE_FORCE_APP) == 1; }));
    // The forced update awaited above was sent before the two unknown messages, so they need this
    // extra time before their lack of effect can be checked.
    settle();
    EXPECT_EQ(count(MainEvent::UPDATE_APP), 1);
    EXPECT_EQ(count(MainEvent::CALLS_STARTED), 0);
    // Unknown types are skipped and do not cost the connection.
    EXPECT_TRUE(server().isConnected());
}

// A call needs some account for its card, so one is made up for the number 9999: nickname equal to
// the username, default ringtone, autoPlayWC on. It belongs to the card and must not enter the
// store.
TEST_F(MainControllerCallTest, ACallOfAnUnknownAccountIsShownButNotLogged)
{
    const CtiCall call = server().newCall(QStringLiteral("9999"), QStringLiteral("5555000"));
    server().callStart(call);
    ASSERT_TRUE(waitCard(call));
    const auto *shown = card(call.messagingRefNum);
    ASSERT_TRUE(shown->account());
    EXPECT_EQ(shown->account()->nickname(), "9999");
    EXPECT_EQ(shown->account()->ringtone(), SaveData::RINGTONE_DEFAULT);
    EXPECT_TRUE(shown->account()->autoPlayWC());
    EXPECT_EQ(store()->getAccountFromUsername(QStringLiteral("9999")), nullptr);
    server().callEnd(call);
    ASSERT_TRUE(waitCard(call, false));
    settle();
    // The call ends like any other and CALLS_ENDED is announced, but no entry is written for an
    // account that the store does not have.
    EXPECT_TRUE(store()->dataCallLog().isEmpty());
    EXPECT_EQ(count(MainEvent::CALLS_ENDED), 1);
    // Still the two accounts from SetUp: neither showing the call nor ending it has added the
    // made-up one.
    EXPECT_EQ(store()->classAccounts().size(), 2);
}

TEST_F(MainControllerCallTest, ARepeatedStartKeepsOneCardThatALossEnds)
{
    const CtiCall call =
        server().newCall(QStringLiteral("1001"), QStringLiteral("5557001"), QStringLiteral("Ann"));
    server().callStart(call);
    ASSERT_TRUE(waitCard(call));
    const auto data = card(call.messagingRefNum)->data();
    const QDateTime started = data->date();
    server().status(call, QStringLiteral("CONNECT"), QStringLiteral("desk"));
    ASSERT_TRUE(waitUntil([&] { return data->curStatus.value("status").toString() == "CONNECT"; }));
    advance(5000);

    // The same number again, now with a name the server learnt since, and once more as another kind.
    CtiCall renamed = call;
    renamed.contactInfo = QStringLiteral("Ann Lee");
    server().callStart(renamed);
    server().outboundStart(renamed);
    ASSERT_TRUE(waitUntil([&] { return data->contactInfo() == "Ann Lee"; }));
    // The wait above can be satisfied by the first repeat alone. This lets the outbound start
    // after it through before the card is checked.
    settle();
    EXPECT_EQ(callOrder(), QStringList{call.messagingRefNum});
    EXPECT_EQ(card(call.messagingRefNum)->data(), data) << "the live card keeps its call";
    EXPECT_EQ(count(MainEvent::CALLS_STARTED), 3) << "every start is announced, a repeated one too";
    EXPECT_EQ(MainData::ACTIVE_CALLS, 1);
    EXPECT_EQ(data->date(), started);
    EXPECT_EQ(data->curStatus.value("status").toString(), "CONNECT");
    // The count went on from the first start: 1 at set-up plus 5 seconds. A repeat that set the
    // card up anew would have put the length and the date back.
    EXPECT_EQ(data->length, 6);

    // Closing the link ends the live call without a CALLEND. The entry it leaves carries the newer
    // name, and there is one entry although the call was started three times.
    server().closeConnection();
    ASSERT_TRUE(waitUntil([&] { return count(MainEvent::RECONNECT_SHOW) == 1; }));
    EXPECT_TRUE(surface()->calls().isEmpty());
    EXPECT_EQ(MainData::ACTIVE_CALLS, 0);
    ASSERT_EQ(store()->dataCallLog().size(), 1);
    EXPECT_EQ(store()->dataCallLog()[0]->value("contact").toString(), "Ann Lee");

    // After the reconnect nothing of the dead call beats, and its late end logs nothing more.
    advance(3000);
    ASSERT_TRUE(waitUntil([&] { return count(MainEvent::RECONNECT_HIDE) == 1; }));
    const int beats = received(QStringLiteral("CTIBEAT"));
    // More than two beat periods of 60 seconds. A timer left over from the dead call would have
    // sent at least two beats on the new connection by then.
    advance(125'000);
    settle();
    EXPECT_EQ(received(QStringLiteral("CTIBEAT")), beats);
    server().callEnd(call);
    settle();
    EXPECT_EQ(store()->dataCallLog().size(), 1);
}

// A second start for a waiting leg updates both places that hold its data: the card's contact and
// the pending record. Were the record left old, the member would join the conference under the
// earlier name.
TEST_F(MainControllerCallTest, ARepeatedMeetMeStartKeepsOneWaitingCardThatJoinsWithTheNewerRecord)
{
    const CtiCall waiting =
        server().newCall(QStringLiteral("1001"), QStringLiteral("5552000"), QStringLiteral("Bob"));
    server().meetMeStart(waiting);
    ASSERT_TRUE(waitCard(waiting));
    const auto data = card(waiting.messagingRefNum)->data();
    CtiCall renamed = waiting;
    renamed.contactInfo = QStringLiteral("Bob Ray");
    server().meetMeStart(renamed);
    ASSERT_TRUE(waitUntil([&] { return data->contactInfo() == "Bob Ray"; }));
    settle();
    EXPECT_EQ(callOrder(), QStringList{waiting.messagingRefNum});
    EXPECT_EQ(MainData::ACTIVE_CALLS, 1);
    EXPECT_EQ(surface()->pendingConfMembers().value(waiting.messagingRefNum).value("contactInfo").toString(),
              "Bob Ray");

    server().status(waiting, QStringLiteral("MEETMESTATUS"), QStringLiteral("77"), QStringLiteral("MOD"));
    ASSERT_TRUE(waitUntil([&] { return surface()->allConfMembers().size() == 1; }));
    EXPECT_TRUE(surface()->calls().isEmpty());
    // ACTIVE_CALLS counts cards, not conference members, so it drops to 0 here although the leg is
    // live in its panel.
    EXPECT_EQ(MainData::ACTIVE_CALLS, 0);
    EXPECT_EQ(surface()->allConfMembers()[0]->objMeetMeStart.value("contactInfo").toString(), "Bob Ray");
    server().callEnd(waiting);
    ASSERT_TRUE(waitUntil([&] { return surface()->allConfMembers().isEmpty(); }));
    EXPECT_TRUE(surface()->calls().isEmpty());
    EXPECT_TRUE(store()->dataCallLog().isEmpty());
}

TEST_F(MainControllerCallTest, AConnectionLossEndsEveryLiveCallWithItsEntry)
{
    const CtiCall a = server().newCall(QStringLiteral("1001"), QStringLiteral("5556001"));
    const CtiCall b = server().newCall(QStringLiteral("1002"), QStringLiteral("5556002"));
    server().callStart(a);
    server().outboundStart(b);
    const auto members = server().meetMe(QStringLiteral("90"), QStringLiteral("1001"), {{"5556003", "MOD"}});
    const CtiCall pending = server().newCall(QStringLiteral("1001"), QStringLiteral("5556004"));
    server().meetMeStart(pending);
    // The pending leg was sent last, so its card shows that all the earlier starts have been
    // handled. The three cards are a, b and this one, while the member of conference 90 sits in a
    // panel.
    ASSERT_TRUE(waitCard(pending));
    ASSERT_EQ(surface()->calls().size(), 3);

    server().closeConnection();
    // Everything below is read without a further wait. The calls must therefore be ended, logged
    // and saved before the reconnect display is announced.
    ASSERT_TRUE(waitUntil([&] { return count(MainEvent::RECONNECT_SHOW) == 1; }));
    EXPECT_TRUE(surface()->calls().isEmpty());
    EXPECT_TRUE(surface()->confs().isEmpty());
    EXPECT_TRUE(surface()->allConfMembers().isEmpty());
    EXPECT_TRUE(surface()->pendingConfMembers().isEmpty());
    EXPECT_EQ(MainData::ACTIVE_CALLS, 0);
    ASSERT_EQ(store()->dataCallLog().size(), 3); // two calls and the waiting Meet-Me leg
    QStringList ids;
    for (const auto &e : store()->dataCallLog())
        ids.append(e->value("callID").toString());
    EXPECT_TRUE(ids.contains(a.messagingRefNum));
    EXPECT_TRUE(ids.contains(b.messagingRefNum));
    EXPECT_TRUE(ids.contains(pending.messagingRefNum));
    // Three cards and a conference end together, yet the event comes once for the whole loss. The
    // conference member adds no log entry, hence three entries and not four.
    EXPECT_EQ(count(MainEvent::CALLS_ENDED), 1);
    const auto back = readBack();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->callLog.size(), 3);

    // The same conference after the reconnect opens a new panel.
    advance(3000);
    ASSERT_TRUE(waitUntil([&] { return count(MainEvent::RECONNECT_HIDE) == 1; }));
    // The number 90 was used before the loss. Anything kept from the old panel would show here as
    // a second member or as a panel that is not started.
    server().meetMe(QStringLiteral("90"), QStringLiteral("1001"), {{"5556005", "MOD"}});
    ASSERT_TRUE(waitUntil([&] { return surface()->allConfMembers().size() == 1; }));
    EXPECT_TRUE(surface()->panel(QStringLiteral("90"))->isStarted());
    Q_UNUSED(members);
}

TEST_F(MainControllerCallTest, TheCallBeatLeavesEverySixtyTicksFromTheCardsSetUp)
{
    const CtiCall call = server().newCall(QStringLiteral("1001"), QStringLiteral("5557001"));
    server().callStart(call);
    ASSERT_TRUE(waitUntil([&] { return card(call.messagingRefNum) != nullptr; }));
    const auto data = card(call.messagingRefNum)->data();
    // A pattern, so each field separator is escaped. It ties the beat to this call through its
    // reference number and pID.
    const QString beat =
        QStringLiteral("^send1\\|%1\\|3\\|%2\\|CTI\\|0\\|CTIBEAT\\|").arg(call.messagingRefNum, call.pID);

    // 59 ticks: the length reads 60 because it began at 1, but the beat goes by the ticks and is
    // not due. Taking the beat from the length would send it one second early.
    advance(59'000);
    settle();
    EXPECT_EQ(received(beat), 0);
    EXPECT_EQ(data->length, 60);

    advance(1'000);
    ASSERT_TRUE(waitReceived(beat));
    EXPECT_EQ(data->length, 61);

    // Tick 119 brings nothing new and tick 120 brings the second beat, with the length at 121. The
    // period thus stays 60 ticks and does not drift after the first beat.
    advance(59'000);
    settle();
    EXPECT_EQ(received(beat), 1);
    advance(1'000);
    ASSERT_TRUE(waitReceived(beat, 2));
    EXPECT_EQ(data->length, 121);
}

TEST_F(MainControllerCallTest, ARefusalTooShortToNameACallEndsNoneEvenACallWithoutANumber)
{
    // A start whose reference number is empty still gets its card.
    server().sendText(QStringLiteral("CALLSTART|5557002||3|40001|1001|Ann Lee|D7002|"));
    ASSERT_TRUE(waitUntil([&] { return card(QString()) != nullptr; }));

    // Neither refusal yields a usable call number. If the empty result of such a search were
    // looked up all the same, it would match this very card and end the wrong call.
    server().sendText(QStringLiteral("SEND|NAK|ERR|1001||"));
    server().sendText(QStringLiteral("SEND|NAK|ERR|1001|send1 refused-0000000000|"));
    server().sendUpdate(QStringLiteral("2.0")); // in order after the refusals
    ASSERT_TRUE(waitUntil([&] { return count(MainEvent::UPDATE_APP) == 1; }));
    EXPECT_NE(card(QString()), nullptr);
    EXPECT_EQ(MainData::ACTIVE_CALLS, 1);
    EXPECT_EQ(count(MainEvent::CALLS_ENDED), 0);
    EXPECT_TRUE(store()->dataCallLog().isEmpty());

    // Its own end still ends it.
    server().sendText(QStringLiteral("CALLEND|5557002||3|40001|1001|"));
    ASSERT_TRUE(waitUntil([&] { return card(QString()) == nullptr; }));
    EXPECT_EQ(store()->dataCallLog().size(), 1);
}

} // namespace
