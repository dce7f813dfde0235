// What the conference panel knows of its conference: the three groups, members and their numbers, the
// list-layout rule above ten members and the list lock, role codes, record labels, the member record a
// status makes, and that clear and end leave nothing running.
#include "view/conf/ConferencePanelSupport.h"

#include "util/ParseUtil.h"

#include <QCoreApplication>

using namespace conf_test;

namespace {

// Empty on purpose: the panel, its data, the root node and the test clock come from PanelFixture.
// Tests that look at a single conference use the shared panel. The ones that loop over cases where
// state would carry over build a ConferenceView per case, attach it to the root, initialize it
// with new data, and clear and delete it at the end of the pass.
class ConferenceModelTest : public PanelFixture {};

TEST_F(ConferenceModelTest, TheModelHoldsThreeLabelledGroupsInListOrder)
{
    const ConferenceData fresh;
    // An assert rather than an expect, because the next lines index groups 0 to 2 and a shorter
    // list would be read past its end.
    ASSERT_EQ(fresh.groups.size(), 3);
    EXPECT_EQ(fresh.groups[0]->label, "Moderators");
    EXPECT_EQ(fresh.groups[1]->label, "Participants");
    EXPECT_EQ(fresh.groups[2]->label, "Listeners");
    for (const auto &g : fresh.groups)
        EXPECT_TRUE(g->items.isEmpty());
    EXPECT_EQ(ConferenceData::groupIndex(ConferenceGroupItemData::TYPE_MODERATOR), 0);
    EXPECT_EQ(ConferenceData::groupIndex(ConferenceGroupItemData::TYPE_PARTICIPANT), 1);
    EXPECT_EQ(ConferenceData::groupIndex(ConferenceGroupItemData::TYPE_LISTENER), 2);
    // groupIndex takes the member type constants, not the role codes of a status, so even a valid
    // role code gives -1. Check for -1 before using the result as an index.
    EXPECT_EQ(ConferenceData::groupIndex(QStringLiteral("MOD")), -1);
}

// Joins ("+ROLE name") and leaves ("-name") in order; then each named member's number.
struct NumberCase {
    const char *name;
    // The role code must be exactly three letters, because the test cuts it out as the three
    // characters after the plus sign.
    QStringList steps;
    // Lists only members still present at the end; those who left are not checked.
    QMap<QString, int> ids;
};

TEST_F(ConferenceModelTest, EachGroupNumbersItsMembersWithTheLowestFreeNumber)
{
    // Each group counts from 0 on its own. In the last case a and b both get 0 in different
    // groups; when moderator a leaves, participant c still gets 1 because b holds 0, and moderator
    // d takes the freed 0.
    const std::vector<NumberCase> cases{
        {"first of each group is 0",
         {"+MOD a", "+MEM b", "+LIS c", "+MEM d"},
         {{"a", 0}, {"b", 0}, {"c", 0}, {"d", 1}}},
        {"a late joiner after the last left", {"+MEM a", "+MEM b", "-b", "+MEM c"}, {{"a", 0}, {"c", 1}}},
        // A late joiner takes the freed number, never one still shown: c keeps 2, d gets 1.
        {"a late joiner after a middle one left",
         {"+MEM a", "+MEM b", "+MEM c", "-b", "+MEM d", "+MEM e"},
         {{"a", 0}, {"c", 2}, {"d", 1}, {"e", 3}}},
        {"the first left", {"+LIS a", "+LIS b", "-a", "+LIS c", "+LIS d"}, {{"b", 1}, {"c", 0}, {"d", 2}}},
        {"a leave in another group frees nothing here",
         {"+MOD a", "+MEM b", "-a", "+MEM c", "+MOD d"},
         {{"b", 0}, {"c", 1}, {"d", 0}}},
    };
    for (const NumberCase &c : cases) {
        SCOPED_TRACE(c.name);
        ConferenceView *p = ConferenceView::create();
        root()->addChild(p);
        p->initialize({}, std::make_shared<ConferenceData>());
        QMap<QString, ConferenceGroupItemDataPtr> byName;
        QStringList present;
        // Raised before each use, so every join of a case gets its own leg, starting at 1.
        int leg = 0;
        for (const QString &step : c.steps) {
            // "+MOD a" yields "a" as the part after the space, and "-a" yields "a" as all but the
            // first character.
            const QString name = step.startsWith('+') ? step.section(' ', 1) : step.mid(1);
            if (step.startsWith('+')) {
                byName[name] = p->addStatus(statusOf(step.mid(1, 3)), legOf(++leg));
                present.append(name);
            } else {
                // The map keeps the record of a member who left, so a case must not use the same
                // name for two joins.
                p->removeItem(byName[name]);
                present.removeOne(name);
            }
        }
        for (auto it = c.ids.cbegin(); it != c.ids.cend(); ++it)
            EXPECT_EQ(byName[it.key()]->ID, it.value()) << it.key().toStdString();
        // Members in joining order; no two present members of a group share a number.
        QStringList order;
        // Looks the name up from the record. A record that did not come from these steps would
        // give an empty name and fail the comparison below.
        for (const auto &m : p->members())
            order.append(byName.key(m));
        EXPECT_EQ(order, present);
        for (const auto &g : p->data()->groups) {
            QList<int> ids;
            for (const auto &m : g->items)
                ids.append(m->ID);
            // A set drops repeats, so equal sizes mean that no number occurs twice in this group.
            // The same number in two groups is fine.
            EXPECT_EQ(QSet<int>(ids.cbegin(), ids.cend()).size(), ids.size());
        }
        // Clear first, so that no timer or animation is left for a deleted panel; removeChild
        // hands the node back and the test deletes it.
        p->clear();
        delete root()->removeChild(p);
    }
}

TEST_F(ConferenceModelTest, RoleCodesChooseTheGroupAndAnyOtherMakesAParticipant)
{
    // Codes are matched with case: "mod" is as unknown as "XYZ" or an empty code, and all three
    // land in group 1.
    const std::vector<std::pair<QString, int>> cases{{"MOD", 0}, {"MEM", 1}, {"LIS", 2},
                                                     {"XYZ", 1}, {"", 1},    {"mod", 1}};
    for (const auto &[role, group] : cases) {
        SCOPED_TRACE(role.toStdString());
        const auto m = joinOne(role);
        EXPECT_TRUE(data->groups[group]->items.contains(m));
        EXPECT_EQ(ConferenceData::groupIndex(m->type), group);
    }
    // The cases share one panel, so six joins must leave six members: an unknown role is never a
    // reason to drop someone.
    EXPECT_EQ(panel->members().size(), int(cases.size()));
}

TEST_F(ConferenceModelTest, AStatusMakesTheMemberFromItsFieldsAndItsLeg)
{
    panel->start(QStringLiteral("77"));
    // The leg number shows up in the phone number: leg 1 gives 5552001 and leg 2 gives 5552002.
    const auto named = panel->addStatus(statusOf(kMod), legOf(1, QStringLiteral("Ada Quill")));
    EXPECT_EQ(named->type, ConferenceGroupItemData::TYPE_MODERATOR);
    EXPECT_EQ(named->confID, "77");
    EXPECT_EQ(named->number, "5552001");
    EXPECT_EQ(named->name, "Ada Quill");
    EXPECT_EQ(named->objMeetMeStart.value("messagingRefNum").toString(), "9001");
    // No contact: the number names the member.
    const auto unnamed = panel->addStatus(statusOf(kLis), legOf(2, QStringLiteral("")));
    EXPECT_EQ(unnamed->name, "5552002");
    EXPECT_EQ(panel->members(), (QList<ConferenceGroupItemDataPtr>{named, unnamed}));
    // The list and the table got them too.
    EXPECT_EQ(panel->mcTable->people().size(), 2);
}

TEST_F(ConferenceModelTest, TheEleventhMemberForcesTheListLayoutAndTenEnableTheTableTabAgain)
{
    const auto members = join(kMem, 10);
    EXPECT_FALSE(panel->isListLayout());
    EXPECT_TRUE(panel->isTableTabEnabled());
    const auto eleventh = joinOne(kLis);
    EXPECT_TRUE(panel->isListLayout());
    EXPECT_FALSE(panel->isTableTabEnabled());
    // A list forced by the count is not a lock. That difference lets the table tab come back once
    // the count falls to ten.
    EXPECT_FALSE(panel->isListLocked());
    EXPECT_TRUE(panel->mcList->isListLayout());

    // Goes from eleven members to ten, which is enough to enable the tab without any action by the
    // user.
    panel->removeItem(members[3]);
    EXPECT_TRUE(panel->isTableTabEnabled());
    // The list stays until the user picks the table.
    EXPECT_TRUE(panel->isListLayout());
    EXPECT_EQ(panel->members().size(), 10);
    EXPECT_TRUE(panel->txtMembers->text().endsWith("10"));
}

TEST_F(ConferenceModelTest, TheListLockKeepsTheTableTabDisabledUntilUnlocked)
{
    join(kMem, 2);
    // Locks the list with only two members, so the disabled tab below cannot come from the member
    // limit.
    panel->listMode(true);
    EXPECT_TRUE(panel->isListLocked());
    EXPECT_FALSE(panel->isTableTabEnabled());
    // The join and the leave each change the count, and neither may enable the tab while the lock
    // holds.
    const auto third = joinOne(kMem);
    panel->removeItem(third);
    EXPECT_FALSE(panel->isTableTabEnabled());
    // Enabling without unlocking lasts until the next count refresh.
    panel->anyMode();
    EXPECT_TRUE(panel->isTableTabEnabled());
    EXPECT_TRUE(panel->isListLocked());
    // With true the lock goes too, so the count refresh of the next join leaves the tab enabled.
    panel->anyMode(true);
    EXPECT_FALSE(panel->isListLocked());
    joinOne(kMem);
    EXPECT_TRUE(panel->isTableTabEnabled());
    // Unlocking gives the choice back but does not make it: the list is still shown.
    EXPECT_TRUE(panel->isListLayout());
}

TEST_F(ConferenceModelTest, RemovingAMemberThePanelDoesNotHoldChangesNothing)
{
    const auto kept = join(kMem, 2);
    // Built directly instead of through addStatus, so the panel has never held this record
    // although its role matches that of the members.
    auto stranger = std::make_shared<ConferenceGroupItemData>(kMem, QStringLiteral("77"), legOf(50));
    panel->removeItem(stranger);
    panel->removeItem(nullptr);
    EXPECT_EQ(panel->members(), kept);
    // The panel's members, the group's items and the table's people must stay in step, so all
    // three are checked.
    EXPECT_EQ(data->groups[1]->items, kept);
    EXPECT_EQ(panel->mcTable->people().size(), 2);
    // The same record twice is one member.
    panel->addItem(kept[0]);
    EXPECT_EQ(panel->members(), kept);
    // Adding a held record again must not renumber it either.
    EXPECT_EQ(kept[0]->ID, 0);
}

TEST_F(ConferenceModelTest, RecordLabelsFollowOnlyTheRecordingStatuses)
{
    struct Case {
        const char *name;
        QStringList statuses;
        const char *label;
        bool recording;
    };
    // The label names what a press would do next, not the current state. A second RECSTART sets
    // the same state again rather than toggling it, so "start twice" still ends in recording.
    const std::vector<Case> cases{
        {"none", {}, "START RECORDING", false},
        {"start", {"RECSTART"}, "STOP RECORDING", true},
        {"start twice", {"RECSTART", "RECSTART"}, "STOP RECORDING", true},
        {"stop without start", {"RECSTOP"}, "START RECORDING", false},
        {"start then stop", {"RECSTART", "RECSTOP"}, "START RECORDING", false},
        {"others are ignored", {"RECSTART", "CONNECT", "HOLD_ON", "MEETMESTATUS"}, "STOP RECORDING", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ConferenceView *p = ConferenceView::create();
        root()->addChild(p);
        p->initialize({}, std::make_shared<ConferenceData>());
        // The panel is never started here, so recording statuses must count before start as well.
        for (const QString &s : c.statuses)
            p->confStatus({{QStringLiteral("status"), s}, {QStringLiteral("extra1"), QStringLiteral("77")}});
        EXPECT_EQ(p->mcRecord->label(), c.label);
        EXPECT_EQ(p->isRecording(), c.recording);
        p->clear();
        delete root()->removeChild(p);
    }
}

TEST_F(ConferenceModelTest, StartKeepsTheIdAndEndKeepsTheMembers)
{
    EXPECT_FALSE(panel->isStarted());
    EXPECT_TRUE(panel->confID().isEmpty());
    EXPECT_EQ(panel->account(), "Office");
    panel->start(QStringLiteral("77"));
    EXPECT_TRUE(panel->isStarted());
    EXPECT_EQ(panel->confID(), "77");
    const auto members = join(kMem, 3);
    panel->confStatus({{QStringLiteral("status"), ParseUtil::CALL_STATUS_RECSTART}});
    panel->end();
    EXPECT_FALSE(panel->isStarted());
    EXPECT_EQ(panel->members(), members);
    // End does not stop or reset recording; the flag outlives it as the members do.
    EXPECT_TRUE(panel->isRecording());
    EXPECT_EQ(panel->curWidth(), 800);
    EXPECT_EQ(panel->curHeight(), 510);
}

// After clear or end nothing of the panel is scheduled: no clock, slide, hop, cup fade or steam.
TEST_F(ConferenceModelTest, ClearAndEndLeaveNothingRunning)
{
    // When it comes: the joins' spacing and the wait after them.
    const struct {
        const char *when;
        // Six joins 300 ms apart take 1800 ms, and with spacing 0 all of them fall on the same
        // instant.
        qint64 spacingMs, waitMs;
    } moments[] = {
        {"in the slide's delay", 0, 0}, {"during the slide", 300, 0}, {"after the slide", 300, 6000}};
    for (const auto &moment : moments)
        for (const bool viaEnd : {false, true}) {
            SCOPED_TRACE(testing::Message() << (viaEnd ? "end " : "clear ") << moment.when);
            ConferenceView *p = ConferenceView::create();
            root()->addChild(p);
            p->initialize({}, std::make_shared<ConferenceData>());
            // A fixed value makes the table's random choices the same in every run.
            p->mcTable->setRandomSource([] { return 0.2; });
            p->start(QStringLiteral("77"));
            QList<ConferenceGroupItemDataPtr> in;
            for (int i = 0; i < 6; ++i) {
                // The first to join is the moderator, the other five are participants.
                in.append(p->addStatus(statusOf(i ? kMem : kMod), legOf(i + 1)));
                advance(moment.spacingMs);
            }
            advance(moment.waitMs); // after the slide: seated, cups steaming
            // Leg 20 cannot clash with legs 1 to 6. With this join and the leave below, the count
            // is 6 + 1 - 1 = 6, which the checks after end rely on.
            in.append(p->addStatus(statusOf(kLis), legOf(20)));
            p->removeItem(in[2]);
            advance(100); // one figure on its way in, one on its way out
            // Proves that something is scheduled beforehand; otherwise the checks below could pass
            // without clear or end doing anything.
            ASSERT_GT(clock().pendingCount(), idleBefore);
            if (viaEnd)
                p->end();
            else
                p->clear();
            advance(0);
            // No event loop runs in the test, so objects waiting for deleteLater are destroyed
            // only by sending these events by hand.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // Nothing of the table moves any more.
            QList<DisplayNode *> table{p->mcTable.data()};
            // Gathers the whole tree under the table. The list grows while it is walked, so the
            // loop goes by index and reads the size again on each pass; iterators would become
            // invalid.
            for (int i = 0; i < table.size(); ++i)
                table.append(table[i]->children());
            for (DisplayNode *n : std::as_const(table))
                EXPECT_FALSE(Tween::isTweening(n)) << n->name().toStdString();
            if (viaEnd) {
                EXPECT_EQ(p->mcTable->people().size(), 6);
                // The list's own short moves after the last join and leave end on their own.
                advance(1100);
            }
            // Counts the tweens of the whole program, not just those of the table.
            EXPECT_EQ(Tween::activeCount(), 0);
            EXPECT_EQ(clock().pendingCount(), idleBefore);
            // A long wait brings out any late callback that would schedule new work.
            advance(20'000);
            EXPECT_EQ(clock().pendingCount(), idleBefore);
            if (viaEnd) {
                EXPECT_EQ(p->members().size(), 6);
                // The clock must stay at zero even though twenty seconds have passed since end.
                EXPECT_EQ(p->elapsedSeconds(), 0);
                // No slide came back: the look before start.
                EXPECT_EQ(p->mcMask->part(QStringLiteral("mcInside"))->width(), 800);
                EXPECT_EQ(p->mcInside->x(), 0);
                EXPECT_EQ(p->mcList->x(), 800);
            }
            // In the clear runs this is the second clear in a row, so clear has to bear being
            // repeated.
            p->clear();
            delete root()->removeChild(p);
        }
}

} // namespace
