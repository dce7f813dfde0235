// The engine drives the display layer's nodes and filters by their property names.
#include "platform/anim/Tween.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/DisplayNode.h"
#include "platform/time/Clock.h"

#include <gtest/gtest.h>

class NodeTweenTest : public ::testing::Test {
protected:
    void SetUp() override { clock = &Clock::useManual(); }
    void TearDown() override { Clock::useReal(); }
    Clock *clock = nullptr;
};

TEST_F(NodeTweenTest, PositionRotationAndFadeWithVisibility)
{
    DisplayNode node("card");
    // At 160 of 320 ms a linear tween is exactly halfway. Rounding is off because it would turn
    // 50.5 into a whole number.
    Tween::to(&node, 320, {{"x", 101}, {"y", -40}, {"rotation", 90}, {"autoAlpha", 0}},
              {.ease = Ease::linear(), .round = false});
    clock->advance(160);
    EXPECT_DOUBLE_EQ(node.x(), 50.5);
    EXPECT_DOUBLE_EQ(node.y(), -20);
    EXPECT_DOUBLE_EQ(node.rotation(), 45);
    EXPECT_DOUBLE_EQ(node.alpha(), 0.5);
    EXPECT_TRUE(node.isVisible());
    clock->advance(160);
    EXPECT_DOUBLE_EQ(node.x(), 101);
    EXPECT_DOUBLE_EQ(node.alpha(), 0);
    // autoAlpha hides the node only once alpha has reached 0; halfway through the fade it was
    // still visible.
    EXPECT_FALSE(node.isVisible());

    Tween::to(&node, 320, {{"autoAlpha", 1}});
    clock->advance(16);
    // Fading in works the other way round: the node is shown from the first frame, or the fade
    // would not be seen.
    EXPECT_TRUE(node.isVisible());
    clock->advance(320);
    EXPECT_EQ(clock->pendingCount(), 0);
}

TEST_F(NodeTweenTest, PressedLookTweensTheColourMatrix)
{
    ColorMatrixFilter filter;
    Tween::to(&filter, 300, {{"contrast", 1.3}, {"brightness", 1.3}});
    // 300 is not a multiple of the 16 ms frame, so the last step falls on 304; the extra frame
    // makes sure it is included.
    clock->advance(300 + 16);
    EXPECT_DOUBLE_EQ(filter.contrast(), 1.3);
    EXPECT_DOUBLE_EQ(filter.brightness(), 1.3);
}

TEST_F(NodeTweenTest, ChildDestroyedWithItsParentStopsItsTween)
{
    int calls = 0;
    {
        DisplayNode parent("parent");
        auto *child = parent.addChild(new DisplayNode("child"));
        Tween::to(child, 320, {{"x", 100}}, {.onUpdate = [&] { ++calls; }, .onComplete = [&] { ++calls; }});
        clock->advance(32);
    }
    // Taken after the parent has gone and its child with it, so any later callback would show as a
    // difference.
    const int before = calls;
    clock->advance(1000);
    EXPECT_EQ(calls, before);
    EXPECT_EQ(Tween::activeCount(), 0);
    EXPECT_EQ(clock->pendingCount(), 0);
}
