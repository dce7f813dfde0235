// Touch scrolling in the live window: the touch grid with 10,000 call-history rows (340,000 px of rows in
// an 806 x 605 scroller, views only near the window) dragged by the pointer and then thrown at the limit
// speed until the throw rests. Each frame is the pointer move or the clock step plus the repaint of the
// window (target < 8 ms a frame, medians); also the press that starts a drag and the still image taken
// again after a change of the rows.

#include "assets/Style.h"
#include "assets/symbols/AssetSymbols.h"
#include "model/AssetModel.h"
#include "platform/anim/Ticker.h"
#include "platform/display/ScrollWindow.h"
#include "platform/display/Stage.h"
#include "platform/time/Clock.h"
#include "support/BenchSupport.h"
#include "support/GridRecords.h"
#include "view/widget/DataGridColumnView.h"
#include "view/widget/DataGridItemView.h"
#include "view/widget/DataGridView.h"
#include "view/widget/ItemClasses.h"
#include "view/widget/TouchScrollView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsView>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <cstdio>

using bench::Frames;
using bench::paintFrame;

namespace {
constexpr int Rows = 10000;
constexpr qreal Width = 806, Height = 640, Top = 60, Left = 109;

GridRowList rows()
{
    auto list = std::make_shared<GridRows>();
    const QDateTime start(QDate(2014, 3, 5), QTime(13, 7, 9));
    for (int i = 0; i < Rows; ++i)
        list->append(grid_rows::callRow(QStringLiteral("(555) 010-%1").arg(1000 + i % 9000),
                                        QStringLiteral("Caller %1").arg(i), start.addSecs(-97 * i),
                                        i % 3 == 0));
    return list;
}
} // namespace

int main(int argc, char **argv)
{
    bench::useOffscreenByDefault();
    QApplication app(argc, argv);
    AssetSymbols::registerAll();
    Clock &clock = Clock::useManual();

    ItemClasses::registerAll();
    AssetModel::getInstance().initialize();

    Stage stage(1024, 768);
    stage.setBackground(QColor::fromRgb(Style::Slate900));
    DataGridView *grid = DataGridView::create();
    stage.root()->addChild(grid);
    grid->setPos(Left, Top);
    grid->initialize(grid_rows::callHistoryColumns(), Width, Height);
    TouchScrollView *scroller = grid->scroller();
    grid->populate(rows());
    std::printf("touch grid: %d call-history rows, %lld row views, content %.0f px\n", Rows,
                qint64(grid->rowViews().size()), scroller->contentHeight());

    QGraphicsView *view = stage.view();
    if (!bench::showLiveWindow(view))
        return 0;
    paintFrame();
    QWindow *window = view->windowHandle();
    const auto pos = [&](qreal y) {
        return bench::windowPoint(view, scroller->localToGlobal(QPointF(400, y)));
    };

    // Three drags the length of the viewport, one pointer move every frame.
    Frames press, drag;
    QElapsedTimer t;
    for (int d = 0; d < 3; ++d) {
        QPoint at = pos(560);
        QTest::mouseMove(window, at);
        paintFrame();
        t.start();
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        paintFrame();
        press.ms.push_back(t.nsecsElapsed() / 1e6);
        for (int i = 0; i < 50; ++i) {
            clock.advance(Ticker::frameMs);
            at += QPoint(i % 2, -10);
            t.start();
            QTest::mouseMove(window, at);
            paintFrame();
            drag.ms.push_back(t.nsecsElapsed() / 1e6);
        }
        // Held still, then let go: no throw.
        for (int i = 0; i < 4; ++i) {
            clock.advance(60);
            at += QPoint(i % 2 ? -1 : 1, 0);
            QTest::mouseMove(window, at);
            paintFrame();
        }
        QTest::mouseRelease(window, Qt::LeftButton, {}, at);
        paintFrame();
    }
    const qreal afterDrags = scroller->mcContent->y();

    // A flick up at the limit speed, then the throw frame by frame until it rests.
    QPoint at = pos(560);
    QTest::mouseMove(window, at);
    paintFrame();
    QTest::mousePress(window, Qt::LeftButton, {}, at);
    paintFrame();
    for (int i = 0; i < 6; ++i) {
        clock.advance(Ticker::frameMs);
        at += QPoint(0, -70);
        QTest::mouseMove(window, at);
        paintFrame();
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, at);
    paintFrame();
    const qreal thrownFrom = scroller->mcContent->y();
    Frames thrown;
    qreal stillHeight = 0;
    while (scroller->state() == TouchScrollView::State::Settling) {
        stillHeight = std::max(stillHeight, scroller->scrollWindow()->stillArea().height());
        t.start();
        clock.advance(Ticker::frameMs);
        paintFrame();
        thrown.ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("touch grid press to drag on %d rows: median %.2f ms (max %.2f)\n", Rows, press.median(),
                press.max());
    std::printf(
        "touch grid drag, live window: median %.2f ms a frame (p90 %.2f, max %.2f, %zu moves, content "
        "at %.0f) (target < 8) %s\n",
        drag.median(), drag.p90(), drag.max(), drag.ms.size(), afterDrags,
        drag.median() < 8 ? "OK" : "ABOVE");
    std::printf("touch grid throw, live window: median %.2f ms a frame (p90 %.2f, max %.2f, %zu frames, "
                "from %.0f "
                "to %.0f; still image %.0f px tall) (target < 8) %s\n",
                thrown.median(), thrown.p90(), thrown.max(), thrown.ms.size(), thrownFrom,
                scroller->mcContent->y(), stillHeight, thrown.median() < 8 ? "OK" : "ABOVE");

    // A change of the rows while the window shows its still image: the image is taken again.
    Frames retake;
    grid->lock();
    for (int i = 0; i < 20; ++i) {
        t.start();
        scroller->update();
        paintFrame();
        retake.ms.push_back(t.nsecsElapsed() / 1e6);
    }
    grid->unlock();
    std::printf("touch grid still image taken again: median %.2f ms (max %.2f)\n", retake.median(),
                retake.max());
    grid->clear();
    return 0;
}
