// The make-a-call section in the white area of the 1024 by 768 surface: empty with the to-field focused,
// numbers on the pad with a key held, a history list open, the overlay waiting, missing a number, the
// accepted answer and an error; and the narrow layout.

#include "GalleryStates.h"

#include "assets/Style.h"
#include "data/MainData.h"
#include "data/SaveData.h"
#include "data/ThemeData.h"
#include "dispatcher/MainDispatcher.h"
#include "event/MainEvent.h"
#include "model/ThemeModel.h"
#include "platform/display/Stage.h"
#include "platform/time/Clock.h"
#include "view/main/makeacall/MakeACallDialButView.h"
#include "view/main/makeacall/MakeACallView.h"
#include "view/widget/ItemClasses.h"

namespace {
// Every value but None clicks the call button. Accepted and Error go on to send a result, so they
// pass through the waiting step first.
enum class Overlay { None, Waiting, Missing, Accepted, Error };

// The settings of one picture, applied in sectionState() in a fixed order: typing, the held key,
// the history list, the overlay. As the calls below name the fields, their order here matters to
// the compiler.
struct Shot {
    Overlay overlay = Overlay::None;
    bool typed = false;
    bool holdKey = false;
    bool listOpen = false;
    int width = 806, height = 592;
};

// Clicks the middle of the node's contents, which must not be null, and lets 50 ms pass so that
// clicks in a row are apart in time.
void tap(Stage &stage, Clock &clock, const DisplayNode *node)
{
    const QPointF at = node->localToGlobal(node->contentBounds().center());
    stage.pointerPress(at);
    stage.pointerRelease(at);
    clock.advance(50);
}

// Draws the section alone on a stage of its own size, without the frame or header around it.
QImage sectionState(const Shot &s)
{
    Clock &clock = Clock::useManual();
    MainData::MOBILE = true;
    ItemClasses::registerAll();
    QImage img;
    {
        SaveData::BaseData data;
        data.macToLog = QStringList{QStringLiteral("5551234"), QStringLiteral("18005550199")};
        data.macMyLog = QStringList{QStringLiteral("5559876")};
        data.accounts.append(std::make_shared<QVariantMap>(
            QVariantMap{{QStringLiteral("nickname"), QStringLiteral("Office")},
                        {QStringLiteral("username"), QStringLiteral("1001")},
                        {QStringLiteral("password"), QStringLiteral("pw")},
                        {QStringLiteral("isSelected"), QStringLiteral("true")}}));
        // Declared before the stage, so it is destroyed after it and outlives the view that was
        // given its address.
        SaveData store(data);
        // The check keeps first() from being called on an empty list.
        if (!store.classAccounts().isEmpty())
            store.classAccounts().first()->setLoggedIn(true);
        Stage stage(s.width, s.height);
        stage.setBackground(QColor::fromRgb(Style::PanelWhite));
        MakeACallView *v = MakeACallView::create();
        stage.root()->addChild(v);
        v->initialize({qreal(s.width), qreal(s.height), &store, {}});
        v->setCurWidth(s.width);
        v->setCurHeight(s.height);
        v->intro();
        clock.advance(600);
        // The pad types into the field that has the focus. The first seven taps go to the
        // to-field, the tap on the other field's background moves the focus, and the next seven go
        // there. That is 15 taps of 50 ms, 750 ms, and with the wait 1350 ms.
        if (s.typed) {
            for (const QChar c : QStringLiteral("5551234"))
                tap(stage, clock, v->key(QString(c)));
            tap(stage, clock, v->mcMyNumber->mcBG);
            for (const QChar c : QStringLiteral("5559876"))
                tap(stage, clock, v->key(QString(c)));
            clock.advance(600);
        }
        if (s.holdKey) {
            // A press with no release, so the key is still down when the picture is drawn.
            stage.pointerPress(v->key(QStringLiteral("8"))->localToGlobal({20, 20}));
            clock.advance(200);
        }
        if (s.listOpen) {
            tap(stage, clock, v->mcToNumber->drop()->hitArea());
            clock.advance(600);
        }
        if (s.overlay != Overlay::None) {
            // The field is emptied after the typing and before the button is clicked, so the click
            // finds a to-number but no number of the caller's own.
            if (s.overlay == Overlay::Missing)
                v->mcMyNumber->setText({});
            tap(stage, clock, v->mcButton);
            clock.advance(600);
        }
        // The result is sent as an event, with no real call behind it. One flag picks the colour
        // and both texts and also travels along as the error value, so they cannot disagree.
        if (s.overlay == Overlay::Accepted || s.overlay == Overlay::Error) {
            const bool error = s.overlay == Overlay::Error;
            MainDispatcher::dispatchEvent(
                MainEvent(MainEvent::MAKE_A_CALL_RESULT, nullptr,
                          {{QStringLiteral("result1"),
                            QStringLiteral("<font color='%1'>%2</font>")
                                .arg(error ? ThemeData::COLOR_FAIL_HEX : ThemeData::COLOR_SUCCESS_HEX,
                                     error ? QStringLiteral("Error") : QStringLiteral("Request Accepted!"))},
                           {QStringLiteral("result2"), error ? QStringLiteral("Error: the line is busy")
                                                             : QStringLiteral("please stand by...")},
                           {QStringLiteral("error"), error}}));
            clock.advance(100);
        }
        img = stage.render();
        // Cleared while the stage and the store still exist; both go at the end of this block,
        // before the resets below.
        v->clear();
    }
    MainDispatcher::reset();
    MainData::reset();
    Clock::useReal();
    return img;
}
} // namespace

// Each function builds its own Shot and stage when it is called. The overlay pictures also ask for
// typing, since the button is clicked with the numbers in place; missing then removes one of them.
void addMakeACallStates(std::vector<GalleryState> &states)
{
    ThemeModel::getInstance().initialize(); // the success and failure colours
    const QString f = QStringLiteral("MakeACallView-");
    states.push_back({f + "empty", [] { return sectionState({}); }});
    states.push_back({f + "typed-key-held", [] { return sectionState({.typed = true, .holdKey = true}); }});
    states.push_back({f + "history-open", [] { return sectionState({.listOpen = true}); }});
    states.push_back(
        {f + "waiting", [] { return sectionState({.overlay = Overlay::Waiting, .typed = true}); }});
    states.push_back(
        {f + "missing", [] { return sectionState({.overlay = Overlay::Missing, .typed = true}); }});
    states.push_back(
        {f + "accepted", [] { return sectionState({.overlay = Overlay::Accepted, .typed = true}); }});
    states.push_back({f + "error", [] { return sectionState({.overlay = Overlay::Error, .typed = true}); }});
    states.push_back(
        {f + "narrow", [] { return sectionState({.typed = true, .width = 700, .height = 560}); }});
}
