// The mobile Meet-Me conference card on the real surface, as a person handles it: where it opens and how it
// is drawn, dragging it by its header and its footer (also partly off the stage, then a resize), raising a
// card behind another one, a press on END CONFERENCE of a card behind another one, writing its size, and
// clearing it in the middle of a drag.
#include "view/main/SurfaceTestSupport.h"

#include "assets/style/ActiveConfItemStyle.h"
#include "data/ConferenceGroupItemData.h"
#include "data/ThemeData.h"
#include "event/MainEvent.h"
#include "platform/display/Stage.h"
#include "view/conf/ActiveConfItemView.h"
#include "view/conf/ConferenceButView.h"
#include "view/conf/ConferenceView.h"

namespace {

class ActiveConfItemTest : public SurfaceFixture {
protected:
    void SetUp() override
    {
        SurfaceFixture::SetUp();
        ThemeData::COLOR_TEXT_HEX = QStringLiteral("#4fb3e8");
        build();
        surface->intro({});
        advance(3000);
        for (const QString &type : {MainEvent::DRAG_WINDOW_START, MainEvent::DRAG_WINDOW_STOP})
            MainDispatcher::addEventListener(type, [this, type](const BasicEvent &e) {
                drags << type;
                EXPECT_TRUE(e.detail(QStringLiteral("conf")).toBool()) << type.toStdString();
            });
    }
    void TearDown() override
    {
        ThemeData::COLOR_TEXT_HEX.clear();
        SurfaceFixture::TearDown();
    }

    // One member joins the conference as the controller hands it over: its start record, then its status.
    ActiveConfItemView *join(const QString &conf, const QString &ref,
                             const QString &role = QStringLiteral("MEM"))
    {
        surface->pendingConfMembers().insert(
            ref, {{"messagingRefNum", ref}, {"number", "555" + ref}, {"system", "3"}, {"pID", "4" + ref}});
        surface->conferenceStatus(
            {{"messagingRefNum", ref}, {"status", "MEETMESTATUS"}, {"extra1", conf}, {"extra2", role}},
            account());
        return surface->panel(conf);
    }
    // A point of the card's header or footer band, away from its texts and its logo.
    QPointF band(const ActiveConfItemView *card, bool header)
    {
        const ActiveConfItemStyle &st = activeConfItemStyle();
        return header ? stagePosOf(card->mcHeader, {600, st.headerHeight / 2})
                      : stagePosOf(card->mcFooter, {200, st.footerHeight / 2});
    }

    QStringList drags;
};

} // namespace

TEST_F(ActiveConfItemTest, OpensCentredAsAFloatingCardWithItsTitleNicknameAndLogo)
{
    auto *card = join("77", "500", "MOD");
    ASSERT_TRUE(card);
    const ActiveConfItemStyle &st = activeConfItemStyle();
    EXPECT_EQ(st.width, 800);
    EXPECT_EQ(st.height, 550);
    EXPECT_EQ(card->curWidth(), 800);
    EXPECT_EQ(card->curHeight(), 550);
    EXPECT_EQ(card->pos(), QPointF(112, 109));
    EXPECT_DOUBLE_EQ(card->curXPer(), 112.0 / 1024);
    EXPECT_DOUBLE_EQ(card->curYPer(), 109.0 / 768);
    EXPECT_TRUE(card->isTop());
    EXPECT_TRUE(card->isShowing());
    EXPECT_EQ(card->parentNode(), surface->containerConf());

    ASSERT_TRUE(card->txtTitle && card->txtSubTitle);
    EXPECT_EQ(card->txtTitle->text(), "MEET ME CONFERENCE");
    EXPECT_EQ(card->txtSubTitle->text(), "Office");
    EXPECT_GT(card->txtSubTitle->x(), card->txtTitle->x() + card->txtTitle->width());
    ASSERT_TRUE(card->logo());
    EXPECT_EQ(card->logo()->parentNode(), card->mcHeader.data());

    // The panel sits between the bands at its own size, and is the card's: it knows the conference.
    ASSERT_TRUE(card->panel());
    EXPECT_EQ(card->panel()->parentNode(), card);
    EXPECT_EQ(card->panel()->pos(), QPointF(0, st.headerHeight));
    EXPECT_EQ(card->panel()->curWidth(), 800);
    EXPECT_EQ(card->panel()->curHeight(), 510);
    EXPECT_EQ(card->mcFooter->y(), st.headerHeight + 510);
    EXPECT_EQ(card->account(), "Office");
    EXPECT_EQ(card->confID(), "77");
    EXPECT_TRUE(card->isStarted());
    ASSERT_EQ(card->members().size(), 1);
    EXPECT_EQ(card->members(), card->panel()->members());

    // What the window shows: the dark header band and footer band round the panel.
    advance(5000);
    const QImage seen = grabWindow();
    EXPECT_EQ(seen.pixel(112 + 600, 109 + 15) & 0xFFFFFF, st.band);
    EXPECT_EQ(seen.pixel(112 + 200, 109 + 545) & 0xFFFFFF, st.band);
    // The title in the theme's text colour.
    const QRect title = card->txtTitle->mapRectToScene(card->txtTitle->contentBounds()).toAlignedRect();
    int themed = 0;
    for (int y = title.top(); y <= title.bottom(); ++y)
        for (int x = title.left(); x <= title.right(); ++x)
            themed += std::abs(qRed(seen.pixel(x, y)) - 0x4f) < 16 &&
                      std::abs(qGreen(seen.pixel(x, y)) - 0xb3) < 16 &&
                      std::abs(qBlue(seen.pixel(x, y)) - 0xe8) < 16;
    EXPECT_GT(themed, 40);
    EXPECT_TRUE(windowMatchesRender());
    shot(QStringLiteral("conf-card-one-moderator"));
}

TEST_F(ActiveConfItemTest, BothBandsDragTheCardAlsoPartlyOffTheStageAndAResizeKeepsItsFractions)
{
    struct Case {
        bool header;
        QPointF by;    // the pointer's way from the grip
        QPointF after; // the card's place after a resize to 768 by 600
    };
    // Off the left and the bottom edge; off the left edge only.
    const Case cases[] = {{true, {-700, 400}, {-441, 398}}, {false, {-300, 100}, {-141, 163}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.header ? "header" : "footer");
        drags.clear();
        stage().setSize(1024, 768);
        auto *card = join(c.header ? "77" : "78", c.header ? "500" : "600");
        ASSERT_TRUE(card);
        ASSERT_EQ(card->pos(), QPointF(112, 109));
        const QPointF grip = band(card, c.header);
        press(grip);
        EXPECT_EQ(drags, QStringList{MainEvent::DRAG_WINDOW_START});
        move(grip + c.by / 2);
        move(grip + c.by);
        const QPointF to = QPointF(112, 109) + c.by;
        EXPECT_EQ(card->pos(), to);
        release(grip + c.by);
        EXPECT_EQ(drags, (QStringList{MainEvent::DRAG_WINDOW_START, MainEvent::DRAG_WINDOW_STOP}));
        // Nothing holds it inside the stage.
        EXPECT_EQ(card->pos(), to);
        EXPECT_DOUBLE_EQ(card->curXPer(), to.x() / 1024);
        EXPECT_DOUBLE_EQ(card->curYPer(), to.y() / 768);
        // After the release the pointer moves the card no more.
        move(grip);
        EXPECT_EQ(card->pos(), to);

        stage().setSize(768, 600);
        EXPECT_EQ(card->pos(), c.after);
        surface->deleteConfItem(card);
    }
}

TEST_F(ActiveConfItemTest, ADragStartBringsACardBehindAnotherToTheFront)
{
    auto *back = join("77", "500");
    auto *front = join("78", "600");
    ASSERT_TRUE(back && front);
    EXPECT_FALSE(back->isTop());
    EXPECT_TRUE(front->isTop());
    EXPECT_EQ(surface->frontPanel(), front);
    // Moved aside, so that the back card's header shows.
    back->setCurY(20);
    press(band(back, true));
    EXPECT_EQ(surface->containerConf()->childAt(1), back);
    EXPECT_TRUE(back->isTop());
    EXPECT_FALSE(front->isTop());
    EXPECT_EQ(surface->frontPanel(), back);
    release(band(back, true));
    EXPECT_EQ(drags, (QStringList{MainEvent::DRAG_WINDOW_START, MainEvent::DRAG_WINDOW_STOP}));
    // A press on the front card's panel raises nothing.
    drags.clear();
    click(stagePosOf(back->panel(), {400, 200}));
    EXPECT_TRUE(drags.isEmpty());
}

TEST_F(ActiveConfItemTest, APressOnEndConferenceOfACardBehindRaisesItAndOpensItsConfirm)
{
    auto *back = join("77", "500", "MOD");
    auto *front = join("78", "600", "MOD");
    ASSERT_TRUE(back && front);
    advance(5000);
    // The front card dragged down out of the way of the back card's bottom bar.
    const QPointF grip = band(front, true);
    press(grip);
    move(grip + QPointF(0, 620));
    release(grip + QPointF(0, 620));
    ASSERT_EQ(front->pos(), QPointF(112, 109 + 620));
    ASSERT_FALSE(back->isTop());
    drags.clear();
    ConferenceView *panel = back->panel();
    ASSERT_TRUE(panel->mcEnd && panel->mcConfirm);
    EXPECT_FALSE(panel->mcConfirm->isVisible());

    click(stagePosOf(panel->mcEnd.data()));
    // Raised by the press (a start and at once a stop) ...
    EXPECT_EQ(drags, (QStringList{MainEvent::DRAG_WINDOW_START, MainEvent::DRAG_WINDOW_STOP}));
    EXPECT_TRUE(back->isTop());
    EXPECT_FALSE(front->isTop());
    EXPECT_EQ(surface->containerConf()->childAt(1), back);
    // ... and the button acted on: its confirm fades in.
    advance(300);
    EXPECT_TRUE(panel->mcConfirm->isVisible());
    EXPECT_DOUBLE_EQ(panel->mcConfirm->alpha(), 1.0);
    EXPECT_FALSE(front->panel()->mcConfirm->isVisible());
    shot(QStringLiteral("conf-card-raised-confirm"));

    // Once in front a press raises nothing any more.
    drags.clear();
    click(stagePosOf(panel->mcConfirm->childByName(QStringLiteral("mcBG")), {20, 20}));
    EXPECT_TRUE(drags.isEmpty());
}

TEST_F(ActiveConfItemTest, WritingTheCardsSizeLeavesThePanelAsItIs)
{
    auto *card = join("77", "500", "MOD");
    ASSERT_TRUE(card);
    advance(5000);
    const QImage before = grabWindow();
    card->setCurWidth(600);
    card->setCurHeight(300);
    EXPECT_EQ(card->curWidth(), 600);
    EXPECT_EQ(card->curHeight(), 300);
    EXPECT_EQ(card->panel()->curWidth(), 800);
    EXPECT_EQ(card->panel()->curHeight(), 510);
    EXPECT_EQ(display_test::comparePixels(before, grabWindow()).count, 0);
}

TEST_F(ActiveConfItemTest, ClearingItDuringADragEndsTheDragAndLeavesNothingRunning)
{
    auto *card = join("77", "500", "MOD");
    ASSERT_TRUE(card);
    QPointer<ActiveConfItemView> alive = card;
    const QPointF grip = band(card, true);
    press(grip);
    move(grip + QPointF(30, 30));
    // The last member leaves while the person holds the card.
    surface->endConferenceItem({{"messagingRefNum", "500"}});
    EXPECT_EQ(drags, (QStringList{MainEvent::DRAG_WINDOW_START, MainEvent::DRAG_WINDOW_STOP}));
    EXPECT_TRUE(surface->confs().isEmpty());
    EXPECT_EQ(surface->containerConf()->numChildren(), 0);
    move(grip + QPointF(90, 90));
    release(grip + QPointF(90, 90));
    EXPECT_EQ(drags.size(), 2);
    // Its clock, slide and figures are over: time runs on without touching it.
    advance(10'000);
    flushDeletes();
    EXPECT_TRUE(alive.isNull());
    advance(10'000);
}
