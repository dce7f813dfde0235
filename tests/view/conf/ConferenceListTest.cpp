// The conference member list through its real view: both layouts and their alignment, the group labels,
// renumbering, folding, the horizontal scroll bar, the hang-up confirm of a row (also as the line the
// simulated server receives), hover and clear.
#include "assets/style/ConferenceListStyle.h"
#include "controller/ControllerFixture.h"
#include "data/ConferenceData.h"
#include "data/ConferenceGroupData.h"
#include "dispatcher/MainDispatcher.h"
#include "event/CTIEvent.h"
#include "platform/anim/Tween.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/TextNode.h"
#include "quobits/scroll/QBScrollbar.h"
#include "support/DisplayFixture.h"
#include "view/conf/ConferenceListGroupItemView.h"
#include "view/conf/ConferenceListGroupView.h"
#include "view/conf/ConferenceListView.h"
#include "view/widget/CTIScrollBarView.h"

#include <gtest/gtest.h>

namespace {

constexpr qreal kLeft = 100; // where the list stands on the stage
constexpr qreal kTop = 40;
// Role codes of the members' status.
const QString kMod = QStringLiteral("MOD"), kMem = QStringLiteral("MEM"), kLis = QStringLiteral("LIS");

ConferenceGroupItemDataPtr member(const QString &role, int n, QVariantMap leg = {})
{
    if (leg.isEmpty()) {
        leg = {{QStringLiteral("number"), QStringLiteral("55520%1").arg(n, 2, 10, QLatin1Char('0'))},
               {QStringLiteral("contactInfo"), QStringLiteral("Person %1").arg(n)},
               {QStringLiteral("messagingRefNum"), QString::number(9000 + n)}};
    }
    return std::make_shared<ConferenceGroupItemData>(role, QStringLiteral("77"), leg);
}

// Places the list on a stage and adds members to it as the panel does.
struct ListOnStage {
    std::shared_ptr<ConferenceData> data = std::make_shared<ConferenceData>();
    ConferenceListView *list = nullptr;

    void make(DisplayNode *root)
    {
        list = ConferenceListView::create();
        ASSERT_NE(list, nullptr);
        root->addChild(list);
        list->setPos(kLeft, kTop);
        list->initialize(data, 800, 488);
    }
    ConferenceListGroupView *group(int i) const { return list->groups().at(i); }
    ConferenceListGroupItemView *row(int g, int i) const { return group(g)->rows().at(i); }
    // n members of the role code, numbered on from first.
    QList<ConferenceGroupItemDataPtr> add(const QString &role, int n, int first = 1)
    {
        QList<ConferenceGroupItemDataPtr> added;
        for (int i = 0; i < n; ++i) {
            auto m = member(role, first + i);
            list->addItem(m);
            added.append(m);
        }
        return added;
    }
};

class ConferenceListTest : public DisplayFixture {
protected:
    QSize stageSize() const override { return {1024, 768}; }
    void SetUp() override
    {
        DisplayFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(on.make(root()));
        MainDispatcher::addEventListener(CTIEvent::CONF_ACTION,
                                         [this](const BasicEvent &e) { actions.append(e.details()); });
    }
    void TearDown() override
    {
        if (on.list)
            on.list->clear();
        DisplayFixture::TearDown();
    }
    // Long enough for every move, fold and fade of the list to end.
    void settleMotion() { advance(1100); }
    // A node's top-left on the stage.
    QPointF topLeftOf(const DisplayNode *n) { return n->mapToScene(QPointF(0, 0)); }
    // A fresh list in place of the one on the stage.
    void remake()
    {
        on.list->clear();
        delete root()->removeChild(on.list);
        on = ListOnStage{};
        on.make(root());
    }
    // The X of a row, pressed and released where it shows.
    void pressX(ConferenceListGroupItemView *row) { clickOn(row->mcClose); }

    ListOnStage on;
    QList<QVariantMap> actions;
};

TEST_F(ConferenceListTest, TheStyleHoldsTheLayoutAndTheDurations)
{
    const ConferenceListStyle &st = conferenceListStyle();
    EXPECT_EQ(QSizeF(st.columnWidth, st.columnHeight), QSizeF(217, 488));
    EXPECT_EQ(QSizeF(st.listWidth, st.listHeight), QSizeF(800, 390));
    EXPECT_EQ(st.scrollYTable, 490);
    EXPECT_EQ(st.scrollYList, 360);
    EXPECT_EQ(st.scrollLength, 800);
    EXPECT_EQ(st.headerHeight, 22);
    EXPECT_EQ(st.rowHeight, 42);
    EXPECT_EQ(st.groupWidth, 218);
    EXPECT_EQ(st.listColumnWidth, 265);
    EXPECT_EQ(st.rowsPerColumn, 8);
    EXPECT_EQ(st.listRowsHeight, 338);
    EXPECT_EQ(st.groupGap, 2);
    EXPECT_EQ(st.rowWidthList + 2, st.listColumnWidth);
    EXPECT_EQ((QList<qreal>{st.numXTable, st.numXList, st.linesXTable, st.linesXList, st.linesXConfirm,
                            st.closeXTable, st.closeXList}),
              (QList<qreal>{0, 5, 34, 42, 80, 184, 227}));
    EXPECT_EQ((QList<int>{st.moveMs, st.joinMs, st.scrollMs, st.stripBackMs, st.confirmMs, st.hoverMs}),
              (QList<int>{750, 1000, 500, 1000, 500, 300}));
    EXPECT_EQ(st.moveEase.type(), QEasingCurve::OutExpo);
    EXPECT_EQ(st.scrollEase.type(), QEasingCurve::OutExpo);
    EXPECT_EQ(st.confirmSlideEase.type(), QEasingCurve::OutExpo);
    EXPECT_EQ(st.confirmFadeEase.type(), QEasingCurve::OutQuad);
    EXPECT_EQ(st.hoverEase.type(), QEasingCurve::OutQuad);
    EXPECT_EQ(st.hoverAmount, 1.3);
    EXPECT_EQ(st.foldedArrow, 90);
    EXPECT_EQ(st.askText, "Hangup on");
}

TEST_F(ConferenceListTest, TenRowsAndTheThreeHeadersFitTheColumnBesideTheTable)
{
    on.add(kMod, 4);
    on.add(kMem, 4, 5);
    on.add(kLis, 2, 9);
    settleMotion();
    EXPECT_EQ(on.group(0)->pos(), QPointF(0, 0));
    EXPECT_EQ(on.group(1)->pos(), QPointF(0, 22 + 4 * 42));
    EXPECT_EQ(on.group(2)->pos(), QPointF(0, 2 * (22 + 4 * 42)));
    ConferenceListGroupItemView *tenth = on.row(2, 1);
    EXPECT_EQ(topLeftOf(tenth) + QPointF(0, tenth->curHeight()), QPointF(kLeft, kTop + 486));

    // The tenth row is inside the visible column and answers its X.
    pressX(tenth);
    EXPECT_TRUE(tenth->isAsking());
    advance(600);
    EXPECT_TRUE(windowMatchesRender());
    shot("ConferenceList-ten-beside-the-table");

    // An eleventh is cut off by the column's end: its X cannot be reached.
    on.add(kLis, 1, 11);
    settleMotion();
    ConferenceListGroupItemView *eleventh = on.row(2, 2);
    EXPECT_EQ(topLeftOf(eleventh).y(), kTop + 486);
    EXPECT_GT(stagePosOf(eleventh->mcClose).y(), kTop + 488);
    pressX(eleventh);
    EXPECT_FALSE(eleventh->isAsking());
}

TEST_F(ConferenceListTest, TheListLayoutPutsEightRowsInAColumnAndTheGroupsSideBySide)
{
    struct Case {
        int mods, parts, listeners;
        QList<qreal> groupX;
        bool scrolls;
    };
    const QList<Case> cases{
        {1, 9, 1, {0, 267, 799}, true},  // 265 + 2 + 530 + 2 + 265 = 1064
        {8, 8, 8, {0, 267, 534}, false}, // 3 x 265 + 2 x 2 = 799 fits into 800
        {0, 0, 0, {0, 267, 534}, false}, // an empty group still takes one column
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.mods << "/" << c.parts << "/" << c.listeners);
        ASSERT_NO_FATAL_FAILURE(remake());
        on.add(kMod, c.mods);
        on.add(kMem, c.parts, 20);
        on.add(kLis, c.listeners, 40);
        on.list->showList(0);
        on.list->showListMask(0);
        settleMotion();
        for (int g = 0; g < 3; ++g)
            EXPECT_EQ(on.group(g)->pos(), QPointF(c.groupX[g], 0)) << "group " << g;
        EXPECT_EQ(on.list->scrollBar()->isScrollEnabled(), c.scrolls);
    }

    // The nine participants of the first case again: rows 1 to 8 down the first column, 9 atop the second.
    ASSERT_NO_FATAL_FAILURE(remake());
    on.add(kMem, 9);
    on.list->showList(1);
    on.list->showListMask(1);
    settleMotion();
    ConferenceListGroupView *parts = on.group(1);
    EXPECT_EQ(parts->curWidth(), 530);
    EXPECT_EQ(parts->mcBG->width(), 530);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(on.row(1, i)->pos(), QPointF(0, i * 42)) << "row " << i + 1;
    EXPECT_EQ(on.row(1, 8)->pos(), QPointF(265, 0));
    EXPECT_EQ(topLeftOf(on.row(1, 8)), QPointF(kLeft + 267 + 265, kTop + 22));
    EXPECT_EQ(on.row(1, 8)->txtNum->text(), "9");
    // The ninth row shows and answers where it stands, the bar below the rows.
    pressX(on.row(1, 8));
    EXPECT_TRUE(on.row(1, 8)->isAsking());
    EXPECT_EQ(topLeftOf(on.list->mcContent).y(), kTop + 360);
    advance(600);
    EXPECT_TRUE(windowMatchesRender());
    shot("ConferenceList-nine-in-two-columns");
}

TEST_F(ConferenceListTest, AGroupIsLabelledWithItsCountFromTwoMembersOn)
{
    EXPECT_EQ(on.group(0)->label(), "MODERATORS");
    EXPECT_EQ(on.group(1)->label(), "PARTICIPANTS");
    EXPECT_EQ(on.group(2)->label(), "LISTENERS");
    const auto joined = on.add(kMem, 1);
    EXPECT_EQ(on.group(1)->label(), "PARTICIPANTS");
    const auto more = on.add(kMem, 2, 2);
    EXPECT_EQ(on.group(1)->label(), "PARTICIPANTS  (3)");
    on.list->removeItem(joined[0]);
    EXPECT_EQ(on.group(1)->label(), "PARTICIPANTS  (2)");
    on.list->removeItem(more[0]);
    EXPECT_EQ(on.group(1)->label(), "PARTICIPANTS");

    // A member of no known role is left out, and so is one the list never showed.
    auto stranger = member(QStringLiteral("MEM"), 50);
    stranger->type = QStringLiteral("observer");
    on.list->addItem(stranger);
    on.list->removeItem(member(QStringLiteral("MEM"), 51));
    for (int g = 0; g < 3; ++g)
        EXPECT_EQ(on.group(g)->rows().size(), g == 1 ? 1 : 0);
}

TEST_F(ConferenceListTest, RowsAreRenumberedByTheirPlaceAfterALeave)
{
    const auto three = on.add(kMem, 3);
    settleMotion();
    on.list->removeItem(three[1]);
    settleMotion();
    ASSERT_EQ(on.group(1)->rows().size(), 2);
    QStringList numbers, names;
    for (ConferenceListGroupItemView *row : on.group(1)->rows()) {
        numbers << row->txtNum->text();
        names << row->txtName->text();
    }
    EXPECT_EQ(numbers, (QStringList{"1", "2"}));
    EXPECT_EQ(names, (QStringList{"Person 1", "Person 3"}));
    EXPECT_EQ(on.row(1, 1)->pos(), QPointF(0, 42));
    EXPECT_EQ(on.row(1, 1)->ID(), 1);
    // The rows' mask follows: the group is two rows high.
    EXPECT_EQ(on.group(1)->rowsMask()->height(), 2 * 42);
    on.add(kMem, 1, 4);
    EXPECT_EQ(on.row(1, 2)->txtNum->text(), "3");
}

TEST_F(ConferenceListTest, FoldingBesideTheTableIsUndoneInTheListLayoutAndComesBack)
{
    on.add(kMod, 2);
    on.add(kMem, 3, 3);
    settleMotion();
    ConferenceListGroupView *mods = on.group(0);
    clickOn(mods->mcHeader);
    EXPECT_FALSE(mods->isOpen());
    advance(375);
    EXPECT_GT(mods->mcArrow->rotation(), 0);
    EXPECT_LT(mods->mcArrow->rotation(), 90);
    EXPECT_GT(on.group(1)->y(), 22);
    advance(400);
    EXPECT_EQ(mods->mcArrow->rotation(), 90);
    EXPECT_NEAR(mods->rowsMask()->height(), 0, 0.01);
    EXPECT_EQ(on.group(1)->pos(), QPointF(0, 22));
    // Where the first moderator's X was, the participants' header now answers.
    const QPointF wasX = stagePosOf(on.row(0, 0)->mcClose);
    press(wasX);
    release(wasX);
    EXPECT_FALSE(on.row(0, 0)->isAsking());
    EXPECT_FALSE(on.group(1)->isOpen());
    clickOn(on.group(1)->mcHeader);
    EXPECT_TRUE(on.group(1)->isOpen());
    shot("ConferenceList-folded");

    // In the list layout every row shows and the header does not answer.
    on.list->showList(1);
    on.list->showListMask(1);
    settleMotion();
    EXPECT_EQ(mods->rowsMask()->height(), 338);
    EXPECT_EQ(mods->mcArrow->alpha(), 0);
    pressX(on.row(0, 1));
    EXPECT_TRUE(on.row(0, 1)->isAsking());
    clickOn(on.row(0, 1)->mcConfirmBG);
    clickOn(mods->mcHeader);
    EXPECT_FALSE(mods->isOpen());
    settleMotion();
    EXPECT_EQ(mods->rowsMask()->height(), 338);

    // Back at the table the group is folded again, and its header folds and opens it once more.
    on.list->showTable(1);
    on.list->showTableMask(1);
    settleMotion();
    EXPECT_EQ(mods->mcArrow->alpha(), 1);
    EXPECT_NEAR(mods->rowsMask()->height(), 0, 0.01);
    EXPECT_EQ(on.group(1)->pos(), QPointF(0, 22));
    clickOn(mods->mcHeader);
    settleMotion();
    EXPECT_TRUE(mods->isOpen());
    EXPECT_EQ(mods->mcArrow->rotation(), 0);
    EXPECT_EQ(mods->rowsMask()->height(), 2 * 42);
    EXPECT_EQ(on.group(1)->pos(), QPointF(0, 22 + 2 * 42));
}

TEST_F(ConferenceListTest, TheBarScrollsAnOverflowingListFromTheSwitchOn)
{
    on.add(kMod, 1);
    on.add(kMem, 20, 2); // three columns
    on.add(kLis, 1, 30);
    settleMotion();
    CTIScrollBarView *bar = on.list->scrollBar();
    EXPECT_FALSE(bar->isScrollEnabled());

    // No join or leave after the switch: the bar answers at once.
    on.list->showList(1);
    on.list->showListMask(1);
    settleMotion();
    EXPECT_TRUE(bar->isScrollEnabled());
    const QRectF track = bar->mapToScene(bar->contentBounds()).boundingRect();
    EXPECT_NEAR(track.left(), kLeft, 1);
    EXPECT_NEAR(track.width(), 800, 1);
    EXPECT_NEAR(track.bottom(), kTop + 360 + 18, 1);

    // Dragging the thumb to the right end shows the strip's end: 265 + 2 + 795 + 2 + 265 - 800 = 529.
    DisplayNode *thumb = bar->part(QStringLiteral("mcInside.mcDrag"));
    ASSERT_NE(thumb, nullptr);
    const QPointF grab = stagePosOf(thumb);
    press(grab);
    move(grab + QPointF(300, 0));
    move(grab + QPointF(850, 0));
    release(grab + QPointF(850, 0));
    advance(250);
    EXPECT_LT(on.list->strip()->x(), 0);
    EXPECT_GT(on.list->strip()->x(), -529);
    advance(300);
    EXPECT_EQ(on.list->strip()->x(), -529);
    EXPECT_TRUE(windowMatchesRender());
    shot("ConferenceList-scrolled-to-the-end");

    // Halfway back by the track.
    press(grab + QPointF(300, 0));
    release(grab + QPointF(300, 0));
    advance(600);
    const qreal f = bar->qbscroll()->percent();
    EXPECT_GT(f, 0);
    EXPECT_LT(f, 1);
    EXPECT_EQ(on.list->strip()->x(), -std::round(529 * f));

    // Back at the table the strip and the thumb return to the start.
    on.list->showTable(1);
    settleMotion();
    EXPECT_EQ(on.list->strip()->x(), 0);
    EXPECT_EQ(bar->qbscroll()->thumbPosition(), 0);

    // Leaves until nothing overflows: the bar gives up and the strip stays at its start.
    on.list->showList(1);
    settleMotion();
    EXPECT_TRUE(bar->isScrollEnabled());
    while (on.group(1)->rows().size() > 8)
        on.list->removeItem(on.row(1, 0)->data());
    settleMotion();
    EXPECT_FALSE(bar->isScrollEnabled());
    EXPECT_EQ(on.list->strip()->x(), 0);
}

TEST_F(ConferenceListTest, LeavesUnderAScrolledListBringTheStripsNewEndIntoView)
{
    on.add(kMod, 1);
    const auto parts = on.add(kMem, 20, 2);
    on.add(kLis, 1, 30);
    on.list->showList(1);
    on.list->showListMask(1);
    settleMotion();
    CTIScrollBarView *bar = on.list->scrollBar();
    DisplayNode *thumb = bar->part(QStringLiteral("mcInside.mcDrag"));
    ASSERT_NE(thumb, nullptr);
    const QPointF grab = stagePosOf(thumb);
    press(grab);
    move(grab + QPointF(400, 0));
    move(grab + QPointF(850, 0));
    release(grab + QPointF(850, 0));
    settleMotion();
    ASSERT_EQ(on.list->strip()->x(), -529);

    // Eight participants leave: the group loses a column and the strip overflows by 264 only.
    for (int i = 0; i < 8; ++i)
        on.list->removeItem(parts[i]);
    advance(500);
    EXPECT_LT(on.list->strip()->x(), -264);
    settleMotion();
    EXPECT_EQ(on.list->strip()->x(), -264);
    EXPECT_TRUE(bar->isScrollEnabled());
    EXPECT_EQ(bar->qbscroll()->percent(), 1);
    // The last group's right edge meets the visible area's.
    ConferenceListGroupView *listeners = on.group(2);
    EXPECT_EQ(topLeftOf(listeners).x() + listeners->curWidth(), kLeft + 800);
    EXPECT_TRUE(windowMatchesRender());
    shot("ConferenceList-shortened-while-scrolled");

    // Scrolled less far than the new end, the strip stays where it is.
    const QPointF start = stagePosOf(thumb);
    press(start);
    move(start - QPointF(300, 0));
    release(start - QPointF(300, 0));
    settleMotion();
    const qreal x = on.list->strip()->x();
    ASSERT_GT(x, -264);
    ASSERT_LT(x, 0);
    on.list->removeItem(parts[8]);
    settleMotion();
    EXPECT_EQ(on.list->strip()->x(), x);
}

TEST_F(ConferenceListTest, TheXAsksAndOnlyTheConfirmButtonHangsUp)
{
    const auto m = on.add(kMem, 2);
    settleMotion();
    ConferenceListGroupItemView *row = on.row(1, 1);
    EXPECT_FALSE(row->mcConfirm->isVisible());
    pressX(row);
    advance(250);
    EXPECT_GT(row->mcConfirm->alpha(), 0);
    EXPECT_LT(row->mcConfirm->alpha(), 1);
    EXPECT_GT(row->txtName->x(), 34);
    advance(300);
    EXPECT_EQ(row->mcConfirm->alpha(), 1);
    EXPECT_EQ(row->txtName->x(), 80);
    EXPECT_EQ(row->txtNumber->x(), 80);
    EXPECT_EQ(row->txtNumber->text(), "Hangup on");
    EXPECT_EQ(row->txtName->text(), "Person 2");
    EXPECT_TRUE(row->txtAsk->isVisible());
    EXPECT_EQ(row->txtAsk->text(), "?");
    shot("ConferenceList-row-asks", row, QColor::fromRgb(0xFFFFFF), 2);

    // The backdrop ends the asking without a command.
    clickOn(row->mcConfirmBG);
    advance(550);
    EXPECT_FALSE(row->mcConfirm->isVisible());
    EXPECT_EQ(row->txtName->x(), 34);
    EXPECT_EQ(row->txtNumber->text(), "5552002");
    EXPECT_FALSE(row->txtAsk->isVisible());
    EXPECT_TRUE(actions.isEmpty());

    // The button sends one HANGUP for the row's member, even pressed again while the confirm fades.
    pressX(row);
    advance(550);
    const QPointF but = stagePosOf(row->mcConfirmBut);
    click(but);
    click(but);
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions[0].value("action").toString(), "HANGUP");
    EXPECT_EQ(actions[0].value("data").value<ConferenceGroupItemDataPtr>(), m[1]);
    advance(550);
    EXPECT_FALSE(row->mcConfirm->isVisible());
    // The row stays until its member's call ends.
    EXPECT_EQ(on.group(1)->rows().size(), 2);
}

TEST_F(ConferenceListTest, ALongNameAsksWithItsMarkInsideTheRowInBothLayouts)
{
    const QVariantMap leg{
        {QStringLiteral("number"), QStringLiteral("5552001")},
        {QStringLiteral("contactInfo"), QStringLiteral("Alexandra Konstantinopoulou-Smythe")},
        {QStringLiteral("messagingRefNum"), QStringLiteral("9001")}};
    on.list->addItem(member(kMem, 1, leg));
    on.add(kMem, 1, 2);
    settleMotion();
    ConferenceListGroupItemView *longRow = on.row(1, 0), *shortRow = on.row(1, 1);
    const qreal fullLine = longRow->txtName->width();
    pressX(longRow);
    pressX(shortRow);
    advance(550);
    // The mark shows after the name where the row (and the column) still show it; the name stops before it.
    auto expectMarkInside = [&](const char *where) {
        SCOPED_TRACE(where);
        for (ConferenceListGroupItemView *row : {longRow, shortRow}) {
            ASSERT_TRUE(row->txtAsk->isVisible());
            const qreal markRight = topLeftOf(row->txtAsk).x() + row->txtAsk->width();
            EXPECT_LE(markRight, topLeftOf(row).x() + row->mcBG->width());
            EXPECT_LE(markRight, kLeft + (on.list->isListLayout() ? 800 : 217));
            const qreal nameEnd =
                std::min(row->txtName->width(), row->txtName->textWidth() + TextNode::Gutter);
            EXPECT_LE(nameEnd, row->txtAsk->x() + TextNode::Gutter);
        }
        // A name that fits keeps its mark right behind it.
        EXPECT_EQ(shortRow->txtAsk->x(), shortRow->txtName->textWidth());
    };
    expectMarkInside("beside the table");
    EXPECT_LT(longRow->txtName->width(), fullLine);
    EXPECT_TRUE(windowMatchesRender());
    shot("ConferenceList-long-name-asks");

    // The wider rows of the list layout give the name its whole line again.
    on.list->showList(0);
    on.list->showListMask(0);
    settleMotion();
    EXPECT_EQ(longRow->txtName->x(), 80);
    expectMarkInside("in the list layout");
    EXPECT_EQ(longRow->txtAsk->x() + longRow->txtAsk->width(), fullLine);
    on.list->showTable(0);
    on.list->showTableMask(0);
    expectMarkInside("beside the table again");

    // Dismissed, the name has its whole line and no mark.
    clickOn(longRow->mcConfirmBG);
    advance(550);
    EXPECT_FALSE(longRow->txtAsk->isVisible());
    EXPECT_EQ(longRow->txtName->width(), fullLine);
    EXPECT_EQ(longRow->txtName->text(), "Alexandra Konstantinopoulou-Smythe");
}

TEST_F(ConferenceListTest, AConfirmOpenAtALayoutSwitchKeepsItsLinesAt80)
{
    on.add(kLis, 2);
    settleMotion();
    ConferenceListGroupItemView *asking = on.row(2, 0), *calm = on.row(2, 1);
    pressX(asking);
    advance(550);
    on.list->showList(1);
    on.list->showListMask(1);
    settleMotion();
    EXPECT_EQ(asking->txtName->x(), 80);
    EXPECT_EQ(asking->txtNumber->x(), 80);
    EXPECT_EQ(calm->txtName->x(), 42);
    for (ConferenceListGroupItemView *row : {asking, calm}) {
        EXPECT_EQ(row->txtNum->x(), 5);
        EXPECT_EQ(row->mcClose->x(), 227);
        EXPECT_EQ(row->mcBG->currentFrameLabel(), "big");
        EXPECT_EQ(row->mcConfirmBG->currentFrameLabel(), "big");
        EXPECT_EQ(row->curWidth(), 265);
    }
    // Dismissed in the list layout the lines go to that layout's place.
    clickOn(asking->mcConfirmBG);
    advance(550);
    EXPECT_EQ(asking->txtName->x(), 42);
    on.list->showTable(0);
    on.list->showTableMask(0);
    EXPECT_EQ(asking->txtName->x(), 34);
    EXPECT_EQ(asking->mcClose->x(), 184);
    EXPECT_EQ(asking->mcBG->currentFrameLabel(), "small");
}

TEST_F(ConferenceListTest, TheXAndTheConfirmButtonLightUpUnderThePointer)
{
    on.add(kMod, 1);
    settleMotion();
    ConferenceListGroupItemView *row = on.row(0, 0);
    DisplayNode *lit = row->mcClose->part(QStringLiteral("mcInside"));
    moveOn(row->mcClose);
    advance(150);
    auto *look = lit->filterOf<ColorMatrixFilter>();
    ASSERT_NE(look, nullptr);
    EXPECT_GT(look->contrast(), 1);
    EXPECT_LT(look->contrast(), 1.3);
    advance(200);
    EXPECT_DOUBLE_EQ(look->contrast(), 1.3);
    EXPECT_DOUBLE_EQ(look->brightness(), 1.3);
    move({kLeft + 600, kTop + 300});
    advance(350);
    EXPECT_EQ(lit->filterOf<ColorMatrixFilter>(), nullptr);

    pressX(row);
    advance(550);
    moveOn(row->mcConfirmBut);
    advance(350);
    ASSERT_NE(row->mcConfirmBut->filterOf<ColorMatrixFilter>(), nullptr);
    EXPECT_DOUBLE_EQ(row->mcConfirmBut->filterOf<ColorMatrixFilter>()->brightness(), 1.3);
}

TEST_F(ConferenceListTest, ClearStopsEveryMotionAndListener)
{
    on.add(kMod, 2);
    on.add(kMem, 20, 3);
    on.list->showList(1);
    on.list->showListMask(1);
    ConferenceListGroupItemView *row = on.row(1, 0);
    const QPointF x = stagePosOf(row->mcClose);
    moveOn(row->mcClose);
    advance(100);
    ASSERT_GT(Tween::activeCount(), 0);

    // Folds, moves, the confirm, a hover and the bar all under way.
    pressX(row);
    on.list->clear();
    EXPECT_EQ(Tween::activeCount(), 0);
    EXPECT_TRUE(on.list->groups().isEmpty());
    EXPECT_EQ(on.list->scrollBar(), nullptr);
    EXPECT_FALSE(stage().hasStageListeners());
    advance(2000);
    press(x);
    release(x);
    EXPECT_TRUE(actions.isEmpty());
    EXPECT_EQ(Tween::activeCount(), 0);
}

// The row's command as the simulated server receives it.
class ConferenceListHangupTest : public ControllerFixture {
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        startOfficeAndHome();
        ASSERT_TRUE(waitLoginsComplete());
        ASSERT_NO_FATAL_FAILURE(on.make(stage().root()));
    }
    void TearDown() override
    {
        if (on.list)
            on.list->clear();
        ControllerFixture::TearDown();
    }
    // A Meet-Me leg of the account Office, as the application received its start.
    ConferenceGroupItemDataPtr leg(const QString &ref, const QString &number)
    {
        CtiCall c = server().newCall(QStringLiteral("1001"), number, QStringLiteral("Caller ") + ref);
        c.messagingRefNum = ref;
        calls.append(c);
        EXPECT_TRUE(server().meetMeStart(c));
        EXPECT_TRUE(waitUntil([&] { return surface()->pendingConfMembers().contains(ref); }));
        return std::make_shared<ConferenceGroupItemData>(QStringLiteral("MEM"), QStringLiteral("77"),
                                                         surface()->pendingConfMembers().value(ref));
    }
    ListOnStage on;
    QList<CtiCall> calls;
};

TEST_F(ConferenceListHangupTest, TheConfirmSendsOneHangupLineForTheRowsLegAndTheBackdropNone)
{
    const auto first = leg(QStringLiteral("610"), QStringLiteral("5553001"));
    const auto second = leg(QStringLiteral("611"), QStringLiteral("5553002"));
    on.list->addItem(first);
    on.list->addItem(second);
    advance(1100);
    ConferenceListGroupItemView *row0 = on.row(1, 0), *row1 = on.row(1, 1);
    EXPECT_EQ(row1->txtName->text(), "Caller 611");

    // Dismissed: nothing reaches the server.
    clickOn(row0->mcClose);
    advance(550);
    clickOn(row0->mcConfirmBG);
    advance(550);
    // Confirmed: one line for the second leg, addressed by its Meet-Me start.
    clickOn(row1->mcClose);
    advance(550);
    EXPECT_TRUE(row1->isAsking());
    clickOn(row1->mcConfirmBut);
    EXPECT_FALSE(row1->isAsking());
    const CtiCall &c = calls[1];
    ASSERT_TRUE(waitReceived(QStringLiteral("^send1\\|%1\\|%2\\|%3\\|CTI\\|0\\|HANGUP\\|$")
                                 .arg(c.messagingRefNum, c.system, c.pID)));
    settle();
    EXPECT_EQ(received(QStringLiteral("\\|HANGUP")), 1);
    EXPECT_EQ(received(QStringLiteral("^send1\\|610\\|")), 0);
    EXPECT_EQ(on.group(1)->rows().size(), 2);
}

} // namespace
