// Sorting the touch grid: header taps on the live window sort the rows shown (ascending first, then
// alternating, each header keeping its direction), while sort() only remembers a column for populate,
// which sorts the caller's own list in place. Sorts are stable, and a compare that breaks the rules
// leaves every row in the grid.

#include "TouchGridFixture.h"

using namespace grid_rows;

namespace {
class TouchGridSortingTest : public TouchGridFixture {
protected:
    // Reads one field of each record in list order, so that an order can be written in a test as
    // plain strings.
    static QStringList field(const GridRows &rows, const QString &name)
    {
        QStringList out;
        for (const GridRow &r : rows)
            out.append(r->value(name).toString());
        return out;
    }
    // The order on screen. It can differ from the caller's list, because a header tap sorts the
    // shown rows alone.
    QStringList shown(const DataGridView *g, const QString &name) { return field(g->shownRows(), name); }

    // Times on one fixed day, so a larger hour is a newer row. The hour must be from 0 to 23.
    static QDateTime at(int hour) { return QDateTime(QDate(2014, 3, 5), QTime(hour, 0)); }
};
} // namespace

TEST_F(TouchGridSortingTest, HeaderTapsSortAscendingThenAlternateAndEachHeaderKeepsItsDirection)
{
    DataGridView *g = makeGrid(callHistoryColumns());
    auto rows = list(
        {callRow("300", "carol", at(9)), callRow("100", "Alice", at(11)), callRow("200", "bob", at(10))});
    g->populate(rows);
    const GridRows given = *rows;

    // The steps build on each other and cannot be reordered: what a tap does depends on the
    // direction its header was left in. Header 2 goes up, then down. After the visit to header 1
    // it comes back still descending, and the next tap turns it to ascending.
    struct Step {
        int header;
        QString field;
        QStringList order;
        bool descending;
    } steps[] = {
        {2, "contact", {"Alice", "bob", "carol"}, false}, // text, lower-cased
        {2, "contact", {"carol", "bob", "Alice"}, true},
        {1, "cid", {"100", "200", "300"}, false},
        {2, "contact", {"carol", "bob", "Alice"}, true}, // back: as last shown on that header
        {2, "contact", {"Alice", "bob", "carol"}, false},
        {3, "contact", {"Alice", "bob", "carol"}, false}, // date, newest first when ascending
    };
    for (const Step &s : steps) {
        tapHeader(g, s.header);
        EXPECT_EQ(shown(g, s.field), s.order);
        EXPECT_EQ(g->sortColumn(), g->headers().at(s.header)->data()->alias);
        EXPECT_EQ(g->sortDescending(), s.descending);
        EXPECT_EQ(g->tappedHeader(), g->headers().at(s.header));
    }
    EXPECT_EQ(*rows, given) << "a header tap leaves the data list as it was";
    EXPECT_EQ(g->data(), given);
    // The views stand in the new order.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(g->rowView(i)->y(), 34 * i);
}

TEST_F(TouchGridSortingTest, AHeaderSortKeepsTheSelectionAndTheScrollPosition)
{
    DataGridView *g = makeGrid(callHistoryColumns(), 806, 200);
    auto rows = std::make_shared<GridRows>();
    // The names are padded to two digits, c00 to c29, so their text order is the same as their
    // number order.
    for (int i = 0; i < 30; ++i)
        rows->append(
            callRow(QString::number(100 + i), QStringLiteral("c%1").arg(i, 2, 10, QLatin1Char('0')), at(1)));
    g->populate(rows);
    tapRow(g, 2);
    const GridRow picked = rows->at(2);

    const QPointF start = rowPoint(g, 4);
    press(start);
    // Five steps of 50 ms make 250 ms, past the 200 ms window, and move the rows by 100 px.
    for (int step = 1; step <= 5; ++step) { // longer than the tap window: a drag, no tap
        advance(50);
        move(start - QPointF(0, 20 * step));
    }
    release(start - QPointF(0, 100));
    ASSERT_EQ(g->selectedItem(), picked);
    advance(12000); // the throw ends
    const qreal scrolled = g->scroller()->mcContent->y();
    // Below -100 means that the throw carried the rows further than the finger did, so there is a
    // real scroll position to keep.
    ASSERT_LT(scrolled, -100);

    tapHeader(g, 2);
    // The first tap sorts ascending, which is the order the rows already have. The second reverses
    // it and takes row 2 of 30 to place 29 - 2 = 27.
    tapHeader(g, 2); // descending: the picked row moves to place 27
    EXPECT_EQ(g->scroller()->mcContent->y(), scrolled);
    EXPECT_EQ(g->selectedItem(), picked);
    EXPECT_EQ(g->selectedIndex(), 27);
    // Selection belongs to the record and not to the place. If the picked row is out of sight and
    // has no view, then no view may show as selected.
    for (DataGridItemView *view : g->rowViews())
        EXPECT_EQ(view->isSelected(), view->data() == picked);
}

TEST_F(TouchGridSortingTest, PopulateSortsTheCallersListInPlaceByTheRememberedSort)
{
    DataGridView *g = makeGrid(callHistoryColumns());
    // Tapped before any rows exist. It sets the header's arrow and the remembered column, and
    // sort() then replaces the column but leaves the arrow.
    tapHeader(g, 2); // the arrow stands on Contact
    g->sort("date");
    auto rows = list({callRow("1", "a", at(9)), callRow("2", "b", at(13)), callRow("3", "c", at(11))});
    // A reference to the list that the grid is given, so it shows the order after each populate
    // without being read again.
    GridRows &callers = *rows;
    g->populate(rows);
    // The hours are 9, 13 and 11, so newest first gives rows 2, 3 and 1.
    EXPECT_EQ(field(callers, "cid"), (QStringList{"2", "3", "1"})) << "newest first, by sortData";
    EXPECT_EQ(shown(g, "cid"), (QStringList{"2", "3", "1"}));
    EXPECT_EQ(g->data(), callers);
    EXPECT_TRUE(g->headers().at(2)->mcArrow->isVisible()) << "sort() changes no header";
    EXPECT_FALSE(g->headers().at(3)->selected());

    // Descending turns the date order round to oldest first: 9, 11, 12 and 13 o'clock are rows 1,
    // 3, 4 and 2. The appended row takes its place when populate runs.
    g->sort("date", true);
    rows->append(callRow("4", "d", at(12))); // the call history appends, then populates again
    g->populate(rows);
    EXPECT_EQ(field(callers, "cid"), (QStringList{"1", "3", "4", "2"}));

    // A header tap is remembered for the next populate.
    tapHeader(g, 1);
    g->populate(rows);
    EXPECT_EQ(field(callers, "cid"), (QStringList{"1", "2", "3", "4"}));
}

TEST_F(TouchGridSortingTest, PopulateComparesTextByCharacterCodesAndAnUnknownColumnKeepsTheOrder)
{
    DataGridView *g = makeGrid(callHistoryColumns());
    auto rows = list({callRow("1", "bob", {}), callRow("2", "Carol", {}), callRow("3", "alice", {}),
                      callRow("4", "10", {}), callRow("5", "9", {})});
    g->sort("contact");
    g->populate(rows);
    // Digits come before capitals and capitals before small letters, so Carol precedes alice. "10"
    // comes before "9" because the texts are compared and not the numbers.
    EXPECT_EQ(field(*rows, "contact"), (QStringList{"10", "9", "Carol", "alice", "bob"}));
    g->sort("contact", true);
    g->populate(rows);
    EXPECT_EQ(field(*rows, "contact"), (QStringList{"bob", "alice", "Carol", "9", "10"}));

    g->sort("nowhere");
    // Changes the order first, so that the check cannot pass on what the previous sort left
    // behind.
    std::reverse(rows->begin(), rows->end());
    const GridRows before = *rows;
    g->populate(rows);
    EXPECT_EQ(*rows, before);
}

TEST_F(TouchGridSortingTest, RowsThatCompareEqualKeepTheirOrder)
{
    DataGridView *g = makeGrid(callHistoryColumns());
    auto rows = std::make_shared<GridRows>();
    // The names alternate and the hours repeat every three rows, so both sorts meet many equal
    // rows that are spread over the list.
    for (int i = 0; i < 40; ++i)
        rows->append(callRow(QString::number(i), i % 2 ? "same" : "also", at(i % 3)));
    g->sort("contact");
    g->populate(rows);
    QStringList also, same;
    // Collects the ids of each name in the order they were added, which is what a stable sort must
    // keep.
    for (int i = 0; i < 40; ++i)
        (i % 2 ? same : also).append(QString::number(i));
    EXPECT_EQ(field(*rows, "cid"), also + same);
    g->sort("contact", true);
    // This sorts the list that the previous populate left. The two groups change places and each
    // keeps its inner order, where a plain reversal would also turn the groups themselves round.
    g->populate(rows);
    EXPECT_EQ(field(*rows, "cid"), same + also) << "descending swaps the compare, not the equal rows";

    tapHeader(g, 3); // by date, whole seconds: three groups, each in the order shown before
    const QStringList byDate = shown(g, "cid");
    QStringList expected;
    // The newest hour comes first. Inside an hour the rows follow the order shown before the tap,
    // so the hour 2 group starts with 5, 11 and 17 from "same", followed by 2, 8 and 14 from
    // "also".
    for (int hour : {2, 1, 0})
        for (const QString &cid : same + also)
            if (cid.toInt() % 3 == hour)
                expected.append(cid);
    EXPECT_EQ(byDate, expected);
}

TEST_F(TouchGridSortingTest, ALogInOrderOrNearlySoSortsNewestFirstWithEqualRowsInTheirOrder)
{
    struct Case {
        const char *name;
        QList<int> minutes; // each row's date; the cid says which row it is
        // Row numbers, newest first. In the case with ties, rows 4 and 5 share minute 4 and must
        // stay as 4, 5. Simply reversing the old list would give 5, 4.
        QStringList newestFirst;
    } cases[] = {
        {"oldest first", {1, 2, 3, 4}, {"3", "2", "1", "0"}},
        {"oldest first with ties", {1, 2, 2, 3, 4, 4, 5}, {"6", "4", "5", "3", "1", "2", "0"}},
        {"already newest first", {9, 8, 7}, {"0", "1", "2"}},
        {"one appended", {9, 7, 5, 3, 8}, {"0", "4", "1", "2", "3"}},
        {"all equal", {5, 5, 5}, {"0", "1", "2"}},
        {"one row", {5}, {"0"}},
    };
    // One grid serves all the cases, as populate replaces the rows of the case before.
    DataGridView *g = makeGrid(callHistoryColumns());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto rows = std::make_shared<GridRows>();
        for (int i = 0; i < c.minutes.size(); ++i)
            rows->append(callRow(QString::number(i), "x", at(0).addSecs(60 * c.minutes[i])));
        g->sort("date");
        g->populate(rows);
        EXPECT_EQ(field(*rows, "cid"), c.newestFirst);
    }
}

TEST_F(TouchGridSortingTest, ACompareThatBreaksTheRulesLosesNoRow)
{
    GridColumns columns = callHistoryColumns();
    int calls = 0;
    // Ignores its two rows and answers 0, 1, -1 in turn, so it can contradict itself about the
    // same pair. The standard library's sorts are undefined for such a compare and may lose
    // elements or read past the ends.
    const auto liar = [&calls](const GridRow &, const GridRow &) { return (++calls % 3) - 1; };
    // A header tap compares by sort and populate by sortData, so both are replaced to put each
    // path to the test.
    columns[2]->sort = liar;
    columns[2]->sortData = liar;
    DataGridView *g = makeGrid(columns);
    auto rows = std::make_shared<GridRows>();
    for (int i = 0; i < 500; ++i)
        rows->append(callRow(QString::number(i), "x", {}));
    // A set of the records themselves. If one row were overwritten by another, the set taken after
    // the sort would be smaller.
    const QSet<GridRow> all(rows->begin(), rows->end());
    g->sort("contact");
    g->populate(rows);
    EXPECT_EQ(QSet<GridRow>(rows->begin(), rows->end()), all);
    tapHeader(g, 2);
    const GridRows shownRows = g->shownRows();
    EXPECT_EQ(QSet<GridRow>(shownRows.begin(), shownRows.end()), all);
    // Proves that the compare was really used. Without this the test would also pass if nothing
    // had been sorted.
    EXPECT_GT(calls, 0);
}

TEST_F(TouchGridSortingTest, AddItemAppendsBelowTheLastRowWhateverTheSort)
{
    DataGridView *g = makeGrid(callHistoryColumns());
    auto rows = list({callRow("2", "b", {}), callRow("1", "a", {})});
    g->populate(rows);
    tapHeader(g, 1);
    // An id of "0" would go to the top under the ascending sort just tapped, so finding it last
    // shows that addItem does not sort.
    const GridRow late = callRow("0", "first by any sort", {});
    g->addItem(late);
    EXPECT_EQ(shown(g, "cid"), (QStringList{"1", "2", "0"}));
    // The third place, 2 x 34 px down, directly below the two sorted rows.
    EXPECT_EQ(g->rowView(2)->y(), 68);
    EXPECT_EQ(g->dataLen(), 3);
    EXPECT_EQ(g->data().size(), 2) << "the data list is the caller's";
}
