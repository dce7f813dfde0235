// The mobile Meet-Me conference card on the white content box it floats over: one moderator just joined
// (the table slid in), ten members at the table, twelve in the list layout, recording, and the END
// CONFERENCE confirm open.

#include "GalleryStates.h"
#include "ViewStateScope.h"

#include "assets/Style.h"
#include "data/ConferenceData.h"
#include "model/ThemeModel.h"
#include "platform/display/Stage.h"
#include "platform/time/Clock.h"
#include "view/conf/ActiveConfItemView.h"
#include "view/conf/ConferenceButView.h"
#include "view/conf/ConferenceView.h"

namespace {
// Registers gallery entries that each draw the card in one state and hand back the picture.
// Registration only stores lambdas; the card is built when one of them runs and calls cardState.
// That puts a new card on a stage, starts conference 77, feeds in members one at a time on the
// manual clock, then starts recording or presses the end button if asked, and renders. The
// defaults here are the one-moderator picture, so an entry names only what differs from it.
struct Card {
    int members = 1;
    bool recording = false;
    bool confirm = false;
};

QImage cardState(const Card &c)
{
    // Declared outside the inner block, so the stage and the card are gone before the scope ends
    // and its clock goes with it.
    ViewStateScope scope;
    Clock &clock = scope.clock();
    QImage img;
    {
        Stage stage(848, 598);
        stage.setBackground(QColor::fromRgb(Style::PanelWhite));
        ActiveConfItemView *card = ActiveConfItemView::create();
        stage.root()->addChild(card);
        card->setCurX(24);
        card->setCurY(20);
        card->initialize(QStringLiteral("Office"), std::make_shared<ConferenceData>());
        card->start(QStringLiteral("77"));
        static const char *roles[] = {"MOD", "MEM", "MEM", "LIS", "MEM", "MEM", "LIS", "MEM", "MEM", "LIS"};
        static const char *names[] = {"Ada Lovelace", "", "Grace Hopper", "Alan Turing", ""};
        for (int i = 0; i < c.members; ++i) {
            // The same reference goes into both maps and ties the status to its caller. Roles
            // repeat after ten members and names after five: i = 10 gives reference 5010, number
            // 5552010, role MOD and Ada Lovelace again.
            const QString ref = QString::number(5000 + i);
            card->addStatus({{"messagingRefNum", ref},
                             {"status", "MEETMESTATUS"},
                             {"extra1", "77"},
                             {"extra2", roles[i % 10]}},
                            {{"messagingRefNum", ref},
                             {"number", QStringLiteral("555%1").arg(2000 + i)},
                             {"contactInfo", names[i % 5]}});
            clock.advance(300);
        }
        if (c.recording)
            card->confStatus({{"status", "RECSTART"}, {"extra1", "77"}});
        // The last to join has had 300 + 7000 ms by now, so its way to a seat is not caught half
        // done.
        clock.advance(7000);
        if (c.confirm && card->panel() && card->panel()->mcEnd) {
            // As a press on END CONFERENCE opens it.
            const DisplayNode *end = card->panel()->mcEnd;
            // Pointer calls take stage positions, so the middle of the button is mapped out of its
            // own coordinates first.
            const QPointF at = end->localToGlobal(end->contentBounds().center());
            stage.pointerPress(at);
            stage.pointerRelease(at);
            clock.advance(500);
        }
        img = stage.render();
        // The card goes while the stage it hangs on still exists, and only after the picture is
        // taken.
        card->clear();
        delete card;
    }
    return img;
}
} // namespace

void addConferenceCardStates(std::vector<GalleryState> &states)
{
    ThemeModel::getInstance().initialize(); // the logo and the title's colour
    const QString s = QStringLiteral("MobileConferenceItem-");
    states.push_back({s + "one-moderator", [] { return cardState({}); }});
    states.push_back({s + "ten-seated", [] { return cardState({.members = 10}); }});
    states.push_back({s + "twelve-list", [] { return cardState({.members = 12}); }});
    states.push_back({s + "recording", [] { return cardState({.members = 4, .recording = true}); }});
    states.push_back({s + "confirm", [] { return cardState({.members = 5, .confirm = true}); }});
}
