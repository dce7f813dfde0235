// An animated clip plays its frames once per displayed frame, round from the last to the first, and
// stops where it is; a stopped, a dead or a one-frame clip schedules nothing.

#include "support/DisplayFixture.h"

#include "platform/anim/Ticker.h"

namespace {
// Frame numbers start at 1, so frame n shows entry n - 1.
const QList<QRgb> kFrames{0xE0524A, 0x2FB36B, 0x3D8BFD};

DisplayNode *clip(DisplayNode *parent, int frames = 3)
{
    auto *c = new DisplayNode("clip", parent);
    QStringList labels;
    for (int i = 0; i < frames; ++i)
        labels << QString();
    c->setFrames(labels, [](DisplayNode &n, int frame) {
        n.graphics().clear();
        // The modulo lets a clip have more frames than colours: frame 4 takes entry 0 again.
        n.graphics().beginFill(kFrames[(frame - 1) % kFrames.size()]);
        n.graphics().drawRect(0, 0, 30, 30);
        n.graphics().endFill();
    });
    c->setPos(100, 100);
    return c;
}

class ClipPlaybackTest : public DisplayFixture {
protected:
    // The square covers 100 to 130 both ways, so this pixel lies at its middle.
    QColor shown() { return grabWindow().pixelColor(115, 115); }
};
} // namespace

TEST_F(ClipPlaybackTest, PlaysRoundAndStops)
{
    auto *c = clip(root());
    EXPECT_EQ(c->currentFrame(), 1);
    EXPECT_FALSE(c->isPlaying());
    c->play();
    EXPECT_TRUE(c->isPlaying());
    // Four steps from frame 1 pass the end once: 2, 3, back to 1, then 2.
    const std::vector<int> expected{2, 3, 1, 2};
    for (int frame : expected) {
        advance(Ticker::frameMs);
        EXPECT_EQ(c->currentFrame(), frame);
        EXPECT_EQ(shown(), QColor(kFrames[frame - 1]));
    }
    // A second step per frame time would go from 2 past 3 to 1, so landing on 3 shows that no
    // extra step was added.
    c->play(); // already playing: the same pace
    advance(Ticker::frameMs);
    EXPECT_EQ(c->currentFrame(), 3);
    c->stop();
    EXPECT_FALSE(c->isPlaying());
    // Ten steps from frame 3 would end on frame 1, so a clip still running could not pass by
    // coincidence.
    advance(10 * Ticker::frameMs);
    EXPECT_EQ(c->currentFrame(), 3);
    EXPECT_EQ(shown(), QColor(kFrames[2]));
    EXPECT_EQ(clock().pendingCount(), 0);
    c->gotoFrame(1);
    c->play();
    advance(Ticker::frameMs);
    EXPECT_EQ(c->currentFrame(), 2);
    EXPECT_TRUE(windowMatchesRender());
}

TEST_F(ClipPlaybackTest, NothingIsScheduledForADeadOrStillClip)
{
    auto *c = clip(root());
    c->play();
    EXPECT_GT(clock().pendingCount(), 0);
    delete c; // while playing
    advance(Ticker::frameMs);
    EXPECT_EQ(Ticker::getInstance().count(), 0);
    EXPECT_EQ(clock().pendingCount(), 0);
    // With one frame there is nothing to move on to, so play leaves no call pending on the clock.
    auto *still = clip(root(), 1);
    still->play();
    EXPECT_EQ(clock().pendingCount(), 0);
    advance(Ticker::frameMs);
    EXPECT_EQ(still->currentFrame(), 1);
}
