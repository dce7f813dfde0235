// The touch grid with 10,000 call-history rows on a 1024x768 surface: populate with the call history's
// newest-first date sort (target < 50 ms, median of 15), the memory the rows cost above an empty grid
// (target < 30 MB), and in the live window a drag and a throw of the rows (target < 8 ms a frame,
// medians).

#include "assets/Style.h"
#include "model/AssetModel.h"
#include "platform/anim/Ticker.h"
#include "platform/display/Stage.h"
#include "platform/time/Clock.h"
#include "support/BenchSupport.h"
#include "support/GridRecords.h"
#include "view/widget/DataGridView.h"
#include "view/widget/ItemClasses.h"
#include "view/widget/TouchScrollView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsView>
#include <QRandomGenerator>
#include <QTest>
#include <QWindow>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <random>

using namespace grid_rows;
using bench::Frames;
using bench::paintFrame;

namespace {
constexpr int Rows = 10000;

double heapMB()
{
    malloc_trim(0);
    return double(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

// The rows the call history builds from its log, in log order (oldest first, a call every few minutes,
// now and then two in the same second), or shuffled; stored dates come back from the settings file with
// their zone offset.
GridRowList callHistoryRows(int n, bool shuffled = false)
{
    auto rows = std::make_shared<GridRows>();
    rows->reserve(n);
    QDateTime date(QDate(2014, 1, 5), QTime(13, 7, 9), Qt::OffsetFromUTC, -5 * 3600);
    QRandomGenerator random(7);
    for (int i = 0; i < n; ++i) {
        date = date.addSecs(random.bounded(20) == 0 ? 0 : qint64(random.bounded(1, 900)));
        rows->append(std::make_shared<QVariantMap>(
            QVariantMap{{"outbound", random.bounded(2) ? "true" : "false"},
                        {"cid", QString::number(5550000 + random.bounded(9999))},
                        {"contact", QStringLiteral("Caller %1").arg(i)},
                        {"date", date},
                        {"length", QStringLiteral("00:%1:%2")
                                       .arg(random.bounded(60), 2, 10, QLatin1Char('0'))
                                       .arg(random.bounded(60), 2, 10, QLatin1Char('0'))},
                        {"account", "office"},
                        {"callID", QString::number(100000 + i)},
                        {"info", "Completed"}}));
    }
    if (shuffled)
        std::shuffle(rows->begin(), rows->end(), std::mt19937(11));
    return rows;
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Clock &clock = Clock::useManual();
    ItemClasses::registerAll();
    AssetModel::getInstance().initialize();

    Stage stage(1024, 768);
    stage.setBackground(QColor::fromRgb(Style::PanelWhite));
    DataGridView *grid = DataGridView::create();
    stage.root()->addChild(grid);
    grid->setPos(20, 80);
    grid->initialize(callHistoryColumns(), 984, 600);
    paintFrame();

    // Memory: the rows as the section builds them, then the grid holding them.
    const double empty = heapMB();
    GridRowList rows = callHistoryRows(Rows);
    const double records = heapMB();
    grid->sort("date");
    grid->populate(rows);
    const double held = heapMB();
    std::printf("memory: %d rows %.1f MB above an empty grid (records %.1f MB, the grid's share %.1f MB, "
                "%lld row views) (target < 30) %s\n",
                Rows, held - empty, records - empty, held - records, qlonglong(grid->rowViews().size()),
                held - empty < 30 ? "OK" : "ABOVE");

    // Populate: a list in log order each time, as the section hands it after a new call.
    // Populate, as the call history does: a list built anew in log order (an account change), the same
    // list with one new call appended (a call ended), and, the worst case, a list in no order at all.
    Frames populate, appended, shuffled;
    QElapsedTimer t;
    GridRowList kept = rows; // the section holds the list it showed before
    for (int run = 0; run < 15; ++run) {
        GridRowList fresh = callHistoryRows(Rows);
        t.start();
        grid->sort("date");
        grid->populate(fresh);
        populate.ms.push_back(t.nsecsElapsed() / 1e6);
        kept = fresh;
        fresh->append(std::make_shared<QVariantMap>(*fresh->first()));
        fresh->last()->insert("date", fresh->first()->value("date").toDateTime().addSecs(60));
        t.start();
        grid->populate(fresh);
        appended.ms.push_back(t.nsecsElapsed() / 1e6);
    }
    for (int run = 0; run < 7; ++run) {
        GridRowList fresh = callHistoryRows(Rows, true);
        t.start();
        grid->sort("date");
        grid->populate(fresh);
        shuffled.ms.push_back(t.nsecsElapsed() / 1e6);
        kept = fresh;
    }
    {
        // The first populate of a new grid also makes its row views.
        DataGridView *other = DataGridView::create();
        stage.root()->addChild(other);
        other->initialize(callHistoryColumns(), 984, 600);
        GridRowList fresh = callHistoryRows(Rows);
        t.start();
        other->sort("date");
        other->populate(fresh);
        const double first = t.nsecsElapsed() / 1e6;
        std::printf("populate %d rows, first of a new grid: %.1f ms\n", Rows, first);
        other->clear();
        delete other;
    }
    std::printf(
        "populate %d call-history rows in log order, date sort: median %.1f ms (p90 %.1f) (target < 50) "
        "%s\n",
        Rows, populate.median(), populate.p90(), populate.median() < 50 ? "OK" : "ABOVE");
    std::printf("populate again with one call appended: median %.1f ms (p90 %.1f) (target < 50) %s\n",
                appended.median(), appended.p90(), appended.median() < 50 ? "OK" : "ABOVE");
    std::printf("populate %d rows in no order (worst case): median %.1f ms (p90 %.1f)\n", Rows,
                shuffled.median(), shuffled.p90());

    QGraphicsView *view = stage.view();
    if (!bench::showLiveWindow(view))
        return 0;
    paintFrame();
    QWindow *window = view->windowHandle();

    // A slow drag down the list, then a flick and its throw.
    QPoint at = bench::windowPoint(view, grid->localToGlobal({500, 560}));
    QTest::mouseMove(window, at);
    QTest::mousePress(window, Qt::LeftButton, {}, at);
    paintFrame();
    Frames drag;
    QElapsedTimer frame;
    for (int i = 0; i < 120; ++i) {
        clock.advance(Ticker::frameMs);
        at += QPoint(0, i < 60 ? -6 : 5);
        frame.start();
        QTest::mouseMove(window, at);
        paintFrame();
        drag.ms.push_back(frame.nsecsElapsed() / 1e6);
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, at);
    paintFrame();
    clock.advance(1000);
    paintFrame();
    std::printf("live: drag of the rows: median %.2f ms a frame (p90 %.2f, %zu moves) (target < 8) %s\n",
                drag.median(), drag.p90(), drag.ms.size(), drag.median() < 8 ? "OK" : "ABOVE");

    at = bench::windowPoint(view, grid->localToGlobal({500, 560}));
    QTest::mouseMove(window, at);
    QTest::mousePress(window, Qt::LeftButton, {}, at);
    for (int i = 0; i < 5; ++i) {
        clock.advance(Ticker::frameMs);
        at += QPoint(0, -60);
        QTest::mouseMove(window, at);
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, at);
    paintFrame();
    Frames fling;
    while (grid->scroller()->state() == TouchScrollView::State::Settling) {
        frame.start();
        clock.advance(Ticker::frameMs);
        paintFrame();
        fling.ms.push_back(frame.nsecsElapsed() / 1e6);
    }
    std::printf(
        "live: throw of the rows to %.0f px: median %.2f ms a frame (p90 %.2f, %zu frames) (target < 8) %s\n",
        -grid->scroller()->mcContent->y(), fling.median(), fling.p90(), fling.ms.size(),
        fling.median() < 8 ? "OK" : "ABOVE");
    grid->clear();
    return 0;
}
