// The about section in the content frame of a 1024 by 768 surface, on the manual clock: as it opens, with
// the instruction overlay under way, the build date with SUBMIT LOG, a post under way, hide mode and a low
// window.

#include "GalleryStates.h"
#include "HeaderBandStage.h"

#include "assets/Style.h"
#include "data/MainData.h"
#include "data/SaveData.h"
#include "data/ThemeData.h"
#include "dispatcher/MainDispatcher.h"
#include "model/AssetModel.h"
#include "model/ThemeModel.h"
#include "platform/display/Stage.h"
#include "platform/time/Clock.h"
#include "view/main/MainContentView.h"
#include "view/main/about/AboutView.h"

namespace {
// Builds the main content frame on made-up data, plays it on the manual clock up to the wanted
// moment and returns the rendered image. addAboutStates only stores closures, so a picture is made
// when its closure is called. Each call to aboutState changes data shared by the whole process,
// then resets or restores it once the views are gone, so that one picture's settings do not carry
// over into the next.
enum class Step { Opened, Instructions, BuildDate, Sending, HideMode };

// The defaults describe the opened section at full height, so a closure names only what differs
// from that.
struct Shot {
    Step step = Step::Opened;
    int height = 768;
};

// Clicks the centre of the node's content, converted from its own coordinates to the stage's. The
// 20 ms afterwards give whatever the click started a first step on the manual clock.
void clickAt(Stage &stage, Clock &clock, const DisplayNode *node)
{
    const QPointF p = node->localToGlobal(node->contentBounds().center());
    stage.pointerMove(p);
    stage.pointerPress(p);
    stage.pointerRelease(p);
    clock.advance(20);
}

QImage aboutState(const Shot &s)
{
    Clock &clock = Clock::useManual();
    MainData::reset();
    AssetModel::getInstance().initialize();
    ThemeModel::getInstance().initialize();
    // Saved after ThemeModel has been initialized and replaced straight away, so the table set
    // below is the one the view finds.
    const QVariantMap savedAbout = ThemeData::ABOUT_DATA;
    ThemeData::ABOUT_DATA =
        s.step == Step::HideMode
            ? QVariantMap{{QStringLiteral("copyright"), QStringLiteral("© 2026 Zantrel")}}
            : QVariantMap{
                  {QStringLiteral("url"), QStringLiteral("http://www.zantrel.com")},
                  {QStringLiteral("support"), QStringLiteral("1-800-555-0199")},
                  {QStringLiteral("email"), QStringLiteral("support@zantrel.com")},
                  {QStringLiteral("copyright"), QStringLiteral("© 2026 Zantrel Communications. All rights "
                                                               "reserved.")}};
    MainData::APP_VERSION = QStringLiteral("2.7.1");
    MainData::BUILD_DATE = QStringLiteral("12/01/26 10:20:30 AM");
    // Nobody listens there: the post stays under way until the event loop runs.
    MainData::URL_EMAIL_LOG = QStringLiteral("http://127.0.0.1:1/zdrvx/email.php");
    QImage img;
    {
        const int w = 1024, header = 120;
        Stage stage(w, s.height);
        DisplayNode *holder = holderBelowHeaderBand(stage, w, header);
        SaveData store(SaveData::BaseData{});
        auto *frame = new MainContentView(holder);
        // The white box takes what the header and the frame's own paddings leave. At height 768
        // that is 768 - 120 = 648 less the paddings, and at 600 it is 480 less the paddings.
        frame->setWhiteWidth(w - frame->paddingLeft() - frame->paddingRight());
        frame->setWhiteHeight(s.height - header - frame->paddingTop() - frame->paddingBottom());
        frame->initialize(&store);
        frame->intro({{QStringLiteral("tab"), MainData::MAIN_ABOUT}});
        // Null if the section is missing or of another class. The clicks below are then skipped
        // and the frame is still rendered.
        auto *about = qobject_cast<AboutView *>(frame->sections().value(MainData::MAIN_ABOUT));
        if (s.step == Step::Instructions) {
            clock.advance(1900); // the overlay in, the arrow on its way down
        } else {
            clock.advance(6000); // the overlay played
            // Sending passes through the build date too, because the log button it clicks next
            // belongs to that view.
            if (about && (s.step == Step::BuildDate || s.step == Step::Sending)) {
                clickAt(stage, clock, about->txtVersion);
                clock.advance(600);
            }
            if (about && s.step == Step::Sending)
                clickAt(stage, clock, about->mcSubmitLog);
        }
        img = stage.render();
        // The frame was given a pointer to store and a holder on the stage, so it goes while both
        // still exist.
        delete frame;
    }
    // Done after the block has closed, when no view is left to read the shared data while it
    // changes.
    ThemeData::ABOUT_DATA = savedAbout;
    MainDispatcher::reset();
    MainData::reset();
    Clock::useReal();
    return img;
}
} // namespace

void addAboutStates(std::vector<GalleryState> &states)
{
    states.push_back({QStringLiteral("AboutView-opened"), [] { return aboutState({}); }});
    states.push_back(
        {QStringLiteral("AboutView-instructions"), [] { return aboutState({Step::Instructions}); }});
    states.push_back({QStringLiteral("AboutView-build-date"), [] { return aboutState({Step::BuildDate}); }});
    states.push_back({QStringLiteral("AboutView-sending"), [] { return aboutState({Step::Sending}); }});
    states.push_back({QStringLiteral("AboutView-hide-mode"), [] { return aboutState({Step::HideMode}); }});
    states.push_back({QStringLiteral("AboutView-low"), [] { return aboutState({Step::Opened, 600}); }});
}
