// The table-keeping mobile surface: what the controller relies on (tables, the live-call count, the call's
// duration and status, the Meet-Me bookkeeping).
#include "support/TableMobileWindow.h"
#include "data/AccountData.h"
#include "data/CallData.h"
#include "data/ConferenceGroupItemData.h"
#include "data/MainData.h"
#include "dispatcher/MainDispatcher.h"
#include "event/CTIEvent.h"
#include "platform/time/Clock.h"

#include <gtest/gtest.h>

namespace {

// Builds the record a call starts from. The domain ID is derived from the reference, so reference
// 101 gives D101; the status test finds that value again in the audio URL.
QVariantMap startRecord(const QString &type, const QString &ref,
                        const QString &number = QStringLiteral("5551000"))
{
    return {{QStringLiteral("type"), type},
            {QStringLiteral("number"), number},
            {QStringLiteral("messagingRefNum"), ref},
            {QStringLiteral("system"), QStringLiteral("S1")},
            {QStringLiteral("pID"), QStringLiteral("P1")},
            {QStringLiteral("jnxNum"), QStringLiteral("8005550100")},
            {QStringLiteral("contactInfo"), QString()},
            {QStringLiteral("domainID"), QStringLiteral("D") + ref}};
}

// Builds a status record. What the two extras mean depends on the status: with CALLING the first
// is the system's IP, with MEETMESTATUS they are the conference ID and the member's role.
QVariantMap status(const QString &ref, const QString &st, const QString &extra1 = {},
                   const QString &extra2 = {})
{
    return {{QStringLiteral("type"), QStringLiteral("STATUS")},
            {QStringLiteral("messagingRefNum"), ref},
            {QStringLiteral("status"), st},
            {QStringLiteral("extra1"), extra1},
            {QStringLiteral("extra2"), extra2},
            {QStringLiteral("jnxNum"), QStringLiteral("8005550100")}};
}

class TableMobileWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // On the manual clock time moves only when a test advances it. The tests compare the
        // live-call count with absolute numbers, so nothing may carry over from the test before.
        Clock::useManual();
        MainDispatcher::reset();
        MainData::reset();
        account =
            std::make_shared<AccountData>(std::make_shared<QVariantMap>(QVariantMap{
                                              {QStringLiteral("nickname"), QStringLiteral("Office")},
                                              {QStringLiteral("username"), QStringLiteral("8005550100")}}),
                                          0, [] {});
        // Removal goes through this callback: it notes the ID and deletes the card from the same
        // surface, so a test can check which cards the surface asked to have removed and in what
        // order.
        surface.init([this](const QString &id) {
            removed.append(id);
            return surface.deleteCall(id);
        });
    }
    // The beat test registers a listener that refers to a local list, so no listener may outlive
    // its test.
    void TearDown() override { MainDispatcher::reset(); }

    // Hands back the shared call so that a test can compare it with what the surface returns and
    // still read it after its card is gone.
    std::shared_ptr<CallData> addCall(const QString &ref, bool meetMe = false)
    {
        // The flag has to set both the record's type and the call's own Meet-Me argument, or the
        // two would disagree.
        auto call = std::make_shared<CallData>(startRecord(meetMe ? "MEETMESTART" : "CALLSTART", ref), false,
                                               false, meetMe);
        surface.addCall(call, account);
        return call;
    }

    std::shared_ptr<AccountData> account;
    TableMobileWindow surface;
    QStringList removed;
};

TEST_F(TableMobileWindowTest, CardsCountThemselvesAndHandTheirCallBack)
{
    const auto a = addCall(QStringLiteral("100"));
    addCall(QStringLiteral("101"));
    EXPECT_EQ(MainData::ACTIVE_CALLS, 2);
    EXPECT_EQ(surface.callOrder(), QStringList({"100", "101"}));

    // An unknown ID changes nothing.
    EXPECT_EQ(surface.deleteCall(QStringLiteral("999")), nullptr);
    EXPECT_EQ(MainData::ACTIVE_CALLS, 2);
    EXPECT_EQ(surface.calls().size(), 2);

    // Deleting returns the very call that was added; a second delete of the same ID finds nothing
    // and returns null.
    EXPECT_EQ(surface.deleteCall(QStringLiteral("100")), a);
    EXPECT_EQ(MainData::ACTIVE_CALLS, 1);
    EXPECT_EQ(surface.calls().keys(), QStringList({"101"}));
    EXPECT_EQ(surface.deleteCall(QStringLiteral("100")), nullptr);
}

TEST_F(TableMobileWindowTest, DurationCountsOnTheClockAndBeatsEachMinute)
{
    QList<QVariantMap> beats;
    MainDispatcher::addEventListener(CTIEvent::BEAT, [&](const BasicEvent &e) { beats.append(e.details()); });
    const auto call = addCall(QStringLiteral("100"));
    // The length starts at 1, not 0, which puts it one ahead of the seconds advanced on the clock.
    EXPECT_EQ(call->length, 1);
    // The first beat leaves 60 ticks after set-up, when the call has lasted 61 seconds.
    Clock::instance().advance(59'000);
    // 1 + 59 = 60: a length of 60 alone does not bring a beat, the 60th tick does.
    EXPECT_EQ(call->length, 60);
    EXPECT_TRUE(beats.isEmpty());
    Clock::instance().advance(1'000);
    EXPECT_EQ(call->length, 61);
    ASSERT_EQ(beats.size(), 1);
    EXPECT_EQ(beats[0].value("action").toString(), "CTIBEAT");
    EXPECT_EQ(beats[0].value("data").value<std::shared_ptr<CallData>>(), call);

    // A removed card stops counting.
    surface.deleteCall(QStringLiteral("100"));
    // Two more minutes would bring the length to 181 and add two beats if the card were still
    // counting.
    Clock::instance().advance(120'000);
    EXPECT_EQ(call->length, 61);
    EXPECT_EQ(beats.size(), 1);
}

TEST_F(TableMobileWindowTest, StatusGoesToItsCardOnly)
{
    // The placeholders are filled per call: the domain ID from the start record, the system IP
    // from the status's first extra.
    MainData::URL_WC_AUDIO = QStringLiteral("http://audio/get?GetFile=<domainid>&ip=<systemip>");
    const auto a = addCall(QStringLiteral("100"));
    const auto b = addCall(QStringLiteral("101"));
    surface.callStatus(status(QStringLiteral("101"), QStringLiteral("CALLING"), QStringLiteral("10.0.0.9")));
    // No card has reference 555, so this status must leave both calls as they are.
    surface.callStatus(status(QStringLiteral("555"), QStringLiteral("CONNECT")));
    // The first call got no status and still shows its initial one.
    EXPECT_EQ(a->curStatus.value("status").toString(), "call");
    EXPECT_EQ(b->curStatus.value("status").toString(), "CALLING");
    EXPECT_EQ(b->wcIP, "10.0.0.9");
    EXPECT_EQ(b->wcURL, "http://audio/get?GetFile=D101&ip=10.0.0.9");
    EXPECT_EQ(surface.card(QStringLiteral("101"))->statuses.size(), 1);
}

TEST_F(TableMobileWindowTest, HiddenCardsComeBack)
{
    addCall(QStringLiteral("100"));
    surface.hideCall(QStringLiteral("100"));
    // Hiding leaves the card in the table, so it can still be looked up and read here.
    EXPECT_FALSE(surface.card(QStringLiteral("100"))->isShowing);
    surface.reactivateHiddenCalls();
    EXPECT_TRUE(surface.card(QStringLiteral("100"))->isShowing);
}

TEST_F(TableMobileWindowTest, MeetMeMembersJoinByRoleAndThePanelClosesWithTheLast)
{
    const QStringList refs{"500", "501", "502"};
    // The third role is unknown on purpose: anything but MOD is expected to join as a participant.
    const QStringList roles{"MOD", "MEM", "XYZ"};
    for (const auto &ref : refs) {
        // A join needs both the pending start record, from which the member is made, and the
        // waiting card, which it replaces.
        surface.pendingConfMembers().insert(ref, startRecord(QStringLiteral("MEETMESTART"), ref));
        addCall(ref, true);
    }
    for (int i = 0; i < refs.size(); ++i)
        surface.conferenceStatus(
            status(refs[i], QStringLiteral("MEETMESTATUS"), QStringLiteral("77"), roles[i]), account);
    // Each join removed its waiting card through the callback, in join order, and used up its
    // pending record.
    EXPECT_EQ(removed, refs);
    EXPECT_EQ(MainData::ACTIVE_CALLS, 0);
    EXPECT_TRUE(surface.pendingConfMembers().isEmpty());
    const auto *panel = surface.panel(QStringLiteral("77"));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isStarted);
    EXPECT_EQ(panel->nickname, "Office");
    ASSERT_EQ(panel->members.size(), 3);
    EXPECT_EQ(panel->members[0]->type, ConferenceGroupItemData::TYPE_MODERATOR);
    EXPECT_EQ(panel->members[1]->type, ConferenceGroupItemData::TYPE_PARTICIPANT);
    EXPECT_EQ(panel->members[2]->type, ConferenceGroupItemData::TYPE_PARTICIPANT);
    // IDs count from 0 within a role group: 501 is participant 0 and 502 participant 1, while 500
    // counts among the moderators.
    EXPECT_EQ(panel->members[2]->ID, 1); // second of its role group
    EXPECT_EQ(surface.allConfMembers().size(), 3);

    surface.conferenceStatus(status(QStringLiteral("500"), QStringLiteral("RECSTART"), QStringLiteral("77")),
                             account);
    EXPECT_EQ(surface.panel(QStringLiteral("77"))->recordLabel, "STOP RECORDING");
    surface.conferenceStatus(status(QStringLiteral("500"), QStringLiteral("RECSTOP"), QStringLiteral("77")),
                             account);
    EXPECT_EQ(surface.panel(QStringLiteral("77"))->recordLabel, "START RECORDING");

    // An unknown reference ends nobody's membership.
    surface.endConferenceItem(status(QStringLiteral("999"), QString()));
    EXPECT_EQ(surface.allConfMembers().size(), 3);
    surface.endConferenceItem(status(QStringLiteral("500"), QString()));
    surface.endConferenceItem(status(QStringLiteral("501"), QString()));
    // With 502 still in, the panel stays. It is looked up afresh at each step, because the pointer
    // taken earlier may not be used once the last member has left.
    ASSERT_NE(surface.panel(QStringLiteral("77")), nullptr);
    surface.endConferenceItem(status(QStringLiteral("502"), QString()));
    EXPECT_EQ(surface.panel(QStringLiteral("77")), nullptr);
    EXPECT_TRUE(surface.allConfMembers().isEmpty());
}

TEST_F(TableMobileWindowTest, AfterResetAJoinFindsNoPendingRecord)
{
    surface.pendingConfMembers().insert(QStringLiteral("500"),
                                        startRecord(QStringLiteral("MEETMESTART"), "500"));
    addCall(QStringLiteral("500"), true);
    // The reset comes after the pending record and the card are in place, so it drops the record
    // but leaves the card waiting.
    surface.resetConfData();
    surface.conferenceStatus(status(QStringLiteral("500"), QStringLiteral("MEETMESTATUS"),
                                    QStringLiteral("77"), QStringLiteral("MOD")),
                             account);
    EXPECT_EQ(MainData::ACTIVE_CALLS, 0); // the waiting card goes all the same
    const auto *panel = surface.panel(QStringLiteral("77"));
    ASSERT_NE(panel, nullptr);
    // The join still creates the panel, but without a record there is no member to add and the
    // conference does not count as started.
    EXPECT_FALSE(panel->isStarted);
    EXPECT_TRUE(panel->members.isEmpty());
    // No last member can leave an empty panel and so close it; it is removed by its conference ID.
    surface.deleteConfItemID(QStringLiteral("77"));
    EXPECT_TRUE(surface.confs().isEmpty());
}

} // namespace
