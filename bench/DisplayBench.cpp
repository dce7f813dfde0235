// Display layer: a 1024x768 stage of 200 nodes rendered offscreen with the raster engine
// (target >= 120 frames a second), the same with 50 running tweens and the cost of one tween
// step; in the live window, a glowing 697x453 panel sliding and a shadowed 381x212 card dragged
// by the pointer (target < 8 ms a frame each, medians); and proof that an idle stage schedules
// nothing on the clock.

#include "assets/Style.h"
#include "assets/symbols/AssetSymbols.h"
#include "platform/anim/Ticker.h"
#include "platform/anim/Tween.h"
#include "platform/display/BitmapNode.h"
#include "platform/display/DisplayNode.h"
#include "platform/display/DropShadowFilter.h"
#include "platform/display/GlowFilter.h"
#include "platform/display/Stage.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/display/TextNode.h"
#include "platform/time/Clock.h"
#include "support/BenchSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <cstdio>

using bench::Frames;
using bench::paintFrame;

namespace {
// 200 nodes: 80 cards (rounded, gradient), 80 labels, 40 bitmaps; 4 cards carry a soft shadow.
std::vector<DisplayNode *> populate(Stage &stage)
{
    // The list holds only the cards, since each card parents its own label and bitmap. Moving or
    // fading a card therefore carries its children along, and the tweens in main need nothing but
    // this list.
    std::vector<DisplayNode *> cards;
    QImage icon(16, 16, QImage::Format_ARGB32_Premultiplied);
    icon.fill(QColor::fromRgb(Style::Green));
    for (int i = 0; i < 80; ++i) {
        auto *card = new DisplayNode(QStringLiteral("card%1").arg(i), stage.root());
        // Eight columns and ten rows fill the stage without leaving it: card 79 sits in column 7,
        // row 9, at (894, 687), and with its 116x64 body ends at (1010, 751) inside 1024x768. A
        // larger step or more cards would push nodes out of the picture and make the frames
        // cheaper.
        card->setPos(12 + (i % 8) * 126, 12 + (i / 8) * 75);
        Graphics &g = card->graphics();
        g.beginVerticalGradientFill({Style::Slate700, Style::Slate800}, {1, 1}, {0, 255}, 0, 64);
        g.drawRoundRectComplex(0, 0, 116, 64, 10, 10, 4, 4);
        g.endFill();
        auto *label = new TextNode(QStringLiteral("txtLabel"), card);
        label->setFont(Style::font(Style::TextBody));
        label->setColor(QColor::fromRgb(Style::TextPrimary));
        label->setAutoSize(TextNode::AutoSize::Left);
        label->setText(QStringLiteral("Caller %1").arg(i));
        label->setPos(8, 8);
        if (i < 40) {
            auto *bm = new BitmapNode(icon, QStringLiteral("bmIcon"), card);
            bm->setPos(90, 40);
        }
        if (i % 20 == 0)
            card->addFilter(new DropShadowFilter(3, 90, Qt::black, 0.45, 12, 12));
        cards.push_back(card);
    }
    return cards;
}

// Filters that count how often they run: a reused image runs none.
template <typename Filter> class Counted : public Filter {
public:
    using Filter::Filter;
    void apply(QImage &img) const override
    {
        ++runs;
        Filter::apply(img);
    }
    // Mutable because apply is const in the filter interface and still has to count.
    mutable int runs = 0;
};

// Counts the live window's paints, so that a frame is known to have been drawn.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        // The comparison adds 1 for a paint event and 0 for any other.
        paints += e->type() == QEvent::Paint;
        // Returning false lets the event go on to the viewport; true would swallow the paint, and
        // the window would draw nothing.
        return false;
    }
};

// The caller keeps its own pointer to the glow to read the run count, so it must not read it after
// the panel is deleted.
DisplayNode *glowingPanel(DisplayNode *parent, GlowFilter *glow)
{
    auto *panel = new DisplayNode(QStringLiteral("mcContent"), parent);
    Graphics &g = panel->graphics();
    g.lineStyle(1, Style::PanelFrame);
    g.beginFill(Style::PanelWhite);
    g.drawRoundRect(0, 0, 697, 453, 12);
    g.endFill();
    for (int i = 0; i < 12; ++i) {
        auto *row = new TextNode(QStringLiteral("txtRow%1").arg(i), panel);
        row->setFont(Style::font(Style::TextBody));
        row->setColor(QColor::fromRgb(Style::TextOnPanel));
        row->setAutoSize(TextNode::AutoSize::Left);
        row->setText(
            QStringLiteral("Row %1   Caller name   (555) 010-%2   00:0%3").arg(i).arg(1000 + i).arg(i % 10));
        row->setPos(24, 20 + i * 34);
    }
    panel->addFilter(glow);
    return panel;
}

DisplayNode *shadowedCard(DisplayNode *parent, DropShadowFilter *shadow)
{
    auto *card = new DisplayNode(QStringLiteral("mcCard"), parent);
    Graphics &g = card->graphics();
    g.beginVerticalGradientFill({Style::Slate700, Style::Slate800}, {1, 1}, {0, 255}, 0, 212);
    g.drawRoundRect(0, 0, 381, 212, 16);
    g.endFill();
    auto *name = new TextNode(QStringLiteral("txtName"), card);
    name->setFont(Style::font(Style::TextBody, true));
    name->setColor(QColor::fromRgb(Style::TextPrimary));
    name->setAutoSize(TextNode::AutoSize::Left);
    name->setText(QStringLiteral("Incoming call  (555) 010-2000"));
    name->setPos(20, 20);
    card->addFilter(shadow);
    return card;
}

// Draws the scene straight into an image, so no window or event loop takes part. The time spent in
// beforeFrame counts towards the rate; an empty function is skipped.
double fps(Stage &stage, int frames, const std::function<void()> &beforeFrame)
{
    QImage target(stage.stageWidth(), stage.stageHeight(), QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < frames; ++i) {
        if (beforeFrame)
            beforeFrame();
        // The image is reused, so it has to be wiped or each frame would be blended over the last
        // one.
        target.fill(QColor::fromRgb(Style::Slate900));
        QPainter p(&target);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        stage.scene()->render(&p, QRectF(0, 0, 1024, 768), QRectF(0, 0, 1024, 768));
    }
    // The elapsed time is in whole milliseconds and is raised to at least 1 to avoid dividing by
    // zero. For example, 200 frames in 1600 ms give 125 frames a second.
    return frames * 1000.0 / std::max<qint64>(1, t.elapsed());
}
} // namespace

int main(int argc, char **argv)
{
    // Comes before the QApplication, because Qt picks its platform plugin while that object is
    // constructed.
    bench::useOffscreenByDefault();
    QApplication app(argc, argv);
    AssetSymbols::registerAll();

    Stage stage(1024, 768);
    std::vector<DisplayNode *> cards = populate(stage);
    int nodes = 0;
    // A std::function rather than auto, since the lambda calls itself by name. The root adds 0, so
    // only the nodes placed on it are counted.
    std::function<void(DisplayNode *)> count = [&](DisplayNode *n) {
        nodes += n != stage.root();
        for (DisplayNode *c : n->children())
            count(c);
    };
    count(stage.root());

    stage.render();
    const int idlePending = Clock::instance().pendingCount();
    std::printf("idle stage: %d nodes, clock calls pending %d (want 0) %s\n", nodes, idlePending,
                idlePending == 0 ? "OK" : "FAIL");

    const double still = fps(stage, 200, {});
    std::printf("render 1024x768, %d nodes: %.0f frames/s (target >= 120) %s\n", nodes, still,
                still >= 120 ? "OK" : "BELOW");

    // 50 running tweens on the manual clock, one 16 ms step before every frame.
    Clock &clock = Clock::useManual();
    // The run advances the clock by 16 + 200 * 16 = 3216 ms, a small part of the 100000 given
    // here, so all 50 tweens stay active in every measured frame.
    for (int i = 0; i < 50; ++i)
        Tween::to(cards[size_t(i)], 100000, {{"x", cards[size_t(i)]->x() + 400}, {"alpha", 0.3}},
                  {.repeat = -1, .yoyo = true});
    // This step lies outside the timing, which keeps the cost of the tweens' first step out of
    // both figures.
    clock.advance(16);
    QElapsedTimer stepTime;
    qint64 stepNs = 0;
    const double moving = fps(stage, 200, [&] {
        stepTime.start();
        clock.advance(16);
        // Only the clock step goes into stepNs, while the frame rate covers the step and the
        // drawing.
        stepNs += stepTime.nsecsElapsed();
    });
    std::printf("render with 50 running tweens: %.0f frames/s %s\n", moving, moving >= 120 ? "OK" : "BELOW");
    // The sum is in nanoseconds over 200 frames: 10,000,000 ns would print as 1.00 us a tween and
    // 50.0 us a frame.
    std::printf("one tween step: %.2f us (50 tweens: %.1f us a frame)\n", stepNs / 200.0 / 50.0 / 1000.0,
                stepNs / 200.0 / 1000.0);
    // The tweens must end here, or they would go on moving cards behind the live measurements and
    // keep the clock busy in the final idle check.
    for (DisplayNode *c : cards)
        Tween::killOf(c);
    clock.advance(16);
    std::printf("after the tweens: clock calls pending %d\n", clock.pendingCount());

    // The live window: the 200 nodes behind, a glowing content frame sliding in over them.
    QGraphicsView *view = stage.view();
    // Without a live window the figures printed so far stand and the rest is skipped.
    if (!bench::showLiveWindow(view))
        return 0;
    PaintCounter paints;
    // A QGraphicsView paints on its viewport, so the filter has to sit there and not on the view.
    view->viewport()->installEventFilter(&paints);
    paintFrame();

    auto *glow = new Counted<GlowFilter>(QColor::fromRgb(Style::Accent), 0.8, 16, 16, 1.5);
    DisplayNode *panel = glowingPanel(stage.root(), glow);
    // Starts a full panel width left of the window and slides 860 pixels to x 163, where its right
    // edge rests at 860.
    panel->setPos(-697, 150);
    // Painted before the count is taken, so a glow run caused by this first paint is not charged
    // to the slide.
    paintFrame();
    const int glowRunsBefore = glow->runs;
    Frames slide;
    Tween::to(panel, 1000, {{"x", 163}, {"alpha", 1}}, {.ease = Ease::strongOut()});
    QElapsedTimer frameTime;
    const int paintsBefore = paints.paints;
    // The clock is manual, so the tween moves only through the advance inside this loop.
    while (Tween::isTweening(panel)) {
        frameTime.start();
        clock.advance(Ticker::frameMs);
        paintFrame();
        slide.ms.push_back(frameTime.nsecsElapsed() / 1e6);
    }
    std::printf(
        "live: glowing 697x453 panel slides: median %.2f ms a frame (p90 %.2f, %zu frames, %d paints, "
        "glow ran %d times) (target < 8) %s\n",
        slide.median(), slide.p90(), slide.ms.size(), paints.paints - paintsBefore,
        glow->runs - glowRunsBefore, slide.median() < 8 ? "OK" : "ABOVE");
    // The same panel fading: its own alpha keeps the glow.
    Frames fade;
    const int glowRunsBeforeFade = glow->runs;
    Tween::to(panel, 500, {{"alpha", 0.4}});
    while (Tween::isTweening(panel)) {
        frameTime.start();
        clock.advance(Ticker::frameMs);
        paintFrame();
        fade.ms.push_back(frameTime.nsecsElapsed() / 1e6);
    }
    std::printf("live: the panel fades: median %.2f ms a frame (p90 %.2f, glow ran %d times)\n",
                fade.median(), fade.p90(), glow->runs - glowRunsBeforeFade);
    delete panel;
    paintFrame();

    // A shadowed card dragged by the pointer across the surface.
    auto *shadow = new Counted<DropShadowFilter>(4, 90, Qt::black, 0.5, 16, 16);
    DisplayNode *card = shadowedCard(stage.root(), shadow);
    card->setPos(100, 200);
    paintFrame();
    QPointF grab;
    bool dragging = false;
    card->on(PointerType::Press, nullptr, [&](PointerEvent &e) {
        dragging = true;
        // Keeps the pointer's offset within the card, so the card does not jump to the pointer. A
        // press at (200, 300) on the card at (100, 200) stores (100, 100), and a move to (207,
        // 303) then puts it at (107, 203).
        grab = e.stagePos - card->pos();
    });
    stage.onMove(nullptr, [&](PointerEvent &e) {
        if (dragging)
            card->setPos(e.stagePos - grab);
    });
    stage.onRelease(nullptr, [&](PointerEvent &) { dragging = false; });
    QWindow *window = view->windowHandle();
    QPoint at(200, 300);
    QTest::mouseMove(window, at);
    QTest::mousePress(window, Qt::LeftButton, {}, at);
    paintFrame();
    const int shadowRunsBefore = shadow->runs;
    Frames drag;
    for (int i = 0; i < 150; ++i) {
        // The pointer goes 75 * 7 = 525 pixels right, then 75 * 6 = 450 back, swinging 45 pixels
        // down and up every 30 moves. The card's right edge reaches at most 625 + 381 = 1006, so
        // it stays wholly inside the window.
        at += QPoint(i < 75 ? 7 : -6, i % 30 < 15 ? 3 : -3);
        frameTime.start();
        QTest::mouseMove(window, at);
        paintFrame();
        drag.ms.push_back(frameTime.nsecsElapsed() / 1e6);
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, at);
    paintFrame();
    std::printf(
        "live: shadowed 381x212 card drags: median %.2f ms a frame (p90 %.2f, %zu moves, shadow ran %d "
        "times) (target < 8) %s\n",
        drag.median(), drag.p90(), drag.ms.size(), shadow->runs - shadowRunsBefore,
        drag.median() < 8 ? "OK" : "ABOVE");

    // Idle again: nothing scheduled, nothing painted.
    const int idlePaints = paints.paints;
    QElapsedTimer idle;
    // Real time is measured here because the manual clock stands still; events are processed
    // throughout, so a stray repaint would be counted.
    idle.start();
    while (idle.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    std::printf("idle surface: clock calls pending %d, paints in 0.3 s %d (want 0 and 0) %s\n",
                clock.pendingCount(), paints.paints - idlePaints,
                clock.pendingCount() == 0 && paints.paints == idlePaints ? "OK" : "FAIL");
    // The exit code is 0 whatever the verdicts, which appear only in the printed lines.
    return 0;
}
