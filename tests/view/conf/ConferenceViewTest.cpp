// The conference panel through its real window on the manual clock: the initial look, the start-up slide,
// the clock, the tabs and the layout switch, the greyed table tab, the confirm overlay, the person label,
// the buttons' hover and end in the list layout.
#include "view/conf/ConferencePanelSupport.h"

#include "assets/style/ConferenceStyle.h"
#include "assets/style/ControlStyle.h"
#include "data/MainData.h"
#include "platform/anim/Ticker.h"
#include "platform/display/ColorMatrixFilter.h"
#include "view/conf/ConferenceListGroupView.h"
#include "view/conf/ConferencePersonView.h"

using namespace conf_test;

namespace {

// Tweens move at frames: a value shows one frame after its time at the latest.
constexpr qint64 kFrame = Ticker::frameMs;

class ConferenceViewTest : public PanelFixture {
protected:
    // The scene mask width, the strip's x, the list's x and the bar's x.
    struct Motion {
        qreal mask, strip, list, bar;
    };
    Motion motion() const
    {
        return {sceneMask()->width(), panel->mcInside->x(), panel->mcList->x(), panel->mcOverlay->x()};
    }
    void expectMotion(const Motion &want)
    {
        const Motion m = motion();
        EXPECT_NEAR(m.mask, want.mask, 0.01);
        EXPECT_NEAR(m.strip, want.strip, 0.01);
        EXPECT_NEAR(m.list, want.list, 0.01);
        EXPECT_NEAR(m.bar, want.bar, 0.01);
    }
    // A value tweened from `from` to `to` over durationMs, msIn into the tween: between its values one
    // frame before and at that time.
    static void expectAlong(qreal value, qreal from, qreal to, qreal msIn, qreal durationMs,
                            const QEasingCurve &ease = conferenceStyle().moveEase)
    {
        auto at = [&](qreal ms) {
            return from + (to - from) * ease.valueForProgress(std::clamp(ms / durationMs, 0.0, 1.0));
        };
        const qreal a = at(msIn - kFrame), b = at(msIn);
        EXPECT_GE(value, std::min(a, b) - 0.01);
        EXPECT_LE(value, std::max(a, b) + 0.01);
    }
    // Where each control shows on the stage.
    QPointF tabList() { return stagePosOf(panel->mcTabList); }
    QPointF tabTable() { return stagePosOf(panel->mcTabTable); }
    QColor labelColour(DisplayNode *tab) { return tabLabel(tab)->color(); }
};

TEST_F(ConferenceViewTest, TheStyleHoldsThePanelsSizesAndMotion)
{
    const ConferenceStyle &st = conferenceStyle();
    EXPECT_EQ(QSizeF(st.width, st.height), QSizeF(800, 510));
    EXPECT_EQ(st.tabHeight, 22);
    EXPECT_EQ(st.listColumnWidth, 217);
    EXPECT_EQ(st.barOffset, 84);
    EXPECT_EQ(st.sceneStartX, -872);
    EXPECT_EQ(st.listStartX, 800);
    EXPECT_EQ(st.maxTableMembers, 10);
    EXPECT_EQ(st.slideDelayMs, 500);
    EXPECT_EQ(st.slideMs, 4000);
    EXPECT_EQ(st.switchMs, 1000);
    EXPECT_EQ(st.moveEase.type(), QEasingCurve::InOutQuint);
    EXPECT_EQ(st.tabFadeMs, 500);
    EXPECT_EQ(st.tabDisabledAlpha, 0.3);
    EXPECT_EQ(st.labelFadeMs, 500);
    EXPECT_EQ(st.confirmFadeMs, 250);
    EXPECT_EQ(st.fadeEase.type(), QEasingCurve::OutQuad);
    EXPECT_EQ(st.tickMs, 1000);
    EXPECT_EQ(st.memberCountHex, "#39e256");
    // The buttons' hover is the controls' look: contrast and brightness 1.3 over 0.3 s.
    EXPECT_EQ(controlStyle().pressedMs, 300);
    EXPECT_EQ(controlStyle().pressedContrast, 1.3);
    EXPECT_EQ(controlStyle().pressedBrightness, 1.3);
}

TEST_F(ConferenceViewTest, APanelThatNeverStartsKeepsItsInitialLook)
{
    advance(10'000);
    expectMotion({800, 0, 800, 18});
    EXPECT_EQ(panel->mcOverlay->y(), 426);
    EXPECT_EQ(panel->txtTime->text(), "00:00:00");
    EXPECT_EQ(panel->txtMembers->text(), "MEMBERS: 0");
    EXPECT_TRUE(panel->txtMembers->isHtml());
    EXPECT_EQ(tabLabel(panel->mcTabList)->text(), "LIST VIEW");
    EXPECT_EQ(tabLabel(panel->mcTabTable)->text(), "TABLE VIEW");
    EXPECT_EQ(panel->mcRecord->label(), "START RECORDING");
    EXPECT_EQ(panel->mcEnd->label(), "END CONFERENCE");
    EXPECT_EQ(panel->mcConfirmBut->label(), "END CONFERENCE");
    EXPECT_EQ(panel->mcEnd->mcIcon->currentFrameLabel(), "hangup");
    EXPECT_EQ(panel->mcRecord->mcIcon->currentFrameLabel(), "record");
    EXPECT_FALSE(panel->mcLabel->isVisible());
    EXPECT_EQ(panel->mcLabel->alpha(), 0);
    EXPECT_FALSE(panel->mcConfirm->isVisible());
    EXPECT_FALSE(panel->isListLayout());
    // The table tab is the selected one.
    EXPECT_EQ(labelColour(panel->mcTabTable), QColor::fromRgb(conferenceStyle().tabText));
    EXPECT_EQ(labelColour(panel->mcTabList), QColor::fromRgb(conferenceStyle().tabTextMuted));
    // The list outside the right edge does not show: the window right of the panel is the stage's.
    const QImage win = grabWindow();
    const QPoint outside = windowPos({kLeft + 810, kTop + 200});
    EXPECT_EQ(win.pixelColor(outside), grabWindow().pixelColor(windowPos({kLeft + 900, kTop + 200})));
    EXPECT_TRUE(windowMatchesRender());
}

TEST_F(ConferenceViewTest, TheStartUpSlideWaitsHalfASecondThenBringsTheTableInOverFourSeconds)
{
    panel->start(QStringLiteral("77"));
    joinOne(kMod);
    advance(500);
    expectMotion({800, 0, 800, 18});
    advance(2000); // halfway: the quintic ease is at half
    const Motion half = motion();
    expectAlong(half.mask, 800, 583, 2000, 4000);
    expectAlong(half.strip, 0, -872, 2000, 4000);
    expectAlong(half.list, 800, 583, 2000, 4000);
    EXPECT_NEAR(half.mask, 691.5, 8);
    advance(2000 + kFrame);
    expectMotion({583, -872, 583, 18});
    EXPECT_EQ(panel->txtTime->text(), "00:00:04");
    EXPECT_FALSE(Tween::isTweening(sceneMask()));
    EXPECT_FALSE(Tween::isTweening(panel->mcInside));
    EXPECT_TRUE(windowMatchesRender());
    shot("conference-started", panel, QColor(0x151B23));
}

TEST_F(ConferenceViewTest, TheClockCountsWholeSecondsInHoursMinutesAndSeconds)
{
    panel->start(QStringLiteral("77"));
    const std::vector<std::pair<qint64, const char *>> steps{{999, "00:00:00"},
                                                             {1, "00:00:01"},
                                                             {58'000, "00:00:59"},
                                                             {1000, "00:01:00"},
                                                             {3'601'000 - 60'000, "01:00:01"},
                                                             {2 * 3'600'000LL, "03:00:01"}};
    for (const auto &[ms, text] : steps) {
        advance(ms);
        EXPECT_EQ(panel->txtTime->text(), text);
    }
    panel->end();
    EXPECT_EQ(panel->txtTime->text(), "00:00:00");
    advance(5000);
    EXPECT_EQ(panel->txtTime->text(), "00:00:00");
}

TEST_F(ConferenceViewTest, TheTabsSwitchTheLayoutOverOneSecond)
{
    panel->start(QStringLiteral("77"));
    join(kMem, 3);
    advance(4500 + kFrame);

    click(tabList());
    EXPECT_TRUE(panel->isListLayout());
    EXPECT_EQ(labelColour(panel->mcTabList), QColor::fromRgb(conferenceStyle().tabText));
    EXPECT_TRUE(panel->mcTabList->part("mcBG")->isVisible());
    EXPECT_FALSE(panel->mcTabList->part("mcLine")->isVisible());
    EXPECT_TRUE(panel->mcTabTable->part("mcLine")->isVisible());
    EXPECT_EQ(labelColour(panel->mcTabTable), QColor::fromRgb(conferenceStyle().tabTextMuted));
    advance(500);
    const Motion half = motion();
    expectAlong(half.mask, 583, 0, 500, 1000);
    expectAlong(half.list, 583, 0, 500, 1000);
    expectAlong(half.bar, 18, 126, 500, 1000);
    advance(500 + kFrame);
    expectMotion({0, -872, 0, 126});
    EXPECT_TRUE(panel->mcList->isListLayout());
    // The closed mask shows nothing of the scene, which is then not drawn at all.
    EXPECT_FALSE(panel->mcInside->isVisible());
    shot("conference-list", panel, QColor(0x151B23));

    // The tab of the layout that shows changes nothing.
    click(tabList());
    EXPECT_FALSE(Tween::isTweening(sceneMask()));
    EXPECT_FALSE(Tween::isTweening(panel->mcList));

    click(tabTable());
    EXPECT_FALSE(panel->isListLayout());
    EXPECT_TRUE(panel->mcInside->isVisible());
    advance(1000 + kFrame);
    expectMotion({583, -872, 583, 18});
    EXPECT_FALSE(panel->mcList->isListLayout());
    EXPECT_EQ(labelColour(panel->mcTabTable), QColor::fromRgb(conferenceStyle().tabText));
    click(tabTable());
    EXPECT_FALSE(Tween::isTweening(panel->mcOverlay));
    EXPECT_TRUE(windowMatchesRender());
}

TEST_F(ConferenceViewTest, ListViewDuringTheSlideTakesMaskAndListFromWhereTheyAre)
{
    panel->start(QStringLiteral("77"));
    joinOne(kMod);
    advance(2500);
    const Motion before = motion();
    ASSERT_GT(before.mask, 583);
    ASSERT_LT(before.mask, 800);
    click(tabList());
    // Mask and list go on from where the slide left them; the strip's slide goes on to the table.
    advance(500);
    const Motion m = motion();
    expectAlong(m.mask, before.mask, 0, 500, 1000);
    expectAlong(m.list, before.list, 0, 500, 1000);
    expectAlong(m.strip, 0, -872, 2500, 4000);
    expectAlong(m.bar, 18, 126, 500, 1000);
    advance(2000);
    expectMotion({0, -872, 0, 126});
    EXPECT_TRUE(panel->isListLayout());
}

TEST_F(ConferenceViewTest, TheEleventhMemberGreysTheTableTabWhosePressDoesNothing)
{
    panel->start(QStringLiteral("77"));
    const auto members = join(kMem, 10);
    advance(4500 + kFrame);
    joinOne(kLis);
    EXPECT_TRUE(panel->isListLayout());
    advance(250);
    expectAlong(panel->mcTabTable->alpha(), 1, 0.3, 250, 500, conferenceStyle().fadeEase);
    advance(250 + kFrame);
    EXPECT_DOUBLE_EQ(panel->mcTabTable->alpha(), 0.3);
    advance(750);
    expectMotion({0, -872, 0, 126});

    click(tabTable());
    EXPECT_TRUE(panel->isListLayout());
    EXPECT_FALSE(Tween::isTweening(sceneMask()));
    advance(1000);
    expectMotion({0, -872, 0, 126});

    // Back to ten: the tab comes back, the layout stays until it is pressed.
    panel->removeItem(members[0]);
    advance(500 + kFrame);
    EXPECT_DOUBLE_EQ(panel->mcTabTable->alpha(), 1);
    EXPECT_TRUE(panel->isListLayout());
    click(tabTable());
    advance(1000 + kFrame);
    expectMotion({583, -872, 583, 18});
}

TEST_F(ConferenceViewTest, TheConfirmOverlayFadesAndOnlyItsButtonEndsTheConference)
{
    panel->start(QStringLiteral("77"));
    const QList<ConferenceGroupItemDataPtr> members{joinOne(kMem), joinOne(kMod), joinOne(kLis),
                                                    joinOne(kMem), joinOne(kMod)};
    advance(4500);

    clickOn(panel->mcEnd);
    advance(125);
    EXPECT_TRUE(panel->mcConfirm->isVisible());
    expectAlong(panel->mcConfirm->alpha(), 0, 1, 125, 250, conferenceStyle().fadeEase);
    advance(125 + kFrame);
    EXPECT_EQ(panel->mcConfirm->alpha(), 1);
    EXPECT_TRUE(commands.isEmpty());
    shot("conference-confirm");
    EXPECT_TRUE(windowMatchesRender());

    // The backdrop dismisses it and sends nothing.
    click(backdropPoint());
    advance(250 + kFrame);
    EXPECT_FALSE(panel->mcConfirm->isVisible());
    EXPECT_TRUE(commands.isEmpty());

    clickOn(panel->mcEnd);
    advance(250 + kFrame);
    clickOn(panel->mcConfirmBut);
    // All at once, in joining order; a second press while it fades sends nothing more.
    ASSERT_EQ(commands.size(), 5);
    clickOn(panel->mcConfirmBut);
    EXPECT_EQ(commands.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(commands[i].action, "HANGUP");
        EXPECT_EQ(commands[i].member, members[i]);
    }
    advance(250 + kFrame);
    EXPECT_FALSE(panel->mcConfirm->isVisible());
    // Nobody leaves before the server's call ends.
    EXPECT_EQ(panel->members(), members);
}

TEST_F(ConferenceViewTest, APressedFigureShowsItsMemberInTheLabelUntilEnd)
{
    panel->start(QStringLiteral("77"));
    const auto first = panel->addStatus(statusOf(kMem), legOf(1, QStringLiteral("Ada Quill")));
    const auto second = panel->addStatus(statusOf(kMem), legOf(2, QStringLiteral("Bo Lind")));
    advance(8000);
    ConferencePersonView *figure = nullptr;
    for (ConferencePersonView *p : panel->mcTable->people())
        if (p->data() == second)
            figure = p;
    ASSERT_NE(figure, nullptr);

    clickOn(figure->mcSkin);
    auto text = [this](const char *name) { return panel->mcLabel->partAs<TextNode>(name)->text(); };
    EXPECT_EQ(text("txtNum"), "2");
    EXPECT_EQ(text("txtNumber"), "5552002");
    EXPECT_EQ(text("txtCaller"), "Bo Lind");
    advance(250);
    expectAlong(panel->mcLabel->alpha(), 0, 1, 250, 500, conferenceStyle().fadeEase);
    advance(250 + kFrame);
    EXPECT_EQ(panel->mcLabel->alpha(), 1);
    EXPECT_TRUE(windowMatchesRender());

    // A member who leaves stays in the label; a later joiner takes the freed number, not the shown one.
    panel->removeItem(second);
    panel->removeItem(first);
    const auto late = joinOne(kMem);
    advance(8000);
    EXPECT_EQ(late->ID, 0);
    EXPECT_TRUE(panel->mcLabel->isVisible());
    EXPECT_EQ(text("txtNum"), "2");
    EXPECT_EQ(text("txtCaller"), "Bo Lind");

    panel->end();
    EXPECT_FALSE(panel->mcLabel->isVisible());
    EXPECT_EQ(panel->mcLabel->alpha(), 0);
}

TEST_F(ConferenceViewTest, EndInTheListLayoutReturnsAtOnceToTheLookBeforeStart)
{
    panel->start(QStringLiteral("77"));
    join(kMem, 11);
    advance(6000);
    ASSERT_TRUE(panel->isListLayout());
    panel->end();
    expectMotion({800, 0, 800, 18});
    EXPECT_TRUE(panel->mcInside->isVisible());
    EXPECT_FALSE(panel->isListLayout());
    EXPECT_FALSE(panel->mcList->isListLayout());
    EXPECT_EQ(labelColour(panel->mcTabTable), QColor::fromRgb(conferenceStyle().tabText));
    EXPECT_FALSE(panel->isStarted());
    // The members, their rows, the count and the greyed tab stay.
    EXPECT_EQ(panel->members().size(), 11);
    EXPECT_EQ(panel->mcList->groups()[1]->rows().size(), 11);
    EXPECT_TRUE(panel->txtMembers->text().endsWith("11"));
    EXPECT_FALSE(panel->isTableTabEnabled());
    advance(2000);
    expectMotion({800, 0, 800, 18});
    EXPECT_TRUE(windowMatchesRender());
}

// End while the tabs' switch back to the table is still on its way: the bar does not finish the move later.
TEST_F(ConferenceViewTest, EndDuringTheSwitchBackToTheTableStopsEveryMoveAtOnce)
{
    panel->start(QStringLiteral("77"));
    join(kMem, 3);
    advance(4500 + kFrame);
    click(tabList());
    advance(1000 + kFrame);
    click(tabTable());
    advance(300);
    ASSERT_TRUE(Tween::isTweening(panel->mcOverlay, "x"));
    panel->end();
    expectMotion({800, 0, 800, 18});
    EXPECT_FALSE(Tween::isTweening(panel->mcOverlay, "x"));
    advance(1000);
    expectMotion({800, 0, 800, 18});
    EXPECT_TRUE(windowMatchesRender());
}

TEST_F(ConferenceViewTest, TheBarButtonsBrightenUnderThePointer)
{
    MainData::MOBILE = false;
    ConferenceButView *but = panel->mcRecord;
    but->clear();
    but->initialize(QStringLiteral("START RECORDING"), QStringLiteral("record"), [] {});
    move(stagePosOf(but));
    advance(150);
    ColorMatrixFilter *look = but->mcBG->filterOf<ColorMatrixFilter>();
    ASSERT_NE(look, nullptr);
    EXPECT_GT(look->contrast(), 1);
    EXPECT_LT(look->contrast(), 1.3);
    advance(150 + kFrame);
    EXPECT_DOUBLE_EQ(look->contrast(), 1.3);
    EXPECT_DOUBLE_EQ(look->brightness(), 1.3);
    move({5, 5});
    advance(300 + kFrame);
    EXPECT_EQ(but->mcBG->filterOf<ColorMatrixFilter>(), nullptr);
    // The label does not take the pointer; the whole button shows the hand.
    EXPECT_FALSE(but->txtLabel->mouseEnabled());
    EXPECT_TRUE(but->handCursor());
}

TEST_F(ConferenceViewTest, AStartInTheListLayoutLeavesTheTableReadyForTheSwitchBack)
{
    click(tabList());
    advance(1000 + kFrame);
    panel->start(QStringLiteral("77"));
    joinOne(kMod);
    // Nothing of the scene shows, so nothing slides; the strip waits at the table.
    expectMotion({0, -872, 0, 126});
    EXPECT_FALSE(Tween::isTweening(panel->mcList, "x"));
    click(tabTable());
    advance(1000 + kFrame);
    expectMotion({583, -872, 583, 18});
    EXPECT_TRUE(panel->mcInside->isVisible());
}

TEST_F(ConferenceViewTest, ANewSizeMovesTheBarAndCentresTheConfirm)
{
    DisplayNode *backdrop = panel->mcConfirm->part("mcBG");
    DisplayNode *inside = panel->mcConfirm->part("mcInside");
    const QSizeF card(inside->width(), inside->height());
    panel->setCurWidth(1000);
    panel->setCurHeight(600);
    EXPECT_EQ(panel->curWidth(), 1000);
    EXPECT_EQ(panel->curHeight(), 600);
    EXPECT_EQ(panel->mcOverlay->y(), 516);
    EXPECT_EQ(QSizeF(backdrop->width(), backdrop->height()), QSizeF(1000, 578));
    EXPECT_EQ(inside->pos(),
              QPointF(std::round(500 - card.width() / 2), std::round(300 - card.height() / 2)));
    EXPECT_EQ(panel->mcList->curWidth(), 1000);
    EXPECT_EQ(panel->mcList->curHeight(), 600);
    // The table area follows: a switch to the table puts the list beside 783 pixels of table.
    click(tabList());
    advance(1000 + kFrame);
    click(tabTable());
    advance(1000 + kFrame);
    EXPECT_EQ(panel->mcList->x(), 783);
    EXPECT_EQ(sceneMask()->width(), 783);
}

} // namespace
