// The call card against the simulated server: every button pressed where it shows sends its exact line,
// the card changes only when the server's status comes back, the panels' commands, the beat with its time
// stamp, and the length the call log keeps.

#include "controller/ControllerFixture.h"

#include "platform/display/InputTextNode.h"
#include "view/call/CallCardTestSupport.h"
#include "view/call/CallMeetMeView.h"
#include "view/call/CallReplyView.h"
#include "view/call/CallSectionButView.h"
#include "view/call/CallTransferOptionView.h"
#include "view/call/CallTransferView.h"

#include <QRegularExpression>

namespace {

// The thirteen buttons' shown and enabled states, and the status text.
QString cardState(const TestCallCard *card)
{
    // Each button gives two characters, V or H for visible or hidden and + or - for enabled or
    // not, so a shown but disabled one reads "V-". As one string, the states before and after a
    // press compare in a single check and a failure can be read.
    QStringList codes;
    for (const QString &name : cardButtonNames()) {
        const CallItemButView *b = card->button(name);
        codes.append(QString(b->isVisible() ? 'V' : 'H') + (b->isEnabled() ? '+' : '-'));
    }
    return codes.join(' ') + " / " + card->statusLabel();
}

// The tests share one path: the simulated server starts a call, startCall() waits for its card, a
// click is proved by the line the server receives, and statusBack() sends the status that changes
// the card. Two kinds of time are at work: advance() moves the manual clock for fades and beats,
// while waitUntil() waits for messages to get through.
class CallCardCommandsTest : public ControllerFixture {
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        // Sounds cached by an earlier test would answer this one's requests.
        AssetModel::getInstance().reset();
        AssetModel::getInstance().initialize();
        // The factory has to be in place before startOfficeAndHome(), as the surface is made on
        // the way to the finished logins. Ownership goes to the caller; cards is a plain pointer
        // that is valid only as long as the surface lives.
        MainController::setSurfaceFactory([this](Stage *s) {
            auto surface = std::make_unique<CardSurface>(s);
            cards = surface.get();
            return std::unique_ptr<IMobileSurface>(std::move(surface));
        });
        startOfficeAndHome();
        ASSERT_TRUE(waitLoginsComplete());
        ASSERT_TRUE(cards);
    }

    TestCallCard *startCall(const CtiCall &c)
    {
        // A card that does not appear in time gives null, so each test asserts the result before
        // using it.
        if (!waitUntil([&] { return cards->card(c.messagingRefNum) != nullptr; }))
            return nullptr;
        return cards->card(c.messagingRefNum);
    }
    static QString line(const CtiCall &c, const QString &action)
    {
        // HOLDON, for example, gives send1|ref|system|pID|CTI|0|HOLDON| with the closing bar. All
        // values go into one arg() call, so a percent sign in one of them is not taken for a
        // placeholder.
        return QStringLiteral("send1|%1|%2|%3|CTI|0|%4|").arg(c.messagingRefNum, c.system, c.pID, action);
    }
    // Counts entries equal to the whole text, not those that merely contain it.
    int lines(const QString &text) { return int(server().received().count(text)); }
    bool waitLine(const QString &text, int times = 1)
    {
        return waitUntil([&] { return lines(text) >= times; });
    }
    // A press where the button shows sends exactly its line, and the card stays as it was.
    void pressSends(TestCallCard *card, CallItemButView *button, const CtiCall &c, const QString &action)
    {
        SCOPED_TRACE(action.toStdString());
        ASSERT_TRUE(button->isVisible()) << cardState(card).toStdString();
        ASSERT_TRUE(button->isEnabled());
        const QString before = cardState(card);
        // The count is relative, so a line already sent earlier in the test does not satisfy the
        // check.
        const int sent = lines(line(c, action));
        clickOn(button);
        EXPECT_TRUE(waitLine(line(c, action), sent + 1));
        // Gives a second, unwanted line time to arrive; without the pause the exact count below
        // could pass too early.
        settle(50);
        EXPECT_EQ(lines(line(c, action)), sent + 1);
        EXPECT_EQ(cardState(card).toStdString(), before.toStdString());
    }
    void statusBack(TestCallCard *card, const CtiCall &c, const QString &status, const QString &label)
    {
        // The server's word and the card's label differ: HOLD_ON shows as ON HOLD, and both
        // HOLD_OFF and RECSTOP show as CONNECTED.
        server().status(c, status);
        EXPECT_TRUE(waitUntil([&] { return card->statusLabel() == label; })) << status.toStdString();
    }
    void typeInto(InputTextNode *field, const QString &text)
    {
        clickOn(field);
        type(text);
    }
    // The 300 ms of the panel's fade and a little more for the frame on which it ends.
    void fade() { advance(300 + 20); }

    void TearDown() override
    {
        // Undoes SetUp() in reverse: first the controller, then the assets it ran on.
        ControllerFixture::TearDown();
        AssetModel::getInstance().reset();
    }

    // As a member it is constructed before SetUp() runs and destroyed after TearDown(), so it
    // spans the whole test.
    FakeAudioPlayer::Install fakeAudio;
    CardSurface *cards = nullptr;
};

} // namespace

TEST_F(CallCardCommandsTest, EveryButtonSendsItsLineAndTheCardFollowsTheServer)
{
    const CtiCall c = server().newCall(QStringLiteral("1001"), QStringLiteral("5551234"));
    server().callStart(c);
    TestCallCard *card = startCall(c);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->account()->nickname(), "Office");

    // Ringing.
    pressSends(card, card->mcExpedite, c, "VIP");
    pressSends(card, card->mcVoicemail, c, "VOICEMAIL");
    pressSends(card, card->mcDecline, c, "REJECT");

    // This button opens a panel instead of sending a line, so pressSends() does not fit it.
    clickOn(card->mcQuickReply);
    ASSERT_TRUE(card->mcReplyView->isShowing());
    fade();
    typeInto(card->mcReplyView->txtInput, "On my way");
    clickOn(card->mcReplyView->mcSend);
    // The reply goes in parentheses after the ^, unlike the Meet-Me text below, which follows it
    // bare.
    EXPECT_TRUE(waitLine(line(c, "IMTTS^(On my way)")));
    // Here the card itself closes the panel once the text is sent.
    EXPECT_FALSE(card->mcReplyView->isShowing());
    fade();

    clickOn(card->mcMeetMe);
    ASSERT_TRUE(card->mcMeetMeView->isShowing());
    fade();
    typeInto(card->mcMeetMeView->txtInput, "42");
    clickOn(card->mcMeetMeView->mcSend);
    EXPECT_TRUE(waitLine(line(c, "MEETME^42")));
    EXPECT_FALSE(card->mcMeetMeView->isShowing());
    fade();

    // Connected: the transfer panel offers the saved location.
    statusBack(card, c, "CONNECT", "CONNECTED");
    clickOn(card->mcTransfer);
    ASSERT_TRUE(card->mcTransferView->isShowing());
    fade();
    ASSERT_EQ(card->mcTransferView->options().size(), 1);
    // The option supplies the number, and the panel's own TRANSFER button sends it.
    clickOn(card->mcTransferView->options()[0]);
    clickOn(card->mcTransferView->mcTransfer);
    EXPECT_TRUE(waitLine(line(c, "XFER^5550001^P")));
    EXPECT_FALSE(card->mcTransferView->isShowing());
    fade();

    // Hold and resume, record on and off: each only when the server says so.
    pressSends(card, card->mcHold, c, "HOLDON");
    // The press has left the card unchanged; only this status swaps HOLD for RESUME.
    statusBack(card, c, "HOLD_ON", "ON HOLD");
    EXPECT_FALSE(card->mcHold->isVisible());
    pressSends(card, card->mcResume, c, "HOLDOFF");
    statusBack(card, c, "HOLD_OFF", "CONNECTED");
    pressSends(card, card->mcRecordStart, c, "RECON");
    statusBack(card, c, "RECSTART", "RECORDING");
    pressSends(card, card->mcRecordStop, c, "RECOFF");
    statusBack(card, c, "RECSTOP", "CONNECTED");
    pressSends(card, card->mcHangup, c, "HANGUP");

    server().callEnd(c);
    ASSERT_TRUE(waitUntil([&] { return store()->dataCallLog().size() == 1; }));
    EXPECT_EQ(cards->card(c.messagingRefNum), nullptr);
    EXPECT_EQ(MainData::ACTIVE_CALLS, 0);
    // The log keeps the last status the server sent. HANGUP was only a command from the card, so
    // RECSTOP remains.
    EXPECT_EQ(store()->dataCallLog()[0]->value("status").toString(), "RECSTOP");
}

TEST_F(CallCardCommandsTest, TheBeatCarriesItsTimeStampAndTheLogKeepsTheLength)
{
    const CtiCall c = server().newCall(QStringLiteral("1001"), QStringLiteral("5551234"));
    server().callStart(c);
    TestCallCard *card = startCall(c);
    ASSERT_TRUE(card);
    // Hours run from 01 to 12 with no mark for the half of the day, followed by month, day and
    // year. The anchors make the whole line match, closing bar included.
    const QRegularExpression beat(
        QStringLiteral("^send1\\|%1\\|%2\\|%3\\|CTI\\|0\\|CTIBEAT\\|(0[1-9]|1[0-2]):[0-5]\\d:[0-5]\\d "
                       "(0[1-9]|1[0-2])-[0-3]\\d-\\d{4}\\|$")
            .arg(c.messagingRefNum, c.system, c.pID));
    // The time stamp differs from beat to beat, so lines(), which needs equal text, cannot count
    // them.
    const auto beats = [&] {
        int n = 0;
        for (const QString &m : server().received())
            n += beat.match(m).hasMatch() ? 1 : 0;
        return n;
    };
    advance(59'000);
    // Gives a beat sent too early time to reach the server before the count is taken.
    settle(50);
    EXPECT_EQ(beats(), 0);
    advance(1'000);
    EXPECT_TRUE(waitUntil([&] { return beats() == 1; }));
    advance(60'000);
    EXPECT_TRUE(waitUntil([&] { return beats() == 2; }));
    advance(5'000);

    server().callEnd(c);
    ASSERT_TRUE(waitUntil([&] { return store()->dataCallLog().size() == 1; }));
    // The length starts at 1 and grows by one each second: 1 + 59 + 1 + 60 + 5 = 126.
    EXPECT_EQ(store()->dataCallLog()[0]->value("length").toString(), "126");
    // No status followed the start of this call, so the log holds the one it began with.
    EXPECT_EQ(store()->dataCallLog()[0]->value("status").toString(), "call");
}

TEST_F(CallCardCommandsTest, AWaitingMeetMeCardHangsUpFromItsOverlay)
{
    const CtiCall c = server().newCall(QStringLiteral("1001"), QStringLiteral("5552000"));
    server().meetMeStart(c);
    TestCallCard *card = startCall(c);
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->mcWait->isVisible());
    // A waiting card does not ring, and it hangs up through a button of its own that sends the
    // same line as the normal one.
    EXPECT_FALSE(card->ringtone());
    pressSends(card, card->mcWaitHangup, c, "HANGUP");
}

TEST_F(CallCardCommandsTest, AnOpenTransferPanelStaysThroughStatusesAndStillSends)
{
    const CtiCall c = server().newCall(QStringLiteral("1001"), QStringLiteral("5551234"));
    server().callStart(c);
    TestCallCard *card = startCall(c);
    ASSERT_TRUE(card);
    statusBack(card, c, "CONNECT", "CONNECTED");
    clickOn(card->mcTransfer);
    fade();
    // A fax status disables TRANSFER; the open panel is left as it is.
    statusBack(card, c, "FAX", "INCOMING FAX");
    EXPECT_FALSE(card->mcTransfer->isEnabled());
    ASSERT_TRUE(card->mcTransferView->isShowing());
    // A typed number is sent in the same form as a saved location, with ^P after it.
    typeInto(card->mcTransferView->txtInput, "5550999");
    clickOn(card->mcTransferView->mcTransfer);
    EXPECT_TRUE(waitLine(line(c, "XFER^5550999^P")));
}

TEST_F(CallCardCommandsTest, TheCallersNameComesFromTheAudioServerTheStatusNames)
{
    const CtiCall c = server().newCall(QStringLiteral("1001"), QStringLiteral("5551234"));
    server().callStart(c);
    TestCallCard *card = startCall(c);
    ASSERT_TRUE(card);
    // Only requests from this point on are searched, so one made while the card was set up cannot
    // be mistaken for the name's.
    const int before = int(sim.web().requests().size());
    server().status(c, QStringLiteral("CALLING"), QStringLiteral("10.0.0.7"));
    ASSERT_TRUE(waitUntil([&] { return card->statusLabel() == "LOCATING"; }));
    const auto request = sim.web().waitForRequest(QStringLiteral("ctigetremoterec2.phtml"), 5000, before);
    ASSERT_TRUE(request);
    // A missing query item also reads as empty text, so with an empty domain ID the next check
    // would pass even without GetFile.
    ASSERT_FALSE(c.domainID.isEmpty());
    EXPECT_EQ(request->query.queryItemValue("GetFile"), c.domainID);
    EXPECT_EQ(request->query.queryItemValue("ip"), "10.0.0.7");
    EXPECT_EQ(request->query.queryItemValue("outtype"), "mp3");
    ASSERT_TRUE(card->wcSound());
    EXPECT_TRUE(card->wcSound()->isPlaying());
    EXPECT_EQ(card->data()->wcIP, "10.0.0.7");
}

TEST_F(CallCardCommandsTest, ARingtoneStillDownloadingRingsOnceItsBytesAreThere)
{
    // The account's tone is a web address: the core hands over the sound while it downloads.
    const QString tone = MainData::URL_WC_AUDIO.section('?', 0, 0) + QStringLiteral("?tone=1");
    // Set before the call starts, so that the new card finds this tone on its account.
    store()->getAccountFromUsername(QStringLiteral("1001"))->setRingtone(tone);
    const size_t playersBefore = FakeAudioPlayer::all.size();
    const CtiCall c = server().newCall(QStringLiteral("1001"), QStringLiteral("5551234"));
    server().callStart(c);
    TestCallCard *card = startCall(c);
    ASSERT_TRUE(card);
    EXPECT_FALSE(card->ringtone());
    // The download ends; the shared sound's channel reports it playable.
    FakeAudioPlayer *shared = nullptr;
    // Looks only at players made since the count above and knows the right one by its bytes, which
    // are those the simulated web server hands out.
    ASSERT_TRUE(waitUntil([&] {
        for (size_t i = playersBefore; i < FakeAudioPlayer::all.size(); ++i)
            if (FakeAudioPlayer::all[i]->data == CtiWeb::audio())
                shared = FakeAudioPlayer::all[i];
        return shared != nullptr;
    }));
    // The test reports the load by hand, which makes the moment when the card starts to ring
    // exact.
    shared->onLoaded();
    ASSERT_TRUE(card->ringtone());
    EXPECT_TRUE(card->ringtone()->isPlaying());
    EXPECT_EQ(card->ringtone()->rawData(), CtiWeb::audio());
    // The card rings through a sound of its own with the same bytes; the shared one is never
    // played.
    EXPECT_EQ(shared->plays, 0);
}
