// The call card's buttons and status text for every status the server sends, the labels, and what a card
// without a stored account still does.

#include "view/call/CallCardTestSupport.h"

#include "platform/display/Stage.h"

namespace {

// Thirteen codes in binding order: V or H (shown or hidden), + or - (enabled or disabled).
QString buttonStates(const TestCallCard *card)
{
    // The codes describe visibility and enabling separately, so a hidden button still shows its
    // enabled state: H+ is hidden but would be usable once shown.
    QStringList codes;
    for (const QString &name : cardButtonNames()) {
        const CallItemButView *b = card->button(name);
        // The text returned matches no row, so the failed comparison names the absent button
        // instead of crashing on a null pointer.
        if (!b)
            return QStringLiteral("missing ") + name;
        codes.append(QString(b->isVisible() ? 'V' : 'H') + (b->isEnabled() ? '+' : '-'));
    }
    return codes.join(' ');
}

using Kind = CallCardFixture::Kind;

// One row gives the statuses to a new card in order and states the result after the last of them.
// An empty list checks the card as set-up left it. Only rows with the waiting overlay name the
// last field.
struct StatusRow {
    const char *name;
    Kind kind;
    QStringList statuses;
    const char *buttons; // MeetMe ViewInfo QuickReply RecStart RecStop Expedite Transfer Hangup Voicemail
                         // Decline Hold Resume WC
    const char *label;
    bool waiting = false;
};

// Read by position: MeetMe is shown and enabled, ViewInfo shown but disabled, QuickReply enabled,
// both recording buttons hidden, and so on to WC, hidden but enabled.
const char *const kRinging = "V+ V- V+ H+ H+ V+ V- V+ V+ V+ H- H+ H+";
// Differs from kRinging in the first code alone: MEET ME is disabled on an outbound call.
const char *const kRingingOut = "V- V- V+ H+ H+ V+ V- V+ V+ V+ H- H+ H+";
const char *const kConnected = "V+ V- V- V+ H+ H+ V+ V+ V- H+ V+ H+ H+";

// Button states build up over a sequence, so a row's result can depend on earlier statuses:
// CONNECT alone leaves Expedite at H+, but after CALLING it is H-. HOLD_OFF and RECSTOP must bring
// back exactly the connected state, and words that change nothing must leave the state before
// them, which is why those rows reuse the constants.
const StatusRow kStatusRows[] = {
    {"first state inbound", Kind::Inbound, {}, kRinging, "CALLING"},
    {"START inbound", Kind::Inbound, {"START"}, kRinging, "CALLING"},
    {"START outbound", Kind::Outbound, {"START"}, kRingingOut, "CALLING"},
    {"CALLING inbound", Kind::Inbound, {"CALLING"}, "V+ V- V+ H+ H+ H- V+ V+ V+ V+ H- H+ V+", "LOCATING"},
    {"CALLING outbound", Kind::Outbound, {"CALLING"}, "V- V- V+ H+ H+ H- V- V+ V+ V+ H- H+ V+", "LOCATING"},
    {"CONNECT inbound", Kind::Inbound, {"CONNECT"}, kConnected, "CONNECTED"},
    // EXPEDITE stays disabled from CALLING on.
    {"CALLING, CONNECT",
     Kind::Inbound,
     {"CALLING", "CONNECT"},
     "V+ V- V- V+ H+ H- V+ V+ V- H+ V+ H+ H+",
     "CONNECTED"},
    {"CONNECT outbound", Kind::Outbound, {"CONNECT"}, "V- V- V- V+ H+ H+ V- V+ V- H+ V+ H+ H+", "CONNECTED"},
    {"VM", Kind::Inbound, {"VM"}, "V- V- V- H+ H+ V- V- V+ V- V- H- H+ H-", "VOICEMAIL"},
    {"FAX inbound", Kind::Inbound, {"FAX"}, "V- V- V- H+ H+ V- V- V+ V- V- H- H+ H-", "INCOMING FAX"},
    {"FAX outbound first state",
     Kind::OutboundFax,
     {},
     "V- V- V- H+ H+ V- V- V- V- V- H- H+ H-",
     "OUTBOUND FAX"},
    {"HOLD_ON", Kind::Inbound, {"CONNECT", "HOLD_ON"}, "V+ V- V- V- H+ H+ V+ V+ V- H+ H+ V+ H+", "ON HOLD"},
    {"HOLD_OFF", Kind::Inbound, {"CONNECT", "HOLD_ON", "HOLD_OFF"}, kConnected, "CONNECTED"},
    {"RECSTART",
     Kind::Inbound,
     {"CONNECT", "RECSTART"},
     "V+ V- V- H+ V+ H+ V+ V+ V- H+ V+ H+ H+",
     "RECORDING"},
    {"RECSTOP", Kind::Inbound, {"CONNECT", "RECSTART", "RECSTOP"}, kConnected, "CONNECTED"},
    {"XFER changes nothing", Kind::Inbound, {"CONNECT", "XFER"}, kConnected, "CONNECTED"},
    {"MEETME changes nothing", Kind::Inbound, {"MEETME"}, kRinging, "CALLING"},
    {"unknown word changes nothing", Kind::Inbound, {"PARKED"}, kRinging, "CALLING"},
    {"Meet-Me call waits", Kind::MeetMe, {}, "V+ V+ V+ H+ H+ V+ V- V+ V+ V+ H- H+ H+", "", true},
};

class CallCardStatusTest : public CallCardFixture {};

} // namespace

TEST_F(CallCardStatusTest, EachStatusSetsTheButtonsAndTheText)
{
    for (const StatusRow &row : kStatusRows) {
        SCOPED_TRACE(row.name);
        auto call = makeCall(row.kind, QStringLiteral("row"));
        TestCallCard *card = addCard(call, makeAccount());
        for (const QString &s : row.statuses)
            give(card, s);
        // Compared as standard strings so that a failure prints readable text.
        EXPECT_EQ(buttonStates(card).toStdString(), row.buttons);
        EXPECT_EQ(card->statusLabel().toStdString(), row.label);
        EXPECT_EQ(card->mcWait->isVisible(), row.waiting);
        // The overlay's alpha must follow its visibility: an overlay shown with alpha 0 would be
        // there but not seen.
        EXPECT_EQ(card->mcWait->alpha(), row.waiting ? 1.0 : 0.0);
        // The overlay's own hang-up button stays enabled in every row; only its visibility follows
        // the waiting state.
        EXPECT_TRUE(card->mcWaitHangup->isEnabled());
        EXPECT_EQ(card->mcWaitHangup->isVisible(), row.waiting);
        // The record is the call's current status whatever its word.
        if (!row.statuses.isEmpty())
            EXPECT_EQ(call->curStatus.value("status").toString(), row.statuses.last());
        card->clear();
        delete card;
        cards.clear();
    }
}

TEST_F(CallCardStatusTest, TheTextNamesWhatGoesOnOfHoldAndRecording)
{
    // Hold and recording are tracked side by side. The one begun last gives the text, and when it
    // ends the text returns to the one still on: after RECSTART and HOLD_ON, HOLD_OFF shows
    // RECORDING, not CONNECTED. The second sequence checks the same with the order turned round.
    const QList<QPair<QStringList, QStringList>> sequences = {
        {{"CONNECT", "RECSTART", "HOLD_ON", "HOLD_OFF"}, {"CONNECTED", "RECORDING", "ON HOLD", "RECORDING"}},
        {{"CONNECT", "HOLD_ON", "RECSTART", "RECSTOP"}, {"CONNECTED", "ON HOLD", "RECORDING", "ON HOLD"}},
    };
    for (const auto &[statuses, labels] : sequences) {
        SCOPED_TRACE(statuses.join(',').toStdString());
        TestCallCard *card = addCard();
        QStringList seen;
        for (const QString &s : statuses) {
            give(card, s);
            seen.append(card->statusLabel());
        }
        EXPECT_EQ(seen, labels);
        // The subclass's icon followed every word.
        EXPECT_EQ(card->words.last(), card->statusWord());
    }
}

TEST_F(CallCardStatusTest, ConnectHandsTheConnectedToTextToTheSubclass)
{
    TestCallCard *card = addCard();
    // Zero before the status shows that setting up the card does not already report a connection.
    EXPECT_EQ(card->connects, 0);
    give(card, "CONNECT", "desk 12");
    EXPECT_EQ(card->connects, 1);
    EXPECT_EQ(card->data()->curStatus.value("extra1").toString(), "desk 12");
}

TEST_F(CallCardStatusTest, LabelsShowTheCallerAsTextAndTheAccount)
{
    struct Case {
        const char *name;
        QVariantMap start;
        bool outbound;
        QString caller;
        QString account;
    };
    // Built from the style's colour, so a change of colour does not break the test. The string
    // begins with a space, which is why a caller with only a contact gets a label that starts with
    // one.
    const QString font = QStringLiteral(" <font color='") + QColor::fromRgb(Style::TextMuted).name() + "'>(";
    // Escaping applies to the number as well as the contact, while the font tag the card adds
    // itself must stay real markup. The outbound prefix goes on the account label, not on the
    // caller's.
    const Case cases[] = {
        {"number and contact",
         {{"number", "5551234"}, {"contactInfo", "Ada"}},
         false,
         "5551234" + font + "Ada)</font>",
         "Office"},
        {"number only", {{"number", "5551234"}}, false, "5551234", "Office"},
        {"contact only, outbound", {{"contactInfo", "Ada"}}, true, font + "Ada)</font>", "(OUTBOUND) Office"},
        // A caller's name is text: markup in it must not become markup of the label.
        {"markup in the name",
         {{"number", "1<2"}, {"contactInfo", "<b>Bob & Co</b>"}},
         false,
         "1&lt;2" + font + "&lt;b&gt;Bob &amp; Co&lt;/b&gt;)</font>",
         "Office"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QVariantMap start = c.start;
        start.insert("messagingRefNum", "9");
        // The call is built directly because each row needs its own start fields and its own
        // direction.
        TestCallCard *card = addCard(std::make_shared<CallData>(start, c.outbound), makeAccount());
        EXPECT_EQ(card->displayLabelCaller().toStdString(), c.caller.toStdString());
        EXPECT_EQ(card->displayLabelAccount().toStdString(), c.account.toStdString());
    }
}

// With a null account no option can silence the card or turn the name off, so it must act as an
// account with the usual settings: ring, fetch and play. The card must not read the account
// without a check.
TEST_F(CallCardStatusTest, ACallOfNoStoredAccountGetsAFullCard)
{
    TestCallCard *card = addCard(makeCall(Kind::Inbound), nullptr);
    EXPECT_EQ(card->displayLabelAccount(), "");
    EXPECT_EQ(buttonStates(card).toStdString(), kRinging);
    EXPECT_EQ(MainData::ACTIVE_CALLS, 1);
    // The built-in ringtone sounds, and the caller's name is fetched and played.
    ASSERT_TRUE(card->ringtone());
    EXPECT_TRUE(card->ringtone()->isPlaying());
    give(card, "CALLING", "10.0.0.7");
    ASSERT_EQ(desk->requests.size(), 1);
    ASSERT_TRUE(card->wcSound());
    EXPECT_TRUE(card->wcSound()->isPlaying());
}

TEST_F(CallCardStatusTest, SetUpCountsTheCardAndClearTakesItOffOnce)
{
    TestCallCard *a = addCard(makeCall(Kind::Inbound, "1"), makeAccount());
    TestCallCard *b = addCard(makeCall(Kind::MeetMe, "2"), makeAccount());
    // The Meet-Me card counts too, although it is still behind its waiting overlay.
    EXPECT_EQ(MainData::ACTIVE_CALLS, 2);
    a->clear();
    // The second clear must not count down again: the total goes from 2 to 1 and stays there.
    a->clear();
    EXPECT_EQ(MainData::ACTIVE_CALLS, 1);
    // Every button of a cleared card is disabled and deaf, the overlay's too.
    for (CallItemButView *button : a->buttons())
        EXPECT_FALSE(button->isEnabled()) << button->label().toStdString();
    // Card b was never cleared, so its destructor has to take it off the count, 1 to 0. After a
    // clear the destructor must not do so again.
    delete b; // a card destroyed without clear still leaves the count
    EXPECT_EQ(MainData::ACTIVE_CALLS, 0);
    // A cleared card takes no more statuses.
    give(a, "CONNECT");
    // The label keeps the text it had when the card was cleared, so CONNECT was ignored and did
    // not enable the buttons' call again.
    EXPECT_EQ(a->statusLabel(), "CALLING");
}
