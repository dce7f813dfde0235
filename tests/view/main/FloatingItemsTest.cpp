// The floating items of the mobile surface as a person sees them: where new cards land, which is in front,
// hiding and restoring, raising by a press, the call clock, and where everything goes when the stage
// changes size.
#include "view/main/SurfaceTestSupport.h"

#include "event/CTIEvent.h"
#include "event/MainEvent.h"
#include "platform/display/Stage.h"
#include "view/widget/GenButView.h"

#include <functional>

namespace {
// Puts call and message cards on a MobileWindow surface and checks their position, layer order,
// front item and visibility against exact pixels. Each test starts from a surface that is built,
// has played its intro and has settled; cards are then opened through the surface, and pointer
// input or events go through the stage and the dispatcher. Time is the fixture's clock, so fades
// and call seconds pass only when a test calls advance(). Calls live on containerAbove and
// messages on containerPopup, each with its own front item. Removed cards are detached first and
// destroyed later, which is why flushDeletes() precedes the checks that a card is gone.
class FloatingItemsTest : public SurfaceFixture {
protected:
    void SetUp() override
    {
        // The base fixture has to be up before build(), and the surface must exist before intro()
        // can run on it.
        SurfaceFixture::SetUp();
        build();
        surface->intro({});
        // The content in and its start section shown.
        advance(3000);
    }
    MobileWindow::CallCard *card(const QString &id) { return surface->callCard(id); }
};
} // namespace

TEST_F(FloatingItemsTest, CallCardsStepFortyFromTheCentreAndTheLastIsInFront)
{
    for (const char *id : {"101", "102", "103"})
        surface->addCall(call(id), account());
    // The first card is centred on the 1024 x 768 stage: (1024 - 381) / 2 = 321.5, rounded up to
    // 322, and (768 - 212) / 2 = 278. Each card already open adds 40 to both x and y.
    const QList<QPointF> at{{322, 278}, {362, 318}, {402, 358}};
    for (int i = 0; i < 3; ++i) {
        auto *c = card(QString::number(101 + i));
        ASSERT_TRUE(c);
        EXPECT_EQ(c->pos(), at[i]) << i;
        EXPECT_EQ(c->curWidth(), 381);
        EXPECT_EQ(c->curHeight(), 212);
        EXPECT_EQ(c->isTop(), i == 2) << i;
        EXPECT_EQ(c->parentNode(), surface->containerAbove());
    }
    // Child order is drawing order, so the last of three children is the front one; isTop() and
    // frontCall() have to agree with it.
    EXPECT_EQ(surface->containerAbove()->childAt(2), card("103"));
    EXPECT_EQ(surface->frontCall(), card("103"));
    EXPECT_EQ(MainData::ACTIVE_CALLS, 3);
    EXPECT_EQ(surface->calls().keys(), (QList<QString>{"101", "102", "103"}));
    // The layers stand bottom to top on the stage.
    const auto &layers = root()->children();
    EXPECT_LT(layers.indexOf(surface->containerMain()), layers.indexOf(surface->containerPopup()));
    EXPECT_LT(layers.indexOf(surface->containerPopup()), layers.indexOf(surface->containerConf()));
    EXPECT_LT(layers.indexOf(surface->containerConf()), layers.indexOf(surface->containerAbove()));
    shot(QStringLiteral("surface-three-calls"));
}

TEST_F(FloatingItemsTest, AHiddenCardStillCountsAndComesBackOnRestore)
{
    int restoreShows = 0;
    MainDispatcher::addEventListener(MainEvent::RESTORE_CALLS_SHOW,
                                     [&](const BasicEvent &) { ++restoreShows; });
    for (const char *id : {"101", "102", "103"})
        surface->addCall(call(id), account());
    // The front card's own hide control, pressed as a person does.
    clickOn(card("103")->mcClose);
    EXPECT_FALSE(card("103")->isShowing());
    EXPECT_EQ(restoreShows, 1);
    EXPECT_EQ(MainData::ACTIVE_CALLS, 3);
    surface->addCall(call("104"), account());
    // Three calls are still open, one of them hidden, so the offset is 3 x 40: 322 + 120 = 442 and
    // 278 + 120 = 398.
    EXPECT_EQ(card("104")->pos(), QPointF(442, 398));
    // A hidden card still takes its status.
    surface->callStatus({{"messagingRefNum", "103"}, {"status", "CONNECT"}});
    EXPECT_EQ(card("103")->statusLabel(), "CONNECTED");

    // The header's restore button asks the controller for the hidden cards and goes.
    int reactivations = 0;
    MainDispatcher::addEventListener(MainEvent::REACTIVATE_HIDDEN_CALLS,
                                     [&](const BasicEvent &) { ++reactivations; });
    // The button is there before it can be used, so the fade has to finish before it is visible
    // and can be clicked.
    auto *restore = surface->header()->restoreButton();
    advance(520); // faded in
    ASSERT_TRUE(restore->isVisible());
    clickOn(restore);
    EXPECT_EQ(reactivations, 1);
    advance(520); // faded out
    EXPECT_FALSE(restore->isVisible());
    // The click only sends the event. The test stands in for the controller here and makes the
    // call that brings the cards back.
    surface->reactivateHiddenCalls();
    EXPECT_TRUE(card("103")->isShowing());
    // A restored card returns to the place it had as third card; it is not placed anew.
    EXPECT_EQ(card("103")->pos(), QPointF(402, 358));
    // Nothing hidden: nothing changes.
    surface->reactivateHiddenCalls();
    for (const char *id : {"101", "102", "103", "104"})
        EXPECT_TRUE(card(id)->isShowing());
}

TEST_F(FloatingItemsTest, RemovingCardsLeavesTheOthersAndTheCount)
{
    surface->addCall(call("101"), account());
    surface->addCall(call("102"), account());
    const auto before = surface->calls();
    // An unknown reference number gives null and leaves both the map of calls and the count
    // untouched.
    EXPECT_EQ(surface->deleteCall("999"), nullptr);
    EXPECT_EQ(surface->calls(), before);
    EXPECT_EQ(MainData::ACTIVE_CALLS, 2);

    // The guarded pointer lets the test look at the card after its removal: deleteCall() takes it
    // off its parent at once, but the object lives until the deferred deletes run.
    QPointer<MobileWindow::CallCard> front = card("102");
    const auto removed = surface->deleteCall("102");
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->ID(), "102");
    EXPECT_EQ(surface->call("102"), nullptr);
    EXPECT_EQ(surface->call("101"), surface->callCard("101")->data());
    EXPECT_EQ(MainData::ACTIVE_CALLS, 1);
    // Removing the front card promotes no other: there is no front call until the next card is
    // added, even though 101 is still open.
    EXPECT_EQ(surface->frontCall(), nullptr);
    EXPECT_EQ(front->parentNode(), nullptr);
    flushDeletes();
    EXPECT_TRUE(front.isNull());

    surface->addCall(call("103"), account());
    EXPECT_EQ(surface->frontCall(), card("103"));
    EXPECT_FALSE(card("101")->isTop());
    // The new card counts the one still open.
    EXPECT_EQ(card("103")->pos(), QPointF(362, 318));
    // One card per reference number.
    surface->addCall(call("103"), account());
    // The second add of 103 makes no card and does not raise the count.
    EXPECT_EQ(surface->callCards().size(), 2);
    EXPECT_EQ(MainData::ACTIVE_CALLS, 2);
}

TEST_F(FloatingItemsTest, TheCallClockCountsSecondsAndBeatsEachMinute)
{
    QList<std::shared_ptr<CallData>> beats;
    MainDispatcher::addEventListener(CTIEvent::BEAT, [&](const BasicEvent &e) {
        EXPECT_EQ(e.detail("action").toString(), "CTIBEAT");
        beats.append(e.detail("data").value<std::shared_ptr<CallData>>());
    });
    // The test keeps its own reference to the call data, so the length can still be read after the
    // card and its call are removed.
    const auto c = call("101");
    surface->addCall(c, account());
    // The length starts at 1 on adding, not 0, so it runs one ahead of the seconds passed: 59 s
    // give 60, and the first beat comes after 60 s, at length 61.
    EXPECT_EQ(c->length, 1);
    advance(59'000);
    EXPECT_EQ(c->length, 60);
    EXPECT_TRUE(beats.isEmpty());
    advance(1000);
    ASSERT_EQ(beats.size(), 1);
    EXPECT_EQ(beats[0], c);
    EXPECT_EQ(card("101")->formattedTime(), "00:01:01");
    advance(60'000);
    EXPECT_EQ(beats.size(), 2);
    surface->deleteCall("101");
    advance(120'000);
    // Two full minutes after the removal the length is still 1 + 60 + 60 = 121, so the clock of a
    // deleted call has stopped and sends no further beats.
    EXPECT_EQ(c->length, 121);
    EXPECT_EQ(beats.size(), 2);
}

TEST_F(FloatingItemsTest, ResizeKeepsItemsAtTheirFractionsButFaxCardsStay)
{
    surface->addCall(call("101"), account());
    auto fax = std::make_shared<StubMsgWindow>(MessageData::TYPE_PDF);
    auto text = std::make_shared<StubMsgWindow>(MessageData::TYPE_TEXT);
    surface->addMessageWindow(fax);
    surface->addMessageWindow(text);
    auto *c = card("101");
    // 322 / 1024 = 0.314453125, taken from the rounded position and not from the exact centre.
    EXPECT_DOUBLE_EQ(c->curXPer(), 0.314453125);

    stage().setSize(768, 768);
    EXPECT_EQ(c->x(), 242); // 241.5, halves upward
    // The fraction is taken again from the rounded pixel, so rounding carries over: 242 / 768 x
    // 1024 = 322.67, which puts the card at 323 on the way back, not 322.
    EXPECT_DOUBLE_EQ(c->curXPer(), 242.0 / 768);
    stage().setSize(1024, 768);
    EXPECT_EQ(c->x(), 323);
    EXPECT_EQ(c->y(), 278);
    // Had the fax card followed its fraction, it would have gone from 30 to 23 (22.5 rounded up)
    // and come back at 31. Exactly 30 shows it was never moved.
    EXPECT_EQ(surface->messageCard(fax)->pos(), QPointF(30, 30));
    // The text card does follow: 279 becomes 209 at the narrow width, and 209 / 768 x 1024 =
    // 278.67 rounds back to 279.
    EXPECT_EQ(surface->messageCard(text)->pos(), QPointF(279, 235));
}

TEST_F(FloatingItemsTest, MessageCardsAreSizedByKindAndCentred)
{
    struct Case {
        QString type, vtt;
        QSizeF size;
        QPointF at;
    };
    // Each position is the centre for its size on the 1024 x 768 stage. An audio card with a
    // transcript is 400 high instead of 298, so its top is (768 - 400) / 2 = 184 instead of 235.
    const QList<Case> cases{
        {MessageData::TYPE_PDF, {}, {964, 708}, {30, 30}},
        {MessageData::TYPE_AUDIO, {}, {466, 298}, {279, 235}},
        {MessageData::TYPE_AUDIO, "WEBVTT", {466, 400}, {279, 184}},
        {MessageData::TYPE_TEXT, {}, {466, 298}, {279, 235}},
        {MessageData::TYPE_VIDEO, {}, {466, 298}, {279, 235}},
    };
    QList<std::shared_ptr<IMsgWindow>> windows;
    for (const Case &k : cases) {
        auto w = std::make_shared<StubMsgWindow>(k.type, k.vtt);
        windows.append(w);
        surface->addMessageWindow(w);
        auto *m = surface->messageCard(w);
        ASSERT_TRUE(m);
        EXPECT_EQ(QSizeF(m->curWidth(), m->curHeight()), k.size) << k.type.toStdString();
        EXPECT_EQ(m->pos(), k.at) << k.type.toStdString();
        // Every newly opened card becomes the front one, whatever its kind.
        EXPECT_EQ(surface->frontMessage(), m);
        EXPECT_EQ(m->isDraggable(), k.type != MessageData::TYPE_PDF);
    }
    // An open card gets no second card and is not brought forward.
    surface->addMessageWindow(windows[0]);
    EXPECT_EQ(surface->messageCards().size(), cases.size());
    EXPECT_EQ(surface->frontMessage(), surface->messageCard(windows.last()));

    surface->removeMessageWindow(windows.last());
    // As with calls, closing the front card leaves no front message, though four cards remain on
    // the layer.
    EXPECT_EQ(surface->frontMessage(), nullptr);
    EXPECT_EQ(surface->messageCard(windows.last()), nullptr);
    EXPECT_EQ(surface->containerPopup()->numChildren(), cases.size() - 1);
}

TEST_F(FloatingItemsTest, APressRaisesTheItemOnItsLayerOnly)
{
    auto first = std::make_shared<StubMsgWindow>(MessageData::TYPE_AUDIO, "WEBVTT");
    auto second = std::make_shared<StubMsgWindow>(MessageData::TYPE_TEXT);
    surface->addMessageWindow(first);
    surface->addMessageWindow(second);
    surface->addCall(call("101"), account());
    surface->addCall(call("102"), account());
    auto *back = surface->messageCard(first);
    auto *front = surface->messageCard(second);
    // A copy of the child order, compared after the press to show that raising a message leaves
    // the call layer alone.
    const QList<DisplayNode *> calls = surface->containerAbove()->children();

    // The part of the back card that the front one leaves free: its bottom edge.
    const QPointF onBack = stagePosOf(back, {233, 390});
    ASSERT_EQ(stage().hitTarget(onBack)->parentNode(), back);
    press(onBack);
    // The raise happens on the press itself, before any movement or release.
    EXPECT_EQ(surface->containerPopup()->childAt(1), back);
    EXPECT_TRUE(back->isTop());
    EXPECT_FALSE(front->isTop());
    EXPECT_EQ(surface->frontMessage(), back);
    // Dragging moves it by the pointer.
    move(onBack + QPointF(-100, 50));
    release(onBack + QPointF(-100, 50));
    // 279 - 100 = 179 and 184 + 50 = 234. The fraction is renewed as well, so a later resize
    // starts from the dragged place.
    EXPECT_EQ(back->pos(), QPointF(179, 234));
    EXPECT_DOUBLE_EQ(back->curXPer(), 179.0 / 1024);
    // The call layer is as it was.
    EXPECT_EQ(surface->containerAbove()->children(), calls);
    EXPECT_EQ(surface->frontCall(), card("102"));
    EXPECT_TRUE(card("102")->isTop());

    // A start from anything not on a layer raises nothing.
    DisplayNode stray;
    // Two starts that must do nothing: a node on no layer, and a message card announced as a call.
    // The flag picks the layer, and the item has to be a child of that layer to be raised.
    MainDispatcher::dispatchEvent(BasicEvent(MainEvent::DRAG_WINDOW_START, &stray, {{"msg", true}}));
    MainDispatcher::dispatchEvent(BasicEvent(MainEvent::DRAG_WINDOW_START, front, {{"call", true}}));
    EXPECT_EQ(surface->frontMessage(), back);
    EXPECT_EQ(surface->frontCall(), card("102"));
    shot(QStringLiteral("surface-message-cards"));
}

TEST_F(FloatingItemsTest, AFaxCardIsNotDraggedButComesForward)
{
    auto fax = std::make_shared<StubMsgWindow>(MessageData::TYPE_PDF);
    auto text = std::make_shared<StubMsgWindow>(MessageData::TYPE_TEXT);
    surface->addMessageWindow(fax);
    surface->addMessageWindow(text);
    auto *f = surface->messageCard(fax);
    // (60, 60) is inside the fax card, which starts at (30, 30), and clear of the text card, which
    // starts at (279, 235), so the press reaches the back card.
    press({60, 60});
    move({160, 160});
    release({160, 160});
    EXPECT_EQ(f->pos(), QPointF(30, 30));
    EXPECT_EQ(surface->frontMessage(), f);
}

TEST_F(FloatingItemsTest, AnItemRemovedWhileDraggedEndsItsDrag)
{
    // A call that ends, or a message card that goes, while the person still holds it.
    struct Case {
        const char *kind;
        std::function<MobileItemView *()> open;
        std::function<void()> remove;
    };
    std::shared_ptr<IMsgWindow> text = std::make_shared<StubMsgWindow>(MessageData::TYPE_TEXT);
    const Case cases[] = {
        {"call",
         [&] {
             surface->addCall(call("101"), account());
             return static_cast<MobileItemView *>(card("101"));
         },
         [&] { surface->deleteCall("101"); }},
        {"msg",
         [&] {
             surface->addMessageWindow(text);
             return static_cast<MobileItemView *>(surface->messageCard(text));
         },
         [&] { surface->removeMessageWindow(text); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        QStringList drags;
        // Passed with both listeners. It is declared after drags, so at the end of each pass it is
        // destroyed first, while the list the listeners write to still exists.
        QObject listening;
        for (const QString &type : {MainEvent::DRAG_WINDOW_START, MainEvent::DRAG_WINDOW_STOP})
            MainDispatcher::addEventListener(type, &listening, [&drags, type](const BasicEvent &e) {
                drags << type + (e.detail("call").toBool() ? " call" : "") +
                             (e.detail("msg").toBool() ? " msg" : "");
            });
        QPointer<MobileItemView> item = c.open();
        const QPointF grip = stagePosOf(item, {60, 20});
        press(grip);
        move(grip + QPointF(20, 10));
        // The place after the first move is kept, to show that later pointer moves no longer reach
        // the card.
        const QPointF held = item->pos();
        c.remove();
        const QString kind = QLatin1Char(' ') + QLatin1String(c.kind);
        // The removal itself sends the stop, before any release, so each start has its matching
        // stop of the same kind.
        EXPECT_EQ(drags,
                  (QStringList{MainEvent::DRAG_WINDOW_START + kind, MainEvent::DRAG_WINDOW_STOP + kind}));
        // The removed item no longer follows the pointer, and the release sends nothing more.
        move(grip + QPointF(120, 80));
        // The card is detached but not yet destroyed, so this checks a live object that ignores
        // the pointer, not a missing one.
        ASSERT_TRUE(item);
        EXPECT_EQ(item->pos(), held);
        release(grip + QPointF(120, 80));
        EXPECT_EQ(drags.size(), 2);
        flushDeletes();
        EXPECT_TRUE(item.isNull());
    }
}

TEST_F(FloatingItemsTest, ACallCardsButtonDoesNotRaiseIt)
{
    surface->addCall(call("101"), account());
    surface->addCall(call("102"), account());
    // The front card dragged down out of the way of the back card's button.
    const QPointF grip = stagePosOf(card("102"), {60, 20});
    press(grip);
    move(grip + QPointF(0, 260));
    release(grip + QPointF(0, 260));
    // Confirms that the click will land on the button. The hit may be a child node of it, hence
    // containsNode() and not a plain comparison.
    ASSERT_TRUE(card("101")->mcClose->containsNode(stage().hitTarget(stagePosOf(card("101")->mcClose))));
    clickOn(card("101")->mcClose);
    EXPECT_FALSE(card("101")->isShowing());
    // A press on the card's body would have raised 101. A press on its button only hides it, so
    // 102 keeps the front in all three measures: frontCall(), isTop() and child order.
    EXPECT_EQ(surface->frontCall(), card("102"));
    EXPECT_TRUE(card("102")->isTop());
    EXPECT_FALSE(card("101")->isTop());
    EXPECT_EQ(surface->containerAbove()->childAt(1), card("102"));
}

TEST(FloatingItemFractionTest, OffTheStageThePlaceIsSetAndTheFractionKept)
{
    // The item is never added to a stage, so there is no width or height to divide by. The
    // coordinates are taken as given and both fractions keep their starting value of 0.
    MobileItemView item(QStringLiteral("msg"));
    item.setCurX(120);
    item.setCurY(80);
    EXPECT_EQ(item.pos(), QPointF(120, 80));
    EXPECT_EQ(item.curXPer(), 0);
    EXPECT_EQ(item.curYPer(), 0);
}
