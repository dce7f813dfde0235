// The desktop grid's cells as a person meets them: zebra rows and the selected row on the live window, a
// tooltip only over a cut text, the double-click hook, and the row's menu as the cell's context menu.

#include "DesktopGridFixture.h"

#include "assets/style/ToolTipStyle.h"
#include "event/WindowEvent.h"
#include "platform/display/OriginStage.h"
#include "platform/display/TextNode.h"
#include "view/widget/ToolTipView.h"

#include <QMenu>

using namespace desktop_grid;

namespace {
// A cell of a section: writes down what the grid calls on it.
class LoggingCell : public CustomCellRenderer {
public:
    static inline QStringList log;
    void over() override
    {
        log << "over " + label();
        CustomCellRenderer::over();
    }
    void out() override
    {
        log << "out " + label();
        CustomCellRenderer::out();
    }
    void doubleClick() override { log << QStringLiteral("double %1 %2").arg(rowIndex()).arg(label()); }
};

class DesktopGridCellsTest : public DesktopGridFixture {
protected:
    void SetUp() override
    {
        DesktopGridFixture::SetUp();
        LoggingCell::log.clear();
        for (const QString &type : {WindowEvent::TOOL_TIP_SHOW, WindowEvent::TOOL_TIP_HIDE})
            MainDispatcher::addEventListener(type, [this, type](const BasicEvent &e) {
                asked << (type == WindowEvent::TOOL_TIP_SHOW ? "show " + e.detail("msg").toString() : "hide");
                origins << stageOfOrigin(e.origin());
            });
    }
    static GridColumns loggingColumns()
    {
        GridColumns c = callHistoryColumns();
        for (const GridColumnPtr &col : c)
            col->rendererClass = [] { return std::make_unique<LoggingCell>(); };
        return c;
    }
    // A stage point in column c of shown row i.
    QPointF cellPoint(const ZDDataGridView *g, int i, int c, qreal fromLeft = 20)
    {
        const QHeaderView *h = g->grid()->horizontalHeader();
        return rowPoint(g, i, h->sectionViewportPosition(c) + fromLeft);
    }
    QRgb pixel(const QImage &img, const QPointF &stagePos)
    {
        return img.pixel(stagePos.toPoint()) & 0xFFFFFF;
    }

    QStringList asked;
    QList<Stage *> origins;
};
} // namespace

TEST_F(DesktopGridCellsTest, StylePinsTheGridsNumbers)
{
    const ZDDataGridStyle &st = zdDataGridStyle();
    EXPECT_EQ(st.rowHeight, 32);
    EXPECT_EQ(st.lineScroll, 20);
    EXPECT_EQ(st.scrollBarWidth, 30);
    EXPECT_EQ(st.scrollArrowHeight, 32);
    EXPECT_EQ(st.cornerRadius, 10);
    EXPECT_EQ(st.border, 0xD9D9D9u);
    EXPECT_EQ(st.borderWidth, 1);
    EXPECT_NE(st.rowLight, st.rowDark);
    ZDDataGridView *g = makeGrid(callHistoryColumns());
    EXPECT_EQ(g->rowHeight(), 32);
    EXPECT_EQ(g->scrollBarWidth(), 30);
    EXPECT_EQ(g->scrollArrowHeight(), 32);
}

TEST_F(DesktopGridCellsTest, RowsAlternateLightAndDarkUnderTheSelection)
{
    const ZDDataGridStyle &st = zdDataGridStyle();
    ZDDataGridView *g = makeGrid(callHistoryColumns());
    GridRowList rows = manyCalls(5);
    g->populate(rows);
    click(rowPoint(g, 3));
    const QImage live = grabWindow();
    // The far end of the contact column: no text there.
    const QRgb expected[] = {st.rowLight, st.rowDark, st.rowLight, st.rowSelected, st.rowLight};
    for (int i = 0; i < 5; ++i)
        for (int c : {1, 2, 4})
            EXPECT_EQ(pixel(live, cellPoint(g, i, c, g->grid()->columnWidth(c) - 4)), expected[i])
                << "row " << i << " column " << c;
    // Below the last row: the panel.
    EXPECT_EQ(pixel(live, rowPoint(g, 7)), st.empty);
    // Each cell knows its place: row 0 light, row 1 dark, row 2 light.
    for (int i = 0; i < 3; ++i) {
        CustomCellRenderer *cell = g->grid()->pointedCell(g->grid()->model()->index(i, 2));
        EXPECT_EQ(cell->rowIndex(), i);
        EXPECT_EQ(cell->label(), rows->at(i)->value("contact").toString());
    }
}

TEST_F(DesktopGridCellsTest, OnlyACutTextAsksForATooltip)
{
    const QString long_ = "Northern Regional Distribution Centre, Loading Bay 4, Night Shift Supervisor";
    // As markup it would be short; as the plain text it is, it is cut.
    const QString markup = "<b></b><b></b><b></b><b></b><b></b><b></b><b></b><b></b><b></b><b></b>Mia";
    struct Case {
        QString contact;
        bool cut;
    } cases[] = {{"Reception", false}, {"", false}, {long_, true}, {markup, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.contact.toStdString());
        asked.clear();
        origins.clear();
        ZDDataGridView *g = makeGrid(callHistoryColumns());
        GridRowList rows =
            list({callRow("5550100", c.contact, at(3, 9)), callRow("5550101", "Lee", at(3, 8))});
        g->populate(rows);
        move(cellPoint(g, 0, 2));
        ASSERT_NE(g->grid()->hoveredCell(), nullptr);
        EXPECT_EQ(g->grid()->hoveredCell()->isTextCut(), c.cut);
        move(cellPoint(g, 1, 2)); // the next row: out of the first cell
        move(stagePosOf(root(), {880, 540}));
        if (c.cut) {
            EXPECT_EQ(asked, (QStringList{"show " + c.contact, "hide"}));
            EXPECT_EQ(origins, (QList<Stage *>{&stage(), &stage()}));
        } else {
            EXPECT_TRUE(asked.isEmpty()) << asked.join(", ").toStdString();
        }
        g->clear();
        delete g;
    }
}

TEST_F(DesktopGridCellsTest, TheWindowsTooltipShowsTheWholeCutTextAsPlainText)
{
    auto *tip = new ToolTipView(root());
    tip->initialize();
    ZDDataGridView *g = makeGrid(callHistoryColumns(), 500);
    const QString name = "<i>Harbour</i> Pharmacy &amp; Late Night Dispensary";
    GridRowList rows = list({callRow("5550100", name, at(3, 9))});
    g->populate(rows);
    move(cellPoint(g, 0, 2));
    advance(toolTipStyle().showDelayMs + toolTipStyle().fadeInMs);
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->label()->text(), name);
    move(stagePosOf(root(), {880, 540}));
    advance(toolTipStyle().fadeOutMs + 50);
    EXPECT_FALSE(tip->isVisible());
}

TEST_F(DesktopGridCellsTest, TheHooksFollowThePointerAndTheDoubleClick)
{
    ZDDataGridView *g = makeGrid(loggingColumns());
    GridRowList rows = manyCalls(3);
    g->populate(rows);
    for (int c = 0; c < 5; ++c)
        EXPECT_TRUE(g->cell(c)->isListening());
    move(cellPoint(g, 1, 2));
    move(cellPoint(g, 1, 2, 60)); // within the same cell: nothing
    move(cellPoint(g, 1, 1));
    doubleClick(cellPoint(g, 1, 1));
    EXPECT_EQ(LoggingCell::log,
              (QStringList{"over Caller 1", "out Caller 1", "over 5550001", "double 1 5550001"}))
        << LoggingCell::log.join(", ").toStdString();
    EXPECT_EQ(g->selectedItems(), GridRows{rows->at(1)}); // the table's own double click selects too

    // The rows move under a still pointer: the cell under it changes only when another record comes there.
    LoggingCell::log.clear();
    g->grid()->sortByColumn(1, Qt::DescendingOrder); // 5550002, 5550001, 5550000
    advance(0);
    EXPECT_TRUE(LoggingCell::log.isEmpty()) << LoggingCell::log.join(", ").toStdString();
    move(cellPoint(g, 0, 1));
    g->grid()->sortByColumn(1, Qt::AscendingOrder); // 5550000 comes under the pointer
    advance(0);
    EXPECT_EQ(LoggingCell::log, (QStringList{"out 5550001", "over 5550002", "out 5550002", "over 5550000"}))
        << LoggingCell::log.join(", ").toStdString();
    LoggingCell::log.clear();

    g->clear();
    EXPECT_EQ(LoggingCell::log, QStringList{"out 5550000"}) << LoggingCell::log.join(", ").toStdString();
    EXPECT_FALSE(MainDispatcher::hasEventListener(MainEvent::RIGHT_CLICK));
}

TEST_F(DesktopGridCellsTest, ARowsMenuBecomesTheCellsContextMenuUntilAnotherRowBringsItsOwn)
{
    QMenu first, second;
    auto cell = std::make_unique<CustomCellRenderer>();
    cell->setColumn(callHistoryColumns()[2]);
    const GridRow withFirst = callRow("1", "a", at(1, 1));
    (*withFirst)["menu"] = QVariant::fromValue(&first);
    const GridRow without = callRow("2", "b", at(1, 1));
    const GridRow withSecond = callRow("3", "c", at(1, 1));
    (*withSecond)["menu"] = QVariant::fromValue(&second);
    EXPECT_EQ(cell->contextMenu(), nullptr);
    cell->setData(without);
    EXPECT_EQ(cell->contextMenu(), nullptr);
    cell->setData(withFirst);
    EXPECT_EQ(cell->contextMenu(), &first);
    cell->setData(without);
    EXPECT_EQ(cell->contextMenu(), &first);
    cell->setData(withSecond);
    EXPECT_EQ(cell->contextMenu(), &second);
    EXPECT_EQ(cell->label(), "c");

    // Every cell of the row has it: a right-click on any column opens it.
    ZDDataGridView *g = makeGrid(callHistoryColumns());
    GridRowList rows = list({withFirst, withSecond});
    g->populate(rows);
    g->intro();
    for (int c : {0, 1, 3, 4}) {
        rightPress(cellPoint(g, 1, c, 5));
        EXPECT_TRUE(second.isVisible()) << c;
        second.close();
        rightRelease(cellPoint(g, 1, c, 5));
    }
}
