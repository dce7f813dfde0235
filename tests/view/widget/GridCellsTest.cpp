// The touch grid's cells in their rows on the live window: the text cell's box, plain text, date texts,
// the mailbox and direction icons by name, and the marquee of the scrolling cell, which runs while its
// row is selected and starts again on a new selection or width.

#include "TouchGridFixture.h"

#include "assets/style/DataGridStyle.h"
#include "platform/display/BitmapNode.h"
#include "platform/display/TextNode.h"
#include "view/widget/DataGridItemCellBasicView.h"
#include "view/widget/DataGridItemCellDateView.h"
#include "view/widget/DataGridItemCellIconCHView.h"
#include "view/widget/DataGridItemCellIconView.h"
#include "view/widget/DataGridItemCellScrollView.h"

#include <cmath>

using namespace grid_rows;

namespace {
// Builds small grids through the fixture's makeGrid, fills them with rows and reads the cells back
// by row and column. Layout is checked against numbers worked out from the grid's width, the
// column shares and the style's padding. The marquee tests select a row with tapRow and then move
// time on with advance, so every expected offset follows from the milliseconds since the last
// start. A cell pointer taken once is used across refreshes and width changes, which the grid
// applies to the cells it already has.
class GridCellsTest : public TouchGridFixture {
protected:
    // Gives null both when the row has no view and when its cell is of another class, because
    // qobject_cast fails then. A null check therefore tests the cell's class too. The column must
    // be one the grid was made with.
    template <typename Cell> Cell *cellOf(const DataGridView *g, int row, int column)
    {
        const DataGridItemView *view = g->rowView(row);
        return view ? qobject_cast<Cell *>(view->cells().at(column)) : nullptr;
    }

    // A grid of one marquee column, the cell as wide as the grid, with the given callers.
    DataGridView *marqueeGrid(qreal width, const QStringList &callers)
    {
        // The one column has a share of 1, so a grid 212 wide has a cell 212 wide and, less 6 of
        // padding on each side, 200 for the text.
        DataGridView *g = makeGrid({column("From", "from", 1, "DataGridItemCellScroll")}, width, 300);
        auto rows = std::make_shared<GridRows>();
        for (const QString &c : callers)
            rows->append(record({{"from", c}}));
        g->populate(rows);
        return g;
    }

    // The marquee's offset, one repeat taken as none.
    static qreal phase(const DataGridItemCellScrollView *cell)
    {
        // scrollX runs downwards from 0, and fmod keeps its sign, so the result lies between -d
        // and 0. An offset within a pixel of a full repeat looks the same as the start and counts
        // as 0: with d = 200, -199.5 gives 0 and -150 stays -150.
        const qreal d = cell->repeatWidth();
        const qreal p = std::fmod(cell->scrollX(), d);
        return p <= -d + 1 ? 0 : p;
    }
};
} // namespace

TEST_F(GridCellsTest, StylePinsTheCellNumbers)
{
    // The tests below write these numbers out in their sums, so a changed style shows up here
    // first.
    const DataGridStyle &st = dataGridStyle();
    EXPECT_EQ(st.cellPad, 6);
    EXPECT_EQ(st.marqueeDelayMs, 300);
    EXPECT_EQ(st.marqueeSpeed, 100);
    EXPECT_EQ(st.marqueeGap, 30);
}

TEST_F(GridCellsTest, ATextCellShowsItsFieldAsPlainTextInAnInsetBox)
{
    // Two half shares of 200 give cells of 100, and 6 of padding on both sides leaves a label of
    // 88.
    DataGridView *g = makeGrid({column("Length", "size", 0.5, "DataGridItemCellBasic"),
                                column("From", "from", 0.5, "DataGridItemCellBasic")},
                               200, 300);
    g->populate(list({record({{"size", 42}, {"from", "<b>Bob</b> &amp; Co"}})}));
    auto *number = cellOf<DataGridItemCellBasicView>(g, 0, 0);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->curWidth(), 100);
    EXPECT_EQ(number->hPad(), 6);
    EXPECT_EQ(number->txtLabel->x(), 6);
    EXPECT_EQ(number->txtLabel->width(), 88);
    // Centred in the 34-pixel row and rounded to a whole pixel, halves upwards: a label 17 high
    // has 8.5 above it and sits at 9.
    EXPECT_EQ(number->txtLabel->y(), std::floor((34 - number->txtLabel->height()) / 2 + 0.5));
    EXPECT_EQ(number->txtLabel->text(), "42");
    auto *from = cellOf<DataGridItemCellBasicView>(g, 0, 1);
    EXPECT_EQ(from->txtLabel->text(), "<b>Bob</b> &amp; Co");
    EXPECT_FALSE(from->txtLabel->isHtml());

    g->setCurWidth(300);
    // The cell fetched before the resize is laid out anew: half of 300 is 150, less 12 of padding.
    EXPECT_EQ(number->txtLabel->width(), 150 - 12);
}

TEST_F(GridCellsTest, ADateCellWritesTheDateOnTheTwelveHourClock)
{
    // Hour 0 is written as 12 AM, hour 12 as 12 PM and hour 13 as 01 PM. An invalid date, a string
    // that is no date and an empty variant leave the cell blank.
    struct Case {
        QVariant value;
        QString text;
    } cases[] = {
        {QDateTime(QDate(2014, 3, 5), QTime(13, 7, 9)), "03/05/14 01:07:09PM"},
        {QDateTime(QDate(2013, 3, 7), QTime(0, 5, 9)), "03/07/13 12:05:09AM"},
        {QDateTime(QDate(2013, 3, 7), QTime(12, 5, 9)), "03/07/13 12:05:09PM"},
        {QDateTime(QDate(2013, 3, 7), QTime(13, 45, 0)), "03/07/13 01:45:00PM"},
        {QDateTime(), ""},
        {QStringLiteral("yesterday"), ""},
        {QVariant(), ""},
    };
    DataGridView *g = makeGrid({column("Date/Time", "date", 1, "DataGridItemCellDate")}, 300, 300);
    auto rows = std::make_shared<GridRows>();
    for (const Case &c : cases)
        rows->append(record({{"date", c.value}}));
    g->populate(rows);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(i);
        auto *cell = cellOf<DataGridItemCellDateView>(g, i, 0);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->txtLabel->text(), cases[i].text);
    }
}

TEST_F(GridCellsTest, TheMailboxIconIsNamedByKindAndState)
{
    // The name is put together from a part for the kind and a part for the state. An unknown one
    // adds nothing: MMS gives MB_Icon_New, archived gives MB_Icon_Fax_. The flag held tells
    // whether the asset model has an image of that name.
    struct Case {
        QString msgtype, icon, name;
        bool held;
    } cases[] = {
        {"VOICEMAIL", "unread", "MB_Icon_VM_New", true}, {"VOICEMAIL", "read", "MB_Icon_VM_Old", true},
        {"VOICEMAIL", "delete", "MB_Icon_VM_Del", true}, {"CALLREC", "unread", "MB_Icon_Rec_New", true},
        {"CALLREC", "read", "MB_Icon_Rec_Old", true},    {"CALLREC", "delete", "MB_Icon_Rec_Del", true},
        {"FAX", "unread", "MB_Icon_Fax_New", true},      {"FAX", "read", "MB_Icon_Fax_Old", true},
        {"FAX", "delete", "MB_Icon_Fax_Del", true},      {"SMS", "unread", "MB_Icon_SMS_New", true},
        {"SMS", "read", "MB_Icon_SMS_Old", true},        {"SMS", "delete", "MB_Icon_SMS_Del", true},
        {"MMS", "unread", "MB_Icon_New", false},         {"FAX", "archived", "MB_Icon_Fax_", false},
    };
    DataGridView *g = makeGrid(mailboxColumns());
    auto rows = std::make_shared<GridRows>();
    for (const Case &c : cases)
        rows->append(mailboxRow(c.msgtype, c.icon));
    g->populate(rows);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].name.toStdString());
        auto *cell = cellOf<DataGridItemCellIconView>(g, i, 0);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->iconName(), cases[i].name);
        // A name without an image in a new cell leaves no icon at all, so the image checks below
        // are skipped for it.
        ASSERT_EQ(cell->icon() != nullptr, cases[i].held);
        if (!cases[i].held)
            continue;
        EXPECT_EQ(cell->icon()->image(), AssetModel::getInstance().getBMD(cases[i].name));
        const QSize size = cell->icon()->image().size();
        // The first cell is 40 wide and 34 high here. An icon 19 wide has 10.5 to its left and is
        // placed at 11.
        EXPECT_EQ(cell->icon()->pos(), QPointF(std::floor((40 - size.width()) / 2.0 + 0.5),
                                               std::floor((34 - size.height()) / 2.0 + 0.5)));
    }

    // A name the asset model does not hold keeps the icon shown before.
    GridRow r = rows->at(1);
    // The value holds a shared pointer, so this changes the row's own data in place. The grid is
    // asked to read it again by refresh.
    r->value("mbdata").value<std::shared_ptr<MailboxMessageData>>()->data()->insert("msgtype", "MMS");
    g->refresh();
    auto *cell = cellOf<DataGridItemCellIconView>(g, 1, 0);
    EXPECT_EQ(cell->icon()->image(), AssetModel::getInstance().getBMD("MB_Icon_VM_Old"));
    // A new width centres it again.
    g->setCurWidth(1000);
    // At a grid width of 1000 the first cell is 50 wide, so only the divisor's base changes from
    // 40 to 50.
    EXPECT_EQ(cell->icon()->x(), std::floor((50 - cell->icon()->image().width()) / 2.0 + 0.5));
}

TEST_F(GridCellsTest, TheDirectionIconIsOutboundOnlyForTrue)
{
    // Only the boolean true and the exact string "true" mean outbound. "TRUE" is inbound, so
    // QVariant's own toBool, which would accept it, cannot stand in for the comparison.
    struct Case {
        QVariant outbound;
        QString name;
    } cases[] = {{"true", "CH_Icon_Outbound"}, {true, "CH_Icon_Outbound"},      {"false", "CH_Icon_Inbound"},
                 {"", "CH_Icon_Inbound"},      {QVariant(), "CH_Icon_Inbound"}, {"TRUE", "CH_Icon_Inbound"}};
    DataGridView *g = makeGrid(callHistoryColumns());
    auto rows = std::make_shared<GridRows>();
    for (const Case &c : cases) {
        // The field is removed for the invalid variant, so that case tests a row without the key
        // rather than one with an empty value.
        GridRow r = callRow("1", "x", {});
        if (c.outbound.isValid())
            r->insert("outbound", c.outbound);
        else
            r->remove("outbound");
        rows->append(r);
    }
    g->populate(rows);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(i);
        auto *cell = cellOf<DataGridItemCellIconCHView>(g, i, 0);
        ASSERT_NE(cell, nullptr);
        ASSERT_NE(cell->icon(), nullptr);
        EXPECT_EQ(cell->iconName(), cases[i].name);
        EXPECT_EQ(cell->icon()->image(), AssetModel::getInstance().getBMD(cases[i].name));
    }
}

TEST_F(GridCellsTest, TheMarqueeRunsAHundredPixelsASecondAfterAThreeTenthsDelay)
{
    // The second row is there to take the selection away from the first at the end.
    DataGridView *g = marqueeGrid(212, {"Reception", "Front desk"});
    auto *cell = cellOf<DataGridItemCellScrollView>(g, 0, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->repeatWidth(), 200) << "a short text: the inner width";
    // The label is hidden because the pattern shows the text as an image. It still supplies the
    // vertical place and the height of the strip.
    EXPECT_FALSE(cell->txtLabel->isVisible());
    EXPECT_EQ(cell->pattern()->pos(), QPointF(6, cell->txtLabel->y()));
    EXPECT_EQ(cell->pattern()->clipPath().boundingRect(), QRectF(0, 0, 200, cell->txtLabel->height()));

    tapRow(g, 0);
    ASSERT_TRUE(cell->isSelected());
    struct Step {
        qint64 atMs; // since the selection
        // Offsets count from the end of the 300 ms delay. At 800 the text has run 500 ms, so 50
        // pixels; at 2300 it has run 200 pixels, one whole repeat, which phase reads as 0 again.
        qreal scrollX;
    } steps[] = {{290, 0}, {300, 0}, {800, -50}, {1300, -100}, {2300, 0}, {2800, -50}, {4300, 0}};
    qint64 now = 0;
    for (const Step &s : steps) {
        SCOPED_TRACE(s.atMs);
        // The table holds times since the selection while advance takes a step, so the time
        // already passed is taken off.
        advance(s.atMs - now);
        now = s.atMs;
        // Two pixels are 20 ms of travel at this speed.
        EXPECT_NEAR(phase(cell), s.scrollX, 2);
        auto *first = qobject_cast<BitmapNode *>(cell->pattern()->childAt(0));
        ASSERT_NE(first, nullptr);
        // The image is drawn on whole pixels while scrollX keeps its fraction.
        EXPECT_EQ(first->x(), std::round(cell->scrollX()));
    }

    // The section refreshes the grid mid-run: the marquee goes on from where it was.
    advance(500); // 4800: a quarter round
    // 4500 ms of running make 450 pixels, two repeats of 200 and 50 more. The raw offset is
    // compared here, so it must wrap by itself.
    EXPECT_NEAR(cell->scrollX(), -50, 2);
    g->refresh();
    EXPECT_NEAR(cell->scrollX(), -50, 2);
    EXPECT_EQ(cell->pattern()->childAt(0)->x(), std::round(cell->scrollX()));
    advance(500);
    EXPECT_NEAR(cell->scrollX(), -100, 2);

    // Deselected, the text is back at its start at once.
    tapRow(g, 1);
    EXPECT_FALSE(cell->isRunning());
    EXPECT_EQ(cell->scrollX(), 0);
}

TEST_F(GridCellsTest, SelectingAgainOrANewWidthStartsTheMarqueeAgainFromTheStart)
{
    DataGridView *g = marqueeGrid(212, {"Reception"});
    auto *cell = cellOf<DataGridItemCellScrollView>(g, 0, 0);
    tapRow(g, 0);
    advance(1000);
    // 700 ms after the delay the offset is about -70, well clear of the limit.
    EXPECT_LT(cell->scrollX(), -50);

    tapRow(g, 0, 0); // the selected row again
    // The offset is reset with no time passing, and the delay must run again: still 0 after 290
    // ms, then about -100 at 1300 ms.
    EXPECT_EQ(cell->scrollX(), 0);
    advance(290);
    EXPECT_EQ(cell->scrollX(), 0);
    advance(1010);
    EXPECT_NEAR(cell->scrollX(), -100, 2);

    g->setCurWidth(312); // a new width: a new image, the delay again
    EXPECT_EQ(cell->scrollX(), 0);
    // 312 less 12 of padding. From the resize, 290 and 1510 ms make 1800, less 300 of delay, so
    // 150 pixels.
    EXPECT_EQ(cell->repeatWidth(), 300);
    advance(290);
    EXPECT_EQ(cell->scrollX(), 0);
    advance(1510);
    EXPECT_NEAR(cell->scrollX(), -150, 2);
    g->setCurWidth(312); // the same width changes nothing
    EXPECT_NEAR(cell->scrollX(), -150, 2);

    g->unpopulate();
    EXPECT_FALSE(cell->isRunning());
}

TEST_F(GridCellsTest, ALongNameRunsWholeThroughTheMarqueeWithAGapBeforeItComesRound)
{
    const QString name = "Northern Regional Distribution Centre, Loading Bay 4";
    DataGridView *g = marqueeGrid(212, {name});
    auto *cell = cellOf<DataGridItemCellScrollView>(g, 0, 0);
    // A free label in the cell's font grows with its text and so measures the whole name,
    // independently of the cell's box.
    TextNode probe;
    probe.setFont(cell->txtLabel->font());
    probe.setAutoSize(TextNode::AutoSize::Left);
    probe.setText(name);
    const qreal textWidth = probe.width();
    // A name that fitted the inner width would repeat at 200 and never bring the gap into play.
    ASSERT_GT(textWidth, 200);
    // The repeat is the text plus the gap of 30, rounded up so that no part of a pixel is lost:
    // 331.4 gives 362.
    EXPECT_EQ(cell->repeatWidth(), std::ceil(textWidth + 30));
    EXPECT_EQ(cell->image().height(), int(cell->txtLabel->height()));

    // The image's right part holds ink of the text's end, then the gap is clear.
    const QImage img = cell->image().convertToFormat(QImage::Format_ARGB32);
    // Counts the pixels that are not fully transparent in the columns from the first up to, but
    // not including, the last.
    const auto inkInColumns = [&](int from, int to) {
        int ink = 0;
        for (int x = from; x < to; ++x)
            for (int y = 0; y < img.height(); ++y)
                ink += qAlpha(img.pixel(x, y)) > 0;
        return ink;
    };
    EXPECT_GT(inkInColumns(int(textWidth) - 40, int(textWidth) - 4), 20) << "the end of the name";
    EXPECT_EQ(inkInColumns(int(textWidth) + 1, img.width()), 0) << "the gap";

    // It takes one repeat's width at 100 px/s, taken to hundredths of a second.
    tapRow(g, 0);
    const qreal d = cell->repeatWidth();
    // One round lasts d hundredths of a second, rounded, and half of it is waited after the delay.
    // For d = 362 that is 300 + 1810 ms, which puts the offset at -181.
    advance(300 + qint64(std::round(d / 100 * 100)) * 10 / 2);
    EXPECT_NEAR(cell->scrollX(), -d / 2, 2);
    shot("GridCells-long-marquee", g, QColor::fromRgb(Style::PanelWhite), 2);
}
