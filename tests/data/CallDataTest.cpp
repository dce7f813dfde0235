/*
 * Checks how call objects are filled from the messages that start a call. ParseUtil::parse splits
 * a message at its separators into a field map, and that map goes to CallData, or to
 * ConferenceGroupItemData together with a role code and a conference id. The assertions then read
 * the accessors and public members back against the fields of the message. The fixture prepares
 * the clock and the parser first, because both tests parse messages and one compares a call's date
 * with the clock.
 */
#include "data/CallData.h"
#include "data/ConferenceGroupItemData.h"
#include "platform/time/Clock.h"
#include "util/ParseUtil.h"

#include <gtest/gtest.h>

class CallDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The manual clock moves only when advanced, so a date taken while a call is built still
        // equals a later reading exactly.
        Clock::useManual();
        ParseUtil::initialize();
    }
    void TearDown() override { Clock::useReal(); }
};

TEST_F(CallDataTest, ReadsItsStartRecordAndStartsInTheCallState)
{
    const QVariantMap start =
        ParseUtil::parse(QStringLiteral("CALLSTART|5551234|77|SYS1|9|8005550100|Jane|D42|"));
    // The clock has to move before the call is built: the date check below expects the time of
    // construction.
    Clock::instance().advance(1500);
    const auto call = std::make_shared<CallData>(start);
    EXPECT_EQ(call->ID(), QStringLiteral("77"));
    EXPECT_EQ(call->number(), QStringLiteral("5551234"));
    EXPECT_EQ(call->system(), QStringLiteral("SYS1"));
    EXPECT_EQ(call->pID(), QStringLiteral("9"));
    EXPECT_EQ(call->jnxNum(), QStringLiteral("8005550100"));
    EXPECT_EQ(call->contactInfo(), QStringLiteral("Jane"));
    EXPECT_EQ(call->domainID(), QStringLiteral("D42"));
    EXPECT_FALSE(call->isOutbound || call->isFax || call->isMeetMe);
    EXPECT_EQ(call->length, 0);
    EXPECT_EQ(call->curStatus, (QVariantMap{{"status", QStringLiteral("call")}}));
    EXPECT_TRUE(call->customRingtone.isEmpty() && call->wcID.isEmpty() && call->wcIP.isEmpty() &&
                call->wcURL.isEmpty());
    EXPECT_FALSE(call->callLog);
    EXPECT_EQ(call->date(), Clock::instance().currentDateTime());

    // Read-only members follow the start record.
    call->startData.insert(QStringLiteral("contactInfo"), QStringLiteral("Jane Roe"));
    EXPECT_EQ(call->contactInfo(), QStringLiteral("Jane Roe"));

    // The second and third arguments set isOutbound and isFax; isMeetMe keeps its default of
    // false.
    const CallData outFax(start, true, true);
    EXPECT_TRUE(outFax.isOutbound && outFax.isFax && !outFax.isMeetMe);
    // A field the start message lacked has no value.
    EXPECT_TRUE(CallData(ParseUtil::parse(QStringLiteral("CALLSTART|1|2"))).domainID().isEmpty());
}

TEST_F(CallDataTest, ConferenceMemberRoleAndName)
{
    const QVariantMap named =
        ParseUtil::parse(QStringLiteral("MEETMESTART|5551234|80|SYS2|10|8005550100|Bob|D45|"));
    const QVariantMap unnamed =
        ParseUtil::parse(QStringLiteral("MEETMESTART|5559999|81|SYS2|11|8005550100||D46|"));
    // Codes are matched exactly and with case: "MOD" gives a moderator and "LIS" a listener, while
    // "mod", "XYZ" and an empty code fall back to participant.
    const std::pair<const char *, QString> roles[] = {
        {"MOD", ConferenceGroupItemData::TYPE_MODERATOR},
        {"MEM", ConferenceGroupItemData::TYPE_PARTICIPANT},
        {"LIS", ConferenceGroupItemData::TYPE_LISTENER},
        {"mod", ConferenceGroupItemData::TYPE_PARTICIPANT},
        {"XYZ", ConferenceGroupItemData::TYPE_PARTICIPANT},
        {"", ConferenceGroupItemData::TYPE_PARTICIPANT},
    };
    for (const auto &[code, type] : roles)
        EXPECT_EQ(ConferenceGroupItemData(QString::fromLatin1(code), "C1", named).type, type) << code;

    const auto bob = std::make_shared<ConferenceGroupItemData>("MOD", "C1", named);
    EXPECT_EQ(bob->name, QStringLiteral("Bob"));
    EXPECT_EQ(bob->number, QStringLiteral("5551234"));
    EXPECT_EQ(bob->confID, QStringLiteral("C1"));
    EXPECT_EQ(bob->objMeetMeStart.value("messagingRefNum"), QStringLiteral("80"));
    EXPECT_EQ(bob->ID, 0);
    // The name field of this message is empty, between 8005550100 and D46, so the number 5559999
    // stands in as the name.
    EXPECT_EQ(ConferenceGroupItemData("MEM", "C1", unnamed).name, QStringLiteral("5559999"));
}
