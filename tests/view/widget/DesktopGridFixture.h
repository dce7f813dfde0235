#pragma once
// A desktop grid on the live window with the call history's columns, rows made from plain records, and
// left and right presses as window-system events. The stage stands in for the desktop window frame: every
// right-button press on it sends RIGHT_CLICK with the window as origin, as the frame does.

#include "assets/style/ZDDataGridStyle.h"
#include "dispatcher/MainDispatcher.h"
#include "event/MainEvent.h"
#include "support/DisplayFixture.h"
#include "support/GridRecords.h"
#include "view/widget/CustomCellRenderer.h"
#include "view/widget/ZDDataGridTable.h"
#include "view/widget/ZDDataGridView.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

#include <ostream>

// Readable failures: a row by its first text field, a text as itself.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const GridRow &row, std::ostream *os)
{
    if (!row) {
        *os << "(no row)";
        return;
    }
    for (const char *field : {"cid", "from", "contact"})
        if (row->contains(field)) {
            *os << field << " " << row->value(field).toString().toStdString();
            return;
        }
    *os << "row " << row.get();
}

namespace desktop_grid {
using grid_rows::callRow;
using grid_rows::column;
using grid_rows::list;
using grid_rows::newestFirst;
using grid_rows::record;

inline GridColumns callHistoryColumns()
{
    return grid_rows::desktopCallHistoryColumns();
}

inline QDateTime at(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2014, 3, day), QTime(hour, minute));
}

// n call rows, newest first: row i is i minutes older than row 0.
inline GridRowList manyCalls(int n)
{
    auto rows = std::make_shared<GridRows>();
    for (int i = 0; i < n; ++i)
        rows->append(callRow(QStringLiteral("555%1").arg(i, 4, 10, QLatin1Char('0')),
                             QStringLiteral("Caller %1").arg(i), at(20, 12).addSecs(-60 * i)));
    return rows;
}
} // namespace desktop_grid

class DesktopGridFixture : public DisplayFixture {
protected:
    QSize stageSize() const override { return {900, 560}; }

    void SetUp() override
    {
        DisplayFixture::SetUp();
        // The window frame's notice of every right-button press on its surface.
        root()->on(PointerType::RightPress, &stage(), [this](PointerEvent &) {
            MainDispatcher::dispatchEvent(MainEvent(MainEvent::RIGHT_CLICK, &stage()));
        });
    }

    ZDDataGridView *makeGrid(const GridColumns &columns, qreal width = 806, qreal height = 400,
                             QPointF at = {40, 40})
    {
        auto *g = new ZDDataGridView;
        root()->addChild(g);
        g->setPos(at);
        g->initialize(columns, width, height);
        advance(0);
        return g;
    }

    static qreal headerHeight(const ZDDataGridView *g) { return g->grid()->horizontalHeader()->height(); }
    static int scrolled(const ZDDataGridView *g) { return g->grid()->verticalScrollBar()->value(); }
    // A stage point on shown row i (x from the grid's left), wherever the rows are scrolled to.
    QPointF rowPoint(const ZDDataGridView *g, int i, qreal x = 300)
    {
        return g->localToGlobal({x, headerHeight(g) + 32.0 * i - scrolled(g) + 16});
    }
    QPointF headerPoint(const ZDDataGridView *g, int column)
    {
        const QHeaderView *h = g->grid()->horizontalHeader();
        return g->localToGlobal({h->sectionViewportPosition(column) + h->sectionSize(column) / 2.0, 16});
    }

    void clickWith(const QPointF &stagePos, Qt::KeyboardModifiers mods)
    {
        move(stagePos);
        QTest::mouseClick(window(), Qt::LeftButton, mods, windowPos(stagePos));
        advance(0);
    }
    void rightPress(const QPointF &stagePos)
    {
        move(stagePos);
        QTest::mousePress(window(), Qt::RightButton, {}, windowPos(stagePos));
        advance(0);
    }
    void rightRelease(const QPointF &stagePos)
    {
        QTest::mouseRelease(window(), Qt::RightButton, {}, windowPos(stagePos));
        advance(0);
    }
    void rightClick(const QPointF &stagePos)
    {
        rightPress(stagePos);
        rightRelease(stagePos);
    }
};
