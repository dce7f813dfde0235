// The shell's frame rate (60 while active, 1 while not) reaches every stage and the frame ticker:
// per-frame work, clips and tweens step at that rate.

#include "support/DisplayFixture.h"

#include "platform/anim/Ticker.h"
#include "platform/anim/Tween.h"
#include "platform/shell/AppShell.h"

namespace {
class FrameRateTest : public DisplayFixture {
protected:
    void TearDown() override
    {
        AppShell::instance().setFrameRate(60);
        DisplayFixture::TearDown();
    }
};
} // namespace

TEST_F(FrameRateTest, ShellRateDrivesTheStageAndTheTicker)
{
    AppShell &shell = AppShell::instance();
    shell.setFrameRate(60);
    int frames = 0;
    auto *owner = new DisplayNode("owner", root());
    const Ticker::Id id = Ticker::getInstance().add(owner, [&] { ++frames; });
    advance(160);
    EXPECT_EQ(frames, 10);
    EXPECT_EQ(stage().frameRate(), 60);

    shell.setFrameRate(1); // the application went to the background
    EXPECT_EQ(stage().frameRate(), 1);
    frames = 0;
    advance(999);
    EXPECT_EQ(frames, 0);
    advance(1);
    EXPECT_EQ(frames, 1);
    advance(2000);
    EXPECT_EQ(frames, 3);

    shell.setFrameRate(60); // back: the next frame comes one active frame later
    frames = 0;
    advance(16);
    EXPECT_EQ(frames, 1);
    // A stage made now starts at the shell's rate.
    shell.setFrameRate(1);
    Stage other(10, 10);
    EXPECT_EQ(other.frameRate(), 1);
    Ticker::getInstance().remove(id);
}

TEST_F(FrameRateTest, TweensAndClipsStepAtTheRate)
{
    auto *card = new DisplayNode("card", root());
    card->graphics().beginFill(0x2FB36B);
    card->graphics().drawRect(0, 0, 40, 40);
    AppShell::instance().setFrameRate(1);
    Tween::to(card, 3000, {{"x", 300}}, {.ease = Ease::linear()});
    advance(900);
    EXPECT_DOUBLE_EQ(card->x(), 0); // no frame yet
    advance(100);
    EXPECT_NEAR(card->x(), 100, 0.5);
    EXPECT_EQ(grabWindow().pixelColor(110, 20), QColor(0x2FB36B));
    advance(2000);
    EXPECT_DOUBLE_EQ(card->x(), 300);
    EXPECT_TRUE(windowMatchesRender());
}
