// The whole mobile surface as the running application shows it once the content has slid in: 1024x768
// normal, 1024x628 low, 914x768 narrow, with a call card, and with the connection-lost overlay up; and once
// in the middle of the slide-in.

#include "GalleryStates.h"

#include "data/AccountData.h"
#include "data/CallData.h"
#include "data/MainData.h"
#include "data/SaveData.h"
#include "dispatcher/MainDispatcher.h"
#include "event/MainEvent.h"
#include "model/ThemeModel.h"
#include "platform/display/Stage.h"
#include "platform/time/Clock.h"
#include "view/main/MobileWindow.h"

#include <QCoreApplication>

namespace {
struct Options {
    int width = 1024;
    int height = 768;
    bool call = false;
    bool overlay = false;
    int slideMs = -1; // stop the start this far into the slide-in
};

QImage surfaceState(const Options &o)
{
    Clock &clock = Clock::useManual();
    MainDispatcher::reset();
    MainData::reset();
    MainData::MOBILE = true; // the mobile presentation, as the application starts it
    QImage img;
    {
        Stage stage(o.width, o.height);
        // One stored account, logged in: the header selects it and the tabs answer.
        SaveData::BaseData base;
        base.accounts.append(std::make_shared<QVariantMap>(QVariantMap{{"nickname", "Office"},
                                                                       {"username", "1001"},
                                                                       {"password", "pw"},
                                                                       {"ringtone", "DEFAULT"},
                                                                       {"isSelected", "true"}}));
        SaveData store(base);
        store.classAccounts()[0]->setLoggedIn(true);
        {
            MobileWindow surface(&stage, &store);
            surface.init([&surface](const QString &id) { return surface.deleteCall(id); });
            surface.intro({});
            // The slide-in, then the sections' and the header's own entries.
            clock.advance(o.slideMs >= 0 ? o.slideMs : 1500 + 1200);
            if (o.call) {
                surface.addCall(std::make_shared<CallData>(QVariantMap{{"messagingRefNum", "7001"},
                                                                       {"number", "5557001"},
                                                                       {"cid", "5557001"},
                                                                       {"name", "Ann"},
                                                                       {"domainID", "d7001"}}),
                                store.classAccounts()[0]);
                clock.advance(1200);
            }
            if (o.overlay) {
                MainDispatcher::dispatchEvent(MainEvent(MainEvent::RECONNECT_SHOW));
                clock.advance(1200);
            }
            img = stage.render();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    MainDispatcher::reset();
    MainData::reset();
    Clock::useReal();
    return img;
}
} // namespace

void addSurfaceStates(std::vector<GalleryState> &states)
{
    ThemeModel::getInstance().initialize(); // the overlay title's theme colour
    const QString s = QStringLiteral("Surface-");
    states.push_back({s + "normal-1024x768", [] { return surfaceState({}); }});
    states.push_back({s + "sliding-in-1024x768", [] { return surfaceState({.slideMs = 900}); }});
    states.push_back({s + "low-1024x628", [] { return surfaceState({.height = 628}); }});
    states.push_back({s + "narrow-914x768", [] { return surfaceState({.width = 914}); }});
    states.push_back({s + "call-card-1024x768", [] { return surfaceState({.call = true}); }});
    states.push_back({s + "connection-lost-1024x768", [] { return surfaceState({.overlay = true}); }});
    states.push_back(
        {s + "connection-lost-narrow-914x768", [] { return surfaceState({.width = 914, .overlay = true}); }});
}
