// Selecting rows of the touch grid with a finger on the live window: a tap is a release on the same
// row within 0.2 s of the press; late releases, releases elsewhere and rows that leave the grid during
// the press select nothing and leave nothing behind.

#include "TouchGridFixture.h"

#include "assets/style/DataGridStyle.h"
#include "view/widget/DataGridItemCellBaseView.h"

using namespace grid_rows;

namespace {
class TouchGridRowTapTest : public TouchGridFixture {
protected:
    // Fills the rows member as well as the grid, replacing what an earlier call left there. No
    // sort is set, so rows->at(i) is the record shown in row i, and the tests compare selections
    // against it.
    DataGridView *threeRows()
    {
        DataGridView *g = makeGrid(mailboxColumns());
        rows = list({mailboxRow("VOICEMAIL", "unread", "Ann"), mailboxRow("FAX", "read", "Bob"),
                     mailboxRow("SMS", "read", "Cy")});
        g->populate(rows);
        return g;
    }
    GridRowList rows;
};
} // namespace

// The fixture's rowPoint works with the literal numbers 35, 34 and 17, and the cases below with
// 199 and 200 ms. If the style changes, this test says so directly, where the others would fail
// through taps that miss.
TEST_F(TouchGridRowTapTest, StylePinsTheTapWindowAndRowPitch)
{
    EXPECT_EQ(dataGridStyle().tapWindowMs, 200);
    EXPECT_EQ(dataGridStyle().rowHeight, 34);
    EXPECT_EQ(dataGridStyle().headerHeight, 35);
}

TEST_F(TouchGridRowTapTest, AReleaseWithinTheTapWindowSelectsTheRow)
{
    // The window's end is exclusive: 199 ms still selects and 200 ms does not. A hold of 0 is a
    // press and release with no clock time between them.
    struct Case {
        qint64 heldMs;
        bool selects;
    } cases[] = {{0, true}, {190, true}, {199, true}, {200, false}, {350, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.heldMs);
        // Each case gets a new grid, so a selection made by one case cannot carry over into the
        // next.
        DataGridView *g = threeRows();
        EXPECT_EQ(g->selectedItem(), nullptr);
        tapRow(g, 1, c.heldMs);
        EXPECT_EQ(g->selectedItem(), c.selects ? rows->at(1) : nullptr);
        EXPECT_EQ(g->rowView(1)->isSelected(), c.selects);
        g->clear();
        delete g;
    }
}

TEST_F(TouchGridRowTapTest, AReleaseOutsideThePressedRowSelectsNothing)
{
    DataGridView *g = threeRows();
    // Both releases come after 50 ms, well within the window, so the place of the release alone
    // decides.
    press(rowPoint(g, 0));
    advance(50);
    release(rowPoint(g, 2)); // another row: the pressed row's release lies outside it
    EXPECT_EQ(g->selectedItem(), nullptr);
    press(rowPoint(g, 0));
    advance(50);
    release(g->localToGlobal({300, 430})); // below the grid
    EXPECT_EQ(g->selectedItem(), nullptr);
}

TEST_F(TouchGridRowTapTest, TappingAnotherRowMovesTheSelectionAndTheSelectedRowStays)
{
    DataGridView *g = threeRows();
    tapRow(g, 0);
    EXPECT_EQ(g->selectedItem(), rows->at(0));
    tapRow(g, 2);
    EXPECT_EQ(g->selectedItem(), rows->at(2));
    EXPECT_FALSE(g->rowView(0)->isSelected());
    EXPECT_TRUE(g->rowView(2)->isSelected());
    // The row passes its state on to its cells, so each of them is checked too.
    for (DataGridItemCellBaseView *cell : g->rowView(2)->cells())
        EXPECT_TRUE(cell->isSelected());
    tapRow(g, 2); // no toggling
    EXPECT_EQ(g->selectedItem(), rows->at(2));
    EXPECT_EQ(g->selectedItems(), GridRows{rows->at(2)});
    EXPECT_EQ(g->selectedIndex(), 2);
}

TEST_F(TouchGridRowTapTest, PopulateAndUnpopulateDropTheSelection)
{
    DataGridView *g = threeRows();
    tapRow(g, 1);
    g->unpopulate();
    EXPECT_EQ(g->selectedItem(), nullptr);
    EXPECT_TRUE(g->selectedItems().isEmpty());
    EXPECT_FALSE(g->rowView(1)->isSelected());
    EXPECT_EQ(g->dataLen(), 3) << "rows stay";

    // Selects again so that populate has a selection to drop, even though it is handed the same
    // list as before.
    tapRow(g, 1);
    g->populate(rows);
    EXPECT_EQ(g->selectedItem(), nullptr);
    for (DataGridItemView *row : g->rowViews())
        EXPECT_FALSE(row->isSelected());
}

TEST_F(TouchGridRowTapTest, ARowThatLeavesDuringThePressKeepsNoListenerOrDelayedCall)
{
    DataGridView *g = threeRows();
    // Counted after the grid is built, so the difference is what the press alone adds.
    const int pendingBefore = clock().pendingCount();
    press(rowPoint(g, 1));
    EXPECT_TRUE(g->rowView(1)->maySelect());
    EXPECT_TRUE(stage().hasStageListeners());
    EXPECT_GT(clock().pendingCount(), pendingBefore) << "the tap window's expiry";

    // The pressed row goes first, then its neighbours. The clock must be back at its count before
    // the press without any time passing, so the delayed call was cancelled and did not merely run
    // out.
    g->removeItem(rows->at(1));
    g->removeItem(rows->at(0));
    g->removeAll();
    EXPECT_EQ(clock().pendingCount(), pendingBefore);
    release(rowPoint(g, 1));
    EXPECT_EQ(g->selectedItem(), nullptr);

    // Cleared between press and release: nothing of the grid answers the release.
    g->populate(rows);
    // Taken before clear, so that the release needs nothing from the cleared grid.
    const QPointF at = rowPoint(g, 0);
    press(at);
    g->clear();
    EXPECT_FALSE(stage().hasStageListeners());
    EXPECT_EQ(clock().pendingCount(), pendingBefore);
    release(at);
    // Longer than the 200 ms window, so a delayed call that had survived would run here.
    advance(500);
    EXPECT_EQ(g->selectedItem(), nullptr);
}

TEST_F(TouchGridRowTapTest, AShortDragThatEndsOnTheRowWithinTheWindowStillSelects)
{
    DataGridView *g = makeGrid(mailboxColumns(), 806, 200); // 165 px of rows: 30 rows overflow
    rows = std::make_shared<GridRows>();
    for (int i = 0; i < 30; ++i)
        rows->append(mailboxRow("VOICEMAIL", "read", QStringLiteral("Caller %1").arg(i)));
    g->populate(rows);

    // The press lasts 3 x 40 = 120 ms. The finger starts 17 px into row 2 and moves up 20 px,
    // which would put it 3 px into row 1 if the rows stood still. They scroll by the same 20 px,
    // so the release is still on row 2 and selects it.
    const QPointF start = rowPoint(g, 2);
    press(start);
    advance(40);
    move(start + QPointF(0, -12));
    advance(40);
    move(start + QPointF(0, -20));
    EXPECT_EQ(g->scroller()->state(), TouchScrollView::State::Dragging);
    EXPECT_EQ(g->scroller()->mcContent->y(), -20) << "the row moved with the finger";
    advance(40);
    release(start + QPointF(0, -20));
    EXPECT_EQ(g->selectedItem(), rows->at(2));

    // A longer drag past the window selects nothing.
    const QPointF again = rowPoint(g, 6);
    press(again);
    advance(100);
    move(again + QPointF(0, -40));
    advance(150);
    release(again + QPointF(0, -40));
    EXPECT_EQ(g->selectedItem(), rows->at(2));
}

TEST_F(TouchGridRowTapTest, ARendererTheRegistryDoesNotHoldLeavesThatCellEmpty)
{
    GridColumns columns = callHistoryColumns();
    columns[2]->renderer = "NoSuchCell";
    DataGridView *g = makeGrid(columns);
    rows = list({callRow("5551234", "Reception", QDateTime(QDate(2014, 3, 5), QTime(9, 0)))});
    g->populate(rows);
    DataGridItemView *row = g->rowView(0);
    ASSERT_NE(row, nullptr);
    // Stops the test here if the count is wrong, since at(2) needs a third cell to exist.
    ASSERT_EQ(row->cells().size(), 5);
    DataGridItemCellBaseView *empty = row->cells().at(2);
    EXPECT_EQ(empty->part("txtLabel"), nullptr);
    // The column keeps its share of the width, rounded to the nearest pixel: 806 x 0.39 = 314.34,
    // which gives 314.
    EXPECT_EQ(empty->curWidth(), std::floor(806 * 0.39 + 0.5));
    tapRow(g, 0);
    EXPECT_EQ(g->selectedItem(), rows->at(0));
    // The cell has no label but still takes part in selection like the others.
    EXPECT_TRUE(empty->isSelected());
}
