// The call card's transfer panel in the states a person brings about, on the dark chrome: several pages of
// saved locations paged on by one, the name bubble over a button at each end of the strip, a picked
// number in the field, and no saved locations at all.

#include "GalleryStates.h"

#include "assets/Style.h"
#include "data/MainData.h"
#include "platform/display/Stage.h"
#include "platform/time/Clock.h"
#include "view/call/CallTransferOptionView.h"
#include "view/call/CallTransferView.h"
#include "view/widget/ItemClasses.h"

#include <QCoreApplication>

namespace {
// Fills a CallTransferView with numbered sample locations, acts on it with the pointer and renders
// it. The closures in addCallTransferStates choose the presentation, the number of locations and
// the look. panel opens the view, waits for it to settle, then pages, hovers or picks, with time
// after each input for its effect to show. The names here are shared by all pictures and are used
// in turn. The clock and the flags are put back at the end.
const QStringList kNames = {"Reception",     "Front desk",      "Sales team",   "Support line",
                            "Night service", "Mobile desk",     "Warehouse",    "Head office",
                            "Billing",       "Conference room", "Branch north", "Branch south"};

enum class Look { Open, Paged, BubbleFirst, BubbleLast, Picked, Empty };

// Every look starts from the same opened panel, and Open adds no input. A look that needs a button
// the strip does not have is rendered without that input.
QImage panel(bool mobile, int count, Look look)
{
    ItemClasses::registerAll();
    Clock &clock = Clock::useManual();
    const bool keepAnimate = MainData::ANIMATE, keepMobile = MainData::MOBILE;
    MainData::MOBILE = mobile;
    QImage img;
    {
        const int margin = 20;
        Stage stage(381 + 2 * margin, 212 + 2 * margin);
        stage.setBackground(QColor::fromRgb(Style::Slate900));
        CallTransferView *p = CallTransferView::create();
        stage.root()->addChild(p);
        p->setPos(margin, margin);
        p->initialize([](const QString &) {}, [] {});
        QVariantList list;
        // The modulo would start the names again after the twelfth. The index is padded to two
        // digits, so entry 3 gets "+1 555 0103" and entry 11 "+1 555 0111". A count of 0 leaves
        // the list empty.
        for (int i = 0; i < count; ++i)
            list.append(QVariantMap{{"ID", QString::number(i)},
                                    {"name", kNames.value(i % kNames.size())},
                                    {"number", QStringLiteral("+1 555 01%1").arg(i, 2, 10, QChar('0'))}});
        p->intro(list);
        clock.advance(400);
        // One full click on the right arrow, then 600 ms for the strip to move on before the
        // picture.
        if (look == Look::Paged) {
            const QPointF right = p->mcRight->localToGlobal(p->mcRight->contentBounds().center());
            stage.pointerMove(right);
            stage.pointerPress(right);
            stage.pointerRelease(right);
            clock.advance(600);
        }
        // Moves the pointer without pressing, then waits 400 ms for the name bubble to appear.
        auto hover = [&](CallTransferOptionView *o) {
            stage.pointerMove(o->localToGlobal(o->contentBounds().center()));
            clock.advance(400);
        };
        if (look == Look::BubbleFirst && !p->options().isEmpty())
            hover(p->options().first());
        // The list can hold more options than the strip shows, so the last visible one is found
        // from visibleCount, not from the end of the list. The size check keeps that index inside
        // the list.
        if (look == Look::BubbleLast && p->options().size() >= p->visibleCount())
            hover(p->options()[p->visibleCount() - 1]);
        // Index 2 is the third location, so at least three are needed.
        if (look == Look::Picked && p->options().size() > 2) {
            CallTransferOptionView *o = p->options()[2];
            hover(o);
            // Worked out again after the hover, so the press lands on the button even if hovering
            // has moved or resized it.
            const QPointF at = o->localToGlobal(o->contentBounds().center());
            stage.pointerPress(at);
            stage.pointerRelease(at);
            clock.advance(400);
        }
        img = stage.render();
        // The panel is cleared and deleted before the stage leaves scope.
        p->clear();
        delete p;
    }
    // Runs after the stage is gone and before the flags return, so late destructors still see the
    // state the panel was drawn in.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    MainData::ANIMATE = keepAnimate;
    MainData::MOBILE = keepMobile;
    Clock::useReal();
    return img;
}
} // namespace

void addCallTransferStates(std::vector<GalleryState> &states)
{
    // Twelve locations are used for the pictures that need more than the strip shows at once.
    states.push_back({"CallTransferView-mobile-pages", [] { return panel(true, 12, Look::Open); }});
    states.push_back({"CallTransferView-mobile-paged", [] { return panel(true, 12, Look::Paged); }});
    states.push_back(
        {"CallTransferView-mobile-bubble-first", [] { return panel(true, 12, Look::BubbleFirst); }});
    states.push_back(
        {"CallTransferView-mobile-bubble-last", [] { return panel(true, 12, Look::BubbleLast); }});
    states.push_back({"CallTransferView-desktop-pages", [] { return panel(false, 12, Look::Open); }});
    states.push_back(
        {"CallTransferView-desktop-bubble-last", [] { return panel(false, 12, Look::BubbleLast); }});
    // Five locations are enough here, as only the third is picked.
    states.push_back({"CallTransferView-desktop-picked", [] { return panel(false, 5, Look::Picked); }});
    // The empty strip comes from the count of 0, with the panel merely opened.
    states.push_back({"CallTransferView-empty", [] { return panel(true, 0, Look::Open); }});
}
