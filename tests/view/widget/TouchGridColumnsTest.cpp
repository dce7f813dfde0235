// The touch grid's columns on the live window: every column's width from its share by the width rule
// (for the grid, its headers and every row's cells), a new width laying everything out again, headers
// that cut their labels, brighten under the pointer and keep their edge grip's presses from sorting.

#include "TouchGridFixture.h"

#include "data/MainData.h"

#include "assets/style/DataGridStyle.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/TextNode.h"
#include "view/widget/DataGridItemCellBaseView.h"

using namespace grid_rows;

namespace {
// Checks column layout from the bare width rule up to a live grid, then the headers' own
// behaviour. The two helpers gather the current widths of headers and of one row's cells into
// plain lists, so both can be held against the same expected list. That matters because headers,
// cells and column records each carry a width and could drift apart.
class TouchGridColumnsTest : public TouchGridFixture {
protected:
    static QList<qreal> headerWidths(const DataGridView *g)
    {
        QList<qreal> w;
        for (const DataGridColumnView *h : g->headers())
            w.append(h->curWidth());
        return w;
    }
    static QList<qreal> cellWidths(const DataGridItemView *row)
    {
        QList<qreal> w;
        for (const DataGridItemCellBaseView *c : row->cells())
            w.append(c->curWidth());
        return w;
    }
};
} // namespace

TEST_F(TouchGridColumnsTest, StylePinsTheHeaderNumbers)
{
    // The tests below write several of these numbers out as literals: the arrow 8 from the right
    // edge, a 5 by 25 grip clicked at its middle (2.5, 12.5), 3 pixels per cut character, a 200 ms
    // fade. A changed style value therefore means changing those tests too.
    const DataGridStyle &st = dataGridStyle();
    EXPECT_EQ(st.frame, 0xD9D9D9u);
    EXPECT_EQ(st.cornerRadius, 10);
    EXPECT_EQ(st.headerMinWidth, 50);
    EXPECT_EQ(st.gripWidth, 5);
    EXPECT_EQ(st.gripHeight, 25);
    EXPECT_EQ(st.arrowInset, 8);
    EXPECT_EQ(st.labelCutCharWidth, 3);
    EXPECT_EQ(st.hoverBrightness, 1.1);
    EXPECT_EQ(st.hoverMs, 200);
}

TEST_F(TouchGridColumnsTest, TheWidthRuleGivesEveryColumnItsShareAndTheLastTheRest)
{
    struct Case {
        const char *name;
        QList<qreal> shares;
        qreal total;
        QList<qreal> widths;
    } cases[] = {
        {"mailbox at 806", {0.05, 0.21, 0.32, 0.14, 0.215, 0.065}, 806, {40, 169, 258, 113, 173, 53}},
        {"call history at 806, 201.5 goes up", {0.05, 0.16, 0.39, 0.25, 0.15}, 806, {40, 129, 314, 202, 121}},
        {"shares short of 1 widen the last", {0.25, 0.25, 0.25}, 806, {202, 202, 402}},
        {"one column", {0.3}, 806, {806}},
        {"none", {}, 806, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every column but the last gets total * share rounded to the nearest whole number, halves
        // going up; the last gets what is left. For the mailbox, 0.21 * 806 = 169.26 gives 169,
        // and the first five add up to 753, so the last is 53 although its own share would round
        // to 52.
        const QList<qreal> w = gridColumnWidths(c.total, c.shares);
        EXPECT_EQ(w, c.widths);
        // Rounding must not open a gap or push past the grid's edge, so the widths add up to the
        // total exactly. Without columns there is nothing to hand the total to and the sum is 0.
        EXPECT_EQ(std::accumulate(w.begin(), w.end(), 0.0), c.shares.isEmpty() ? 0 : c.total);
    }
}

TEST_F(TouchGridColumnsTest, InitializeWritesTheWidthsIntoTheRecordsAndPlacesHeadersAndCells)
{
    const GridColumns columns = mailboxColumns();
    DataGridView *g = makeGrid(columns, 806, 400);
    const QList<qreal> expected{40, 169, 258, 113, 173, 53};
    QList<qreal> written;
    // A record whose width was never set shows up as -1, which no column can match.
    for (const GridColumnPtr &c : columns)
        written.append(c->width.value_or(-1));
    EXPECT_EQ(written, expected);
    EXPECT_EQ(headerWidths(g), expected);
    qreal x = 0;
    for (const DataGridColumnView *h : g->headers()) {
        EXPECT_EQ(h->x(), x);
        x += h->curWidth();
    }
    EXPECT_EQ(g->scroller()->y(), 35);
    // The header strip takes the top 35 pixels and the scroller gets the remaining 365.
    EXPECT_EQ(g->scroller()->curHeight(), 400 - 35);

    g->populate(list({mailboxRow("VOICEMAIL", "read")}));
    DataGridItemView *row = g->rowView(0);
    EXPECT_EQ(cellWidths(row), expected);
    // A cell starts where the widths before it end, here 209, the same x as the header above it.
    EXPECT_EQ(row->cells().at(2)->x(), 40 + 169);
    EXPECT_EQ(row->curHeight(), 34);
}

TEST_F(TouchGridColumnsTest, ANewWidthLaysOutHeadersRowsAndScrollerButKeepsTheRecords)
{
    const GridColumns columns = callHistoryColumns();
    DataGridView *g = makeGrid(columns, 806, 400);
    auto rows = std::make_shared<GridRows>();
    for (int i = 0; i < 40; ++i) // more than one window: some rows have no view yet
        rows->append(
            callRow(QString::number(5550100 + i), "Caller", QDateTime(QDate(2014, 3, 5), QTime(9, i))));
    g->populate(rows);

    g->setCurWidth(600);
    // At 600 the shares come out whole: 0.05, 0.16, 0.39, 0.25 and 0.15 give 30, 96, 234, 150 and
    // 90.
    const QList<qreal> expected{30, 96, 234, 150, 90};
    EXPECT_EQ(headerWidths(g), expected);
    EXPECT_EQ(g->headers().at(4)->x(), 600 - 90);
    for (DataGridItemView *row : g->rowViews()) {
        EXPECT_EQ(row->curWidth(), 600);
        EXPECT_EQ(cellWidths(row), expected);
    }
    EXPECT_EQ(g->scroller()->curWidth(), 600);
    // The caller's list shares its records with the grid, so they show what was written: 314 is
    // 0.39 * 806, while the header itself is now 234 wide.
    EXPECT_EQ(columns[2]->width, 314) << "the records keep the widths of initialize";

    // Rows that come into view later have the new width too.
    const QPointF at = rowPoint(g, 5);
    // A fast upward drag of 20 steps of 40 pixels, 16 ms apart, then a long wait for the glide to
    // run out. The last row has to be in view before its cells can be measured, hence the non-null
    // check on row 39.
    press(at);
    for (int step = 1; step <= 20; ++step) {
        advance(16);
        move(at - QPointF(0, 40 * step));
    }
    release(at - QPointF(0, 800));
    advance(12000);
    ASSERT_NE(g->rowView(39), nullptr);
    EXPECT_EQ(cellWidths(g->rowView(39)), expected);
}

TEST_F(TouchGridColumnsTest, AHeaderTooNarrowForItsLabelCutsIt)
{
    auto header = [&](const QString &label, qreal width) {
        auto c = column(label, "x", 1, "DataGridItemCellBasic");
        DataGridColumnView *h = DataGridColumnView::create();
        root()->addChild(h);
        h->initialize(0, c, {}, {}, true);
        h->setCurWidth(width);
        return h;
    };
    // The natural width decides: c = (L - w) / 3, up to the next whole number.
    DataGridColumnView *probe = header("Date/Time", 400);
    // The text's natural width depends on the font, so the cases are given as pixels missing from
    // it instead of as fixed widths. The probe's 400 leaves the label room to stand uncut.
    const qreal L = probe->labelWidth();
    ASSERT_GT(L, 40);
    struct Case {
        qreal missing;
        // Four missing pixels cut ceil(4 / 3) = 2 of the nine characters, leaving "Date/Ti" before
        // the dots. The dots' own width is not counted. At 27 all nine are gone, and 60 asks for
        // twenty, which must stop at the bare dots.
        QString shown;
    } cases[] = {{0, "Date/Time"},  {-20, "Date/Time"}, {1, "Date/Tim..."}, {3, "Date/Tim..."},
                 {4, "Date/Ti..."}, {15, "Date..."},    {27, "..."},        {60, "..."}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.missing);
        // With 60 missing this can fall below zero. Label box and background then stop at 0, while
        // the right edge and the arrow still follow the negative value.
        const qreal w = L - c.missing;
        DataGridColumnView *h = header("Date/Time", w);
        EXPECT_EQ(h->txtLabel->text(), c.shown);
        if (c.missing > 0) {
            EXPECT_EQ(h->txtLabel->width(), std::max<qreal>(0, w)) << "a box exactly the header's width";
        } else {
            EXPECT_EQ(h->txtLabel->width(), L);
        }
        // Centred and rounded to a whole pixel. With 20 to spare that is floor(10 + 0.5) = 10; a
        // cut label fills its header and starts at 0.
        EXPECT_EQ(h->txtLabel->x(), std::floor(w / 2 - h->txtLabel->width() / 2 + 0.5));
        EXPECT_DOUBLE_EQ(h->mcBG->width(), std::max<qreal>(0, w));
        EXPECT_EQ(h->mcRight->x(), w);
        EXPECT_EQ(h->mcArrow->x(), w - 8);
    }
}

TEST_F(TouchGridColumnsTest, TheArrowShowsOnTheTappedHeaderAndFlipsForTheOtherDirection)
{
    DataGridView *g = makeGrid(callHistoryColumns());
    DataGridColumnView *contact = g->headers().at(2);
    EXPECT_FALSE(contact->mcArrow->isVisible());
    EXPECT_TRUE(contact->isSortDown());
    // The first tap only selects the header and keeps its downward direction; the second, on the
    // header already selected, turns it round.
    tapHeader(g, 2);
    EXPECT_TRUE(contact->selected());
    EXPECT_TRUE(contact->mcArrow->isVisible());
    EXPECT_EQ(contact->mcArrow->scaleY(), 1);
    tapHeader(g, 2);
    EXPECT_FALSE(contact->isSortDown());
    EXPECT_EQ(contact->mcArrow->scaleY(), -1) << "flipped vertically";
    tapHeader(g, 1);
    EXPECT_FALSE(contact->selected());
    EXPECT_FALSE(contact->mcArrow->isVisible());
    EXPECT_TRUE(g->headers().at(1)->mcArrow->isVisible());
}

TEST_F(TouchGridColumnsTest, AHeaderBrightensUnderThePointerAndReturnsWhenItLeaves)
{
    DataGridView *g = makeGrid(callHistoryColumns());
    DataGridColumnView *h = g->headers().at(2);

    // The fade takes its 0.2 s whatever ANIMATE says.
    MainData::ANIMATE = false;
    DataGridColumnView *other = g->headers().at(1);
    move(headerPoint(g, 1));
    ASSERT_NE(other->hoverFilter(), nullptr);
    // Halfway through the 200 ms fade the brightness must lie strictly between its ends; a skipped
    // animation would already stand at 1.1.
    advance(100);
    EXPECT_GT(other->hoverFilter()->brightness(), 1.0);
    EXPECT_LT(other->hoverFilter()->brightness(), 1.1);
    MainData::ANIMATE = true;
    move(rowPoint(g, 5));
    // Long enough for the first header to fade back fully before the second is tried.
    advance(400);

    move(headerPoint(g, 2));
    ASSERT_NE(h->hoverFilter(), nullptr);
    advance(100);
    EXPECT_GT(h->hoverFilter()->brightness(), 1.0);
    EXPECT_LT(h->hoverFilter()->brightness(), 1.1);
    advance(120); // the tween's steps come on the frame ticker
    EXPECT_DOUBLE_EQ(h->hoverFilter()->brightness(), 1.1);

    const QImage lit = grabWindow();
    const QPoint bgPixel = h->localToGlobal({10, 30}).toPoint();
    const QColor over = lit.pixelColor(bgPixel);
    const QColor rest = QColor::fromRgb(dataGridStyle().headerFill);
    EXPECT_GT(over.lightness(), rest.lightness());

    move(rowPoint(g, 5));
    advance(100);
    EXPECT_LT(h->hoverFilter()->brightness(), 1.1);
    advance(120);
    EXPECT_EQ(h->hoverFilter(), nullptr) << "gone at rest";
    // An exact match with the plain fill is possible because the filter is removed at the end of
    // the fade, not left on at brightness 1.
    EXPECT_EQ(grabWindow().pixelColor(bgPixel), rest);
}

TEST_F(TouchGridColumnsTest, APressOnTheEdgeGripDoesNotSort)
{
    DataGridView *g = makeGrid(callHistoryColumns());
    // Given in descending order, so that a sort by the first tap would visibly swap them.
    auto rows = list({callRow("2", "b", {}), callRow("1", "a", {})});
    g->populate(rows);
    DataGridColumnView *cid = g->headers().at(1);
    ASSERT_TRUE(cid->edge()->isVisible());
    EXPECT_EQ(cid->edge()->x(), cid->curWidth() - 5);
    EXPECT_FALSE(g->headers().last()->edge()->isVisible()) << "none on the last column";
    click(cid->edge()->localToGlobal({2.5, 12.5}));
    EXPECT_EQ(g->tappedHeader(), nullptr);
    EXPECT_EQ(g->shownRows(), *rows);
    // Ten pixels from the right edge is five short of the grip, which covers the last five. The
    // same header now sorts, which shows that the grip alone held back the earlier click.
    click(cid->localToGlobal({cid->curWidth() - 10, 17})); // just beside the grip
    EXPECT_EQ(g->tappedHeader(), cid);
    EXPECT_EQ(g->shownRows(), (GridRows{rows->at(1), rows->at(0)}));
}
