// Meet-Me conferences from the simulated server through the controller onto the real surface as cards: a
// conference grows past ten members and shrinks again, its card closes with the last CALLEND and leaves
// nothing in the surface's tables; END CONFERENCE confirmed on the card reaches the server as one HANGUP a
// member in joining order and empties the room; a connection loss closes every card.
#include "controller/ControllerFixture.h"

#include "data/ConferenceGroupItemData.h"
#include "platform/display/Stage.h"
#include "view/conf/ActiveConfItemView.h"
#include "view/conf/ConferenceButView.h"
#include "view/conf/ConferenceView.h"
#include "view/main/MobileWindow.h"

namespace {

class ConferenceCardOnTheSurfaceTest : public ControllerFixture {
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        startOfficeAndHome();
        ASSERT_TRUE(waitLoginsComplete());
        ASSERT_TRUE(surface());
    }
    int members(const QString &conf)
    {
        ActiveConfItemView *card = surface()->panel(conf);
        return card ? int(card->members().size()) : -1;
    }
    QStringList refsOf(const QList<CtiCall> &calls)
    {
        QStringList refs;
        for (const CtiCall &c : calls)
            refs << c.messagingRefNum;
        return refs;
    }
};

} // namespace

TEST_F(ConferenceCardOnTheSurfaceTest, AConferenceGrowsShrinksAndItsCardClosesWithTheLastMember)
{
    const QList<CtiCall> first = server().confJoinMany("77", "1001", 10, {"MOD", "MEM", "LIS"});
    ASSERT_TRUE(waitUntil([&] { return members("77") == 10; }));
    ActiveConfItemView *card = surface()->panel("77");
    EXPECT_EQ(card->pos(), QPointF(112, 109));
    EXPECT_EQ(surface()->frontPanel(), card);
    EXPECT_EQ(card->account(), "Office");
    EXPECT_EQ(card->confID(), "77");
    EXPECT_TRUE(card->isStarted());
    // Every waiting card went as its caller joined; only the members are kept.
    EXPECT_TRUE(surface()->calls().isEmpty());
    EXPECT_TRUE(surface()->pendingConfMembers().isEmpty());
    EXPECT_EQ(surface()->allConfMembers(), card->members());
    EXPECT_FALSE(card->panel()->isListLayout());

    // The eleventh and twelfth: the list layout.
    const QList<CtiCall> more = server().confJoinMany("77", "1001", 2);
    ASSERT_TRUE(waitUntil([&] { return members("77") == 12; }));
    advance(1000);
    EXPECT_TRUE(card->panel()->isListLayout());
    EXPECT_EQ(surface()->containerConf()->numChildren(), 1);

    // Shrinking, in and out of joining order.
    server().confLeave(first[3].messagingRefNum);
    server().confLeaveFirst("77", 5);
    ASSERT_TRUE(waitUntil([&] { return members("77") == 6; }));
    QStringList left;
    for (const auto &m : card->members())
        left << m->objMeetMeStart.value("messagingRefNum").toString();
    EXPECT_EQ(left,
              (QStringList{first[6].messagingRefNum, first[7].messagingRefNum, first[8].messagingRefNum,
                           first[9].messagingRefNum, more[0].messagingRefNum, more[1].messagingRefNum}));
    EXPECT_EQ(surface()->allConfMembers(), card->members());

    QPointer<ActiveConfItemView> closed = card;
    server().confEnd("77");
    ASSERT_TRUE(waitUntil([&] { return surface()->panel("77") == nullptr; }));
    EXPECT_TRUE(surface()->confs().isEmpty());
    EXPECT_TRUE(surface()->allConfMembers().isEmpty());
    EXPECT_TRUE(surface()->pendingConfMembers().isEmpty());
    EXPECT_EQ(surface()->frontPanel(), nullptr);
    EXPECT_EQ(surface()->containerConf()->numChildren(), 0);
    EXPECT_EQ(MainData::ACTIVE_CALLS, 0);
    // No member leg is logged as a call.
    EXPECT_TRUE(store()->dataCallLog().isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
    advance(10'000);
}

TEST_F(ConferenceCardOnTheSurfaceTest, EndConferenceOnTheCardHangsUpEveryMemberAndTheRoomEmpties)
{
    server().setConferenceHangup(true);
    const QList<CtiCall> joined = server().confJoinMany("77", "1001", 5, {"MEM", "MOD", "LIS"});
    ASSERT_TRUE(waitUntil([&] { return members("77") == 5; }));
    ActiveConfItemView *card = surface()->panel("77");
    advance(5000);
    const int from = static_cast<int>(server().received().size());
    clickOn(card->panel()->mcEnd.data());
    advance(300);
    ASSERT_TRUE(card->panel()->mcConfirm->isVisible());
    clickOn(card->panel()->mcConfirmBut.data());
    ASSERT_TRUE(waitUntil([&] { return surface()->panel("77") == nullptr; }));
    QStringList hangups;
    for (int i = from; i < server().received().size(); ++i)
        if (server().received()[i].contains("|CTI|0|HANGUP|"))
            hangups << server().received()[i];
    ASSERT_EQ(hangups.size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(
            hangups[i],
            QStringLiteral("send1|%1|3|%2|CTI|0|HANGUP|").arg(joined[i].messagingRefNum, joined[i].pID));
    EXPECT_TRUE(surface()->allConfMembers().isEmpty());
    EXPECT_EQ(surface()->containerConf()->numChildren(), 0);
}

TEST_F(ConferenceCardOnTheSurfaceTest, AConnectionLossClosesEveryConferenceCard)
{
    server().confJoinMany("77", "1001", 3);
    server().confJoinMany("78", "1002", 12);
    ASSERT_TRUE(waitUntil([&] { return members("77") == 3 && members("78") == 12; }));
    QPointer<ActiveConfItemView> a = surface()->panel("77"), b = surface()->panel("78");
    EXPECT_EQ(surface()->frontPanel(), b.data());
    EXPECT_EQ(b->account(), "Home");

    server().closeConnection();
    ASSERT_TRUE(waitUntil([&] { return count(MainEvent::RECONNECT_SHOW) == 1; }));
    EXPECT_TRUE(surface()->confs().isEmpty());
    EXPECT_TRUE(surface()->allConfMembers().isEmpty());
    EXPECT_EQ(surface()->frontPanel(), nullptr);
    EXPECT_EQ(surface()->containerConf()->numChildren(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(a.isNull());
    EXPECT_TRUE(b.isNull());
    // Their clocks and figures went with them.
    advance(10'000);
}
