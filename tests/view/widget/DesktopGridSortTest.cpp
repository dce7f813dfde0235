// Sorting on the desktop grid: populate sorts the caller's own list by the remembered sort, stably; a
// click on a header sorts the table's rows and becomes the remembered sort for the next populate.

#include "DesktopGridFixture.h"

using namespace desktop_grid;

namespace {
class DesktopGridSortTest : public DesktopGridFixture {
protected:
    static QStringList field(const GridRows &rows, const QString &alias)
    {
        QStringList out;
        for (const GridRow &r : rows)
            out.append(r->value(alias).toString());
        return out;
    }
};
} // namespace

TEST_F(DesktopGridSortTest, PopulateSortsTheCallersListByTheRememberedSort)
{
    const GridRow mon = callRow("5550003", "bravo", at(3, 9));
    const GridRow tue = callRow("5550001", "Charlie", at(4, 9));
    const GridRow wed = callRow("5550002", "alpha", at(5, 9));
    struct Case {
        const char *alias;
        bool descending;
        QList<GridRow> shown;
        int arrowOn; // the header that shows the order, -1 for none
    } cases[] = {
        {"date", false, {wed, tue, mon}, 3},     // the date compare puts the newest first
        {"date", true, {mon, tue, wed}, 3},      // reversed
        {"contact", false, {tue, wed, mon}, 2},  // text by character codes: capitals first
        {"contact", true, {mon, wed, tue}, 2},   //
        {"cid", false, {tue, wed, mon}, 1},      //
        {"nothing", false, {mon, tue, wed}, -1}, // no such column: the list keeps its order
        {"", false, {mon, tue, wed}, -1},        // no sort remembered
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.alias).arg(c.descending).toStdString());
        ZDDataGridView *g = makeGrid(callHistoryColumns());
        g->sort(c.alias, c.descending);
        GridRowList rows = list({mon, tue, wed});
        g->populate(rows);
        EXPECT_EQ(*rows, c.shown);     // the caller's own list, in place
        EXPECT_EQ(g->data(), c.shown); // and the table shows that order
        EXPECT_EQ(g->dataList(), rows);
        // The header shows the order the rows are in.
        const QHeaderView *h = g->grid()->horizontalHeader();
        EXPECT_EQ(h->sortIndicatorSection(), c.arrowOn);
        if (c.arrowOn >= 0) {
            EXPECT_EQ(h->sortIndicatorOrder(), c.descending ? Qt::DescendingOrder : Qt::AscendingOrder);
        }
        g->clear();
        delete g;
    }
}

TEST_F(DesktopGridSortTest, RowsThatCompareEqualKeepTheirOrderInBothDirections)
{
    ZDDataGridView *g = makeGrid(callHistoryColumns());
    GridRowList rows = std::make_shared<GridRows>();
    for (int i = 0; i < 40; ++i) // four calls in each of ten minutes
        rows->append(callRow(QString::number(i), "same", at(6, 9, i / 4)));
    const GridRows given = *rows;
    g->sort("date", false);
    g->populate(rows);
    for (int i = 1; i < rows->size(); ++i) {
        const GridRow &a = rows->at(i - 1), &b = rows->at(i);
        if (newestFirst(a, b) == 0)
            EXPECT_LT(given.indexOf(a), given.indexOf(b)) << i;
        else
            EXPECT_LT(newestFirst(a, b), 0) << i;
    }
    *rows = given;
    g->sort("date", true);
    g->populate(rows);
    for (int i = 1; i < rows->size(); ++i) {
        if (newestFirst(rows->at(i - 1), rows->at(i)) == 0) {
            EXPECT_LT(given.indexOf(rows->at(i - 1)), given.indexOf(rows->at(i))) << i;
        }
    }
    // Texts: equal contacts keep their order too.
    *rows = given;
    g->sort("contact", true);
    g->populate(rows);
    EXPECT_EQ(*rows, given);
}

TEST_F(DesktopGridSortTest, ACompareThatIsNoOrderLosesNoRow)
{
    GridColumns columns = callHistoryColumns();
    columns[1]->sort = [](const GridRow &, const GridRow &) { return -1; }; // "smaller" both ways
    ZDDataGridView *g = makeGrid(columns);
    GridRowList rows = manyCalls(300);
    const GridRows given = *rows;
    g->sort("cid");
    g->populate(rows);
    ASSERT_EQ(rows->size(), given.size());
    EXPECT_EQ(QSet<GridRow>(rows->begin(), rows->end()), QSet<GridRow>(given.begin(), given.end()));
    EXPECT_EQ(g->dataLen(), 300);
}

TEST_F(DesktopGridSortTest, AHeaderClickSortsTheRowsAndIsRememberedForTheNextPopulate)
{
    ZDDataGridView *g = makeGrid(callHistoryColumns());
    const GridRow a = callRow("5550001", "Delta", at(3, 9));
    const GridRow b = callRow("5550002", "Alpha", at(5, 9));
    const GridRow c = callRow("5550003", "Charlie", at(4, 9));
    GridRowList rows = list({a, b, c});
    g->populate(rows);
    // The row of Charlie stays selected while the rows move.
    click(rowPoint(g, 2));
    ASSERT_EQ(g->selectedItem(), c);

    click(headerPoint(g, 2));
    EXPECT_EQ(field(g->data(), "contact"), (QStringList{"Alpha", "Charlie", "Delta"}));
    EXPECT_EQ(g->curColumn(), "contact");
    EXPECT_FALSE(g->curDescending());
    EXPECT_EQ(g->selectedItems(), GridRows{c});
    EXPECT_EQ(*rows, (GridRows{a, b, c})); // the data list is not the table's order

    click(headerPoint(g, 2));
    EXPECT_EQ(field(g->data(), "contact"), (QStringList{"Delta", "Charlie", "Alpha"}));
    EXPECT_TRUE(g->curDescending());
    EXPECT_EQ(g->selectedItems(), GridRows{c});

    // The next populate repeats the order the user chose.
    GridRowList fresh = list(
        {callRow("1", "bravo", at(1, 1)), callRow("2", "Echo", at(1, 2)), callRow("3", "alpha", at(1, 3))});
    g->populate(fresh);
    EXPECT_EQ(field(*fresh, "contact"), (QStringList{"bravo", "alpha", "Echo"}));
    EXPECT_EQ(g->data(), *fresh);

    // A column with a compare sorts by it: the newest call first on the first click.
    click(headerPoint(g, 3));
    EXPECT_EQ(field(g->data(), "cid"), (QStringList{"3", "2", "1"}));
    EXPECT_EQ(g->curColumn(), "date");
    EXPECT_FALSE(g->curDescending());
}

TEST_F(DesktopGridSortTest, SortAloneReordersNothingUntilTheNextPopulate)
{
    ZDDataGridView *g = makeGrid(callHistoryColumns());
    GridRowList rows = list({callRow("2", "b", at(1, 1)), callRow("1", "a", at(1, 2))});
    g->populate(rows);
    g->sort("cid");
    EXPECT_EQ(field(g->data(), "cid"), (QStringList{"2", "1"}));
    EXPECT_EQ(g->grid()->horizontalHeader()->sortIndicatorSection(), -1);
    g->populate(rows);
    EXPECT_EQ(field(g->data(), "cid"), (QStringList{"1", "2"}));
}

TEST_F(DesktopGridSortTest, AddedRowsGoToTheBottomWhateverTheSort)
{
    ZDDataGridView *g = makeGrid(callHistoryColumns());
    GridRowList rows = list({callRow("2", "b", at(1, 1)), callRow("1", "a", at(1, 2))});
    g->populate(rows);
    click(headerPoint(g, 1));
    const GridRow late = callRow("0", "z", at(1, 3));
    g->addItem(late);
    EXPECT_EQ(field(g->data(), "cid"), (QStringList{"1", "2", "0"}));
    EXPECT_EQ(rows->size(), 2); // the data list stays as given
}
