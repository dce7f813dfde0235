// What the touch grid looks like in the live window: a 1-px grey frame left, right and below, round
// corners that clip the header and the rows, white rows with grey lines between them and the selected
// row in its own colour.

#include "TouchGridFixture.h"

#include "assets/style/DataGridStyle.h"

#include <cmath>

using namespace grid_rows;

namespace {
// Pure red, picked to stand out against the grid's greys and white: where a sampled pixel shows
// it, the grid painted nothing there.
constexpr QRgb Backdrop = 0xFF0000;

class TouchGridFrameTest : public TouchGridFixture {
protected:
    // Runs after the fixture has set up the stage and before a test calls makeGrid, so the
    // backdrop is the older child of the root and the grid is drawn over it.
    void SetUp() override
    {
        TouchGridFixture::SetUp();
        auto *backdrop = new DisplayNode("backdrop", root());
        backdrop->graphics().beginFill(Backdrop);
        backdrop->graphics().drawRect(0, 0, 900, 560);
        backdrop->graphics().endFill();
    }

    // Compares channel by channel, so a small rounding or blending difference passes: with the
    // default 6, a red of 250 matches 255 but 248 does not. The alpha byte is ignored, which lets
    // Backdrop be written without one.
    static bool near(const QColor &a, QRgb b, int tolerance = 6)
    {
        const QColor c = QColor::fromRgb(b);
        return std::abs(a.red() - c.red()) <= tolerance && std::abs(a.green() - c.green()) <= tolerance &&
               std::abs(a.blue() - c.blue()) <= tolerance;
    }
    // Reads the pixel at a point given in the grid's own coordinates. With the grid at (40, 40), x
    // = -1 is image column 39, just left of the grid.
    QColor at(const QImage &img, const DataGridView *g, qreal x, qreal y)
    {
        return img.pixelColor(g->localToGlobal({x, y}).toPoint());
    }
};
} // namespace

TEST_F(TouchGridFrameTest, AGreyFrameShowsLeftRightAndBelowAndRoundCornersClipTheContent)
{
    const DataGridStyle &st = dataGridStyle();
    const qreal W = 600, H = 300;
    DataGridView *g = makeGrid(callHistoryColumns(), W, H);
    auto rows = std::make_shared<GridRows>();
    for (int i = 0; i < 20; ++i) // rows down past the bottom corners
        rows->append(callRow(QString::number(i), "Caller", {}));
    g->populate(rows);
    const QImage img = grabWindow();
    EXPECT_TRUE(windowMatchesRender());

    // Heights well away from the rounded corners. The frame lies outside the grid's width: column
    // -1 and column W carry it, while -2 and W + 1 already show the backdrop, which proves it is
    // one pixel wide.
    for (qreal y : {60.0, 150.0, 250.0}) {
        EXPECT_TRUE(near(at(img, g, -1, y), st.frame)) << y;
        EXPECT_TRUE(near(at(img, g, W, y), st.frame)) << y;
        EXPECT_TRUE(near(at(img, g, -2, y), Backdrop)) << y;
        EXPECT_TRUE(near(at(img, g, W + 1, y), Backdrop)) << y;
    }
    for (qreal x : {100.0, 300.0, 500.0}) {
        EXPECT_TRUE(near(at(img, g, x, H), st.frame)) << x;
        EXPECT_TRUE(near(at(img, g, x, H + 1), Backdrop)) << x;
        EXPECT_TRUE(near(at(img, g, x, 10), st.headerFill)) << x;
        EXPECT_TRUE(near(at(img, g, x, 0), st.headerFill)) << "the header covers the top edge";
    }

    // In each corner square: what lies clearly outside the rounded clip shows neither the header nor a row,
    // what lies inside it shows the grid.
    const qreal r = st.cornerRadius;
    // x0, y0 is the top left of an r by r square in one corner, and cx, cy is the centre of the
    // arc that rounds it. At the bottom right both are the same point, (W - r, H - r).
    struct Corner {
        qreal x0, y0, cx, cy;
        QRgb inside;
    } corners[] = {{0, 0, r, r, st.headerFill},
                   {W - r, 0, W - r, r, st.headerFill},
                   {0, H - r, r, H - r, st.cellFill},
                   {W - r, H - r, W - r, H - r, st.cellFill}};
    for (const Corner &c : corners) {
        SCOPED_TRACE(QString("corner %1,%2").arg(c.x0).arg(c.y0).toStdString());
        int outside = 0, inside = 0, matching = 0;
        for (int dy = 0; dy < int(r); ++dy)
            for (int dx = 0; dx < int(r); ++dx) {
                const qreal px = c.x0 + dx + 0.5, py = c.y0 + dy + 0.5;
                const qreal d = std::hypot(px - c.cx, py - c.cy);
                const QColor colour = at(img, g, px, py);
                // Points within one pixel of the arc are judged by neither branch, because
                // smoothing blends the colours there.
                if (d > r + 1) {
                    ++outside;
                    EXPECT_FALSE(near(colour, c.inside, 20)) << dx << "," << dy;
                } else if (d < r - 1) {
                    ++inside;
                    EXPECT_FALSE(near(colour, Backdrop, 60)) << dx << "," << dy;
                    matching += near(colour, c.inside, 8);
                }
            }
        // The minimum counts keep the corner check from passing on nothing, as it would if the
        // radius shrank to a few pixels.
        EXPECT_GT(outside, 5);
        EXPECT_GT(inside, 50);
        EXPECT_GT(matching, inside / 2) << "mostly the header or a row (lines and icons aside)";
    }
    shot("TouchGrid-frame");
}

TEST_F(TouchGridFrameTest, TheSelectedRowShowsInItsOwnColourInTheLiveWindow)
{
    const DataGridStyle &st = dataGridStyle();
    DataGridView *g = makeGrid(callHistoryColumns(), 600, 300);
    g->populate(list({callRow("1", "a", {}), callRow("2", "b", {}), callRow("3", "c", {})}));
    const qreal rowTop = 35;
    // Samples near the right edge of the 600 px grid. dy runs from 0 to 33 inside a row and 33 is
    // the grey line: row 1 with dy 33 reads y = 35 + 34 + 33 = 102.
    const auto rowPixel = [&](const QImage &img, int row, qreal dy) {
        return at(img, g, 590, rowTop + 34 * row + dy);
    };

    QImage img = grabWindow();
    for (int row = 0; row < 3; ++row) {
        EXPECT_TRUE(near(rowPixel(img, row, 10), st.cellFill)) << row;
        EXPECT_TRUE(near(rowPixel(img, row, 33), st.cellLine)) << row;
    }
    EXPECT_TRUE(near(at(img, g, 300, rowTop + 34 * 3 + 10), st.panel)) << "below the rows";

    tapRow(g, 1);
    // The first image is a still copy, so the window has to be grabbed again to see the selection.
    img = grabWindow();
    EXPECT_TRUE(windowMatchesRender());
    EXPECT_TRUE(near(rowPixel(img, 0, 10), st.cellFill));
    EXPECT_TRUE(near(rowPixel(img, 1, 10), st.cellSelectedFill));
    EXPECT_TRUE(near(rowPixel(img, 1, 33), st.cellSelectedLine));
    EXPECT_TRUE(near(rowPixel(img, 2, 10), st.cellFill));
    // Every cell of the row, the icon column too.
    EXPECT_TRUE(near(at(img, g, 3, rowTop + 34 + 3), st.cellSelectedFill));
    shot("TouchGrid-selected-row");
}
