// The right-button press on the desktop grid: the window's notice makes the row under the pointer the only
// selected row, by the table's own row lookup, before the cell's context menu opens. The scroll bar's
// strip, the header, places outside the grid, an empty grid and presses in other windows select nothing.

#include "DesktopGridFixture.h"

#include <QMenu>

using namespace desktop_grid;

namespace {
class DesktopGridRightClickTest : public DesktopGridFixture {
protected:
    ZDDataGridView *listening(int rows)
    {
        ZDDataGridView *g = makeGrid(callHistoryColumns());
        data = manyCalls(rows);
        g->populate(data);
        g->intro();
        return g;
    }
    GridRowList data;
};
} // namespace

TEST_F(DesktopGridRightClickTest, ThePressPicksTheRowUnderThePointerOrNothing)
{
    const qreal w = 806, h = 400, hh = zdDataGridStyle().headerHeight;
    struct Case {
        const char *where;
        int rows;
        QPointF local; // in the grid
        int picked;    // -1: the selection stays as it was (row 0)
    } cases[] = {
        {"mid-row 2", 3, {300, hh + 2 * 32 + 16}, 2},
        {"top pixel of row 1", 3, {300, hh + 32}, 1},
        {"bottom pixel of row 1", 3, {300, hh + 63}, 1},
        {"left edge", 3, {0.5, hh + 2 * 32 + 16}, 2},
        {"last pixel left of the strip", 3, {w - 31, hh + 32 + 16}, 1},
        {"scroll bar strip", 3, {w - 30 + 0.5, hh + 32 + 16}, -1},
        {"scroll bar arrow", 3, {w - 15, h - 16}, -1},
        {"header", 3, {300, hh / 2}, -1},
        {"below the last row", 3, {300, hh + 5 * 32}, 2},
        {"bottom edge", 3, {300, h - 1}, 2},
        {"below the grid", 3, {300, h + 20}, -1},
        {"left of the grid", 3, {-10, hh + 16}, -1},
        {"empty grid", 0, {300, hh + 16}, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.where);
        ZDDataGridView *g = listening(c.rows);
        if (c.rows > 0) {
            click(rowPoint(g, 0));
            ASSERT_EQ(g->selectedItems(), GridRows{data->at(0)});
        }
        rightClick(g->localToGlobal(c.local));
        if (c.picked >= 0)
            EXPECT_EQ(g->selectedItems(), GridRows{data->at(c.picked)});
        else if (c.rows > 0)
            EXPECT_EQ(g->selectedItems(), GridRows{data->at(0)});
        else
            EXPECT_TRUE(g->selectedItems().isEmpty());
        g->clear();
        delete g;
    }
}

TEST_F(DesktopGridRightClickTest, ItMakesTheRowTheOnlySelectedOne)
{
    ZDDataGridView *g = listening(6);
    click(rowPoint(g, 0));
    clickWith(rowPoint(g, 3), Qt::ControlModifier);
    ASSERT_EQ(g->selectedItems(), (GridRows{data->at(0), data->at(3)}));
    // On a selected row as well: only that row stays.
    rightClick(rowPoint(g, 3));
    EXPECT_EQ(g->selectedItems(), GridRows{data->at(3)});
    EXPECT_EQ(g->selectedItem(), data->at(3));
    rightClick(rowPoint(g, 5));
    EXPECT_EQ(g->selectedItems(), GridRows{data->at(5)});
}

// Long lists: the row drawn under the pointer, wherever the list is scrolled to and wherever in the row
// the pointer is, never its neighbour.
TEST_F(DesktopGridRightClickTest, InALongScrolledListTheRowDrawnUnderThePointerIsPicked)
{
    ZDDataGridView *g = listening(30000);
    QScrollBar *bar = g->grid()->verticalScrollBar();
    const qreal hh = headerHeight(g);
    advance(0);
    const int end = bar->maximum();
    ASSERT_EQ(end, 30000 * 32 - (400 - int(hh)));
    int checked = 0;
    for (const int scroll : {0, 7, 16, 31, 32 * 5000 + 9, 32 * 15001 + 23, end - 5, end}) {
        bar->setValue(scroll);
        advance(0);
        ASSERT_EQ(scrolled(g), scroll);
        for (const qreal y : {hh, hh + 15.0, hh + 16.0, hh + 31.0, hh + 140.0, hh + 301.0, 399.0}) {
            const int expected = int(std::floor((scroll + y - hh) / 32));
            rightPress(g->localToGlobal({200, y}));
            rightRelease(g->localToGlobal({200, y}));
            ASSERT_EQ(g->selectedItems().size(), 1);
            ASSERT_EQ(g->selectedItem()->value("cid").toString(), data->at(expected)->value("cid").toString())
                << "scroll " << scroll << " y " << y;
            ASSERT_EQ(scrolled(g), scroll); // the list does not move under the pointer
            ++checked;
        }
    }
    EXPECT_EQ(checked, 56);
}

TEST_F(DesktopGridRightClickTest, OnlyTheNoticeOfItsOwnWindowCounts)
{
    ZDDataGridView *g = listening(4);
    click(rowPoint(g, 0));
    move(rowPoint(g, 2));
    Stage other(300, 200);
    auto *otherNode = new DisplayNode(QStringLiteral("button"), other.root());
    for (QObject *origin : {static_cast<QObject *>(&other), static_cast<QObject *>(otherNode),
                            static_cast<QObject *>(nullptr)}) {
        MainDispatcher::dispatchEvent(MainEvent(MainEvent::RIGHT_CLICK, origin));
        EXPECT_EQ(g->selectedItems(), GridRows{data->at(0)});
    }
    // Its own window's notice, from the window or from anything on it.
    MainDispatcher::dispatchEvent(MainEvent(MainEvent::RIGHT_CLICK, root()));
    EXPECT_EQ(g->selectedItems(), GridRows{data->at(2)});
}

TEST_F(DesktopGridRightClickTest, TheGridHearsTheNoticeOnlyBetweenIntroAndOutro)
{
    ZDDataGridView *g = makeGrid(callHistoryColumns());
    data = manyCalls(4);
    g->populate(data);
    rightClick(rowPoint(g, 1));
    EXPECT_TRUE(g->selectedItems().isEmpty());
    g->intro();
    g->intro(); // once
    EXPECT_TRUE(g->isListening());
    rightClick(rowPoint(g, 1));
    EXPECT_EQ(g->selectedItems(), GridRows{data->at(1)});
    g->outro(); // stops listening and drops the rows
    EXPECT_EQ(g->dataLen(), 0);
    g->populate(data);
    rightClick(rowPoint(g, 2));
    EXPECT_TRUE(g->selectedItems().isEmpty());
    g->intro();
    rightClick(rowPoint(g, 2));
    EXPECT_EQ(g->selectedItems(), GridRows{data->at(2)});
    g->clear();
    EXPECT_FALSE(MainDispatcher::hasEventListener(MainEvent::RIGHT_CLICK));
}

TEST_F(DesktopGridRightClickTest, TheMenuThatOpensIsThePickedRowsOwn)
{
    ZDDataGridView *g = makeGrid(callHistoryColumns());
    QMenu first, second;
    first.addAction("Call back");
    second.addAction("Delete");
    data = manyCalls(3);
    (*data->at(0))["menu"] = QVariant::fromValue(&first);
    (*data->at(1))["menu"] = QVariant::fromValue(&second);
    g->populate(data);
    g->intro();
    rightPress(rowPoint(g, 1, 500));
    EXPECT_EQ(g->selectedItems(), GridRows{data->at(1)}); // selected before the menu opens
    EXPECT_TRUE(second.isVisible());
    EXPECT_FALSE(first.isVisible());
    second.close();
    advance(0);
    rightRelease(rowPoint(g, 1, 500));
    EXPECT_EQ(g->selectedItems(), GridRows{data->at(1)});
}
