/*
 * Checks that the content size is the outer size less the paddings, and that maximising drops them
 * once the outer size is set again.
 */
#include "data/WindowData.h"

#include <gtest/gtest.h>

TEST(WindowDataTest, ContentSizeFollowsPaddingsAndMaximisedState)
{
    WindowData bare(QString(), 915, 629, 0, 0, 0, 0);
    EXPECT_EQ(bare.appWidth(), 915);
    EXPECT_EQ(bare.appHeight(), 629);

    WindowData w(QStringLiteral("normal"), 400, 300);
    // The default paddings take 14 from each dimension: 400 gives 386, 300 gives 286.
    EXPECT_EQ(w.appWidth(), 386);
    EXPECT_EQ(w.appHeight(), 286);
    EXPECT_EQ(w.cornerRad(), 20);
    EXPECT_EQ(w.shadowBlur(), 200);
    w.isMaximized = true;
    EXPECT_EQ(w.appWidth(), 386); // only the next outer size takes it into account
    w.setWinWidth(400);
    w.setWinHeight(300);
    EXPECT_EQ(w.appWidth(), 400);
    EXPECT_EQ(w.appHeight(), 300);
}
