#include "platform/display/BitmapNode.h"
#include "platform/display/DisplayNode.h"
#include "platform/display/Stage.h"
#include "platform/display/TextNode.h"

#include <gtest/gtest.h>

TEST(GraphicsTest, CornersGradientsAndRepeatingBitmapFills)
{
    Stage stage(100, 100);
    auto *corner = new DisplayNode({}, stage.root());
    corner->graphics().beginFill(0xffffff);
    corner->graphics().drawRoundRectComplex(0, 0, 40, 40, 20, 0, 0, 8); // tl round, tr square, br small
    auto *grad = new DisplayNode({}, stage.root());
    grad->setPos(50, 0);
    grad->graphics().beginVerticalGradientFill({0xff0000, 0x0000ff}, {1, 1}, {0, 255}, 0, 40);
    grad->graphics().drawRect(0, 0, 40, 40);
    QImage checker(2, 1, QImage::Format_ARGB32_Premultiplied);
    checker.setPixel(0, 0, qRgb(0, 255, 0));
    checker.setPixel(1, 0, qRgb(0, 0, 0));
    auto *tiles = new DisplayNode({}, stage.root());
    tiles->setPos(0, 50);
    tiles->graphics().beginBitmapFill(checker, true);
    tiles->graphics().drawRect(0, 0, 10, 10);

    const QImage img = stage.render();
    EXPECT_EQ(img.pixelColor(2, 2).alpha(), 0);    // cut by the 20 px top-left radius
    EXPECT_EQ(img.pixelColor(39, 0).alpha(), 255); // square top-right
    EXPECT_EQ(img.pixelColor(0, 39).alpha(), 255); // square bottom-left
    EXPECT_EQ(img.pixelColor(39, 39).alpha(), 0);  // bottom-right radius 8
    EXPECT_EQ(img.pixelColor(20, 20).alpha(), 255);
    const QColor top = img.pixelColor(70, 0), bottom = img.pixelColor(70, 39);
    EXPECT_GT(top.red(), 240);
    EXPECT_LT(top.blue(), 15);
    EXPECT_GT(bottom.blue(), 240);
    EXPECT_LT(bottom.red(), 15);
    EXPECT_EQ(img.pixelColor(0, 55), img.pixelColor(4, 55)); // the bitmap repeats
    EXPECT_NE(img.pixelColor(0, 55), img.pixelColor(1, 55));
    // A fill that does not repeat shows the picture once.
    tiles->graphics().clear();
    tiles->graphics().beginBitmapFill(checker, false);
    tiles->graphics().drawRect(0, 0, 10, 10);
    const QImage once = stage.render();
    EXPECT_EQ(once.pixelColor(0, 50), QColor(0, 255, 0));
    EXPECT_EQ(once.pixelColor(2, 50).alpha(), 0);
    EXPECT_EQ(once.pixelColor(0, 51).alpha(), 0);
    // Radii too big for the box are limited, never crossed.
    DisplayNode tight;
    tight.graphics().beginFill(0);
    tight.graphics().drawRoundRectComplex(0, 0, 10, 4, 50, 50, 50, 50);
    EXPECT_EQ(tight.contentBounds(), QRectF(0, 0, 10, 4));
}

TEST(GraphicsTest, BitmapsSmoothingAndHits)
{
    QImage img(4, 4, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent); // a fully transparent bitmap still takes the pointer on its box
    Stage stage(50, 50);
    auto *bm = new BitmapNode(img, "bm", stage.root());
    bm->setPos(10, 10);
    EXPECT_EQ(stage.hitTarget({12, 12}), bm);
    EXPECT_EQ(stage.hitTarget({15, 15}), nullptr);
    bm->setWidth(8); // scales the picture
    EXPECT_EQ(stage.hitTarget({17, 12}), bm);
    bm->setSmoothing(true);
    EXPECT_TRUE(bm->smoothing());
    // A line counts for hits along its stroke only.
    auto *line = new DisplayNode("line", stage.root());
    line->graphics().lineStyle(2, 0xffffff);
    line->graphics().moveTo(0, 40);
    line->graphics().lineTo(50, 40);
    EXPECT_EQ(stage.hitTarget({25, 40}), line);
    EXPECT_EQ(stage.hitTarget({25, 45}), nullptr);
    // A text box takes the pointer anywhere in its box, between the letters too.
    auto *t = new TextNode("t", stage.root());
    t->setText("i  i");
    t->setAutoSize(TextNode::AutoSize::Left);
    t->setPos(20, 0);
    EXPECT_EQ(stage.hitTarget({20 + t->width() / 2, t->height() / 2}), t);
    EXPECT_EQ(stage.hitTarget({20 + t->width() + 1, 2}), nullptr);
}
