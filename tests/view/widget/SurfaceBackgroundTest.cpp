// The themed background of a surface as it shows in the live window: the theme picture in a rounded
// clip with a soft inner shadow, drawn once both sizes are known.

#include "assets/style/BGStyle.h"
#include "data/ThemeData.h"
#include "model/AssetModel.h"
#include "platform/display/BitmapNode.h"
#include "platform/display/GlowFilter.h"
#include "support/DisplayFixture.h"
#include "view/widget/BGView.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QSignalSpy>

namespace {
// Places a BGView at (20, 20) on the stage and compares single pixels of the grabbed window with
// the picture's colour and the stage's. The fixture registers a 400 by 300 picture with AssetModel
// before the view is made. A test then calls initialize() with a corner radius and a shadow blur
// and sets a width and a height, in either order. Sample points are given in the panel's own
// coordinates, and at() adds the offset.
constexpr QRgb kPicture = 0xC8D2DC;

// A flat picture: whatever is not this colour inside the panel is the shadow.
QImage picture(int w, int h)
{
    // The fill is fully opaque, so premultiplying leaves the channels as they are and exact
    // comparisons hold. kPicture itself has no alpha byte, which is why the tests pass it through
    // QColor::fromRgb before comparing it with a pixel.
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor::fromRgb(kPicture));
    return img;
}

int grey(QRgb c)
{
    return (qRed(c) + qGreen(c) + qBlue(c)) / 3;
}

class SurfaceBackgroundTest : public DisplayFixture {
protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        // Registered before the view is built, so the picture is there whenever the view asks for
        // it.
        AssetModel::getInstance().addThemeAsset(ThemeData::ASSET_MAIN_BG, picture(400, 300));
        bg = new BGView(root());
        bg->setPos(20, 20);
    }
    void TearDown() override
    {
        // AssetModel outlives the test, so without this reset the picture would still be
        // registered for the next one.
        AssetModel::getInstance().reset();
        DisplayFixture::TearDown();
    }
    // Adds the panel's offset of 20, so small negative coordinates reach the stage beside the
    // panel: y = -5 reads row 15 of the image.
    QRgb at(const QImage &img, int x, int y) const { return img.pixel(20 + x, 20 + y); }
    QRgb stageColour() const { return QColor::fromRgb(Style::Slate900).rgb(); }

    BGView *bg = nullptr;
};
} // namespace

TEST_F(SurfaceBackgroundTest, StylePinsTheShadow)
{
    EXPECT_EQ(bgStyle().shadow, 0x000000u);
    EXPECT_EQ(bgStyle().shadowAlpha, 0.5);
    EXPECT_EQ(bgStyle().shadowStrength, 1);
    bg->initialize(16, 12);
    auto *glow = bg->shadowLayer()->filterOf<GlowFilter>();
    ASSERT_NE(glow, nullptr);
    EXPECT_TRUE(glow->inner());
    EXPECT_TRUE(glow->knockout());
    // The second argument of initialize() arrives here as the blur in both directions.
    EXPECT_EQ(glow->blurX(), 12);
    EXPECT_EQ(glow->blurY(), 12);
    EXPECT_EQ(bg->childIndex(bg->shadowLayer()), bg->numChildren() - 1) << "the shadow lies on top";
}

TEST_F(SurfaceBackgroundTest, RoundedCornersAndAnInnerShadowInTheLiveWindow)
{
    bg->initialize(16, 12);
    bg->setCurWidth(300);
    bg->setCurHeight(200);
    const QImage live = grabWindow();
    shot("background-rounded");

    // Outside the rounded corners the stage shows; just inside them the picture does.
    for (QPoint corner : {QPoint(1, 1), QPoint(298, 1), QPoint(1, 198), QPoint(298, 198)}) {
        // Packs the point into one number for the failure message: (298, 1) reads 298001.
        SCOPED_TRACE(corner.x() * 1000 + corner.y());
        EXPECT_EQ(at(live, corner.x(), corner.y()), stageColour());
    }
    EXPECT_NE(at(live, 8, 8), stageColour());
    // The middle is the picture, untouched.
    EXPECT_EQ(at(live, 150, 100), QColor::fromRgb(kPicture).rgb());
    // The shadow darkens the edges and fades inwards.
    const int edge = grey(at(live, 0, 100)), near = grey(at(live, 4, 100)), deep = grey(at(live, 40, 100));
    // The picture's grey is (200 + 210 + 220) / 3 = 210, so an edge pixel has to be below 180. The
    // samples lie 0, 4 and 40 pixels in, and at 40 the shadow has run out and the grey is 210
    // again.
    EXPECT_LT(edge, grey(kPicture) - 30);
    EXPECT_LT(edge, near);
    EXPECT_LT(near, deep);
    EXPECT_EQ(deep, grey(kPicture));
    EXPECT_LT(grey(at(live, 150, 0)), grey(kPicture) - 30) << "along the top as well";
    EXPECT_LT(grey(at(live, 150, 199)), grey(kPicture) - 30) << "and the bottom";
    EXPECT_LT(grey(at(live, 299, 100)), grey(kPicture) - 30) << "and the right";
    // Nothing of the shadow layer's own fill shows (it is knocked out), nor anything outside the panel.
    EXPECT_EQ(at(live, 320, 100), stageColour());
    EXPECT_EQ(at(live, 150, -5), stageColour());
    EXPECT_TRUE(windowMatchesRender());
}

TEST_F(SurfaceBackgroundTest, SquareCornersWithoutShadowShowThePlainPicture)
{
    bg->initialize(0, 0);
    bg->setCurWidth(300);
    bg->setCurHeight(200);
    const QImage live = grabWindow();
    shot("background-square");
    const QRgb pic = QColor::fromRgb(kPicture).rgb();
    // A 300 by 200 panel ends at pixel 299 across and 199 down. With radius 0 even the corner
    // pixels belong to the picture, and 300 and 200 below are the first ones outside.
    for (QPoint p : {QPoint(0, 0), QPoint(299, 0), QPoint(0, 199), QPoint(299, 199), QPoint(150, 100)}) {
        SCOPED_TRACE(p.x() * 1000 + p.y());
        EXPECT_EQ(at(live, p.x(), p.y()), pic);
    }
    EXPECT_EQ(at(live, 300, 100), stageColour());
    EXPECT_EQ(at(live, 100, 200), stageColour());
    EXPECT_TRUE(windowMatchesRender());
}

TEST_F(SurfaceBackgroundTest, ThePictureShowsAtItsOwnSizeAndNothingBeyondIt)
{
    bg->initialize(0, 0);
    bg->setCurWidth(500);
    bg->setCurHeight(400);
    const QImage live = grabWindow();
    EXPECT_EQ(at(live, 399, 299), QColor::fromRgb(kPicture).rgb());
    // Inside the 500 by 400 panel but past the picture's 400 pixels, so the stage shows through:
    // the picture is neither stretched nor repeated.
    EXPECT_EQ(at(live, 450, 100), stageColour());
    EXPECT_EQ(at(live, 100, 350), stageColour());
    EXPECT_EQ(bg->picture()->scaleX(), 1);
    EXPECT_EQ(bg->picture()->scaleY(), 1);
}

TEST_F(SurfaceBackgroundTest, NothingShowsUntilBothSizesAreSetAndSameSizesRedrawNothing)
{
    bg->initialize(16, 12);
    bg->setCurWidth(300);
    EXPECT_EQ(at(grabWindow(), 150, 100), stageColour()) << "a width alone draws nothing";
    bg->setCurHeight(200);
    EXPECT_EQ(at(grabWindow(), 150, 100), QColor::fromRgb(kPicture).rgb());

    // Attached after the first drawing has been grabbed, so that repaint is not counted.
    QSignalSpy repaints(stage().scene(), &QGraphicsScene::changed);
    bg->setCurWidth(300);
    bg->setCurHeight(200);
    // QGraphicsScene reports changes later, not inside the setters, so the window is grabbed
    // before the count is read.
    grabWindow();
    EXPECT_EQ(repaints.count(), 0) << "an unchanged size redraws nothing";

    // The height is already known, so one setter is enough to redraw. The right edge moves from
    // 299 to 199, which leaves x = 250 on the bare stage.
    bg->setCurWidth(200);
    const QImage live = grabWindow();
    EXPECT_EQ(at(live, 250, 100), stageColour()) << "a changed width redraws at once";
    EXPECT_LT(grey(at(live, 199, 100)), grey(kPicture) - 30) << "with the shadow on its new edge";
    EXPECT_TRUE(windowMatchesRender());
}

TEST_F(SurfaceBackgroundTest, SizesGivenBeforeTheLayersCount)
{
    bg->setCurWidth(300);
    bg->setCurHeight(200);
    // No size is set after this call, so initialize() itself has to draw with the sizes kept from
    // before.
    bg->initialize(0, 0);
    EXPECT_EQ(at(grabWindow(), 150, 100), QColor::fromRgb(kPicture).rgb());
}

TEST_F(SurfaceBackgroundTest, ClearLeavesItEmptyForGood)
{
    bg->initialize(16, 12);
    bg->setCurWidth(300);
    bg->setCurHeight(200);
    bg->clear();
    EXPECT_EQ(bg->numChildren(), 0);
    EXPECT_EQ(bg->picture(), nullptr);
    EXPECT_EQ(bg->shadowLayer(), nullptr);
    EXPECT_EQ(bg->clip(), nullptr);
    // New sizes and a direct redraw() would normally paint. After clear() the layers are null, so
    // these calls must neither touch them nor build new ones.
    bg->setCurWidth(350);
    bg->setCurHeight(250);
    bg->redraw();
    const QImage live = grabWindow();
    EXPECT_EQ(at(live, 150, 100), stageColour());
    // At the left edge, where a remaining shadow would be darkest.
    EXPECT_EQ(at(live, 0, 100), stageColour());
    EXPECT_EQ(clock().pendingCount(), 0);
}
