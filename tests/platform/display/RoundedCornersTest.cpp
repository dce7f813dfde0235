// drawRoundRectComplex keeps each corner as round as the two sides it touches allow: one big corner
// beside square ones keeps its full radius; corners shrink only when a side cannot hold both of its own.

#include "support/DisplayFixture.h"

#include <cmath>

namespace {
class RoundedCornersTest : public DisplayFixture {};
} // namespace

TEST_F(RoundedCornersTest, EachCornerIsLimitedByTheSidesItTouches)
{
    struct Case {
        const char *what;
        qreal w, h, tl, tr, bl, br; // as asked
        qreal rtl, rtr, rbl, rbr;   // as drawn
    };
    const std::vector<Case> cases{
        {"radii that fit", 40, 40, 20, 0, 0, 8, 20, 0, 0, 8},
        {"a corner as tall as a short side", 120, 20, 20, 0, 0, 0, 20, 0, 0, 0},
        {"a button's left cap", 8, 32, 8, 0, 8, 0, 8, 0, 8, 0},
        {"a big corner beside small ones", 100, 40, 40, 10, 0, 10, 40, 10, 0, 10},
        {"a side too short for its corners", 100, 40, 30, 30, 30, 30, 20, 20, 20, 20},
        {"far too big everywhere", 10, 4, 50, 50, 50, 50, 2, 2, 2, 2},
        {"negative radii are square", 40, 40, -5, 0, 0, 0, 0, 0, 0, 0},
    };
    const QColor fill(0xFFFFFF), back(0x151B23);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto *n = new DisplayNode("shape", root());
        n->setPos(50, 50);
        n->graphics().beginFill(fill.rgb());
        n->graphics().drawRoundRectComplex(0, 0, c.w, c.h, c.tl, c.tr, c.bl, c.br);
        n->graphics().endFill();
        const QImage live = grabWindow();
        // Along each corner's diagonal the edge lies r(1 - 1/sqrt 2) in from the corner: a pixel 1.5 px
        // further in is filled, one 1.5 px short of it is not.
        struct Corner {
            qreal r, x, y, dx, dy;
        };
        const Corner corners[] = {{c.rtl, 50, 50, 1, 1},
                                  {c.rtr, 50 + c.w, 50, -1, 1},
                                  {c.rbl, 50, 50 + c.h, 1, -1},
                                  {c.rbr, 50 + c.w, 50 + c.h, -1, -1}};
        for (const Corner &k : corners) {
            const qreal edge = k.r * (1 - M_SQRT1_2);
            auto pixel = [&](qreal in) {
                // the pixel whose centre lies `in` px from the corner along the diagonal
                return live.pixelColor(int(std::floor(k.x + k.dx * in)), int(std::floor(k.y + k.dy * in)));
            };
            EXPECT_EQ(pixel(edge + 1.5), fill) << "corner " << k.x << "," << k.y << " radius " << k.r;
            if (k.r >= 4)
                EXPECT_EQ(pixel(edge - 1.5), back) << "corner " << k.x << "," << k.y << " radius " << k.r;
        }
        EXPECT_TRUE(windowMatchesRender());
        delete n;
    }
}
