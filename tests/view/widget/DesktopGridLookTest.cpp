// What a person sees of the desktop grid on the live window and how its parts measure: the rounded frame
// and the clip that masks the table, the header band, a selected row, the scroll bar's strip with its
// arrows, the columns' widths; and the same grid on the mobile surface.

#include "DesktopGridFixture.h"

#include "data/MainData.h"

using namespace desktop_grid;

namespace {
class DesktopGridLookTest : public DesktopGridFixture {
protected:
    // The live window's colour at a point of the grid, without alpha.
    QRgb at(const QImage &live, const ZDDataGridView *g, qreal x, qreal y)
    {
        return live.pixel(g->localToGlobal({x, y}).toPoint()) & 0xFFFFFF;
    }
    static int delta(QRgb a, QRgb b)
    {
        return std::max(
            {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
    }
    static QList<int> sectionSizes(const ZDDataGridView *g)
    {
        QList<int> sizes;
        for (int i = 0; i < g->grid()->horizontalHeader()->count(); ++i)
            sizes.append(g->grid()->horizontalHeader()->sectionSize(i));
        return sizes;
    }
};
} // namespace

TEST_F(DesktopGridLookTest, TheLiveWindowShowsTheRoundedFrameTheClipAndASelectedRow)
{
    const ZDDataGridStyle &st = zdDataGridStyle();
    const qreal w = 806, h = 400;
    ZDDataGridView *g = makeGrid(callHistoryColumns(), w, h);
    GridRowList rows = manyCalls(30);
    g->populate(rows);
    click(rowPoint(g, 2));
    EXPECT_TRUE(windowMatchesRender(8, 0));
    const QImage live = grabWindow();
    const QRgb back = Style::Slate900;
    struct Probe {
        const char *what;
        QPointF p;
        QRgb rgb;
    } probes[] = {
        // The clip takes the table's square corners away: the window's background shows there.
        {"top-left corner", {0, 0}, back},
        {"inside the top-left corner", {1, 1}, back},
        {"top-right corner", {w - 1, 0}, back},
        {"bottom-left corner", {0, h - 1}, back},
        {"inside the bottom-right corner", {w - 2, h - 2}, back},
        // The border: one whole pixel of #D9D9D9 round the edge, above the table.
        {"left edge", {0, 200}, st.border},
        {"right edge over the strip", {w - 1, 200}, st.border},
        {"top edge over the header", {400, 0}, st.border},
        {"bottom edge", {400, h - 1}, st.border},
        // Just inside it: the table.
        {"header", {400, 2}, st.headerFill},
        {"header over the strip", {w - 15, 10}, st.headerFill},
        {"row 0", {1, st.headerHeight + 16}, st.rowLight},
        {"row 1", {1, st.headerHeight + 32 + 16}, st.rowDark},
        {"selected row 2", {1, st.headerHeight + 64 + 16}, st.rowSelected},
        {"selected row 2, last column", {w - 32, st.headerHeight + 64 + 2}, st.rowSelected},
        {"scroll bar tray", {w - 4, 200}, st.trayFill},
        // Nothing outside.
        {"right of the grid", {w + 1, 200}, back},
        {"below the grid", {400, h + 1}, back},
    };
    for (const Probe &pr : probes)
        EXPECT_LE(delta(at(live, g, pr.p.x(), pr.p.y()), pr.rgb), 3)
            << pr.what << ": " << std::hex << at(live, g, pr.p.x(), pr.p.y()) << " not " << pr.rgb;
    shot("desktop-grid-selected");
}

TEST_F(DesktopGridLookTest, TheFrameAndClipFollowTheSize)
{
    ZDDataGridView *g = makeGrid(callHistoryColumns(), 806, 400);
    GridRowList rows = manyCalls(30);
    g->populate(rows);
    g->setCurWidth(501);
    g->setCurHeight(301);
    EXPECT_EQ(g->curWidthHalf(), 251);
    EXPECT_EQ(g->curHeightHalf(), 151);
    EXPECT_EQ(g->grid()->width(), 501);
    EXPECT_EQ(g->grid()->height(), 301);
    const QImage live = grabWindow();
    EXPECT_LE(delta(at(live, g, 500, 300), Style::Slate900), 3);
    EXPECT_LE(delta(at(live, g, 500, 150), zdDataGridStyle().border), 3);
    EXPECT_LE(delta(at(live, g, 502, 150), Style::Slate900), 3);
    EXPECT_TRUE(windowMatchesRender(8, 0));
}

TEST_F(DesktopGridLookTest, RowsTheHeaderAndTheScrollBarHaveTheGridsMetrics)
{
    const qreal w = 806, h = 400;
    ZDDataGridView *g = makeGrid(callHistoryColumns(), w, h);
    GridRowList rows = manyCalls(100);
    g->populate(rows);
    ZDDataGridTable *t = g->grid();
    EXPECT_EQ(t->rowViewportPosition(1) - t->rowViewportPosition(0), 32);
    EXPECT_EQ(t->rowHeight(57), 32);
    EXPECT_EQ(headerHeight(g), 32);
    EXPECT_EQ(t->verticalScrollBar()->width(), 30);
    EXPECT_EQ(t->verticalScrollBar()->mapTo(t, QPoint(29, 0)).x(), int(w) - 1);
    EXPECT_EQ(t->viewport()->width(), int(w) - 30);
    EXPECT_EQ(t->selectionMode(), QAbstractItemView::ExtendedSelection);

    // An arrow click scrolls 20 px; the arrows are 32 px high: just above the lower one is the track.
    const QPointF down = g->localToGlobal({w - 15, h - 16});
    const QPointF up = g->localToGlobal({w - 15, headerHeight(g) + 16});
    click(down);
    EXPECT_EQ(scrolled(g), 20);
    click(down);
    EXPECT_EQ(scrolled(g), 40);
    click(up);
    EXPECT_EQ(scrolled(g), 20);
    click(g->localToGlobal({w - 15, h - 33}));
    EXPECT_EQ(scrolled(g), 20 + t->verticalScrollBar()->pageStep());
    click(g->localToGlobal({w - 15, h - 31}));
    EXPECT_EQ(scrolled(g), 40 + t->verticalScrollBar()->pageStep());
}

TEST_F(DesktopGridLookTest, ColumnsTakeTheirShareOfTheWidthLeftOfTheScrollBar)
{
    ZDDataGridView *g = makeGrid(callHistoryColumns(), 806);
    EXPECT_EQ(sectionSizes(g), (QList<int>{39, 124, 303, 194, 116})); // of 776, the last takes the rest
    g->setCurWidth(600);
    EXPECT_EQ(sectionSizes(g), (QList<int>{29, 91, 222, 143, 85}));
    g->refreshSize();
    EXPECT_EQ(sectionSizes(g), (QList<int>{29, 91, 222, 143, 85}));
    EXPECT_EQ(g->curWidth(), 600);

    // The fax history: one column of its own width, the others share the rest equally.
    GridColumns fax{column("Account", "account", 0), column("To", "to", 0), column("Date/Time", "date", 0),
                    column("Pages", "pages", 0), column("Result", "result", 0)};
    fax[3]->width = 50;
    fax[3]->minWidth = 50;
    ZDDataGridView *f = makeGrid(fax, 806, 400, {40, 60});
    EXPECT_EQ(sectionSizes(f), (QList<int>{182, 182, 182, 50, 180}));
    EXPECT_FALSE(fax[0]->width.has_value()); // the records' widths are the section's
    // A least width holds when the share is smaller.
    GridColumns narrow = callHistoryColumns();
    narrow[0]->minWidth = 50;
    narrow[1]->explicitWidth = 70;
    ZDDataGridView *n = makeGrid(narrow, 300, 200, {40, 300});
    EXPECT_EQ(sectionSizes(n).mid(0, 2), (QList<int>{50, 70}));
}

TEST_F(DesktopGridLookTest, OnTheMobileSurfaceATapSelectsARow)
{
    MainData::MOBILE = true;
    ZDDataGridView *g = makeGrid(callHistoryColumns());
    GridRowList rows = manyCalls(5);
    g->populate(rows);
    press(rowPoint(g, 3));
    advance(80);
    release(rowPoint(g, 3));
    EXPECT_EQ(g->selectedItems(), GridRows{rows->at(3)});
    // A view laid over the grid takes its presses: the row below is not selected.
    auto *cover = new DisplayNode("cover", root());
    cover->graphics().beginFill(Style::Slate700);
    cover->graphics().drawRect(40, 40 + 32 + 32, 806, 32);
    cover->graphics().endFill();
    click(rowPoint(g, 1));
    EXPECT_EQ(g->selectedItems(), GridRows{rows->at(3)});
    click(rowPoint(g, 0));
    EXPECT_EQ(g->selectedItems(), GridRows{rows->at(0)});
}
