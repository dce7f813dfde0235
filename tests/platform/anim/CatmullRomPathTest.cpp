/*
 * Checks a curve built from a list of points through its two lookups: knotProgress turns a point's
 * index into a fraction of the walk, and pointAt turns a fraction into a position. Feeding the
 * first into the second must give back the original points. A second test covers paths with too
 * few distinct points and fractions outside 0 to 1.
 */
#include "platform/anim/CatmullRomPath.h"

#include <gtest/gtest.h>

#include <QLineF>

#include <vector>

TEST(CatmullRomPathTest, PassesThroughEveryPointSmoothly)
{
    const std::vector<QList<QPointF>> cases{
        {{0, 0}, {100, 0}, {100, 100}, {0, 100}},
        {{5, 5}, {300, 40}, {310, 45}, {-80, 200}, {0, 0}}, // uneven spacing, a sharp turn, back home
        {{0, 0}, {0, 0}, {50, 50}, {50, 50}, {100, 0}},     // repeated points
        {{10, 20}, {30, 40}},
    };
    for (const QList<QPointF> &points : cases) {
        SCOPED_TRACE(points.size());
        const CatmullRomPath path(points);
        EXPECT_DOUBLE_EQ(path.knotProgress(0), 0);
        EXPECT_DOUBLE_EQ(path.knotProgress(path.count() - 1), 1);
        for (int i = 0; i < points.size(); ++i) {
            const QPointF at = path.pointAt(path.knotProgress(i));
            EXPECT_NEAR(at.x(), points[i].x(), 1e-9) << "point " << i;
            EXPECT_NEAR(at.y(), points[i].y(), 1e-9) << "point " << i;
            if (i > 0) {
                // Not strictly greater, because repeated points have no distance between them and
                // may share one progress value.
                EXPECT_GE(path.knotProgress(i), path.knotProgress(i - 1));
            }
        }
        // Continuous: a thousandth of the walk never jumps far.
        double length = 0;
        for (int i = 1; i < points.size(); ++i)
            length += QLineF(points[i - 1], points[i]).length();
        // The bound is three times the average chord step: the first case is 300 long, so a step
        // must stay under 0.9.
        for (int k = 1; k <= 1000; ++k)
            EXPECT_LT(QLineF(path.pointAt((k - 1) / 1000.0), path.pointAt(k / 1000.0)).length(),
                      length / 1000.0 * 3 + 1e-9)
                << "at " << k;
    }
}

TEST(CatmullRomPathTest, DegenerateInputs)
{
    EXPECT_EQ(CatmullRomPath({}).pointAt(0.5), QPointF());
    EXPECT_EQ(CatmullRomPath({{3, 4}}).pointAt(0.7), QPointF(3, 4));
    const CatmullRomPath still({{3, 4}, {3, 4}});
    EXPECT_EQ(still.pointAt(0.0), QPointF(3, 4));
    EXPECT_EQ(still.pointAt(1.0), QPointF(3, 4));
    EXPECT_DOUBLE_EQ(CatmullRomPath({{0, 0}}).knotProgress(5), 0);
    // Eases that overshoot walk a little beyond the ends instead of stopping dead.
    const CatmullRomPath line({{0, 0}, {100, 0}});
    // The walk carries on in a straight line past the end: 100 plus a tenth of 100 gives 110.
    EXPECT_NEAR(line.pointAt(1.1).x(), 110, 1e-9);
    EXPECT_NEAR(line.pointAt(-0.1).x(), -10, 1e-9);
}
