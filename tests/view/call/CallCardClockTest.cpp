// The call card's one-second clock on the manual clock: the length and its text from set-up, the beat
// every 60 ticks, a clock that runs whatever the card shows, and one that stops at clear.

#include "view/call/CallCardTestSupport.h"

#include "event/CTIEvent.h"

namespace {

class CallCardClockTest : public CallCardFixture {
protected:
    void SetUp() override
    {
        CallCardFixture::SetUp();
        MainDispatcher::addEventListener(CTIEvent::BEAT, &owner, [this](const BasicEvent &e) {
            beats.append(e.details());
            beatOrigins.append(e.origin());
        });
    }
    QObject owner;
    QList<QVariantMap> beats;
    QList<QObject *> beatOrigins;
};

} // namespace

TEST_F(CallCardClockTest, LengthStartsAtOneAndTheBeatLeavesEverySixtyTicks)
{
    TestCallCard *card = addCard();
    EXPECT_EQ(card->data()->length, 1);
    ASSERT_FALSE(card->times.isEmpty());
    EXPECT_EQ(card->times.first(), "00:00:01");

    advance(59'000);
    EXPECT_EQ(card->data()->length, 60);
    EXPECT_TRUE(beats.isEmpty());
    advance(1'000);
    EXPECT_EQ(card->data()->length, 61);
    EXPECT_EQ(card->times.last(), "00:01:01");
    ASSERT_EQ(beats.size(), 1);
    EXPECT_EQ(beats[0].value("action").toString(), "CTIBEAT");
    EXPECT_EQ(beats[0].value("data").value<std::shared_ptr<CallData>>(), card->data());
    EXPECT_EQ(beatOrigins[0], card);

    advance(59'000);
    EXPECT_EQ(beats.size(), 1);
    advance(1'000);
    EXPECT_EQ(beats.size(), 2);
    EXPECT_EQ(card->formattedTime(), "00:02:01");
}

TEST_F(CallCardClockTest, TheClockRunsHiddenOnHoldAndWhileAMeetMeCardWaits)
{
    TestCallCard *hidden = addCard(makeCall(Kind::Inbound, "1"), makeAccount());
    TestCallCard *waiting = addCard(makeCall(Kind::MeetMe, "2"), makeAccount());
    hidden->setShowing(false);
    give(hidden, "CONNECT");
    give(hidden, "HOLD_ON");
    advance(60'000);
    EXPECT_EQ(hidden->data()->length, 61);
    EXPECT_EQ(waiting->data()->length, 61);
    EXPECT_EQ(beats.size(), 2);
}

TEST_F(CallCardClockTest, ClearStopsTheClockAndTheBeat)
{
    TestCallCard *card = addCard();
    advance(30'000);
    card->clear();
    EXPECT_FALSE(card->isClockRunning());
    advance(120'000);
    EXPECT_EQ(card->data()->length, 31);
    EXPECT_TRUE(beats.isEmpty());
    // Nothing is left on the clock for a card that is gone.
    delete card;
    cards.clear();
    advance(60'000);
    EXPECT_TRUE(beats.isEmpty());
}

TEST_F(CallCardClockTest, HoursGrowPastTwoDigits)
{
    TestCallCard *card = addCard();
    card->data()->length = 100 * 3600 - 1;
    advance(1'000);
    EXPECT_EQ(card->formattedTime(), "100:00:00");
}
