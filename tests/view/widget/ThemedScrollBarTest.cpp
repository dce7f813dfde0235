// The themed scroll bar as a person meets it on the real window: laid out for its height, covered and
// faint until enabled, lit under the pointer, stepped by its arrows, turned into a horizontal bar, put on
// the surface after initialize, and cleared.

#include "assets/style/ScrollBarStyle.h"
#include "data/MainData.h"
#include "platform/display/SymbolLibrary.h"
#include "quobits/scroll/QBScrollbar.h"
#include "support/DisplayFixture.h"
#include "view/widget/CTIScrollBarView.h"

#include <QPointer>

namespace {
constexpr qint64 kFrameMs = 1000 / Stage::FrameRateActive;

class ThemedScrollBarTest : public DisplayFixture {
protected:
    CTIScrollBarView *makeBar(qreal height = 300, bool onStage = true)
    {
        CTIScrollBarView *b = CTIScrollBarView::create();
        if (onStage)
            root()->addChild(b);
        b->setPos(200, 60);
        b->initialize([this](qreal v) { values.push_back(v); }, height);
        return b;
    }
    static DisplayNode *thumb(const CTIScrollBarView *b) { return b->part("mcInside.mcDrag"); }
    static DisplayNode *overlayOf(const DisplayNode *part) { return part->part("mcOver"); }
    // A point on the track, `along` it from the track clip's origin, in the middle across.
    static QPointF onTrack(const CTIScrollBarView *b, qreal along)
    {
        return b->mcInside->localToGlobal({9, along});
    }
    static qreal thumbAt(const CTIScrollBarView *b) { return thumb(b)->y(); }
    QPointF middleOf(const DisplayNode *n) { return stagePosOf(n); }
    // A thumb glide to its end, on the frame at or after its duration.
    void glideOut() { advance(scrollBarStyle().glideMs + kFrameMs); }

    std::vector<qreal> values;
};
} // namespace

TEST_F(ThemedScrollBarTest, StylePinsTheBarsSizesTimesAndLooks)
{
    const ScrollBarStyle &st = scrollBarStyle();
    EXPECT_EQ(st.defaultHeight, 300);
    EXPECT_EQ(st.arrowHeight, 30);
    EXPECT_EQ(st.arrowStep, 3);
    EXPECT_EQ(st.trackOverlap, 4);
    EXPECT_EQ(st.overMs, 300);
    EXPECT_EQ(st.overEase.type(), QEasingCurve::OutQuad);
    EXPECT_EQ(st.enabledAlpha, 1);
    EXPECT_EQ(st.disabledAlpha, 0.1);
    CTIScrollBarView fresh;
    EXPECT_EQ(fresh.curHeight(), 300) << "until initialize";
    // The drawing: arrows 30 high, the down arrow's and the tray bottom's origins at their bottom edges.
    std::unique_ptr<DisplayNode> drawn(SymbolLibrary::getInstance().create(CTIScrollBarView::SYMBOL));
    ASSERT_TRUE(drawn);
    for (const char *name : {"mcUpLeft", "mcDownRight"})
        EXPECT_EQ(drawn->part(name)->height(), 30) << name;
    EXPECT_EQ(drawn->part("mcDownRight")->contentBounds().bottom(), 0);
    EXPECT_EQ(drawn->part("mcTray.mcBot")->contentBounds().bottom(), 0);
    for (const char *name : {"mcInside.mcBG.mcInside", "mcInside.mcDrag.mcOver", "mcUpLeft.mcOver",
                             "mcDownRight.mcOver", "mcTray.mcTop", "mcTray.mcStretch", "mcCover"})
        EXPECT_TRUE(drawn->part(name)) << name;
}

TEST_F(ThemedScrollBarTest, LayoutFollowsTheHeightAtInitializeAndOnResize)
{
    struct Case {
        qreal height, inner, range;
    } cases[] = {
        {300, 244, 204}, // a 300-high bar: arrows 30, inner part 244, track clip at 30, bottoms at 300
        {120, 64, 24},   {800, 744, 704}, // the conference list's horizontal bar
        {76, 20, 0},                      // the track shorter than the thumb
        {40, 0, 0},                       // shorter than its arrows: nothing negative
    };
    for (const bool resize : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << (resize ? "curHeight " : "initialize ") << c.height);
            CTIScrollBarView *b = makeBar(resize ? 300 : c.height);
            if (resize)
                b->setCurHeight(c.height);
            EXPECT_EQ(b->curHeight(), c.height);
            DisplayNode *top = b->part("mcTray.mcTop");
            DisplayNode *stretch = b->part("mcTray.mcStretch");
            DisplayNode *bot = b->part("mcTray.mcBot");
            EXPECT_EQ(stretch->y(), top->height());
            EXPECT_NEAR(stretch->height(), std::max<qreal>(0, c.height - top->height() - bot->height()),
                        1e-9);
            EXPECT_EQ(bot->y(), c.height);
            EXPECT_EQ(b->mcInside->y(), 30);
            EXPECT_EQ(b->mcDownRight->y(), c.height);
            EXPECT_NEAR(b->part("mcInside.mcBG.mcInside")->height(), c.inner, 1e-9);
            EXPECT_NEAR(b->mcCover->height(), c.height, 1e-9);
            EXPECT_NEAR(b->qbscroll()->range(), c.range, 1e-9);
            b->clear();
            delete b;
        }
    }
}

TEST_F(ThemedScrollBarTest, StartsFaintAndCoveredIgnoringThePointerUntilEnabled)
{
    MainData::ANIMATE = true;
    CTIScrollBarView *b = makeBar();
    EXPECT_EQ(b->alpha(), 0.1);
    EXPECT_TRUE(b->mcCover->isVisible());
    EXPECT_EQ(b->mcCover->alpha(), 0);
    EXPECT_FALSE(b->isScrollEnabled());
    for (const char *overlay : {"mcInside.mcDrag.mcOver", "mcUpLeft.mcOver", "mcDownRight.mcOver"})
        EXPECT_EQ(b->part(overlay)->alpha(), 0) << overlay;

    auto tryAll = [&] {
        press(onTrack(b, 150));
        release(onTrack(b, 150));
        press(middleOf(b->mcDownRight));
        advance(300);
        release(middleOf(b->mcDownRight));
        move(middleOf(thumb(b)));
        advance(400);
    };
    tryAll();
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(thumbAt(b), 0);
    EXPECT_EQ(overlayOf(thumb(b))->alpha(), 0) << "no hover under the cover";

    b->scrollEnable();
    EXPECT_EQ(b->alpha(), 1);
    EXPECT_FALSE(b->mcCover->isVisible());
    EXPECT_TRUE(b->isScrollEnabled());
    move({600, 400});
    press(onTrack(b, 122)); // thumb to 102: 0.5
    release(onTrack(b, 122));
    EXPECT_EQ(values, (std::vector<qreal>{0.5}));

    b->scrollDisable();
    EXPECT_EQ(b->alpha(), 0.1);
    values.clear();
    tryAll();
    EXPECT_TRUE(values.empty());
}

TEST_F(ThemedScrollBarTest, HoverFadesEachPartsOverlayInAndOutWhateverAnimateSays)
{
    for (const bool animate : {true, false}) {
        MainData::ANIMATE = animate;
        CTIScrollBarView *b = makeBar();
        b->scrollEnable();
        for (DisplayNode *part : {thumb(b), b->mcUpLeft.data(), b->mcDownRight.data()}) {
            SCOPED_TRACE(testing::Message() << qPrintable(part->name()) << (animate ? " animate" : " still"));
            DisplayNode *over = overlayOf(part);
            move(middleOf(part));
            advance(150);
            EXPECT_GT(over->alpha(), 0.5) << "a quadratic ease-out is past half at half time";
            EXPECT_LT(over->alpha(), 1);
            advance(150 + kFrameMs); // the fade's last step lands on the frame at or after 0.3 s
            EXPECT_EQ(over->alpha(), 1);
            EXPECT_TRUE(windowMatchesRender()) << "the live window shows the lit part";
            move({600, 400});
            advance(300 + kFrameMs);
            EXPECT_EQ(over->alpha(), 0);
        }
        b->clear();
        delete b;
    }
}

TEST_F(ThemedScrollBarTest, PressesDragsAndArrowsDriveTheThumbAndOwnersFollowSilently)
{
    CTIScrollBarView *b = makeBar();
    b->scrollEnable();
    EXPECT_EQ(b->qbscroll()->range(), 204);

    press(middleOf(b->mcDownRight)); // 3 pixels a step: 6 at once
    EXPECT_EQ(thumbAt(b), 6);
    advance(250); // then 3 every 10 ms from 0.2 s
    EXPECT_EQ(thumbAt(b), 21);
    release(middleOf(b->mcDownRight));
    EXPECT_DOUBLE_EQ(values.back(), 0.1); // 21/204 = 0.103

    press(b->mcInside->localToGlobal({9, 31})); // the thumb, grabbed 10 below its top
    move(onTrack(b, 112));
    release(onTrack(b, 112));
    glideOut();
    EXPECT_EQ(thumbAt(b), 102);
    EXPECT_DOUBLE_EQ(values.back(), 0.5);

    // Content scrolled by other means: the thumb follows without calling back.
    const size_t heard = values.size();
    b->qbscroll()->setSpecificXYFromPer(0.25);
    glideOut();
    EXPECT_EQ(thumbAt(b), 51);
    EXPECT_EQ(values.size(), heard);
    shot("ThemedScrollBar-enabled", b, QColor::fromRgb(0xFFFFFF), 3);
}

TEST_F(ThemedScrollBarTest, TurnedByMinus90ItRunsLeftToRight)
{
    CTIScrollBarView *b = makeBar(400);
    b->setRotation(-90);
    b->setPos(100, 300);
    b->scrollEnable();
    const QRectF onScreen = b->mapToScene(b->contentBounds()).boundingRect();
    EXPECT_NEAR(onScreen.width(), 400, 1);
    EXPECT_NEAR(onScreen.height(), 18, 1);
    EXPECT_NEAR(onScreen.left(), 100, 1);
    EXPECT_NEAR(onScreen.bottom(), 300, 1);
    ASSERT_EQ(b->qbscroll()->range(), 304);

    // Along the track, 172 from its start, is 30 + 172 right of the bar's origin: thumb to 152, 0.5.
    const qreal across = 291;
    press({100 + 30 + 172, across});
    release({100 + 30 + 172, across});
    glideOut();
    EXPECT_EQ(thumbAt(b), 152);
    // Dragging to the right raises the value.
    press(stagePosOf(thumb(b)));
    move(stagePosOf(thumb(b)) + QPointF(76, 0));
    release(stagePosOf(thumb(b)) + QPointF(76, 0));
    glideOut();
    EXPECT_EQ(thumbAt(b), 228);
    // The down arrow is at the right end.
    const QPointF right = stagePosOf(b->mcDownRight);
    EXPECT_GT(right.x(), 460);
    press(right);
    release(right);
    EXPECT_EQ(thumbAt(b), 234);
    EXPECT_EQ(values, (std::vector<qreal>{0.5, 0.75, 0.77})); // 234/304 = 0.7697
    EXPECT_TRUE(windowMatchesRender());
    shot("ThemedScrollBar-horizontal");
}

TEST_F(ThemedScrollBarTest, WorksWhenPutOnTheSurfaceAfterInitialize)
{
    // Built and initialised away from the stage, as a view builds its parts before it is shown.
    CTIScrollBarView *b = makeBar(300, /*onStage*/ false);
    EXPECT_EQ(b->stage(), nullptr);
    auto *panel = new DisplayNode(QStringLiteral("panel"), root());
    panel->addChild(b);
    b->scrollEnable();
    press(onTrack(b, 122));
    move(onTrack(b, 173));
    release(onTrack(b, 173));
    EXPECT_EQ(values, (std::vector<qreal>{0.5, 0.75}));
    move(middleOf(b->mcUpLeft));
    advance(300 + kFrameMs);
    EXPECT_EQ(overlayOf(b->mcUpLeft)->alpha(), 1);
    EXPECT_FALSE(stage().hasStageListeners());
}

TEST_F(ThemedScrollBarTest, AdoptedInPlaceOfAPlacedDrawing)
{
    auto *panel = new DisplayNode(QStringLiteral("panel"), root());
    DisplayNode *placed = SymbolLibrary::getInstance().create(CTIScrollBarView::SYMBOL);
    placed->setName(QStringLiteral("mcScroll"));
    placed->setPos(300, 40);
    panel->addChild(placed);
    CTIScrollBarView *b = CTIScrollBarView::adopt(panel->part("mcScroll"));
    ASSERT_TRUE(b);
    EXPECT_EQ(panel->part("mcScroll"), b);
    EXPECT_EQ(b->pos(), QPointF(300, 40));
    b->initialize([this](qreal v) { values.push_back(v); }, 200);
    b->scrollEnable();
    press(onTrack(b, 72)); // R 104: 52 is 0.5
    release(onTrack(b, 72));
    EXPECT_EQ(values, (std::vector<qreal>{0.5}));
}

TEST_F(ThemedScrollBarTest, ClearEndsHoverAndEngineEvenMidPress)
{
    CTIScrollBarView *b = makeBar();
    b->scrollEnable();
    move(middleOf(b->mcUpLeft));
    advance(100);                               // a hover fade in flight
    press(b->mcInside->localToGlobal({9, 10})); // a drag in progress
    move(onTrack(b, 150));
    const size_t heard = values.size();
    b->clear();
    EXPECT_EQ(b->qbscroll(), nullptr);
    EXPECT_FALSE(stage().hasStageListeners());
    move(onTrack(b, 40));
    release(onTrack(b, 40));
    move(middleOf(thumb(b)));
    advance(1000);
    EXPECT_EQ(values.size(), heard);
    EXPECT_EQ(overlayOf(thumb(b))->alpha(), 0) << "no hover after clear";
    EXPECT_EQ(clock().pendingCount(), 0);
    for (DisplayNode *n : {thumb(b), b->mcUpLeft.data(), b->mcDownRight.data(), b->part("mcInside.mcBG")}) {
        EXPECT_FALSE(n->hasListeners(PointerType::Press)) << qPrintable(n->name());
        EXPECT_FALSE(n->hasListeners(PointerType::Over)) << qPrintable(n->name());
    }
    delete b;
    advance(1000);

    // An owner that clears its bar from the updater.
    QPointer<CTIScrollBarView> c = CTIScrollBarView::create();
    root()->addChild(c);
    c->initialize(
        [&](qreal v) {
            values.push_back(v);
            c->clear();
        },
        300);
    c->scrollEnable();
    values.clear();
    press(c->mcDownRight->localToGlobal({9, -10}));
    advance(500);
    release(c->mcDownRight->localToGlobal({9, -10}));
    EXPECT_EQ(values.size(), 1u);
    EXPECT_EQ(clock().pendingCount(), 0);
}
