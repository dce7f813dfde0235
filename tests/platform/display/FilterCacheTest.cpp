// A filtered or cached node keeps its image while it only moves or fades (or its ancestors do) and
// makes it again, once, when something it shows changes; the live window stays as right as render().

#include "support/DisplayFixture.h"

#include "platform/display/DropShadowFilter.h"
#include "platform/display/GlowFilter.h"
#include "platform/display/InputTextNode.h"
#include "platform/display/TextNode.h"

#include <functional>

namespace {
// Counts how often the filter really runs, which pixels alone can't show: a needless rerun would
// give the same picture. The counter is mutable because apply() is const.
class CountedGlow : public GlowFilter {
public:
    using GlowFilter::GlowFilter;
    void apply(QImage &img) const override
    {
        ++runs;
        GlowFilter::apply(img);
    }
    mutable int runs = 0;
};

// Counts calls of paintContent() in the same way, so that a test can tell a cached image drawn
// again from one whose content was painted afresh.
class CountedPaint : public DisplayNode {
public:
    using DisplayNode::DisplayNode;
    void paintContent(QPainter *p) const override
    {
        ++paints;
        DisplayNode::paintContent(p);
    }
    mutable int paints = 0;
};

// Makes a filled rectangle in the node's own coordinates, with its origin at r's corner; callers
// place it afterwards with setPos(). Its fill is ended, so a later drawRect() on the same graphics
// has no fill running.
DisplayNode *box(const QString &name, QRectF r, QRgb rgb, DisplayNode *parent)
{
    auto *n = new DisplayNode(name, parent);
    n->graphics().beginFill(rgb);
    n->graphics().drawRect(r.x(), r.y(), r.width(), r.height());
    n->graphics().endFill();
    return n;
}

class FilterCacheTest : public DisplayFixture {};
} // namespace

// Each step is measured by the difference in the filter's run count across one live paint. The
// picture is then compared with render(), so that a reused image also has to be the right one.
TEST_F(FilterCacheTest, FilteredImageIsReusedUntilItsContentChanges)
{
    auto *holder = new DisplayNode("holder", root());
    holder->setPos(40, 40);
    auto *panel = box("panel", {0, 0, 200, 120}, 0xFFFFFF, holder);
    panel->setPos(30, 30);
    auto *label = new TextNode("txtLabel", panel);
    label->setColor(QColor(0x1E2631));
    label->setAutoSize(TextNode::AutoSize::Left);
    label->setText("Caller");
    label->setPos(10, 10);
    auto *dot = box("dot", {0, 0, 12, 12}, 0x2FB36B, panel);
    dot->setPos(150, 80);
    auto *glow = new CountedGlow(QColor(0x3D8BFD), 1, 12, 12, 2);
    panel->addFilter(glow);
    ASSERT_TRUE(windowMatchesRender(8));
    // One run has to serve both pictures that windowMatchesRender() compares: the window and
    // render() share the filtered image.
    ASSERT_EQ(glow->runs, 1);

    struct Step {
        const char *what;
        std::function<void()> change;
        int runs; // filter runs it costs
    };
    // The steps build on one another and their order matters. For example, the dot is already
    // hidden when its drawing changes, so that step expects a run for the changed content even
    // though the dot itself doesn't show.
    const std::vector<Step> steps{
        {"the node moves", [&] { panel->setPos(60.4, 50.7); }, 0},
        {"the node fades", [&] { panel->setAlpha(0.5); }, 0},
        {"the node's ancestor moves", [&] { holder->setPos(100, 80); }, 0},
        {"the node's ancestor fades", [&] { holder->setAlpha(0.7); }, 0},
        {"nothing", [] {}, 0},
        {"a text inside changes", [&] { label->setText("Caller 2"); }, 1},
        {"a part inside moves", [&] { dot->setX(120); }, 1},
        {"a part inside fades", [&] { dot->setAlpha(0.5); }, 1},
        {"a part inside hides", [&] { dot->setVisible(false); }, 1},
        {"a part is added",
         [&] {
             box("added", {0, 0, 10, 10}, 0xE0524A, panel)->setPos(5, 90);
         },
         1},
        {"a drawing inside changes", [&] { dot->graphics().drawRect(0, 20, 5, 5); }, 1},
        {"the filter changes", [&] { glow->setStrength(3); }, 1},
        {"the node scales", [&] { panel->setScaleX(1.2); }, 1},
        {"it moves and fades again",
         [&] {
             panel->setPos(10, 10);
             panel->setAlpha(1);
         },
         0},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        // Taken before the change, so that runs made at once by a setter and runs made by the next
        // paint both count towards the step.
        const int before = glow->runs;
        step.change();
        const QImage live = grabWindow();
        shot(QStringLiteral("filter-cache-%1").arg(QString::fromLatin1(step.what).replace(' ', '-')));
        // Checked before windowMatchesRender() paints again, so the count belongs to the step's
        // own grab.
        EXPECT_EQ(glow->runs - before, step.runs);
        EXPECT_TRUE(windowMatchesRender(8));
        // The glow is there, around the panel where it stands now.
        const QPointF topLeft = panel->localToGlobal({0, 0});
        // One pixel left of the panel, 40 px down its side. After the first step the panel stands
        // at 40 + 60.4 = 100.4 and 40 + 50.7 = 90.7, which gives pixel (99, 130). The glow
        // 0x3D8BFD has red 61 and blue 253; the margin of 25 leaves room for fading, down to 0.5 *
        // 0.7 = 0.35 of full alpha.
        const QColor halo = live.pixelColor(int(topLeft.x()) - 1, int(topLeft.y()) + 40);
        EXPECT_GT(halo.blue(), halo.red() + 25) << "no glow left of the panel";
    }
}

// Two images lie inside each other here: the badge's glow is part of the picture that the card's
// shadow is made from. A change of the inner one must therefore also renew the outer one.
TEST_F(FilterCacheTest, NestedFiltersAndFieldsRedrawTheImagesAroundThem)
{
    auto *card = box("card", {0, 0, 300, 160}, 0x1E2631, root());
    card->setPos(50, 50);
    auto *cardShadow = new DropShadowFilter(4, 90, Qt::black, 0.5, 12, 12);
    card->addFilter(cardShadow);
    auto *badge = box("badge", {0, 0, 30, 30}, 0xFFFFFF, card);
    badge->setPos(20, 20);
    auto *badgeGlow = new CountedGlow(QColor(0x2FB36B), 1, 8, 8, 2);
    badge->addFilter(badgeGlow);
    auto *field = new InputTextNode("field", card);
    field->setPos(20, 100);
    field->setWidth(200);
    ASSERT_TRUE(windowMatchesRender(8));

    // The inner filter changes: the card's image shows the new glow.
    badgeGlow->setColor(QColor(0xE0524A));
    EXPECT_TRUE(windowMatchesRender(8));
    // The badge's left edge is at x = 50 + 20 = 70 and its middle at y = 85, so this is the glow
    // two pixels outside it. The old green glow has red 47 and green 179, the new one red 224 and
    // green 82: a stale card image fails the next check.
    const QColor halo = grabWindow().pixelColor(50 + 20 - 2, 50 + 35);
    EXPECT_GT(halo.red(), halo.green() + 40);
    // The card moving keeps both images.
    const int runs = badgeGlow->runs;
    card->setPos(80, 60);
    EXPECT_TRUE(windowMatchesRender(8));
    EXPECT_EQ(badgeGlow->runs, runs);
    // Typing into a field inside a filtered card shows.
    clickOn(field);
    type("1001");
    EXPECT_EQ(field->text(), "1001");
    EXPECT_TRUE(windowMatchesRender(8, 40)); // the caret may blink between the two pictures
}

// The counter sits on a child of the cached node, since it is the child's painting that the cache
// must save.
TEST_F(FilterCacheTest, CachedBitmapIsDrawnOnceWhileItMoves)
{
    auto *cached = new DisplayNode("cached", root());
    auto *inside = new CountedPaint("inside", cached);
    inside->graphics().beginFill(0x3D8BFD);
    inside->graphics().drawRoundRect(0, 0, 120, 80, 16);
    inside->graphics().endFill();
    cached->setCacheAsBitmap(true);
    cached->setPos(20, 20);
    ASSERT_TRUE(windowMatchesRender(8));
    // Read after the first comparison, so the paints that fill the cache are not counted.
    const int paints = inside->paints;
    for (int i = 1; i <= 10; ++i) {
        // The steps of 13.3 and 7.1 px put the node on fractional positions as well, and alpha
        // falls from 0.95 to 0.5; neither may cost a repaint of the content.
        cached->setPos(20 + 13.3 * i, 20 + 7.1 * i);
        cached->setAlpha(1 - 0.05 * i);
        grabWindow();
    }
    EXPECT_EQ(inside->paints, paints);
    EXPECT_TRUE(windowMatchesRender(8));
    inside->setScaleY(0.5);
    grabWindow();
    // Read before the last windowMatchesRender(), so that the one extra paint is the one the grab
    // caused.
    EXPECT_EQ(inside->paints, paints + 1);
    EXPECT_TRUE(windowMatchesRender(8));
}

TEST_F(FilterCacheTest, AFilteredPartShowsWhollyInsideACachedHolder)
{
    // A tooltip-like holder on a light panel: cached, its back drawn with a shadow that reaches below the
    // holder's own shapes.
    box("panel", {0, 0, 640, 480}, 0xF4F6F8, root());
    auto *holder = new DisplayNode("holder", root());
    holder->setCacheAsBitmap(true);
    // The half pixel makes the cached image lie between whole pixels, where a wrongly rounded edge
    // would differ from render().
    holder->setPos(100.5, 100.5);
    auto *back = box("back", {0, 0, 120, 30}, 0xFFFFFF, holder);
    auto *shadow = new DropShadowFilter(4, 90, Qt::black, 0.8, 8, 8);
    back->addFilter(shadow);
    EXPECT_TRUE(windowMatchesRender(8));
    // Looks below the back's lower edge, in a column near its middle. The panel's green is 246 and
    // the white back's is 255, so a value under 224 can only come from the shadow. With a distance
    // of 4 the shadow's shape ends at 100.5 + 30 + 4 = 134.5, and its blur carries it on to row
    // 135 for dy = 5.
    auto darkBelow = [&](int dy) {
        return grabWindow().pixelColor(160, int(holder->y()) + 30 + dy).green() < 0xF4 - 20;
    };
    for (int dy : {1, 3, 5})
        EXPECT_TRUE(darkBelow(dy)) << dy << " px below";
    // A wider reach of the inner filter widens what the holder shows.
    shadow->setDistance(10);
    EXPECT_TRUE(windowMatchesRender(8));
    EXPECT_TRUE(darkBelow(10));
}
