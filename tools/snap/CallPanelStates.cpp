// The call card's buttons and its quick-reply and Meet-Me panels in the states a person brings about, on
// the dark chrome: buttons at rest, pressed and disabled; the panels with a text, the list open.

#include "GalleryStates.h"

#include "assets/Style.h"
#include "data/MainData.h"
#include "platform/display/InputTextNode.h"
#include "platform/display/Stage.h"
#include "platform/time/Clock.h"
#include "view/call/CallItemButView.h"
#include "view/call/CallMeetMeView.h"
#include "view/call/CallReplyDropItemView.h"
#include "view/call/CallReplyDropView.h"
#include "view/call/CallReplyView.h"
#include "view/call/CallSectionButView.h"
#include "view/widget/ItemClasses.h"

#include <QCoreApplication>

namespace {
// Runs fn on a manual clock with the presentation flags given, then puts everything back.
template <typename Fn> QImage withFlags(bool mobile, Fn fn)
{
    // The manual clock is in place before fn builds anything, so the views it makes start on it.
    Clock &clock = Clock::useManual();
    // ANIMATE is not changed here, but it is saved too, so a change made while fn runs does not
    // outlast the picture.
    const bool keepAnimate = MainData::ANIMATE, keepMobile = MainData::MOBILE;
    MainData::MOBILE = mobile;
    // The stage is local to fn, so only the image survives this call.
    QImage img = fn(clock);
    // Destroys what the views released with deleteLater. Without an event loop this would not
    // happen by itself, and it has to come before the flags and the clock change back.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    MainData::ANIMATE = keepAnimate;
    MainData::MOBILE = keepMobile;
    Clock::useReal();
    return img;
}

enum class Look { Up, Pressed, Disabled };

// Renders one card button. The stage lives inside the callback, so it is gone before withFlags
// restores anything.
QImage itemButton(const QString &label, const QString &colour, Look look)
{
    return withFlags(true, [&](Clock &clock) {
        Stage stage(120, 62);
        stage.setBackground(QColor::fromRgb(Style::Slate800));
        CallItemButView *b = CallItemButView::create();
        stage.root()->addChild(b);
        b->setPos(16, 16);
        // The disabled look is asked for at initialization through the last argument, not by a
        // later call. The click handler does nothing, as only the look matters.
        b->initialize(
            label, colour, [](CallItemButView *) {}, look != Look::Disabled);
        // The press is never released, and 300 ms let its effect play before the picture is taken.
        // The point (20, 15) is in the button's own coordinates.
        if (look == Look::Pressed) {
            stage.pointerPress(b->localToGlobal({20, 15}));
            clock.advance(300);
        }
        QImage img = stage.render();
        b->clear();
        return img;
    });
}

// Works like itemButton, but for the panel buttons, whose background has a second frame for the
// quieter CANCEL.
QImage sectionButton(const QString &label, bool plain, bool pressed)
{
    return withFlags(true, [&](Clock &clock) {
        Stage stage(136, 64);
        stage.setBackground(QColor::fromRgb(Style::Slate800));
        CallSectionButView *b = CallSectionButView::create();
        stage.root()->addChild(b);
        b->setPos(16, 16);
        b->initialize(label, [] {});
        // Chosen after initialize, so this frame is the last one set before rendering.
        if (plain)
            b->mcBG->gotoFrame(QStringLiteral("plain"));
        if (pressed) {
            stage.pointerPress(b->localToGlobal({20, 15}));
            clock.advance(300);
        }
        QImage img = stage.render();
        b->clear();
        return img;
    });
}

// A panel over a card-sized space on the chrome.
template <typename Panel> QImage panelState(bool mobile, const QString &text, bool listOpen, int row = -1)
{
    return withFlags(mobile, [&](Clock &clock) {
        // The panels and their list rows are built after this, when the item classes are known.
        ItemClasses::registerAll();
        // The card's 381 by 212 plus 24 on each side, which makes 429 by 260.
        Stage stage(381 + 48, 212 + 48);
        stage.setBackground(QColor::fromRgb(Style::Slate900));
        Panel *p = Panel::create();
        stage.root()->addChild(p);
        p->setPos(24, 24);
        p->initialize([](const QString &) {}, [] {});
        p->intro();
        // Set after intro, so anything intro does to the field cannot overwrite the text.
        p->txtInput->setText(text);
        clock.advance(300);
        // Compiled only for the reply panel, so other panel types need no mcDrop member. For them
        // listOpen and row have no effect.
        if constexpr (std::is_same_v<Panel, CallReplyView>) {
            if (listOpen) {
                p->mcDrop->open();
                clock.advance(300);
                // Rows count from 0, and -1 leaves the pointer away from the list. The hover waits
                // until the list has had 300 ms to open, because the row's position is read at
                // that moment.
                if (row >= 0)
                    stage.pointerMove(p->mcDrop->rows().at(row)->localToGlobal({40, 10}));
                clock.advance(300);
            }
        }
        QImage img = stage.render();
        // Called while the stage that holds the panel still exists.
        p->clear();
        return img;
    });
}
} // namespace

void addCallPanelStates(std::vector<GalleryState> &states)
{
    // Two buttons in three looks give six pictures. The closures copy label and colour because
    // they run after the loop has ended.
    const std::pair<QString, QString> buttons[] = {{"HOLD", "green"}, {"HANGUP", "red"}};
    for (const auto &[label, colour] : buttons) {
        states.push_back(
            {"CallItemButView-" + colour + "-up", [=] { return itemButton(label, colour, Look::Up); }});
        states.push_back({"CallItemButView-" + colour + "-pressed",
                          [=] { return itemButton(label, colour, Look::Pressed); }});
        states.push_back({"CallItemButView-" + colour + "-disabled",
                          [=] { return itemButton(label, colour, Look::Disabled); }});
    }
    states.push_back({"CallSectionButView-send", [] { return sectionButton("SEND", false, false); }});
    states.push_back({"CallSectionButView-send-pressed", [] { return sectionButton("SEND", false, true); }});
    states.push_back({"CallSectionButView-cancel", [] { return sectionButton("CANCEL", true, false); }});
    states.push_back(
        {"CallReplyView-typed", [] { return panelState<CallReplyView>(true, "Back in five", false); }});
    // The field is empty and the pointer rests on the second row.
    states.push_back(
        {"CallReplyView-list-open", [] { return panelState<CallReplyView>(true, "", true, 1); }});
    // The same list in the desktop presentation, with a text in the field and the pointer on the
    // third row.
    states.push_back(
        {"CallReplyView-list-open-desktop", [] { return panelState<CallReplyView>(false, "Yes", true, 2); }});
    // Uses the same helper as the reply panel, with the list part compiled out.
    states.push_back(
        {"CallMeetMeView-typed", [] { return panelState<CallMeetMeView>(true, "4711", false); }});
}
