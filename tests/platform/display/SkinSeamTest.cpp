// Skin pieces that snap to whole pixels meet without a seam wherever their skin stands, also at
// fractional positions in the live window.

#include "support/DisplayFixture.h"

namespace {
constexpr QRgb kSkin = 0x2FB36B;

// A left cap, a one-pixel stretch scaled to width and a right cap drawn left of its origin.
DisplayNode *skin(DisplayNode *parent, qreal width, bool snapping)
{
    auto *s = new DisplayNode("skin", parent);
    auto piece = [&](const QString &name, QRectF r) {
        auto *p = new DisplayNode(name, s);
        p->graphics().beginFill(kSkin);
        p->graphics().drawRect(r.x(), r.y(), r.width(), r.height());
        p->graphics().endFill();
        p->setPixelSnapping(snapping);
        return p;
    };
    piece("mcLeft", {0, 0, 8, 30});
    auto *stretch = piece("mcStretch", {0, 0, 1, 30});
    stretch->setX(8);
    stretch->setScaleX(width - 16);
    piece("mcRight", {-8, 0, 8, 30})->setX(width);
    return s;
}

class SkinSeamTest : public DisplayFixture {};
} // namespace

TEST_F(SkinSeamTest, SnappedPiecesMeetWithoutASeamAtFractionalPositions)
{
    for (const qreal fraction : {0.5, 0.25, 0.75, 0.3}) {
        SCOPED_TRACE(fraction);
        auto *snapped = skin(root(), 100, true);
        snapped->setPos(40 + fraction, 40 + fraction);
        auto *loose = skin(root(), 100, false);
        loose->setPos(40 + fraction, 100 + fraction);
        const QImage live = grabWindow();
        const int y = 55;
        auto row = [&](int top) {
            int partial = 0;
            for (int x = 43; x < 138; ++x)
                partial += live.pixelColor(x, top) != QColor(kSkin);
            return partial;
        };
        EXPECT_EQ(row(y), 0) << "a seam in the snapped skin";
        EXPECT_GT(row(y + 60), 0) << "the unsnapped skin was expected to show its seams";
        EXPECT_TRUE(windowMatchesRender());
        delete snapped;
        delete loose;
    }
}
