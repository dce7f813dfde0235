// The main header on the mobile surface (normal, mini, the selector open, the restore-calls button, the
// message bar filled and mid-cycle, dimmed during a reconnect) and alone on the desktop path with either
// kind of window buttons, on the manual clock.

#include "GalleryStates.h"

#include "assets/Style.h"
#include "data/AccountData.h"
#include "data/MainData.h"
#include "data/SaveData.h"
#include "data/WindowData.h"
#include "dispatcher/MainDispatcher.h"
#include "event/MainEvent.h"
#include "model/ThemeModel.h"
#include "platform/display/Stage.h"
#include "platform/time/Clock.h"
#include "view/main/MainHeaderView.h"
#include "view/main/MobileWindow.h"
#include "view/main/header/MainAccountDropDownView.h"
#include "view/widget/DropDownItemView.h"
#include "view/widget/ItemClasses.h"

namespace {
// What one mobile picture changes from the plain header. The calls below name the fields, and C++
// wants such names in the order of declaration, so moving a field here can stop them compiling.
struct Options {
    // The mini pictures pass 600 here. There is no separate switch for the mini layout, so the
    // surface has to choose it from the stage's height.
    int height = 768;
    bool open = false;
    bool restore = false;
    int mailboxMs = -1; // time after a mailbox load; -1: none
    bool reconnect = false;
};

// The values are strings, numbers included. The quota works out at 22020096 / 104857600 = 21
// percent.
QVariantMap msgInfo()
{
    return {{"quota_usage", "22020096"},
            {"quota_limit", "104857600"},
            {"new_voicemails", "3"},
            {"new_callrecs", "1"},
            {"new_sms", "4"},
            {"new_faxes", "0"},
            {"old_voicemails", "12"},
            {"old_callrecs", "5"},
            {"old_sms", "9"},
            {"old_faxes", "2"},
            {"deleted_voicemails", "1"},
            {"deleted_callrecs", "0"},
            {"deleted_sms", "2"},
            {"deleted_faxes", "1"}};
}

// The second account is marked as selected through its shared map after the list is filled, so
// index 1 needs at least two names in the loop.
SaveData::BaseData accounts()
{
    SaveData::BaseData data;
    for (const char *nick : {"Front desk", "Sales line", "Night service"})
        data.accounts.append(std::make_shared<QVariantMap>(QVariantMap{{"nickname", nick}}));
    data.accounts[1]->insert("isSelected", "true");
    return data;
}

// Draws one mobile picture from scratch: globals reset, manual clock on, a surface built and
// brought in, then the events and pointer moves the options ask for. Time passes for the views
// through clock.advance(), so each wait is written out.
QImage surfaceState(const Options &o)
{
    ItemClasses::registerAll();
    Clock &clock = Clock::useManual();
    MainData::reset();
    MainData::MOBILE = true;
    QImage img;
    {
        // The inner block makes the surface, the store and the stage go, in that order, before the
        // dispatcher, the global data and the clock are put back below. The image is declared
        // outside so that it outlives them.
        Stage stage(1024, o.height);
        stage.setBackground(QColor::fromRgb(Style::Slate900));
        SaveData store(accounts());
        for (const auto &account : store.classAccounts()) {
            account->disableAutoSave();
            // The account with ID 2 stays logged out and the others are logged in, so the selector
            // has both kinds to show.
            account->setLoggedIn(account->ID() != 2);
        }
        MobileWindow surface(&stage, &store);
        surface.init([](const QString &) { return nullptr; });
        surface.intro({});
        clock.advance(2000);
        MainHeaderView *header = surface.header();
        if (o.restore)
            MainDispatcher::dispatchEvent(MainEvent(MainEvent::RESTORE_CALLS_SHOW));
        // Zero counts as a load as well: the event is sent and the clock moves by nothing. A
        // negative value skips the load.
        if (o.mailboxMs >= 0) {
            MainDispatcher::dispatchEvent(MainEvent(MainEvent::MAILBOX_LOAD_COMPLETE, nullptr,
                                                    {{QStringLiteral("msg_info"), msgInfo()}}));
            clock.advance(o.mailboxMs);
        }
        if (o.reconnect)
            MainDispatcher::dispatchEvent(MainEvent(MainEvent::RECONNECT_SHOW));
        if (o.open && header->mcDropDown) {
            // The point is given in the field's own coordinates and turned into stage coordinates,
            // which the pointer calls take. Press and release at the same spot make a click.
            const QPointF field = header->mcDropDown->localToGlobal({100, 18});
            stage.pointerMove(field);
            stage.pointerPress(field);
            stage.pointerRelease(field);
            // The rows are read straight after the click, with no clock step between. If there are
            // some, the pointer rests on the last one, so the open list is pictured with a row
            // under the pointer.
            if (!header->mcDropDown->rows().isEmpty()) {
                auto *row = header->mcDropDown->rows().constLast();
                stage.pointerMove(row->localToGlobal(row->contentBounds().center()));
            }
        }
        // This last second is part of every mobile picture and adds to mailboxMs: 2600 is drawn
        // 3600 ms after the load, and 5300 is drawn at 6300 ms, between the end of the roll at 6.0
        // s and the end of the hint at 7.3 s.
        clock.advance(1000);
        img = stage.render();
    }
    MainDispatcher::reset();
    MainData::reset();
    Clock::useReal();
    return img;
}

// Draws the header without a surface around it. The parameter over names the window button to put
// the pointer on.
QImage desktopState(bool mac, bool maximized, const QString &over)
{
    ItemClasses::registerAll();
    Clock &clock = Clock::useManual();
    MainData::reset();
    MainData::MOBILE = false;
    MainData::OS_DESKTOP = mac ? MainData::OS_DESKTOP_MAC : MainData::OS_DESKTOP_WINDOWS;
    // The window data is in place before the header is built, so the header can find the size and
    // the maximized flag from its first call on. The width matches the 1024 of the stage.
    MainData::WINDOW_MAIN = std::make_shared<WindowData>(MainData::TYPE_MAIN, 1024, 768, 0, 0, 0, 0);
    MainData::WINDOW_MAIN->isMaximized = maximized;
    MainData::WINDOW_MAIN->setWinWidth(1024);
    QImage img;
    {
        Stage stage(1024, 160);
        stage.setBackground(QColor::fromRgb(Style::Slate600));
        SaveData store(accounts());
        for (const auto &account : store.classAccounts()) {
            account->disableAutoSave();
            account->setLoggedIn(true);
        }
        auto *header = new MainHeaderView(stage.root());
        header->initialize(&store);
        MainDispatcher::dispatchEvent(MainEvent(MainEvent::SETUP_COMPLETE));
        clock.advance(1000);
        // Each lookup may give null: no window buttons, no part of that name, or no hit area in
        // it. Then the pointer stays where it was and the header is drawn without a hover.
        if (DisplayNode *buttons = header->windowButtons())
            if (DisplayNode *button = buttons->part(over))
                if (DisplayNode *hit = button->part(QStringLiteral("mcHit")))
                    stage.pointerMove(hit->localToGlobal(hit->contentBounds().center()));
        // Gives a change started by the hover half a second to show before the drawing.
        clock.advance(500);
        img = stage.render();
        // The header is cleared and deleted by hand inside the block, while the store it was given
        // and the stage it sits on still exist.
        header->clear();
        delete header;
    }
    MainDispatcher::reset();
    MainData::reset();
    Clock::useReal();
    return img;
}
} // namespace

// The theme is set up once, while the list is built, and not again in each render. The functions
// capture nothing and build their own stage, so these pictures can be drawn in any order.
void addHeaderStates(std::vector<GalleryState> &states)
{
    ThemeModel::getInstance().initialize(); // logos and text colours
    const QString h = QStringLiteral("Header-");
    states.push_back({h + "normal", [] { return surfaceState({}); }});
    states.push_back({h + "mini-600", [] { return surfaceState({.height = 600}); }});
    states.push_back({h + "selector-open", [] { return surfaceState({.open = true}); }});
    states.push_back({h + "selector-open-mini", [] { return surfaceState({.height = 600, .open = true}); }});
    states.push_back({h + "restore-calls", [] { return surfaceState({.restore = true}); }});
    states.push_back(
        {h + "restore-calls-mini", [] { return surfaceState({.height = 600, .restore = true}); }});
    states.push_back({h + "bar-populated", [] { return surfaceState({.mailboxMs = 2600}); }});
    // OLD has rolled in (5.0 to 6.0 s) and the hint is still out (until 7.3 s).
    states.push_back({h + "bar-mid-cycle-hint", [] { return surfaceState({.mailboxMs = 5300}); }});
    states.push_back({h + "bar-mini", [] { return surfaceState({.height = 600, .mailboxMs = 2600}); }});
    states.push_back({h + "reconnect-dimmed", [] { return surfaceState({.reconnect = true}); }});
    states.push_back({h + "desktop-windows", [] { return desktopState(false, false, {}); }});
    states.push_back({h + "desktop-windows-over-close",
                      [] { return desktopState(false, false, QStringLiteral("mcClose")); }});
    states.push_back({h + "desktop-windows-maximized-over-max",
                      [] { return desktopState(false, true, QStringLiteral("mcMax")); }});
    states.push_back({h + "desktop-mac", [] { return desktopState(true, false, {}); }});
    states.push_back(
        {h + "desktop-mac-over", [] { return desktopState(true, false, QStringLiteral("mcMin")); }});
}
