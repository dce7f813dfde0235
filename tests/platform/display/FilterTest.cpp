// Pixel tests of masks and filters, rendered through the stage (the real drawing path).

#include "platform/display/BlurFilter.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/DisplayNode.h"
#include "platform/display/DropShadowFilter.h"
#include "platform/display/GlowFilter.h"
#include "platform/display/Stage.h"
#include "platform/display/TintFilter.h"

#include <gtest/gtest.h>

namespace {
// The fill is left open, and the name may be left out because these tests keep pointers instead of
// looking nodes up.
DisplayNode *box(QRectF r, QRgb c, DisplayNode *parent, const QString &name = {})
{
    auto *n = new DisplayNode(name, parent);
    n->graphics().beginFill(c);
    n->graphics().drawRect(r.x(), r.y(), r.width(), r.height());
    return n;
}

QColor at(const QImage &img, int x, int y)
{
    return img.pixelColor(x, y);
}

::testing::AssertionResult rgbNear(const QColor &c, int r, int g, int b, int tol = 1)
{
    if (std::abs(c.red() - r) <= tol && std::abs(c.green() - g) <= tol && std::abs(c.blue() - b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << c.red() << "," << c.green() << "," << c.blue()
                                         << " want " << r << "," << g << "," << b;
}

// Gives each test a fresh 100 x 100 stage without a window. Its empty parts render transparent,
// which is why the tests read alpha 0 as nothing drawn there.
class FilterTest : public ::testing::Test {
protected:
    Stage stage{100, 100};
};
} // namespace

TEST_F(FilterTest, MaskClipsNodeAndChildrenAndFollowsTheMask)
{
    auto *content = box({0, 0, 100, 100}, 0xff0000, stage.root());
    box({50, 0, 50, 100}, 0x00ff00, content); // a child reaching past the mask
    // The mask is a later sibling and would lie over the content if it were painted. The exact red
    // and green below show that its white shape clips without being drawn.
    auto *m = box({20, 20, 40, 40}, 0xffffff, stage.root());
    content->setMask(m);
    QImage img = stage.render();
    EXPECT_EQ(at(img, 10, 10).alpha(), 0);
    EXPECT_TRUE(rgbNear(at(img, 30, 30), 255, 0, 0, 0));
    EXPECT_TRUE(rgbNear(at(img, 55, 30), 0, 255, 0, 0));
    EXPECT_EQ(at(img, 70, 30).alpha(), 0);
    EXPECT_EQ(at(img, 30, 70).alpha(), 0);
    // The position adds to the rectangle's own offset: the clip now runs from 20 + 40 = 60 to 100
    // both ways, so (30, 30) falls out and (70, 70) comes in.
    m->setPos(40, 40);
    img = stage.render();
    EXPECT_EQ(at(img, 30, 30).alpha(), 0);
    EXPECT_TRUE(rgbNear(at(img, 70, 70), 0, 255, 0, 0));
    // The still image of a node honours its mask too.
    const QImage still = content->renderArea(QRectF(0, 0, 100, 100));
    EXPECT_EQ(at(still, 45, 45).alpha(), 0);
    EXPECT_TRUE(rgbNear(at(still, 70, 70), 0, 255, 0, 0));
    content->clearMask();
    // Clearing the mask gives its node back as an ordinary visible one. Pixel (10, 10) lies
    // outside that box and shows the content unclipped.
    EXPECT_TRUE(m->isVisible());
    EXPECT_TRUE(rgbNear(at(stage.render(), 10, 10), 255, 0, 0, 0));
}

TEST_F(FilterTest, PressedLookRaisesContrastAndBrightnessTo13)
{
    // out = 1.3 * ((in - 128) * 1.3 + 128): 100 -> 119.08, 150 -> 203.58, 50 -> 34.58, 230 -> 255 (clamped),
    // 128 -> 166.4, 0 -> 0 (clamped from -49.9)
    auto *n = box({0, 0, 50, 100}, qRgb(100, 150, 50), stage.root());
    // The second box is a child without a filter of its own, so its changed colours prove that the
    // parent's filter takes in the children.
    box({50, 0, 50, 100}, qRgb(230, 128, 0), n);
    auto *pressed = new ColorMatrixFilter(1.3, 1.3);
    n->addFilter(pressed);
    QImage img = stage.render();
    EXPECT_TRUE(rgbNear(at(img, 25, 50), 119, 204, 35));
    EXPECT_TRUE(rgbNear(at(img, 75, 50), 255, 166, 0));
    EXPECT_EQ(at(img, 25, 50).alpha(), 255);
    // Tweens bring both back to 1 by name: the picture is unchanged again.
    pressed->setProperty("contrast", 1.0);
    pressed->setProperty("brightness", 1.0);
    img = stage.render();
    EXPECT_TRUE(rgbNear(at(img, 25, 50), 100, 150, 50, 0));
    // Halfway through such a tween the look is in between.
    pressed->setProperty("contrast", 1.15);
    pressed->setProperty("brightness", 1.15);
    const int mid = at(stage.render(), 25, 50).red(); // 1.15 * ((100 - 128) * 1.15 + 128) = 110.16
    EXPECT_NEAR(mid, 110, 1);
}

TEST_F(FilterTest, TintMixesTowardsItsColourAndKeepsAlpha)
{
    auto *n = box({0, 0, 100, 100}, qRgb(200, 100, 0), stage.root());
    auto *half = new DisplayNode({}, stage.root());
    half->graphics().beginFill(qRgb(200, 100, 0), 0.5);
    half->graphics().drawRect(0, 60, 100, 40);
    // Half way from (200, 100, 0) to (0, 0, 255) is (100, 50, 127.5), read below at row 20, above
    // the second layer.
    n->addFilter(new TintFilter(QColor(0, 0, 255), 0.5));
    half->addFilter(new TintFilter(QColor(0, 0, 255), 1.0));
    const QImage img = stage.render();
    EXPECT_TRUE(rgbNear(at(img, 50, 20), 100, 50, 128));
    // The half-transparent layer, fully tinted blue, over the half-tinted box.
    const QColor over = at(img, 50, 80);
    EXPECT_EQ(over.alpha(), 255);
    // The tint leaves the layer's alpha at 0.5, so blue (0, 0, 255) mixes evenly with (100, 50,
    // 128) beneath: (50, 25, 191.5). The wider tolerance takes up the rounding of several steps.
    EXPECT_TRUE(rgbNear(over, 50, 25, 192, 2));
    n->filterOf<TintFilter>()->setProperty("amount", 0.0);
    EXPECT_TRUE(rgbNear(at(stage.render(), 50, 20), 200, 100, 0, 0));
}

TEST_F(FilterTest, OuterGlowSurroundsTheShapeAndKnockoutRemovesIt)
{
    auto *n = box({40, 40, 20, 20}, 0xffffff, stage.root());
    auto *glow = new GlowFilter(QColor(255, 0, 0), 1, 8, 8, 2);
    n->addFilter(glow);
    QImage img = stage.render();
    EXPECT_TRUE(rgbNear(at(img, 50, 50), 255, 255, 255, 0)); // the shape stays on top
    // The box starts at x = 40, so this is two pixels outside it; x = 34 further down is six
    // pixels outside.
    const QColor edge = at(img, 38, 50);
    EXPECT_GT(edge.alpha(), 100);
    EXPECT_EQ(edge.red(), 255);
    // Low green shows that the halo has the glow's colour and none of the white shape's.
    EXPECT_LT(edge.green(), 10);
    EXPECT_EQ(at(img, 10, 10).alpha(), 0);            // far away: nothing
    EXPECT_LT(at(img, 34, 50).alpha(), edge.alpha()); // fades outwards
    // Knockout takes away the shape and what lies under it but leaves the halo outside, so the
    // same two places are read again.
    glow->setKnockout(true);
    img = stage.render();
    EXPECT_EQ(at(img, 50, 50).alpha(), 0);
    EXPECT_GT(at(img, 38, 50).alpha(), 100);
}

TEST_F(FilterTest, InnerGlowWithKnockoutShowsOnlyTheEdgeShadow)
{
    // The background panel's inner shadow: a black shape whose own fill never shows.
    auto *n = box({20, 20, 60, 60}, 0x000000, stage.root());
    // The last two arguments make the glow an inner one and knock out the shape.
    n->addFilter(new GlowFilter(Qt::black, 0.5, 10, 10, 1, true, true));
    const QImage img = stage.render();
    EXPECT_EQ(at(img, 50, 50).alpha(), 0);  // middle: knocked out
    EXPECT_GT(at(img, 21, 50).alpha(), 30); // just inside the edge: shadow
    // The glow's own alpha of 0.5 is the ceiling at strength 1: 0.5 * 255 = 127.5, rounded up to
    // 128.
    EXPECT_LE(at(img, 21, 50).alpha(), 128);
    EXPECT_LT(at(img, 27, 50).alpha(), at(img, 21, 50).alpha());
    EXPECT_EQ(at(img, 10, 50).alpha(), 0); // outside: nothing
}

TEST_F(FilterTest, DropShadowFallsAlongItsAngle)
{
    auto *n = box({30, 20, 40, 20}, 0xffffff, stage.root());
    // Angle 90 points down, so the box at rows 20 to 40 throws its shadow on rows 30 to 50. Row 45
    // is shadow alone, row 30 has the white shape over it, and row 12 lies above both.
    n->addFilter(new DropShadowFilter(10, 90, Qt::black, 1, 2, 2));
    const QImage img = stage.render();
    EXPECT_TRUE(rgbNear(at(img, 50, 30), 255, 255, 255, 0));
    const QColor below = at(img, 50, 45);
    EXPECT_GT(below.alpha(), 200);
    EXPECT_LT(below.red(), 20);
    EXPECT_EQ(at(img, 50, 12).alpha(), 0);
}

TEST_F(FilterTest, FiltersChainInOrderAndBlurSpreads)
{
    auto *n = box({0, 0, 100, 100}, qRgb(100, 100, 100), stage.root());
    // Tint to black first, then the colour matrix: 1.3 * ((50 - 128) * 1.3 + 128) = 34.58
    n->setFilters({new TintFilter(Qt::black, 0.5), new ColorMatrixFilter(1.3, 1.3)});
    EXPECT_TRUE(rgbNear(at(stage.render(), 50, 50), 35, 35, 35));
    // setFilters() replaces the earlier list. The same two filters in the other order give 60
    // instead of 35, because the matrix isn't linear through black: it pivots on 128.
    n->setFilters({new ColorMatrixFilter(1.3, 1.3), new TintFilter(Qt::black, 0.5)});
    EXPECT_TRUE(rgbNear(at(stage.render(), 50, 50), 60, 60, 60)); // 119.08 / 2
    auto *dot = box({48, 48, 4, 4}, 0xffffff, stage.root());
    dot->addFilter(new BlurFilter(12, 12));
    const QImage img = stage.render();
    EXPECT_LT(at(img, 50, 50).red(), 250); // softened
    // The dot ends at x = 52. At 55 its blur still lightens the grey box behind it, at 75 it no
    // longer reaches.
    EXPECT_GT(at(img, 55, 50).red(), at(img, 75, 50).red());
}

TEST_F(FilterTest, CachedBitmapRedrawsWhenSomethingInsideChanges)
{
    auto *n = box({0, 0, 100, 100}, 0xff0000, stage.root());
    auto *child = box({0, 0, 50, 50}, 0x0000ff, n);
    n->setCacheAsBitmap(true);
    EXPECT_TRUE(rgbNear(at(stage.render(), 10, 10), 0, 0, 255, 0));
    // The child is redrawn, not the cached node, so the change has to travel up to the cache.
    // Clearing first removes the blue drawing along with its fill.
    child->graphics().clear();
    child->graphics().beginFill(0x00ff00);
    child->graphics().drawRect(0, 0, 50, 50);
    EXPECT_TRUE(rgbNear(at(stage.render(), 10, 10), 0, 255, 0, 0));
    // A move inside must show in two places: the red of the parent where the child was, and the
    // child where it is now.
    child->setPos(50, 50);
    const QImage img = stage.render();
    EXPECT_TRUE(rgbNear(at(img, 10, 10), 255, 0, 0, 0));
    EXPECT_TRUE(rgbNear(at(img, 60, 60), 0, 255, 0, 0));
    n->setCacheAsBitmap(false);
    // The cache is carried by a graphics effect, and switching it off must take that effect off
    // the item again.
    EXPECT_EQ(n->graphicsEffect(), nullptr);
}

TEST_F(FilterTest, NodeSnapshotMatchesTheStage)
{
    auto *n = box({0, 0, 40, 30}, qRgb(100, 150, 50), stage.root());
    n->setPos(30, 30);
    n->setAlpha(0.5); // a still image is of the node itself, without its own alpha and place
    n->addFilter(new ColorMatrixFilter(1.3, 1.3));
    QPointF origin;
    // The filter is included, so the colours equal those of the pressed look above, while alpha
    // stays 255 despite setAlpha(0.5). A colour matrix needs no margin, so the image keeps the
    // box's 40 x 30 and its origin at (0, 0).
    const QImage still = n->snapshot(1.0, &origin);
    EXPECT_EQ(still.size(), QSize(40, 30));
    EXPECT_EQ(origin, QPointF(0, 0));
    EXPECT_TRUE(rgbNear(at(still, 20, 15), 119, 204, 35));
    EXPECT_EQ(at(still, 20, 15).alpha(), 255);
}

TEST_F(FilterTest, ContentScrollingUnderAFixedMaskStaysClipped)
{
    // The scroller's case: the mask stays, the masked content moves under it.
    auto *content = new DisplayNode({}, stage.root());
    box({0, 0, 100, 20}, 0xff0000, content);
    box({0, 20, 100, 200}, 0x0000ff, content);
    auto *m = box({0, 0, 100, 50}, 0xffffff, stage.root());
    content->setMask(m);
    QImage img = stage.render();
    EXPECT_TRUE(rgbNear(at(img, 50, 10), 255, 0, 0, 0));
    EXPECT_EQ(at(img, 50, 70).alpha(), 0);
    // Red now covers rows -15 to 5 and blue rows 5 to 205. Blue reaches row 70, but the clip still
    // ends at 50, so nothing may show there.
    content->setY(-15);
    img = stage.render();
    EXPECT_TRUE(rgbNear(at(img, 50, 2), 255, 0, 0, 0));
    EXPECT_TRUE(rgbNear(at(img, 50, 10), 0, 0, 255, 0));
    EXPECT_EQ(at(img, 50, 70).alpha(), 0);
    // Hit testing follows the clip as well: content that is masked away takes no pointer.
    EXPECT_EQ(stage.hitTarget({50, 70}), nullptr);
    // Red starts at row 10, so row 5 is inside the mask but has nothing to show; the mask's own
    // white must not appear there.
    content->setY(10);
    img = stage.render();
    EXPECT_EQ(at(img, 50, 5).alpha(), 0);
    EXPECT_TRUE(rgbNear(at(img, 50, 45), 0, 0, 255, 0));
    EXPECT_EQ(at(img, 50, 55).alpha(), 0);
}
