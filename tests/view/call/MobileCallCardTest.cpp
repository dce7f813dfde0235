// The mobile call card on the real surface, driven as a person does: what it shows of the call (caller,
// account, status, clock, the connected-to mark, the theme's logo), hiding it with its control while the
// call goes on, dragging it by its band (which raises it and moves its fractions with it), and a card that
// is cleared while it is held.
#include "view/main/SurfaceTestSupport.h"

#include "assets/style/ActiveCallItemStyle.h"
#include "data/ThemeData.h"
#include "event/CTIEvent.h"
#include "event/MainEvent.h"
#include "model/AssetModel.h"
#include "platform/display/BitmapNode.h"
#include "platform/display/Stage.h"
#include "platform/display/TextNode.h"
#include "view/call/ActiveCallItemView.h"
#include "view/call/CallItemButView.h"

#include <QPainter>

namespace {
class MobileCallCardTest : public SurfaceFixture {
protected:
    void SetUp() override
    {
        SurfaceFixture::SetUp();
        QImage logo(40, 40, QImage::Format_ARGB32_Premultiplied);
        logo.fill(QColor(0x2FB36B));
        AssetModel::getInstance().addThemeAsset(ThemeData::ASSET_LOGO_SYM, logo);
        build();
        surface->intro({});
        advance(3000);
        MainDispatcher::addEventListener(MainEvent::RESTORE_CALLS_SHOW,
                                         [this](const BasicEvent &) { ++restoreShows; });
        for (const QString &type : {MainEvent::DRAG_WINDOW_START, MainEvent::DRAG_WINDOW_STOP})
            MainDispatcher::addEventListener(type, [this, type](const BasicEvent &e) {
                drags << type + (e.detail("call").toBool() ? " call" : "");
            });
    }
    void TearDown() override
    {
        AssetModel::getInstance().addThemeAsset(ThemeData::ASSET_LOGO_SYM, {});
        SurfaceFixture::TearDown();
    }

    ActiveCallItemView *open(const QString &id, bool outbound = false)
    {
        auto c = std::make_shared<CallData>(QVariantMap{{"messagingRefNum", id},
                                                        {"number", "5557001"},
                                                        {"contactInfo", "Ann <b>Lee</b>"},
                                                        {"domainID", "d" + id}});
        c->isOutbound = outbound;
        surface->addCall(c, account());
        return surface->callCard(id);
    }
    void status(const QString &id, const QString &word, const QString &extra1 = {})
    {
        surface->callStatus({{"messagingRefNum", id}, {"status", word}, {"extra1", extra1}});
    }

    int restoreShows = 0;
    QStringList drags;
};
} // namespace

TEST_F(MobileCallCardTest, ShowsTheCallItsAccountStatusClockAndLogo)
{
    ActiveCallItemView *card = open("101");
    ASSERT_TRUE(card && card->mcInside);
    for (const QPointer<DisplayNode> &part : {card->mcStatus, card->mcConnect, card->mcClose, card->mcHit})
        EXPECT_TRUE(part) << "a part is missing";
    // The caller's contact is plain text inside our own snippet.
    EXPECT_TRUE(card->txtCaller->isHtml());
    EXPECT_TRUE(card->txtCaller->text().contains("5557001 (Ann <b>Lee</b>)"))
        << card->txtCaller->text().toStdString();
    EXPECT_EQ(card->txtAccount->text(), "Office");
    EXPECT_FALSE(card->txtAccount->isHtml());
    EXPECT_EQ(card->txtStatus->text(), "CALLING");
    EXPECT_EQ(card->mcStatus->currentFrameLabel(), "call");
    EXPECT_FALSE(card->mcStatus->isPlaying());
    EXPECT_EQ(card->txtTime->text(), "00:00:01");
    for (TextNode *t : {card->txtCaller.data(), card->txtAccount.data(), card->txtConnectedTo.data()}) {
        EXPECT_FALSE(t->mouseEnabled());
        EXPECT_EQ(t->autoSize(), TextNode::AutoSize::Left);
    }
    // The logo lies above the card's inside, in the band.
    ASSERT_TRUE(card->logo());
    EXPECT_GT(card->childIndex(card->logo()), card->childIndex(card->mcInside));
    EXPECT_EQ(card->logo()->width(), activeCallItemStyle().logoSize);
    EXPECT_TRUE(card->mcClose->handCursor());
    EXPECT_TRUE(card->mcHit->handCursor());

    advance(1000);
    EXPECT_EQ(card->txtTime->text(), "00:00:02");
    status("101", "CALLING");
    EXPECT_EQ(card->txtStatus->text(), "LOCATING");
    EXPECT_EQ(card->mcStatus->currentFrameLabel(), "search");
    EXPECT_TRUE(windowMatchesRender());
    shot(QStringLiteral("mobile-call-card-locating"), card, QColor::fromRgb(Style::PanelWhite));

    ActiveCallItemView *outbound = open("102", true);
    EXPECT_EQ(outbound->txtAccount->text(), "(OUTBOUND) Office");
}

TEST_F(MobileCallCardTest, TheConnectedToMarkShowsOnlyWithAConnectedToText)
{
    const ActiveCallItemStyle &st = activeCallItemStyle();
    struct Case {
        const char *name;
        QStringList statuses; // word, or word=extra1
        QString to;
    };
    const QList<Case> cases{
        {"ringing", {}, {}},
        {"connect without a number", {"CONNECT"}, {}},
        {"connect to a number", {"CONNECT=5553000"}, "5553000"},
        {"the number stays through hold", {"CONNECT=5553000", "HOLD_ON", "HOLD_OFF"}, "5553000"},
        {"a later connect without one keeps it", {"CONNECT=5553000", "CONNECT"}, "5553000"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString id = QString::number(200 + n++);
        ActiveCallItemView *card = open(id);
        for (const QString &s : c.statuses) {
            const QStringList p = s.split('=');
            status(id, p[0], p.value(1));
        }
        EXPECT_EQ(card->connectedTo(), c.to);
        EXPECT_EQ(card->mcConnect->isVisible(), !c.to.isEmpty());
        const qreal accountRight = card->txtAccount->x() + card->txtAccount->width();
        EXPECT_EQ(card->mcConnect->x(), std::round(accountRight + st.connectMarkGap));
        EXPECT_EQ(card->txtConnectedTo->x(), card->mcConnect->x() + st.connectTextGap);
        // Drawn where a person sees it: the mark's green beside its arrow.
        if (!c.to.isEmpty()) {
            const QImage seen = grabWindow();
            const QPoint mid =
                stagePosOf(card->mcConnect, {st.connectSize * 0.3, st.connectSize * 0.25}).toPoint();
            EXPECT_EQ(seen.pixel(mid) & 0xFFFFFF, st.connectMark);
        }
        surface->deleteCall(id);
    }
    ActiveCallItemView *card = open("300");
    status("300", "CONNECT", "5553000");
    shot(QStringLiteral("mobile-call-card-connected"), card, QColor::fromRgb(Style::PanelWhite));
    status("300", "HOLD_ON");
    shot(QStringLiteral("mobile-call-card-held"), card, QColor::fromRgb(Style::PanelWhite));
}

TEST_F(MobileCallCardTest, AHiddenCardGoesOnCountingBeatingAndTakingItsStatus)
{
    int beats = 0;
    MainDispatcher::addEventListener(CTIEvent::BEAT, [&](const BasicEvent &) { ++beats; });
    ActiveCallItemView *card = open("101");
    ActiveCallItemView *front = open("102");
    // The back card's close control, clicked where it shows beside the front card.
    const QPointF onClose = stagePosOf(card->mcClose);
    ASSERT_TRUE(card->mcClose->containsNode(stage().hitTarget(onClose)));
    click(onClose);
    EXPECT_FALSE(card->isShowing());
    EXPECT_FALSE(card->isVisible());
    EXPECT_EQ(restoreShows, 1);
    EXPECT_EQ(surface->frontCall(), front);
    // Nothing of the call stops.
    status("101", "CONNECT", "5553000");
    status("101", "RECSTART");
    advance(60'000);
    EXPECT_EQ(beats, 2);
    EXPECT_EQ(card->data()->length, 61);
    EXPECT_TRUE(card->isClockRunning());
    EXPECT_EQ(MainData::ACTIVE_CALLS, 2);
    // A click where the hidden card was reaches what lies below it, not the card.
    click(onClose);
    EXPECT_EQ(restoreShows, 1);

    // Restored, it shows the state it reached meanwhile.
    surface->reactivateHiddenCalls();
    ASSERT_TRUE(card->isShowing());
    EXPECT_EQ(card->txtStatus->text(), "RECORDING");
    EXPECT_EQ(card->mcStatus->currentFrameLabel(), "record");
    EXPECT_EQ(card->txtTime->text(), "00:01:01");
    EXPECT_EQ(card->connectedTo(), "5553000");
    EXPECT_TRUE(card->mcConnect->isVisible());
}

TEST_F(MobileCallCardTest, DraggedByItsBandItComesForwardAndKeepsItsFractions)
{
    ActiveCallItemView *back = open("101");
    ActiveCallItemView *front = open("102");
    // The back card's band, left of the front card.
    const QPointF grip = stagePosOf(back, {20, 20});
    ASSERT_TRUE(back->mcHit->containsNode(stage().hitTarget(grip)));
    press(grip);
    EXPECT_EQ(drags, QStringList{MainEvent::DRAG_WINDOW_START + " call"});
    EXPECT_EQ(surface->containerAbove()->childAt(1), back);
    EXPECT_EQ(surface->frontCall(), back);
    EXPECT_TRUE(back->isTop());
    EXPECT_FALSE(front->isTop());
    // It follows the pointer, off the screen too.
    move(grip + QPointF(190, 0));
    move(grip + QPointF(190, -22));
    EXPECT_EQ(back->pos(), QPointF(512, 256));
    release(grip + QPointF(190, -22));
    EXPECT_EQ(drags,
              (QStringList{MainEvent::DRAG_WINDOW_START + " call", MainEvent::DRAG_WINDOW_STOP + " call"}));
    EXPECT_DOUBLE_EQ(back->curXPer(), 0.5);
    EXPECT_DOUBLE_EQ(back->curYPer(), 256.0 / 768);
    move(grip + QPointF(300, 100));
    EXPECT_EQ(back->pos(), QPointF(512, 256));

    // A card at x 512 of 1024 stands at x 400 of 800.
    stage().setSize(800, 600);
    EXPECT_EQ(back->pos(), QPointF(400, 200));
    stage().setSize(1024, 768);
    EXPECT_EQ(back->pos(), QPointF(512, 256));

    // The card's body and its buttons neither drag nor raise it.
    drags.clear();
    const QPointF frontAt = front->pos();
    const QPointF body = stagePosOf(front, {100, 110});
    press(body);
    move(body + QPointF(40, 40));
    release(body + QPointF(40, 40));
    clickOn(front->mcMeetMe);
    EXPECT_TRUE(drags.isEmpty());
    EXPECT_EQ(front->pos(), frontAt);
    EXPECT_EQ(surface->frontCall(), back);
    // The button did what it does: the Meet-Me panel opened.
    EXPECT_TRUE(front->isAnySectionShowing());
    advance(1000);
    shot(QStringLiteral("mobile-call-card-meetme-panel"), front, QColor::fromRgb(Style::PanelWhite));
}

TEST_F(MobileCallCardTest, ClearedWhileHeldItEndsTheDragAndLetsGo)
{
    QPointer<ActiveCallItemView> card = open("101");
    const QPointF grip = stagePosOf(card, {40, 20});
    press(grip);
    move(grip + QPointF(30, 30));
    const QPointF held = card->pos();
    card->clear();
    EXPECT_EQ(drags,
              (QStringList{MainEvent::DRAG_WINDOW_START + " call", MainEvent::DRAG_WINDOW_STOP + " call"}));
    move(grip + QPointF(120, 80));
    EXPECT_EQ(card->pos(), held);
    release(grip + QPointF(120, 80));
    EXPECT_EQ(drags.size(), 2);
    // Still on the stage, its band takes no new drag.
    const QPointF band = stagePosOf(card, {40, 20});
    press(band);
    move(band + QPointF(60, 40));
    release(band + QPointF(60, 40));
    EXPECT_EQ(card->pos(), held);
    EXPECT_EQ(drags.size(), 2);
    // Nothing of the card answers any more: no hand cursor, no close, no logo, no clock.
    EXPECT_FALSE(card->mcClose->handCursor());
    click(stagePosOf(card->mcClose));
    EXPECT_EQ(restoreShows, 0);
    EXPECT_TRUE(card->isShowing());
    EXPECT_EQ(card->logo(), nullptr);
    EXPECT_FALSE(card->isClockRunning());
    EXPECT_EQ(MainData::ACTIVE_CALLS, 0);
    // The surface's removal afterwards takes the card away once.
    EXPECT_TRUE(surface->deleteCall("101"));
    flushDeletes();
    EXPECT_TRUE(card.isNull());
    EXPECT_EQ(MainData::ACTIVE_CALLS, 0);
}
