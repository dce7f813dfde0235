// Which tween wins a property of a node on screen: "alpha" and "autoAlpha" are one property, a tween
// that waited for its delay does not take a property from a newer one, rounding is per property and
// never touches alpha, killing a node's tweens can take its whole subtree and its filters, and a
// property the node does not have fails the test instead of making a tween.

#include "support/DisplayFixture.h"

#include "platform/anim/Tween.h"
#include "platform/display/GlowFilter.h"

#include <gtest/gtest-spi.h>

#include <functional>

namespace {
constexpr QRgb kCard = 0x2FB36B;

DisplayNode *box(const QString &name, QRectF r, DisplayNode *parent, QRgb rgb = kCard)
{
    auto *n = new DisplayNode(name, parent);
    n->graphics().beginFill(rgb);
    n->graphics().drawRect(r.x(), r.y(), r.width(), r.height());
    n->graphics().endFill();
    return n;
}

class TweenOverwriteTest : public DisplayFixture {
protected:
    void TearDown() override
    {
        DisplayFixture::TearDown();
        EXPECT_EQ(Tween::activeCount(), 0);
    }
    bool cardShownAt(int x, int y) { return grabWindow().pixelColor(x, y) == QColor(kCard); }
};
} // namespace

TEST_F(TweenOverwriteTest, AlphaAndAutoAlphaAreOneProperty)
{
    struct Case {
        const char *what;
        double startAlpha;
        TweenProp first, second;
        double endAlpha;
        bool endVisible;
    };
    const std::vector<Case> cases{
        {"fade-out with visibility after a fade-in", 0, {"alpha", 1}, {"autoAlpha", 0}, 0, false},
        {"fade-in after a fade-out with visibility", 1, {"autoAlpha", 0}, {"alpha", 1}, 1, true},
        {"visibility fade-in after a visibility fade-out", 1, {"autoAlpha", 0}, {"autoAlpha", 1}, 1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto *card = box("card", {0, 0, 80, 60}, root());
        card->setPos(100, 100);
        card->setAlpha(c.startAlpha);
        int firstDone = 0;
        Tween::to(card, 400, {c.first}, {.onComplete = [&] { ++firstDone; }});
        advance(100);
        Tween::to(card, 200, {c.second});
        EXPECT_TRUE(Tween::isTweening(card, "alpha"));
        EXPECT_TRUE(Tween::isTweening(card, "autoAlpha"));
        advance(600);
        EXPECT_EQ(firstDone, 0); // replaced, not completed
        EXPECT_DOUBLE_EQ(card->alpha(), c.endAlpha);
        EXPECT_EQ(card->isVisible(), c.endVisible);
        EXPECT_EQ(cardShownAt(140, 130), c.endVisible);
        EXPECT_TRUE(windowMatchesRender());
        delete card;
    }
    // Killing one name kills the other as well.
    auto *card = box("card", {0, 0, 80, 60}, root());
    Tween::to(card, 400, {{"autoAlpha", 0}});
    Tween::killOf(card, {"alpha"});
    EXPECT_FALSE(Tween::isTweening(card));
}

TEST_F(TweenOverwriteTest, DelayedTweenLeavesANewerTweenItsProperty)
{
    auto *card = box("card", {0, 0, 40, 40}, root());
    int delayedDone = 0, newerDone = 0;
    // Made first, starts last: at 200 ms, while the newer one runs.
    Tween::to(card, 300, {{"x", 400}, {"y", 200}}, {.delayMs = 200, .onComplete = [&] { ++delayedDone; }});
    advance(100);
    Tween::to(card, 300, {{"x", 100}}, {.onComplete = [&] { ++newerDone; }});
    advance(150);
    EXPECT_TRUE(Tween::isTweening(card, "x"));
    advance(400);
    EXPECT_DOUBLE_EQ(card->x(), 100); // the newer tween's end
    EXPECT_DOUBLE_EQ(card->y(), 200); // the delayed tween kept what no one else runs
    EXPECT_EQ(newerDone, 1);
    EXPECT_EQ(delayedDone, 1);
    EXPECT_TRUE(cardShownAt(110, 210));

    // All its properties taken: it never runs and never completes.
    delayedDone = 0;
    Tween::to(card, 300, {{"x", 500}}, {.delayMs = 100, .onComplete = [&] { ++delayedDone; }});
    Tween::to(card, 500, {{"x", 0}});
    advance(800);
    EXPECT_DOUBLE_EQ(card->x(), 0);
    EXPECT_EQ(delayedDone, 0);
    // A delayed tween still replaces an older one when it starts.
    Tween::to(card, 1000, {{"x", 300}});
    Tween::to(card, 200, {{"x", 50}}, {.delayMs = 100});
    advance(1200);
    EXPECT_DOUBLE_EQ(card->x(), 50);
    EXPECT_TRUE(cardShownAt(60, 210));
}

TEST_F(TweenOverwriteTest, RoundingIsPerPropertyAndNeverAlpha)
{
    auto *card = box("card", {0, 0, 40, 40}, root());
    std::vector<double> xs, ys, alphas;
    Tween::fromTo(
        card, 160,
        {{"x", 0, 10.6}, TweenProp("y", 0, 10.6).rounded(false), TweenProp("alpha", 0, 1).rounded()},
        {.ease = Ease::linear(), .round = true, .onUpdate = [&] {
             xs.push_back(card->x());
             ys.push_back(card->y());
             alphas.push_back(card->alpha());
         }});
    advance(200);
    ASSERT_GE(xs.size(), 5u);
    bool fractionalY = false, fractionalAlpha = false;
    for (size_t i = 0; i < xs.size(); ++i) {
        EXPECT_DOUBLE_EQ(xs[i], std::floor(xs[i])) << "frame " << i;
        fractionalY = fractionalY || ys[i] != std::floor(ys[i]);
        fractionalAlpha = fractionalAlpha || (alphas[i] > 0 && alphas[i] < 1);
    }
    EXPECT_TRUE(fractionalY);
    EXPECT_TRUE(fractionalAlpha);
    EXPECT_DOUBLE_EQ(card->x(), 11);
    EXPECT_DOUBLE_EQ(card->y(), 10.6);
    // A single rounded property without the tween-wide option.
    Tween::to(
        card, 160, {TweenProp("x", 20.4).rounded()},
        {.ease = Ease::linear(), .onUpdate = [&] { EXPECT_DOUBLE_EQ(card->x(), std::floor(card->x())); }});
    advance(200);
    EXPECT_DOUBLE_EQ(card->x(), 20);
}

TEST_F(TweenOverwriteTest, KillingATreeStopsEveryTweenUnderIt)
{
    auto *card = box("card", {0, 0, 100, 60}, root());
    auto *label = box("label", {0, 0, 40, 10}, card, 0xffffff);
    auto *icon = box("icon", {0, 0, 10, 10}, label, 0xffffff);
    auto *glow = new GlowFilter(QColor(0x3D8BFD), 1, 8, 8, 2);
    label->addFilter(glow);
    auto *other = box("other", {0, 0, 40, 40}, root());
    other->setPos(300, 300);
    int callbacks = 0;
    const TweenOptions counted{.onComplete = [&] { ++callbacks; }};
    Tween::to(card, 400, {{"x", 200}}, counted);
    Tween::to(label, 400, {{"alpha", 0}}, counted);
    Tween::to(icon, 400, {{"rotation", 90}}, {.delayMs = 300, .onComplete = [&] { ++callbacks; }});
    Tween::to(glow, 400, {{"strength", 6}}, counted);
    Tween::to(other, 400, {{"x", 400}}, counted);
    advance(200);
    const QPointF cardAt = card->pos();
    const qreal glowAt = glow->strength();
    Tween::killTree(card);
    EXPECT_FALSE(Tween::isTweening(card));
    EXPECT_FALSE(Tween::isTweening(label));
    EXPECT_FALSE(Tween::isTweening(icon));
    EXPECT_FALSE(Tween::isTweening(glow));
    EXPECT_TRUE(Tween::isTweening(other));
    advance(400);
    EXPECT_EQ(card->pos(), cardAt);
    EXPECT_DOUBLE_EQ(glow->strength(), glowAt);
    EXPECT_DOUBLE_EQ(icon->rotation(), 0); // it was still waiting for its delay
    EXPECT_EQ(callbacks, 1);               // only the other node's tween completed
    EXPECT_DOUBLE_EQ(other->x(), 400);
    EXPECT_TRUE(windowMatchesRender());
}

TEST_F(TweenOverwriteTest, AMisspeltPropertyFailsTheTestAndLeavesTheNodeAsItIs)
{
    auto *card = box("card", {0, 0, 40, 40}, root());
    card->setPos(100, 100);
    int completes = 0;
    TweenHandle handle;
    EXPECT_NONFATAL_FAILURE(
        handle = Tween::to(card, 300, {{"x", 300}, {"alhpa", 0}}, {.onComplete = [&] { ++completes; }}),
        "alhpa");
    EXPECT_FALSE(handle.isActive());
    advance(400);
    EXPECT_EQ(completes, 0);
    EXPECT_DOUBLE_EQ(card->x(), 100);
    EXPECT_TRUE(cardShownAt(110, 110));
}
