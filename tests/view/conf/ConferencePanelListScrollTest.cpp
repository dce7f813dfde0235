// The member list of a live panel: the member who overflows the table forces the list layout after the list
// has taken its row, and the list that then overflows the panel scrolls at once to its last group.
#include "view/conf/ConferencePanelSupport.h"

#include "platform/anim/Ticker.h"
#include "quobits/scroll/QBScrollbar.h"
#include "view/conf/ConferenceListGroupItemView.h"
#include "view/conf/ConferenceListGroupView.h"
#include "view/widget/CTIScrollBarView.h"

using namespace conf_test;

namespace {

class ConferencePanelListScrollTest : public PanelFixture {};

TEST_F(ConferencePanelListScrollTest, TheEleventhMemberSwitchesToAListThatScrollsToItsLastGroup)
{
    panel->start(QStringLiteral("77"));
    joinOne(kMod);
    join(kMem, 9);
    advance(4500 + Ticker::frameMs);
    ASSERT_FALSE(panel->isListLayout());
    CTIScrollBarView *bar = panel->mcList->scrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isScrollEnabled());

    // Moderators 265, participants in two columns 530, listeners 265, two gaps of 2: 1064 in 800.
    const auto eleventh = joinOne(kLis);
    EXPECT_TRUE(panel->isListLayout());
    advance(1000 + Ticker::frameMs);
    ConferenceListGroupView *listeners = panel->mcList->groups()[2];
    EXPECT_EQ(listeners->x(), 799);
    EXPECT_TRUE(bar->isScrollEnabled());

    // Out of sight until the thumb is dragged to the end: 1064 - 800 = 264 to the left.
    ConferenceListGroupItemView *row = listeners->rows().value(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->data(), eleventh);
    EXPECT_GT(stagePosOf(row->mcClose).x(), kLeft + 800);
    DisplayNode *thumb = bar->part(QStringLiteral("mcInside.mcDrag"));
    ASSERT_NE(thumb, nullptr);
    const QPointF grab = stagePosOf(thumb);
    press(grab);
    move(grab + QPointF(300, 0));
    move(grab + QPointF(850, 0));
    release(grab + QPointF(850, 0));
    advance(600);
    EXPECT_EQ(panel->mcList->strip()->x(), -264);
    EXPECT_DOUBLE_EQ(bar->qbscroll()->percent(), 1);

    // The last member's X now answers where it shows.
    const QPointF x = stagePosOf(row->mcClose);
    EXPECT_LT(x.x(), kLeft + 800);
    click(x);
    EXPECT_TRUE(row->isAsking());
    advance(600);
    EXPECT_TRUE(windowMatchesRender());
}

} // namespace
