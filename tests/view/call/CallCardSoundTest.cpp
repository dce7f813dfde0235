// The call card's sounds: when a call rings and with which ringtone, each card ringing on its own playback
// of the shared sound, and the caller's recorded name ("Who's Calling"): its address, fetch and play.

#include "view/call/CallCardTestSupport.h"

namespace {

using Kind = CallCardFixture::Kind;

// Checks sounds from two sides: the requests the desk records, and whether the card's ringtone or
// recorded name is playing. Adding a card decides the ring, and a CALLING status carrying the
// server's host builds the recorded name's address and may fetch it. The desk answers within the
// request unless a test holds the answers back, so sounds can be checked right after the status or
// press. Silence flags and account options must be set before the card is added.
class CallCardSoundTest : public CallCardFixture {
protected:
    // Both values go in as they are, so a domain with reserved characters must be passed already
    // percent-encoded.
    static QString wcUrl(const QString &domain, const QString &ip)
    {
        return "http://audio.test/ctigetremoterec2.phtml?GetFile=" + domain + "&ip=" + ip +
               "&outrate=11025&outbits=w&outtype=mp3";
    }
    // A card that may not ring can have no ringtone at all, which counts as not ringing.
    static bool ringing(const TestCallCard *card)
    {
        return card->ringtone() && card->ringtone()->isPlaying();
    }
};

} // namespace

TEST_F(CallCardSoundTest, WhenACallRingsAndWithWhichTone)
{
    struct Case {
        const char *name;
        Kind kind;
        bool silence;
        QVariantMap account;
        QString customRingtone;
        QString wcID;
        bool rings;
        QString requestUrl; // empty: the cached built-in tone, no request
        QString requestId;
    };
    // One cause varies at a time. A tone of the caller's own wins over the account's: with
    // acct.mp3 and bell.mp3 both set, the one request is for bell.mp3 and carries the call's wcID
    // "w9", while the account's tone is requested with an empty id. An account whose tone is empty
    // falls back to the built-in one and still rings.
    const Case cases[] = {
        {"inbound", Kind::Inbound, false, {}, {}, {}, true, {}, {}},
        {"ringtones silenced", Kind::Inbound, true, {}, {}, {}, false, {}, {}},
        {"silent account", Kind::Inbound, false, {{"silent", true}}, {}, {}, false, {}, {}},
        {"outbound", Kind::Outbound, false, {}, {}, {}, false, {}, {}},
        {"Meet-Me", Kind::MeetMe, false, {}, {}, {}, false, {}, {}},
        {"outbound fax", Kind::OutboundFax, false, {}, {}, {}, false, {}, {}},
        {"account tone",
         Kind::Inbound,
         false,
         {{"ringtone", "http://tones.test/acct.mp3"}},
         {},
         {},
         true,
         "http://tones.test/acct.mp3",
         ""},
        {"caller's own tone",
         Kind::Inbound,
         false,
         {{"ringtone", "http://tones.test/acct.mp3"}},
         "http://tones.test/bell.mp3",
         "w9",
         true,
         "http://tones.test/bell.mp3",
         "w9"},
        {"account without a tone", Kind::Inbound, false, {{"ringtone", ""}}, {}, {}, true, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Set before addCard, because the card has decided whether to ring by the time addCard
        // returns.
        MainData::CALLS_SILENCE = c.silence;
        // The desk is shared by the rows, so the requests of the row before must not count for
        // this one.
        desk->requests.clear();
        auto call = makeCall(c.kind, QString::fromLatin1(c.name));
        call->customRingtone = c.customRingtone;
        call->wcID = c.wcID;
        TestCallCard *card = addCard(call, makeAccount(c.account));
        EXPECT_EQ(ringing(card), c.rings);
        if (c.requestUrl.isEmpty()) {
            EXPECT_TRUE(desk->requests.isEmpty());
        } else {
            ASSERT_EQ(desk->requests.size(), 1);
            EXPECT_EQ(desk->requests[0].url, c.requestUrl);
            EXPECT_EQ(desk->requests[0].wcID, c.requestId);
            EXPECT_FALSE(desk->requests[0].playOnLoad);
            EXPECT_FALSE(desk->requests[0].playOnLoadComp);
        }
        card->clear();
    }
}

TEST_F(CallCardSoundTest, NoStatusStopsTheRingtoneOnlyClearDoes)
{
    TestCallCard *card = addCard();
    // The card keeps ringing even through CONNECT and VM, so the silence checked after the loop
    // comes from ringtoneStop alone.
    for (const char *s : {"CALLING", "FAX", "CONNECT", "VM", "HOLD_ON"}) {
        give(card, s);
        EXPECT_TRUE(ringing(card)) << s;
    }
    card->ringtoneStop();
    EXPECT_FALSE(ringing(card));
}

TEST_F(CallCardSoundTest, EachCardRingsOnItsOwnSoEndingOneLeavesTheOtherRinging)
{
    TestCallCard *a = addCard(makeCall(Kind::Inbound, "1"), makeAccount());
    TestCallCard *b = addCard(makeCall(Kind::Inbound, "2"), makeAccount());
    ASSERT_TRUE(ringing(a));
    ASSERT_TRUE(ringing(b));
    // Two different sound objects over the same bytes: this is what lets one card stop without
    // silencing the other.
    EXPECT_NE(a->ringtone(), b->ringtone());
    // Both play the one cached tone's bytes; the cached sound itself stays idle.
    const SmartSoundPtr cached = AssetModel::getInstance().getSound(AssetModel::DEFAULT);
    EXPECT_EQ(a->ringtone()->rawData(), cached->rawData());
    EXPECT_FALSE(cached->isPlaying());
    a->clear();
    // Clear stops the ringtone but the card keeps the object, so it can still be asked whether it
    // plays.
    ASSERT_TRUE(a->ringtone());
    EXPECT_FALSE(a->ringtone()->isPlaying());
    EXPECT_TRUE(ringing(b));
    b->ringtoneStop();
    EXPECT_FALSE(ringing(b));
}

TEST_F(CallCardSoundTest, RecordedNameFollowsTheAccountOptions)
{
    struct Case {
        const char *name;
        QVariantMap account;
        bool silence;
        bool fetched; // at CALLING
        bool playing; // at CALLING
    };
    // The global silence holds back ringtones but not the recorded name, whereas a silent account
    // blocks even the fetch. Turning off autoPlayWC alone still fetches the name; nothing is
    // fetched only when autoGetWC is off as well.
    const Case cases[] = {
        {"play", {}, false, true, true},
        {"play with ringtones silenced", {}, true, true, true},
        {"silent account", {{"silent", true}}, false, false, false},
        {"fetch only", {{"autoPlayWC", false}}, false, true, false},
        {"neither", {{"autoPlayWC", false}, {"autoGetWC", false}}, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MainData::CALLS_SILENCE = c.silence;
        // The rows share one call id and server, so they build the same address. A fresh model
        // keeps a name fetched in one row from standing in for the fetch of the next.
        AssetModel::getInstance().reset();
        AssetModel::getInstance().initialize();
        desk->requests.clear();
        TestCallCard *card = addCard(makeCall(Kind::Inbound), makeAccount(c.account));
        give(card, "CALLING", "10.0.0.7");
        EXPECT_EQ(card->data()->wcIP, "10.0.0.7");
        // The address is built in every row, even where nothing is fetched, because PLAY WC needs
        // it later.
        EXPECT_EQ(card->data()->wcURL, wcUrl("dom7001", "10.0.0.7"));
        ASSERT_EQ(desk->requests.size(), c.fetched ? 1 : 0);
        if (c.fetched) {
            EXPECT_EQ(desk->requests[0].url, card->data()->wcURL);
            EXPECT_EQ(desk->requests[0].wcID, "dom7001");
            EXPECT_FALSE(desk->requests[0].playOnLoad);
            EXPECT_FALSE(desk->requests[0].playOnLoadComp);
        }
        EXPECT_EQ(card->wcSound() && card->wcSound()->isPlaying(), c.playing);

        // PLAY WC, pressed where it shows, plays the held sound at once or fetches and plays it.
        card->wcSound() ? card->wcSound()->stop() : void();
        // The name was stopped just before, so if it plays now the press started it.
        clickOn(card->mcWC);
        ASSERT_TRUE(card->wcSound());
        EXPECT_TRUE(card->wcSound()->isPlaying());
        // One request in all for each row: either CALLING fetched the name and the press reused
        // it, or the press made the first fetch.
        EXPECT_EQ(desk->requests.size(), 1);
        // The call's end lets the name play to its end.
        card->clear();
        EXPECT_TRUE(card->wcSound()->isPlaying());
        delete card;
        cards.clear();
    }
}

TEST_F(CallCardSoundTest, OnlyAPlainHostGoesIntoTheRecordedNameAddress)
{
    struct Case {
        const char *extra1;
        bool accepted;
    };
    // A host passes with or without a port. One character that brings in a path, query, fragment,
    // user, escape or blank is enough to refuse the value, and it is dropped whole, not trimmed to
    // the part before that character.
    const Case cases[] = {
        {"10.0.0.7", true},        {"audio.test:8080", true}, {"", false},
        {"evil.test/x", false},    {"evil.test?x=1", false},  {"evil.test#x", false},
        {"user@evil.test", false}, {"10.0.0.7 x", false},     {"10.0.0.7\t", false},
        {"evil.test%2Fx", false},  {"evil.test\\x", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.extra1);
        desk->requests.clear();
        TestCallCard *card = addCard(makeCall(Kind::Inbound, "5"), makeAccount({{"autoPlayWC", false}}));
        give(card, "CALLING", QString::fromLatin1(c.extra1));
        EXPECT_EQ(card->wcIP().isEmpty(), !c.accepted);
        EXPECT_EQ(card->data()->wcURL.isEmpty(), !c.accepted);
        EXPECT_EQ(desk->requests.size(), c.accepted ? 1 : 0);
        // PLAY WC is there and enabled, but without an address it does nothing.
        EXPECT_TRUE(card->mcWC->isVisible());
        EXPECT_TRUE(card->mcWC->isEnabled());
        clickOn(card->mcWC);
        // The count does not move in either case: an accepted row already holds its sound from
        // CALLING, and a refused one has no address to fetch.
        EXPECT_EQ(desk->requests.size(), c.accepted ? 1 : 0);
        EXPECT_EQ(card->wcSound() != nullptr, c.accepted);
        card->clear();
        delete card;
        cards.clear();
    }
}

// The id here contains an ampersand and an equals sign. Pasted in raw, it would add a second ip
// value to the query; encoded as %26 and %3D it stays inside GetFile.
TEST_F(CallCardSoundTest, TheCallIdStaysOneValueOfTheAddress)
{
    auto call =
        std::make_shared<CallData>(QVariantMap{{"messagingRefNum", "8"}, {"domainID", "d&ip=1.2.3.4"}});
    TestCallCard *card = addCard(call, makeAccount());
    give(card, "CALLING", "10.0.0.7");
    EXPECT_EQ(call->wcURL, wcUrl("d%26ip%3D1.2.3.4", "10.0.0.7"));
}

TEST_F(CallCardSoundTest, AHeldNameIsPlayedAgainEvenAfterAnotherServer)
{
    TestCallCard *card = addCard();
    give(card, "CALLING", "10.0.0.7");
    ASSERT_EQ(desk->requests.size(), 1);
    SmartSound *held = card->wcSound();
    held->stop();
    give(card, "CALLING", "10.0.0.8");
    EXPECT_EQ(card->data()->wcIP, "10.0.0.8");
    EXPECT_EQ(desk->requests.size(), 1);
    EXPECT_EQ(card->wcSound(), held);
    EXPECT_TRUE(held->isPlaying());
    // Clear leaves the name playing to its end.
    card->clear();
    EXPECT_TRUE(held->isPlaying());
}

TEST_F(CallCardSoundTest, APressWhileTheNameIsFetchedPlaysItOnArrival)
{
    // Keeps the request made by CALLING open, so the press falls between request and answer. With
    // autoPlayWC off, CALLING alone would not play the name; the press must be remembered until
    // the answer comes, and must not send a second request.
    desk->holdAnswers = true;
    TestCallCard *card = addCard(makeCall(Kind::Inbound), makeAccount({{"autoPlayWC", false}}));
    give(card, "CALLING", "10.0.0.7");
    clickOn(card->mcWC);
    EXPECT_EQ(desk->requests.size(), 1);
    desk->answerHeld();
    ASSERT_TRUE(card->wcSound());
    EXPECT_TRUE(card->wcSound()->isPlaying());
}

TEST_F(CallCardSoundTest, CardsRingingOneToneShareOnePlayerThatStopsWithTheLastOfThem)
{
    // Finds players by the bytes they were given, because cards do not expose the player behind
    // their ringtone.
    const auto playersOf = [](const QByteArray &bytes) {
        std::vector<FakeAudioPlayer *> out;
        for (FakeAudioPlayer *p : FakeAudioPlayer::all)
            if (p->data == bytes)
                out.push_back(p);
        return out;
    };
    std::vector<TestCallCard *> sameTone;
    for (const char *ref : {"1", "2", "3"})
        sameTone.push_back(addCard(makeCall(Kind::Inbound, ref), makeAccount()));
    auto own = makeCall(Kind::Inbound, "4");
    own->customRingtone = "http://tones.test/bell.mp3";
    TestCallCard *bell = addCard(own, makeAccount());

    const QByteArray tone = AssetModel::getInstance().getSound(AssetModel::DEFAULT)->rawData();
    ASSERT_EQ(playersOf(tone).size(), 1u);
    ASSERT_EQ(playersOf(bell->ringtone()->rawData()).size(), 1u);
    FakeAudioPlayer *player = playersOf(tone)[0];
    // Three cards ring, but the shared player was started once; the second and third joined a tone
    // already playing.
    EXPECT_EQ(player->plays, 1);

    // The two ways to end a ring, clear and ringtoneStop, both have to release the card's share of
    // the player.
    sameTone[0]->clear();
    sameTone[1]->ringtoneStop();
    EXPECT_FALSE(ringing(sameTone[0]));
    EXPECT_FALSE(ringing(sameTone[1]));
    EXPECT_TRUE(ringing(sameTone[2]));
    EXPECT_TRUE(ringing(bell));
    EXPECT_EQ(player->stops, 0) << "the tone goes on for the card still ringing";
    sameTone[2]->clear();
    EXPECT_EQ(player->stops, 1);
    EXPECT_TRUE(ringing(bell)) << "another tone has its own player";

    // The tone's end ends the ring of the cards playing it at that moment.
    TestCallCard *late = addCard(makeCall(Kind::Inbound, "5"), makeAccount());
    ASSERT_TRUE(ringing(late));
    // The new card starts the same player again, so the player stays usable after its last ring
    // has stopped: plays goes from 1 to 2.
    EXPECT_EQ(player->plays, 2);
    // Called by hand to act out the tone reaching its end; no card asked for a stop.
    player->onEnded();
    EXPECT_FALSE(ringing(late));
    EXPECT_TRUE(ringing(bell));
}
