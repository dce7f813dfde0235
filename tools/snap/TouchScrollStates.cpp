// The touch scroller in the states a finger brings about, over a list of 40 rows on a white panel: at
// rest (live), dragged past the top and past the bottom on the rubber band, mid-throw, caught by a press
// during the throw, and locked (a still image).

#include "GalleryStates.h"

#include "assets/Style.h"
#include "platform/display/Stage.h"
#include "platform/display/TextNode.h"
#include "platform/time/Clock.h"
#include "view/widget/TouchScrollView.h"

#include <functional>

namespace {
// The view shows exactly nine rows, 9 * 34 = 306. The 40 rows make 1360, which leaves 1054 to
// scroll.
constexpr qreal Width = 420, Height = 306, RowHeight = 34, Margin = 20;
constexpr int Rows = 40;

using Drive = std::function<void(Stage &, TouchScrollView &, Clock &)>;

// The rows are all added before the single update() at the end, so the scroller takes in the
// finished list.
void addRows(TouchScrollView &scroller)
{
    for (int i = 0; i < Rows; ++i) {
        auto *row = new DisplayNode(QStringLiteral("row%1").arg(i));
        Graphics &g = row->graphics();
        g.beginFill(i % 2 ? Style::PanelAlt : Style::PanelWhite);
        g.drawRect(0, 0, Width, RowHeight);
        g.endFill();
        g.lineStyle(1, Style::PanelFrame);
        // A line one pixel wide is centred on its path, so y 33.5 fills just the last pixel row,
        // 33 to 34, and is not spread over two.
        g.moveTo(0, RowHeight - 0.5);
        g.lineTo(Width, RowHeight - 0.5);
        // The numbers follow from the row index, so they differ from row to row and repeat on each
        // run: row 0 ends in 2000, row 39 in 2000 + 1443 = 3443.
        const QString texts[] = {QStringLiteral("Caller %1").arg(i + 1),
                                 QStringLiteral("(555) 010-%1").arg(2000 + 37 * i)};
        for (int k = 0; k < 2; ++k) {
            auto *t = new TextNode(QStringLiteral("txt%1").arg(k), row);
            t->setFont(Style::font(Style::TextBody));
            t->setColor(QColor::fromRgb(k ? Style::TextOnPanelMuted : Style::TextOnPanel));
            t->setAutoSize(TextNode::AutoSize::Left);
            t->setText(texts[k]);
            // Placed after the font and text are set, because the height depends on them. A text
            // 17 high gets (34 - 17) / 2 + 0.5 = 9 as its y; the columns start at 14 and 234.
            t->setPos(14 + k * 220, std::floor((RowHeight - t->height()) / 2 + 0.5));
        }
        row->setY(i * RowHeight);
        TouchScrollView *s = &scroller;
        // The scroller learns of a finger through its rows: a press on one calls down(). The
        // handler keeps a plain pointer, so the scroller has to live as long as its rows can be
        // pressed.
        row->on(PointerType::Press, row, [s](PointerEvent &) { s->down(); });
        scroller.addContentChild(row);
    }
    scroller.update();
}

// A scroller on a white panel, driven to a state with stage pointer events on the manual clock.
QImage state(const Drive &drive)
{
    Clock &clock = Clock::useManual();
    QImage img;
    {
        Stage stage(int(Width + 2 * Margin), int(Height + 2 * Margin));
        stage.setBackground(QColor::fromRgb(Style::Slate900));
        auto *panel = new DisplayNode(QStringLiteral("mcPanel"), stage.root());
        panel->graphics().beginFill(Style::PanelFrame);
        // This shape reaches one pixel beyond the view on each side; the white one drawn over it
        // leaves that pixel as a border.
        panel->graphics().drawRoundRect(Margin - 1, Margin - 1, Width + 2, Height + 2, 8);
        panel->graphics().beginFill(Style::PanelWhite);
        panel->graphics().drawRect(Margin, Margin, Width, Height);
        TouchScrollView *scroller = TouchScrollView::create();
        stage.root()->addChild(scroller);
        scroller->setPos(Margin, Margin);
        scroller->initialize(Width, Height);
        addRows(*scroller);
        // The rows are in place by now, so the presses that drive sends find something to hit.
        drive(stage, *scroller, clock);
        img = stage.render();
        // The scroller is cleared while its stage still exists, and after the picture is taken.
        scroller->clear();
    }
    Clock::useReal();
    return img;
}

// The finger goes down at y (in the scroller) and travels by dy in ten moves, one every 10 ms.
void drag(Stage &stage, Clock &clock, qreal y, qreal dy)
{
    // The finger stays down at the end, so a picture taken next shows the list still held. The
    // moves are spread over 100 ms, which makes dy the speed as well: -200 is 2 pixels per ms
    // upwards.
    const qreal x = Margin + Width / 2;
    stage.pointerPress({x, Margin + y});
    for (int i = 1; i <= 10; ++i) {
        clock.advance(10);
        stage.pointerMove({x, Margin + y + dy * i / 10});
    }
}

// y should be where the drag ended, its start plus dy, or the finger would jump as it lifts:
// drag(60, 120) goes with release(180).
void release(Stage &stage, qreal y)
{
    stage.pointerRelease({Margin + Width / 2, Margin + y});
}
} // namespace

void addTouchScrollStates(std::vector<GalleryState> &states)
{
    const QString g = QStringLiteral("TouchScroll-");
    states.push_back({g + "1-idle", [] { return state([](Stage &, TouchScrollView &, Clock &) {}); }});
    states.push_back({g + "2-past-the-top", [] {
                          // The list begins at its top, so pulling down by 120 goes straight past
                          // the end. Without a release it stays stretched.
                          return state([](Stage &s, TouchScrollView &, Clock &c) { drag(s, c, 60, 120); });
                      }});
    states.push_back({g + "3-settling-back", [] {
                          return state([](Stage &s, TouchScrollView &, Clock &c) {
                              drag(s, c, 60, 120);
                              release(s, 180);
                              // Stops 150 ms after the release, while the list is on its way back.
                              c.advance(150);
                          });
                      }});
    states.push_back({g + "4-past-the-bottom", [] {
                          return state([](Stage &s, TouchScrollView &sc, Clock &c) {
                              // Parked at the bottom end first, then pulled on.
                              for (int k = 0; k < 5; ++k) {
                                  // Five pulls of 250 make 1250, more than the 1054 there is to
                                  // scroll, so the list ends up at the bottom.
                                  drag(s, c, 290, -250);
                                  c.advance(200);
                                  // After a rest of 200 ms the finger moves one pixel aside and
                                  // back, so it is almost still when it lifts. The throw below
                                  // releases right after the last quick move instead.
                                  s.pointerMove({Margin + Width / 2 + 1, Margin + 40});
                                  c.advance(60);
                                  s.pointerMove({Margin + Width / 2, Margin + 40});
                                  release(s, 40);
                                  // Gives the list time to come to rest before the next pull.
                                  c.advance(1200);
                              }
                              Q_UNUSED(sc);
                              // This last pull is not released, so the list is pictured held
                              // beyond its bottom end.
                              drag(s, c, 280, -160);
                          });
                      }});
    states.push_back({g + "5-throw", [] {
                          return state([](Stage &s, TouchScrollView &, Clock &c) {
                              // Up by 200 in 100 ms and let go at once at 280 - 200 = 80, so the
                              // list carries on by itself; the picture is taken 400 ms into that.
                              drag(s, c, 280, -200);
                              release(s, 80);
                              c.advance(400);
                          });
                      }});
    states.push_back({g + "6-caught", [] {
                          return state([](Stage &s, TouchScrollView &, Clock &c) {
                              drag(s, c, 280, -200);
                              release(s, 80);
                              c.advance(400);
                              // The same throw up to here, then a new press near the middle of the
                              // view, with no time passing and no release before the picture.
                              s.pointerPress({Margin + Width / 2, Margin + 150});
                          });
                      }});
    // lock() is called on a list at rest, without a pointer event, so this picture differs from
    // the idle one only by the lock.
    states.push_back(
        {g + "7-locked", [] { return state([](Stage &, TouchScrollView &sc, Clock &) { sc.lock(); }); }});
}
