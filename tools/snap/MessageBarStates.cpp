// The header's mailbox message bar on a chrome band, on the manual clock: filled and showing NEW, in its
// auto-cycle at OLD and DELETED, mid-roll between two kinds, in the mini layout, without a quota limit,
// over its quota, with counts of many digits; and the one-time hint with its arrow out.

#include "GalleryStates.h"

#include "assets/Style.h"
#include "data/MainData.h"
#include "data/ThemeData.h"
#include "platform/display/Stage.h"
#include "platform/time/Clock.h"
#include "view/main/header/MainHeaderInstruView.h"
#include "view/main/header/MainHeaderMessageBarView.h"

namespace {
QVariantMap sample()
{
    return {{"quota_usage", "38273024"}, {"quota_limit", "104857600"},
            {"new_voicemails", "3"},     {"new_callrecs", "1"},
            {"new_sms", "12"},           {"new_faxes", "0"},
            {"old_voicemails", "48"},    {"old_callrecs", "9"},
            {"old_sms", "131"},          {"old_faxes", "6"},
            {"deleted_voicemails", "7"}, {"deleted_callrecs", "2"},
            {"deleted_sms", "15"},       {"deleted_faxes", "1"}};
}

struct Options {
    bool mini = false;
    qint64 ms = 4000; // after the load
    QVariantMap info = sample();
};

// A band of the header's chrome with the bar at its right edge, scaled up two times for a close look.
QImage barState(const Options &o)
{
    Clock &clock = Clock::useManual();
    MainData::reset();
    const QString keepHighlight = ThemeData::COLOR_TEXT_HIGHLIGHT_HEX;
    if (ThemeData::COLOR_TEXT_HIGHLIGHT_HEX.isEmpty())
        ThemeData::COLOR_TEXT_HIGHLIGHT_HEX = QStringLiteral("#4fb3e8");
    QImage img;
    {
        const int w = o.mini ? 940 : 730, h = 44;
        Stage stage(w, h);
        stage.setBackground(QColor::fromRgb(Style::Slate800));
        auto *bar = new MainHeaderMessageBarView(stage.root());
        bar->setPos(w - 10, 8);
        bar->initialize();
        bar->setMini(o.mini);
        bar->populate(o.info);
        clock.advance(o.ms);
        img = stage.render();
        img = img.scaled(img.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    ThemeData::COLOR_TEXT_HIGHLIGHT_HEX = keepHighlight;
    MainData::reset();
    Clock::useReal();
    return img;
}

QImage hintState()
{
    Clock &clock = Clock::useManual();
    MainData::reset();
    QImage img;
    {
        Stage stage(360, 56);
        stage.setBackground(QColor::fromRgb(Style::Slate800));
        auto *hint = new MainHeaderInstruView(stage.root());
        hint->setPos(20, 10);
        hint->initialize();
        hint->messageInstruShow();
        clock.advance(900); // fully in, the arrow on its way out
        img = stage.render();
        img = img.scaled(img.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    Clock::useReal();
    return img;
}
} // namespace

void addMessageBarStates(std::vector<GalleryState> &states)
{
    states.push_back({"MessageBar-new", [] { return barState({}); }});
    states.push_back({"MessageBar-cycle-old", [] { return barState({.ms = 6200}); }});
    states.push_back({"MessageBar-cycle-deleted", [] { return barState({.ms = 8700}); }});
    states.push_back({"MessageBar-cycle-rolling", [] { return barState({.ms = 5450}); }});
    states.push_back({"MessageBar-mini", [] { return barState({.mini = true}); }});
    states.push_back({"MessageBar-sliding-in", [] { return barState({.ms = 1100}); }});
    states.push_back({"MessageBar-no-limit", [] {
                          return barState({.info = {{"quota_usage", "3500000"}, {"new_sms", "2"}}});
                      }});
    states.push_back(
        {"MessageBar-over-quota", [] {
             return barState({.info = {{"quota_usage", "62914560"}, {"quota_limit", "52428800"}}});
         }});
    states.push_back({"MessageBar-large-counts", [] {
                          return barState({.info = {{"quota_usage", "104333312"},
                                                    {"quota_limit", "104857600"},
                                                    {"new_voicemails", "4821"},
                                                    {"new_callrecs", "999"},
                                                    {"new_sms", "12345"},
                                                    {"new_faxes", "1000000"}}});
                      }});
    states.push_back({"MailboxHint-arrow-out", [] { return hintState(); }});
}
