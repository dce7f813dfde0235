// The content frame with its tabs (normal, mini, a hovered tab, dimmed tabs) and the connection-lost
// overlay over it, on a 1024 by 768 surface under a 120 header, on the manual clock.

#include "GalleryStates.h"
#include "HeaderBandStage.h"

#include "assets/Style.h"
#include "data/MainData.h"
#include "data/SaveData.h"
#include "data/ThemeData.h"
#include "dispatcher/MainDispatcher.h"
#include "event/MainEvent.h"
#include "model/ThemeModel.h"
#include "platform/display/Stage.h"
#include "platform/time/Clock.h"
#include "view/main/MainContentTabView.h"
#include "view/main/MainContentView.h"
#include "view/main/MainReconnectView.h"

namespace {
// Draws the content frame, and if asked the connection-lost overlay above it, for the options of
// one gallery entry. frameState resets the static main data, builds the frame below the header
// band, opens a tab, applies hover or dimming, and then drives the overlay through the dispatcher
// as the program's events would. Because the data, the dispatcher and the clock are shared by the
// whole process, each picture puts them back at its end. The defaults give a normal frame 1024
// wide with the about tab open.
struct Options {
    int width = 1024;
    bool mini = false;
    QString tab = MainData::MAIN_ABOUT;
    QString hover;
    bool disabled = false;
    bool overlay = false;
    QString status;
    bool loader = true;
};

QImage frameState(const Options &o)
{
    Clock &clock = Clock::useManual();
    MainData::reset();
    QImage img;
    {
        const int h = 768, header = 120;
        Stage stage(o.width, h);
        DisplayNode *holder = holderBelowHeaderBand(stage, o.width, header);
        // Holds empty base data and is handed to the frame by address, so it has to outlive the
        // frame, which is deleted at the end of this block.
        SaveData store(SaveData::BaseData{});
        auto *frame = new MainContentView(holder);
        frame->setIsMini(o.mini);
        // The white area is what the paddings leave over, so frame and paddings together fill the
        // stage's width and the 768 - 120 = 648 below the header.
        frame->setWhiteWidth(o.width - frame->paddingLeft() - frame->paddingRight());
        frame->setWhiteHeight(h - header - frame->paddingTop() - frame->paddingBottom());
        frame->initialize(&store);
        frame->intro({{QStringLiteral("tab"), o.tab}});
        // An empty name means no hover. The lookup is checked as well, so a name without a tab
        // leaves the picture without a hover.
        if (!o.hover.isEmpty())
            if (MainContentTabView *t = frame->tab(o.hover))
                t->over();
        if (o.disabled)
            frame->tabsDisable();
        // Stays null without the overlay option; the clean-up after rendering relies on that.
        MainReconnectView *overlay = nullptr;
        if (o.overlay) {
            overlay = new MainReconnectView(stage.root());
            overlay->setY(header);
            overlay->initialize(o.width, h - header);
            // The overlay is shown by an event, not by a call on it, so it has to be built and
            // initialized first.
            MainDispatcher::dispatchEvent(MainEvent(MainEvent::RECONNECT_SHOW));
            // Without a status no update is sent and the overlay keeps what the show event gave
            // it; the loader option then has no effect.
            if (!o.status.isEmpty())
                MainDispatcher::dispatchEvent(MainEvent(MainEvent::RECONNECT_UPDATE, nullptr,
                                                        {{QStringLiteral("msg"), o.status},
                                                         {QStringLiteral("loader"), o.loader},
                                                         {QStringLiteral("notify"), false}}));
        }
        clock.advance(1200);
        img = stage.render();
        if (overlay)
            overlay->clear();
        delete frame;
    }
    // Comes after the block, so the frame and the stage are torn down before the dispatcher and
    // the data they worked with are reset.
    MainDispatcher::reset();
    MainData::reset();
    Clock::useReal();
    return img;
}
} // namespace

void addContentFrameStates(std::vector<GalleryState> &states)
{
    ThemeModel::getInstance().initialize(); // the overlay title's theme colour
    const QString f = QStringLiteral("ContentFrame-");
    states.push_back({f + "normal-about", [] { return frameState({}); }});
    states.push_back(
        {f + "normal-mailbox-hover-settings",
         [] { return frameState({.tab = MainData::MAIN_MAILBOX, .hover = MainData::MAIN_SETTINGS}); }});
    states.push_back({f + "normal-tabs-disabled",
                      [] { return frameState({.tab = MainData::MAIN_ACCOUNTS, .disabled = true}); }});
    states.push_back({f + "mini-914", [] {
                          return frameState({.width = 914, .mini = true, .tab = MainData::MAIN_MAKE_A_CALL});
                      }});
    const QString r = QStringLiteral("Reconnect-");
    // Only the overlay differs from the defaults, so the about tab of the normal frame lies
    // beneath it.
    states.push_back({r + "attempting", [] { return frameState({.overlay = true}); }});
    states.push_back({r + "no-internet", [] {
                          return frameState({.overlay = true,
                                             .status = QStringLiteral("No Internet Connection"),
                                             .loader = false});
                      }});
    states.push_back({r + "mini", [] { return frameState({.width = 914, .mini = true, .overlay = true}); }});
}
