// The mobile call card through a call, as the card logic leaves it after the server's statuses: ringing,
// connected, held (while recording), an outbound fax and a Meet-Me caller waiting.

#include "GalleryStates.h"

#include "assets/Style.h"
#include "data/AccountData.h"
#include "data/CallData.h"
#include "data/MainData.h"
#include "platform/display/Stage.h"
#include "platform/time/Clock.h"
#include "view/call/ActiveCallItemView.h"
#include "view/widget/ItemClasses.h"

#include <QCoreApplication>

namespace {
// Plays a call card on a dark stage from its first ring to a given status and age. card builds the
// call for the wanted kind, sends the statuses in the order listed, moves the manual clock on and
// renders. The clock and the MOBILE flag are shared by the process, so they are put back at the
// end, after the card and any objects waiting for deletion are gone.
enum class Kind { Inbound, OutboundFax, MeetMe };

QImage card(Kind kind, const QStringList &statuses, qint64 seconds)
{
    Clock &clock = Clock::useManual();
    const bool keepMobile = MainData::MOBILE;
    MainData::MOBILE = true;
    // Comes before the card is created, so the item classes are registered by the time it is
    // built.
    ItemClasses::registerAll();
    QImage img;
    {
        Stage stage(421, 252);
        stage.setBackground(QColor::fromRgb(Style::Slate900));
        // An outbound fax sets the first two flags and has an empty contact, so only its number
        // identifies it. A Meet-Me call sets the third flag alone, and an inbound call sets none.
        auto call = std::make_shared<CallData>(
            QVariantMap{{"messagingRefNum", "4100"},
                        {"number", kind == Kind::OutboundFax ? "5550142" : "5551234"},
                        {"contactInfo", kind == Kind::OutboundFax ? "" : "Ada Lovelace"},
                        {"domainID", "d4100"}},
            kind == Kind::OutboundFax, kind == Kind::OutboundFax, kind == Kind::MeetMe);
        auto account = std::make_shared<AccountData>(
            std::make_shared<QVariantMap>(QVariantMap{{"nickname", "Office"}, {"ringtone", "DEFAULT"}}), 0,
            [] {});
        ActiveCallItemView *view = ActiveCallItemView::create();
        stage.root()->addChild(view);
        view->initialize(call, account, true);
        view->setCurX(20);
        view->setCurY(20);
        for (const QString &s : statuses) {
            QVariantMap r{{"messagingRefNum", "4100"}, {"status", s}};
            // Only CONNECT carries an extra1, here the number the call was connected to.
            if (s == QLatin1String("CONNECT"))
                r.insert("extra1", "5550100");
            view->callStatus(r);
        }
        // Time runs after the last status: 75 is 1 minute 15 seconds, and 3725 is 1 hour, 2
        // minutes and 5 seconds.
        clock.advance(seconds * 1000);
        img = stage.render();
        view->clear();
        delete view;
    }
    // No event loop runs here, so objects released with deleteLater would linger. They are
    // destroyed now, while the manual clock and the flag still apply.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    MainData::MOBILE = keepMobile;
    Clock::useReal();
    return img;
}
} // namespace

void addCallCardStates(std::vector<GalleryState> &states)
{
    states.push_back({"CallCard-ringing", [] { return card(Kind::Inbound, {}, 4); }});
    states.push_back({"CallCard-locating", [] { return card(Kind::Inbound, {"CALLING"}, 7); }});
    states.push_back({"CallCard-connected", [] { return card(Kind::Inbound, {"CALLING", "CONNECT"}, 75); }});
    // Recording starts before the hold, so the card must show both at once.
    states.push_back({"CallCard-held", [] {
                          return card(Kind::Inbound, {"CALLING", "CONNECT", "RECSTART", "HOLD_ON"}, 3725);
                      }});
    states.push_back({"CallCard-outbound-fax", [] { return card(Kind::OutboundFax, {}, 12); }});
    states.push_back({"CallCard-meetme-waiting", [] { return card(Kind::MeetMe, {}, 9); }});
}
