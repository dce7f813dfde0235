// The themed scroll bar in the states a person brings about, on a white panel: enabled with the thumb
// at rest, each part under the pointer, disabled, laid out short, and turned into a horizontal bar.

#include "GalleryStates.h"

#include "assets/Style.h"
#include "platform/display/Stage.h"
#include "platform/time/Clock.h"
#include "quobits/scroll/QBScrollbar.h"
#include "view/widget/CTIScrollBarView.h"

#include <cmath>

namespace {
enum class Hover { None, Thumb, Up, Down };

// Callers name just the fields they change, and C++ wants those in the order declared here, so
// moving a field breaks the calls below. value is the scroll position as a fraction, 0 at the
// start and 1 at the end.
struct Setup {
    qreal height = 300;
    qreal value = 0.4;
    bool enabled = true;
    Hover hover = Hover::None;
    bool horizontal = false;
    int zoom = 1;
};

QImage bar(const Setup &s)
{
    Clock &clock = Clock::useManual();
    QImage img;
    {
        const int margin = 16;
        // The bar is 18 across and gets a margin at both sides: a height of 300 makes a picture of
        // 50 by 332, or 332 by 50 when horizontal.
        const int longSide = int(s.height) + 2 * margin, shortSide = 18 + 2 * margin;
        Stage stage(s.horizontal ? longSide : shortSide, s.horizontal ? shortSide : longSide);
        stage.setBackground(QColor::fromRgb(Style::PanelWhite));
        CTIScrollBarView *b = CTIScrollBarView::create();
        stage.root()->addChild(b);
        if (s.horizontal) {
            // A quarter turn back about the origin lays the length to the right and the 18 of
            // width above the origin. Moving down by margin + 18 brings it back inside, from y 16
            // to 34.
            b->setRotation(-90);
            b->setPos(margin, margin + 18);
        } else {
            b->setPos(margin, margin);
        }
        b->initialize([](qreal) {}, s.height);
        // The disabled look comes from leaving this call out.
        if (s.enabled)
            b->scrollEnable();
        b->qbscroll()->setSpecificXYFromPer(s.value, 0);
        // These are paths of part names from the bar downwards; no hover gives a null path, and
        // the pointer is then not moved.
        const char *part = s.hover == Hover::Thumb  ? "mcInside.mcDrag"
                           : s.hover == Hover::Up   ? "mcUpLeft"
                           : s.hover == Hover::Down ? "mcDownRight"
                                                    : nullptr;
        // The pointer goes on after the value is set, because the thumb's place depends on it.
        // localToGlobal takes the centre through the bar's own position and turn, so one line
        // serves both directions.
        if (DisplayNode *p = part ? b->part(QString::fromLatin1(part)) : nullptr)
            stage.pointerMove(p->localToGlobal(p->contentBounds().center()));
        clock.advance(1000);
        img = stage.render();
        b->clear();
    }
    Clock::useReal();
    // Fast scaling repeats pixels without blending: at zoom 4 each becomes a 4 by 4 block, so the
    // edges can be judged, and 50 by 132 grows to 200 by 528.
    if (s.zoom > 1)
        img = img.scaled(img.size() * s.zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return img;
}
} // namespace

void addScrollStates(std::vector<GalleryState> &states)
{
    const QString g = QStringLiteral("CTIScrollBarView-");
    states.push_back({g + "enabled", [] { return bar({}); }});
    states.push_back({g + "thumb-over", [] { return bar({.hover = Hover::Thumb}); }});
    states.push_back({g + "up-over", [] { return bar({.value = 0.6, .hover = Hover::Up}); }});
    states.push_back({g + "down-over", [] { return bar({.hover = Hover::Down}); }});
    states.push_back({g + "disabled", [] { return bar({.value = 0, .enabled = false}); }});
    states.push_back({g + "at-end", [] { return bar({.value = 1}); }});
    states.push_back({g + "short", [] { return bar({.height = 120, .value = 0.5}); }});
    states.push_back(
        {g + "horizontal", [] { return bar({.height = 400, .value = 0.25, .horizontal = true}); }});
    // Close looks at the edges: a thumb at the end of a short track, a lit arrow.
    states.push_back({g + "ends-zoomed", [] { return bar({.height = 100, .value = 1, .zoom = 4}); }});
    states.push_back(
        {g + "down-over-zoomed", [] { return bar({.height = 100, .hover = Hover::Down, .zoom = 4}); }});
}
