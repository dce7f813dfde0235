// The conference panel's commands as the simulated server receives them: END CONFERENCE hangs up every
// member's leg in joining order while the members stay, and the record button goes to the first moderator,
// to the next once that one left, and nowhere without a moderator.
#include "controller/ControllerFixture.h"

#include "data/ConferenceData.h"
#include "util/ParseUtil.h"
#include "view/conf/ConferenceButView.h"
#include "view/conf/ConferenceTableView.h"
#include "view/conf/ConferenceView.h"

namespace {

class ConferenceCommandsTest : public ControllerFixture {
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        CtiScenario s;
        s.fallback.login = QStringLiteral("PASS");
        s.conferenceHangup = true;
        startServer(s);
        seedSettings({{"1001", "Office", true}});
        startApp();
        ASSERT_TRUE(waitLoginsComplete());
        panel = ConferenceView::create();
        ASSERT_NE(panel, nullptr);
        root()->addChild(panel);
        panel->setPos(112, 129);
        panel->initialize(QStringLiteral("Office"), std::make_shared<ConferenceData>());
        panel->raiseToTop();
    }
    void TearDown() override
    {
        if (panel)
            panel->clear();
        ControllerFixture::TearDown();
    }

    // Legs joining conference 88 on the server, added to the panel as its host adds them.
    QList<ConferenceGroupItemDataPtr> join(const QStringList &roles)
    {
        QList<ConferenceGroupItemDataPtr> added;
        for (const QString &role : roles) {
            const CtiCall leg = server().confJoin(QStringLiteral("88"), QStringLiteral("1001"),
                                                  QString::number(5557000 + nextNumber++), role);
            if (!panel->isStarted())
                panel->start(QStringLiteral("88"));
            added.append(panel->addStatus({{"status", "MEETMESTATUS"}, {"extra1", "88"}, {"extra2", role}},
                                          {{"messagingRefNum", leg.messagingRefNum},
                                           {"system", leg.system},
                                           {"pID", leg.pID},
                                           {"number", leg.number},
                                           {"contactInfo", leg.contactInfo}}));
        }
        return added;
    }
    static QString lineOf(const ConferenceGroupItemDataPtr &m, const QString &action)
    {
        const QVariantMap &leg = m->objMeetMeStart;
        return QStringLiteral("send1|%1|%2|%3|CTI|0|%4|")
            .arg(leg.value("messagingRefNum").toString(), leg.value("system").toString(),
                 leg.value("pID").toString(), action);
    }
    // The conference command lines the server received, whole and in order.
    QStringList confLines()
    {
        static const QRegularExpression re(
            QStringLiteral("^send1\\|.*\\|CTI\\|0\\|(HANGUP|RECON|RECOFF)\\|"));
        QStringList lines;
        for (const QString &m : sim.server().received())
            if (re.match(m).hasMatch())
                lines.append(m);
        return lines;
    }
    void pressRecord() { clickOn(panel->mcRecord); }

    ConferenceView *panel = nullptr;
    int nextNumber = 0;
};

TEST_F(ConferenceCommandsTest, EndConferenceHangsUpEveryLegInJoiningOrderAndTheMembersStay)
{
    const auto members = join({"MEM", "MOD", "LIS", "MEM", "MOD"});
    advance(4600);
    clickOn(panel->mcEnd);
    advance(300);
    clickOn(panel->mcConfirmBut);
    ASSERT_TRUE(waitUntil([&] { return confLines().size() >= 5; }));
    QStringList want;
    for (const auto &m : members)
        want.append(lineOf(m, QStringLiteral("HANGUP")));
    EXPECT_EQ(confLines(), want);
    // The panel takes nobody away by itself, not even once the server has ended the legs: each member
    // leaves when its host passes on its leg's end.
    ASSERT_TRUE(waitUntil([&] {
        return std::none_of(members.cbegin(), members.cend(), [&](const auto &m) {
            return server().isLive(m->objMeetMeStart.value("messagingRefNum").toString());
        });
    }));
    EXPECT_EQ(panel->members(), members);
    EXPECT_EQ(panel->mcTable->people().size(), 5);
}

TEST_F(ConferenceCommandsTest, RecordGoesToTheFirstModeratorThenToTheNextAndNowhereWithoutOne)
{
    const auto members = join({"MEM", "MOD", "MOD", "LIS"});
    const auto &first = members[1], &second = members[2];
    advance(4600);

    pressRecord();
    ASSERT_TRUE(waitUntil([&] { return confLines().size() >= 1; }));
    // The press changes neither flag nor label; the server's status does.
    EXPECT_EQ(panel->mcRecord->label(), "START RECORDING");
    panel->confStatus({{"status", ParseUtil::CALL_STATUS_RECSTART}, {"extra1", "88"}});
    EXPECT_EQ(panel->mcRecord->label(), "STOP RECORDING");
    pressRecord();
    ASSERT_TRUE(waitUntil([&] { return confLines().size() >= 2; }));

    panel->removeItem(first);
    pressRecord();
    ASSERT_TRUE(waitUntil([&] { return confLines().size() >= 3; }));
    panel->confStatus({{"status", ParseUtil::CALL_STATUS_RECSTOP}, {"extra1", "88"}});
    pressRecord();
    ASSERT_TRUE(waitUntil([&] { return confLines().size() >= 4; }));

    // Without a moderator nothing goes out: the next line is the hang-up that follows.
    panel->removeItem(second);
    pressRecord();
    clickOn(panel->mcEnd);
    advance(300);
    clickOn(panel->mcConfirmBut);
    ASSERT_TRUE(waitUntil([&] { return confLines().size() >= 6; }));
    EXPECT_EQ(confLines(), (QStringList{lineOf(first, "RECON"), lineOf(first, "RECOFF"),
                                        lineOf(second, "RECOFF"), lineOf(second, "RECON"),
                                        lineOf(members[0], "HANGUP"), lineOf(members[3], "HANGUP")}));
}

} // namespace
