// The animation engine drives display nodes and their filters by property name.

#include "platform/anim/Tween.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/DisplayNode.h"
#include "platform/display/GlowFilter.h"
#include "platform/display/Stage.h"
#include "platform/time/Clock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGraphicsView>

TEST(DisplayTweenTest, NodePropertiesAndFilterParametersTween)
{
    Clock &clock = Clock::useManual();
    Stage stage(200, 200);
    auto *n = new DisplayNode("n", stage.root());
    n->graphics().beginFill(0xffffff);
    n->graphics().drawRect(0, 0, 50, 20);
    auto *pressed = new ColorMatrixFilter(1.3, 1.3);
    auto *glow = new GlowFilter(Qt::green, 1, 4, 4, 1);
    n->setFilters({pressed, glow});

    Tween::to(n, 300, {{"width", 100}, {"autoAlpha", 0}, {"x", 40}}, {.ease = Ease::linear()});
    Tween::to(pressed, 300, {{"contrast", 1}, {"brightness", 1}}, {.ease = Ease::linear()});
    Tween::to(glow, 300, {{"strength", 3}, {"blurX", 10}}, {.ease = Ease::linear()});
    clock.advance(150); // about halfway: the engine steps once a frame
    EXPECT_NEAR(n->width(), 75, 2.5);
    EXPECT_NEAR(n->alpha(), 0.5, 0.05);
    EXPECT_TRUE(n->isVisible());
    EXPECT_NEAR(pressed->contrast(), 1.15, 0.02);
    EXPECT_NEAR(glow->strength(), 2, 0.1);
    clock.advance(200);
    EXPECT_DOUBLE_EQ(n->width(), 100);
    EXPECT_DOUBLE_EQ(n->scaleX(), 2);
    EXPECT_FALSE(n->isVisible()); // faded out with its visibility
    EXPECT_DOUBLE_EQ(pressed->brightness(), 1);
    EXPECT_DOUBLE_EQ(glow->blurX(), 10);
    EXPECT_EQ(clock.pendingCount(), 0); // nothing left ticking once the tweens end
    // A tween of a node that goes away never touches it again.
    Tween::to(n, 300, {{"x", 0}});
    delete n;
    clock.advance(400);
    EXPECT_EQ(stage.root()->numChildren(), 0);
    Clock::useReal();
}

TEST(DisplayTweenTest, StageViewFollowsItsWindowSize)
{
    Stage stage(320, 240);
    QGraphicsView *view = stage.view();
    EXPECT_EQ(view->size(), QSize(320, 240));
    int notices = 0;
    stage.onResize(nullptr, [&] { ++notices; });
    view->resize(500, 300);
    view->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(stage.stageWidth(), 500);
    EXPECT_EQ(stage.stageHeight(), 300);
    EXPECT_GE(notices, 1);
    stage.setSize(400, 200);
    EXPECT_EQ(view->size(), QSize(400, 200));
}
