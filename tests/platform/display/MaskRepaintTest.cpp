// A masked node repaints in the live window whenever its clip changes: the mask moves or scales, the
// mask's children move, come or go, or the masked node moves under a mask that stays.

#include "support/DisplayFixture.h"

#include <functional>

namespace {
DisplayNode *box(const QString &name, QRectF r, QRgb rgb, DisplayNode *parent)
{
    auto *n = new DisplayNode(name, parent);
    n->graphics().beginFill(rgb);
    n->graphics().drawRect(r.x(), r.y(), r.width(), r.height());
    n->graphics().endFill();
    return n;
}

constexpr QRgb kContent = 0xE0524A;

class MaskRepaintTest : public DisplayFixture {
protected:
    bool shows(const QImage &img, int x, int y) { return img.pixelColor(x, y) == QColor(kContent); }
};
} // namespace

TEST_F(MaskRepaintTest, LiveWindowFollowsEveryChangeOfTheClip)
{
    auto *content = box("content", {0, 0, 400, 300}, kContent, root());
    content->setPos(20, 20);
    auto *mask = box("mask", {0, 0, 40, 40}, 0xffffff, root());
    mask->setPos(40, 40);
    auto *piece = box("piece", {0, 0, 20, 20}, 0xffffff, mask); // part of the mask's shape
    piece->setPos(100, 0);
    content->setMask(mask);
    ASSERT_TRUE(windowMatchesRender());
    ASSERT_TRUE(shows(grabWindow(), 50, 50));
    ASSERT_TRUE(shows(grabWindow(), 145, 45));

    DisplayNode *added = nullptr;
    struct Step {
        const char *what;
        std::function<void()> change;
        QPoint shown, hidden; // stage pixels the clip now lets through, and one it no longer does
    };
    const std::vector<Step> steps{
        {"the mask moves", [&] { mask->setPos(200, 100); }, {210, 110}, {50, 50}},
        {"the mask scales", [&] { mask->setScaleX(2); }, {270, 110}, {310, 110}},
        {"a part of the mask moves", [&] { piece->setY(120); }, {405, 225}, {405, 105}},
        {"a part is added to the mask",
         [&] {
             added = box("added", {0, 0, 10, 10}, 0xffffff, mask);
             added->setPos(-60, -50);
         },
         {85, 55},
         {150, 55}},
        {"a part leaves the mask", [&] { delete mask->removeChild(added); }, {210, 110}, {85, 55}},
        {"a part of the mask is redrawn", [&] { piece->graphics().clear(); }, {210, 110}, {405, 225}},
        {"the masked node moves under the still mask",
         [&] { content->setPos(230, 20); },
         {250, 110},
         {210, 110}},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_TRUE(windowMatchesRender());
        const QImage live = grabWindow();
        EXPECT_TRUE(shows(live, step.shown.x(), step.shown.y()));
        EXPECT_FALSE(shows(live, step.hidden.x(), step.hidden.y()));
    }
}
