// The mobile call card in the states a call brings it to, on the white content box it floats over: ringing,
// locating the caller, connected to another number, on hold, recording, an outbound call, a Meet-Me caller
// waiting, and a long caller name cut off before the clock's edge.

#include "GalleryStates.h"
#include "ViewStateScope.h"

#include "assets/Style.h"
#include "data/AccountData.h"
#include "data/CallData.h"
#include "data/MainData.h"
#include "model/ThemeModel.h"
#include "platform/display/Stage.h"
#include "platform/time/Clock.h"
#include "view/call/ActiveCallItemView.h"

namespace {
// Drives one ActiveCallItemView through a list of server statuses and renders the result. Each
// closure fills a Card with what differs from a plain inbound call. cardState then builds the
// account and call from it, feeds the statuses to the card in order, lets time pass and takes the
// picture. The theme must be initialized before any closure runs, which addActiveCallStates does
// while registering.
struct Card {
    QStringList statuses; // word, or word=extra1
    bool outbound = false;
    bool meetMe = false;
    QString number = QStringLiteral("5557001");
    QString contact = QStringLiteral("Ann Lee");
};

QImage cardState(const Card &c)
{
    // Declared ahead of the inner block, so the scope outlives the stage and the card.
    ViewStateScope scope;
    Clock &clock = scope.clock();
    MainData::CALLS_SILENCE = true;
    QImage img;
    {
        Stage stage(429, 260);
        stage.setBackground(QColor::fromRgb(Style::PanelWhite));
        auto account = std::make_shared<AccountData>(
            std::make_shared<QVariantMap>(QVariantMap{{"nickname", "Office"}}), 0, [] {});
        // The reference number 7001 returns in every status record below, so the statuses name
        // this call.
        auto call = std::make_shared<CallData>(QVariantMap{{"messagingRefNum", "7001"},
                                                           {"number", c.number},
                                                           {"contactInfo", c.contact},
                                                           {"domainID", "d7001"}},
                                               c.outbound, false, c.meetMe);
        ActiveCallItemView *card = ActiveCallItemView::create();
        stage.root()->addChild(card);
        card->setCurX(24);
        card->setCurY(20);
        card->initialize(call, account, true);
        for (const QString &s : c.statuses) {
            // "CONNECT=5553000" splits into the status and its extra1. A bare "HOLD_ON" has no
            // second part, and value(1) then gives an empty string where an index would be out of
            // range.
            const QStringList p = s.split('=');
            card->callStatus({{"messagingRefNum", "7001"}, {"status", p[0]}, {"extra1", p.value(1)}});
        }
        // 83 seconds, or 1 minute 23, pass after the last status and before the picture is taken.
        clock.advance(83'000);
        img = stage.render();
        // The card is cleared and deleted while its stage still exists.
        card->clear();
        delete card;
    }
    return img;
}
} // namespace

void addActiveCallStates(std::vector<GalleryState> &states)
{
    ThemeModel::getInstance().initialize(); // the logo and the contact's colour
    const QString s = QStringLiteral("ActiveCallItem-");
    states.push_back({s + "ringing", [] { return cardState({}); }});
    states.push_back({s + "locating", [] { return cardState({.statuses = {"CALLING=10.1.2.3"}}); }});
    // The number connected to, 5553000, differs from the card's own 5557001, which is what sets
    // this state apart.
    states.push_back({s + "connected-to", [] {
                          return cardState({.statuses = {"CALLING", "CONNECT=5553000"}});
                      }});
    states.push_back({s + "held", [] { return cardState({.statuses = {"CONNECT", "HOLD_ON"}}); }});
    states.push_back({s + "recording", [] { return cardState({.statuses = {"CONNECT", "RECSTART"}}); }});
    states.push_back({s + "outbound", [] { return cardState({.outbound = true}); }});
    states.push_back({s + "meetme-waiting", [] { return cardState({.meetMe = true}); }});
    // A name of 36 characters, long enough to run into the clock unless it is cut.
    states.push_back({s + "long-caller", [] {
                          return cardState(
                              {.number = QStringLiteral("+44 20 7946 0958"),
                               .contact = QStringLiteral("Bartholomew Featherstonehaugh-Smythe")});
                      }});
}
