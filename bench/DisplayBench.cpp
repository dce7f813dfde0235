// Display layer: a 1024x768 stage of 200 nodes rendered offscreen with the raster engine
// (target >= 120 frames a second), the same with 50 running tweens and the cost of one tween
// step, and proof that an idle stage schedules nothing on the clock.

#include "assets/Style.h"
#include "assets/symbols/AssetSymbols.h"
#include "platform/anim/Tween.h"
#include "platform/display/BitmapNode.h"
#include "platform/display/DisplayNode.h"
#include "platform/display/DropShadowFilter.h"
#include "platform/display/Stage.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/display/TextNode.h"
#include "platform/time/Clock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsScene>
#include <QPainter>

#include <cstdio>

namespace {
// 200 nodes: 80 cards (rounded, gradient), 80 labels, 40 bitmaps; 4 cards carry a soft shadow.
std::vector<DisplayNode *> populate(Stage &stage)
{
    std::vector<DisplayNode *> cards;
    QImage icon(16, 16, QImage::Format_ARGB32_Premultiplied);
    icon.fill(QColor::fromRgb(Style::Green));
    for (int i = 0; i < 80; ++i) {
        auto *card = new DisplayNode(QStringLiteral("card%1").arg(i), stage.root());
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

double fps(Stage &stage, int frames, const std::function<void()> &beforeFrame)
{
    QImage target(stage.stageWidth(), stage.stageHeight(), QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < frames; ++i) {
        if (beforeFrame)
            beforeFrame();
        target.fill(QColor::fromRgb(Style::Slate900));
        QPainter p(&target);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        stage.scene()->render(&p, QRectF(0, 0, 1024, 768), QRectF(0, 0, 1024, 768));
    }
    return frames * 1000.0 / std::max<qint64>(1, t.elapsed());
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AssetSymbols::registerAll();

    Stage stage(1024, 768);
    std::vector<DisplayNode *> cards = populate(stage);
    int nodes = 0;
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
    for (int i = 0; i < 50; ++i)
        Tween::to(cards[size_t(i)], 100000, {{"x", cards[size_t(i)]->x() + 400}, {"alpha", 0.3}},
                  {.repeat = -1, .yoyo = true});
    clock.advance(16);
    QElapsedTimer stepTime;
    qint64 stepNs = 0;
    const double moving = fps(stage, 200, [&] {
        stepTime.start();
        clock.advance(16);
        stepNs += stepTime.nsecsElapsed();
    });
    std::printf("render with 50 running tweens: %.0f frames/s %s\n", moving, moving >= 120 ? "OK" : "BELOW");
    std::printf("one tween step: %.2f us (50 tweens: %.1f us a frame)\n", stepNs / 200.0 / 50.0 / 1000.0,
                stepNs / 200.0 / 1000.0);
    for (DisplayNode *c : cards)
        Tween::killOf(c);
    clock.advance(16);
    std::printf("after the tweens: clock calls pending %d\n", clock.pendingCount());
    return 0;
}
