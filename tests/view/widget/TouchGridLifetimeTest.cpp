// The touch grid's end in every phase a person can leave it in: clear (or the grid's deletion) during a
// press, a drag, a throw, a marquee or a header hover leaves nothing that runs or frees twice.

#include "TouchGridFixture.h"

using namespace grid_rows;

namespace {
class TouchGridLifetimeTest : public TouchGridFixture {
protected:
    GridRowList manyRows(int n)
    {
        auto rows = std::make_shared<GridRows>();
        for (int i = 0; i < n; ++i)
            rows->append(mailboxRow(i % 2 ? "FAX" : "VOICEMAIL", i % 3 ? "read" : "unread",
                                    QStringLiteral("A caller with a rather long name, number %1").arg(i)));
        return rows;
    }
    void flick(DataGridView *g)
    {
        const QPointF start = g->localToGlobal({400, 380});
        press(start);
        for (int step = 1; step <= 6; ++step) {
            advance(16);
            move(start - QPointF(0, 50 * step));
        }
        release(start - QPointF(0, 300));
    }
};
} // namespace

TEST_F(TouchGridLifetimeTest, ClearInAnyPhaseLeavesNothingRunning)
{
    const int pendingBefore = clock().pendingCount();
    for (int phase = 0; phase < 6; ++phase) {
        SCOPED_TRACE(phase);
        DataGridView *g = makeGrid(mailboxColumns(), 806, 400);
        auto rows = manyRows(400);
        g->populate(rows);
        move(headerPoint(g, 2));
        tapHeader(g, 4);
        tapRow(g, 1);
        advance(700); // the marquee runs
        switch (phase) {
        case 0:
            break;
        case 1:
            press(rowPoint(g, 2));
            break;
        case 2:
            flick(g);
            advance(100);
            break;
        case 3:
            flick(g);
            advance(100);
            g->removeAll();
            g->populate(manyRows(3));
            flick(g);
            break;
        case 4:
            flick(g);
            advance(20000);
            g->setCurHeight(4000); // more views than the pool keeps
            g->setCurHeight(200);
            flick(g);
            advance(300);
            g->setCurHeight(500);
            g->setCurWidth(500);
            g->removeDeleted();
            tapRow(g, 0);
            break;
        case 5: {
            const QPointF start = rowPoint(g, 3);
            press(start);
            advance(40);
            move(start - QPointF(0, 60));
            break;
        }
        }
        if (phase % 2)
            g->clear();
        delete g;
        release(QPointF(400, 300));
        advance(5000);
        EXPECT_FALSE(stage().hasStageListeners());
        EXPECT_EQ(clock().pendingCount(), pendingBefore);
    }
}
