// Desktop data grid in the live window: populate with 10,000 call-history rows sorted by the sections'
// date compare (target < 50 ms, median of runs on a shuffled list), the first paint after it, scrolling by
// dragging the scroll bar's thumb and by the wheel (target < 8 ms a frame: the event plus the repaint of
// the window, medians), and the resident memory of 10,000 rows above an empty grid (target < 30 MB).

#include "assets/Style.h"
#include "assets/symbols/AssetSymbols.h"
#include "platform/display/Stage.h"
#include "platform/time/Clock.h"
#include "support/BenchSupport.h"
#include "support/GridRecords.h"
#include "view/widget/ZDDataGridTable.h"
#include "view/widget/ZDDataGridView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsView>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

using bench::Frames;
using bench::paintFrame;
using bench::residentKb;
using grid_rows::newestFirst;

namespace {
constexpr int Rows = 10000;
constexpr qreal Width = 806, Height = 600, Top = 80, Left = 109;

// The rows the call history builds from its log, in log order (oldest first, a call every few minutes);
// stored dates come back from the settings file with their zone offset.
GridRowList callRows(int n)
{
    auto rows = std::make_shared<GridRows>();
    rows->reserve(n);
    QDateTime date(QDate(2014, 1, 5), QTime(13, 7, 9), Qt::OffsetFromUTC, -5 * 3600);
    for (int i = 0; i < n; ++i) {
        date = date.addSecs(i % 20 == 0 ? 0 : 60 + (i * 37) % 840);
        rows->append(std::make_shared<QVariantMap>(
            QVariantMap{{"outbound", i % 3 ? "false" : "true"},
                        {"cid", QStringLiteral("555%1").arg(i % 10000, 4, 10, QLatin1Char('0'))},
                        {"contact", i % 4 ? QStringLiteral("Caller %1").arg(i) : QString()},
                        {"date", date},
                        {"dateLabel", date.toString(QStringLiteral("MM/dd/yy hh:mm:ssAP"))},
                        {"length", QStringLiteral("00:%1:%2")
                                       .arg(i % 60, 2, 10, QLatin1Char('0'))
                                       .arg(i % 59, 2, 10, QLatin1Char('0'))}}));
    }
    return rows;
}
} // namespace

int main(int argc, char **argv)
{
    bench::useOffscreenByDefault();
    QApplication app(argc, argv);
    AssetSymbols::registerAll();
    Clock::useManual();

    Stage stage(1024, 768);
    stage.setBackground(QColor::fromRgb(Style::Slate900));
    QGraphicsView *view = stage.view();
    if (!bench::showLiveWindow(view))
        return 0;
    auto *grid = new ZDDataGridView;
    stage.root()->addChild(grid);
    grid->setPos(Left, Top);
    grid->initialize(grid_rows::desktopCallHistoryColumns(), Width, Height);
    grid->intro();
    paintFrame();

    // Memory: the records and the grid's hold on them, above the empty grid on screen.
    const long emptyKb = residentKb();
    GridRowList rows = callRows(Rows);
    const GridRows logOrder = *rows;
    const long recordsKb = residentKb();
    grid->sort(QStringLiteral("date"));
    grid->populate(rows);
    paintFrame();
    const long shownKb = residentKb();

    // Populate as the call history does, with a list in log order; and, the worst case, in no order.
    std::mt19937 shuffle(11);
    Frames populate, shuffled, firstPaint;
    QElapsedTimer t;
    bool ordered = true;
    for (int run = 0; run < 15; ++run) {
        *rows = logOrder;
        t.start();
        grid->sort(QStringLiteral("date"));
        grid->populate(rows);
        populate.ms.push_back(t.nsecsElapsed() / 1e6);
        ordered = ordered && newestFirst(rows->first(), rows->last()) < 0;
        t.start();
        paintFrame();
        firstPaint.ms.push_back(t.nsecsElapsed() / 1e6);
    }
    for (int run = 0; run < 7; ++run) {
        std::shuffle(rows->begin(), rows->end(), shuffle);
        t.start();
        grid->populate(rows);
        shuffled.ms.push_back(t.nsecsElapsed() / 1e6);
        ordered = ordered && newestFirst(rows->first(), rows->last()) < 0;
        paintFrame();
    }

    // Drag the thumb down the strip and back, one pointer move a frame.
    QWindow *window = view->windowHandle();
    ZDDataGridTable *table = grid->grid();
    QScrollBar *bar = table->verticalScrollBar();
    const auto pos = [&](qreal x, qreal y) { return bench::windowPoint(view, QPointF(Left + x, Top + y)); };
    Frames drag;
    QPoint at = pos(Width - 15, 32 + 32 + 20);
    QTest::mouseMove(window, at);
    paintFrame();
    QTest::mousePress(window, Qt::LeftButton, {}, at);
    paintFrame();
    int draggedTo = 0;
    for (int i = 0; i < 120; ++i) {
        at += QPoint(0, i < 60 ? 4 : -4);
        t.start();
        QTest::mouseMove(window, at);
        paintFrame();
        drag.ms.push_back(t.nsecsElapsed() / 1e6);
        draggedTo = std::max(draggedTo, bar->value());
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, at);
    paintFrame();

    // The wheel over the rows, one notch a frame.
    Frames wheel;
    int wheeledTo = 0;
    const QPoint over = view->viewport()->mapFromGlobal(view->mapToGlobal(pos(300, 300)));
    for (int i = 0; i < 120; ++i) {
        const int delta = i < 60 ? -120 : 120;
        QWheelEvent e(over, view->viewport()->mapToGlobal(over), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        t.start();
        QApplication::sendEvent(view->viewport(), &e);
        paintFrame();
        wheel.ms.push_back(t.nsecsElapsed() / 1e6);
        wheeledTo = std::max(wheeledTo, bar->value());
    }

    std::printf("desktop grid populate, %d call rows in log order, date sort: median %.2f ms (max %.2f) "
                "(target < 50) %s%s\n",
                Rows, populate.median(), populate.max(), populate.median() < 50 ? "OK" : "ABOVE",
                ordered ? "" : " (NOT SORTED)");
    std::printf("desktop grid populate, %d call rows in no order, date sort: median %.2f ms (max %.2f)\n",
                Rows, shuffled.median(), shuffled.max());
    std::printf("desktop grid first paint after populate, live window: median %.2f ms (max %.2f)\n",
                firstPaint.median(), firstPaint.max());
    std::printf(
        "desktop grid thumb drag, live window: median %.2f ms a frame (p90 %.2f, max %.2f, %zu moves, "
        "down to %d) (target < 8) %s\n",
        drag.median(), drag.p90(), drag.max(), drag.ms.size(), draggedTo, drag.median() < 8 ? "OK" : "ABOVE");
    std::printf(
        "desktop grid wheel, live window: median %.2f ms a frame (p90 %.2f, max %.2f, %zu notches, down "
        "to %d) (target < 8) %s\n",
        wheel.median(), wheel.p90(), wheel.max(), wheel.ms.size(), wheeledTo,
        wheel.median() < 8 ? "OK" : "ABOVE");
    const double gridMb = (shownKb - recordsKb) / 1024.0, allMb = (shownKb - emptyKb) / 1024.0;
    std::printf("desktop grid memory for %d rows above an empty grid: %.1f MB with their records, %.1f MB of "
                "the grid's own (target < 30) %s\n",
                Rows, allMb, gridMb, allMb < 30 ? "OK" : "ABOVE");
    grid->clear();
    delete grid;
    return 0;
}
