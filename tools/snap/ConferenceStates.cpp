// The conference panel as a person sees it once the conference has run a while: a few members at the
// table, the list layout, and the END CONFERENCE confirm over the table.

#include "GalleryStates.h"
#include "ViewStateScope.h"

#include "data/ConferenceData.h"
#include "platform/display/Stage.h"
#include "platform/time/Clock.h"
#include "view/conf/ConferenceTableView.h"
#include "view/conf/ConferenceView.h"

namespace {
// Renders the whole conference panel after about a minute and a half of conference time and
// registers three such pictures. panelState starts the panel, adds one member for each role it is
// given, lets the clock run, switches to the list if asked, shows the first member and, for the
// confirm, makes that box visible directly. The steps share one manual clock, so their order and
// the advances between them decide what the picture shows.
enum class Look { Table, List, Confirm };

QImage panelState(const QStringList &roles, Look look)
{
    ViewStateScope scope;
    Clock &clock = scope.clock();
    QImage img;
    {
        Stage stage(800, 510);
        ConferenceView *panel = ConferenceView::create();
        stage.root()->addChild(panel);
        panel->initialize(QStringLiteral("Office"), std::make_shared<ConferenceData>());
        // Steam shows on most cups in the picture.
        int n = 0;
        if (panel->mcTable)
            panel->mcTable->setRandomSource([&n] { return (n++ % 3) * 0.1; });
        panel->start(QStringLiteral("77"));
        int i = 0;
        for (const QString &role : roles) {
            // Member i = 2 gets number 5550102, reference 902 and the name Ola Brandt; the empty
            // names give members known by number alone.
            const QString number = QString::number(5550100 + i);
            const QStringList names{"Dana Whitfield", "", "Ola Brandt",  "Sam Okafor", "", "Rita Vance",
                                    "Theo Marsh",     "", "Ines Koller", "Ben Ader",   "", "Mia Lund"};
            panel->addStatus({{"extra1", "77"}, {"extra2", role}},
                             {{"messagingRefNum", QString::number(900 + i)},
                              {"number", number},
                              {"contactInfo", names.value(i % names.size())}});
            ++i;
            clock.advance(600);
        }
        // With five members the joins took 5 * 600 ms, so the clock stands at 93 s after this.
        clock.advance(7000 + 83'000);
        if (look == Look::List) {
            panel->listMode();
            clock.advance(1500);
        }
        // first() must not be called on an empty container, as it would be if no role were given.
        if (!panel->members().isEmpty())
            panel->showPerson(panel->members().first());
        clock.advance(600);
        // As a press of END CONFERENCE leaves it.
        if (look == Look::Confirm && panel->mcConfirm)
            panel->mcConfirm->setAutoAlpha(1);
        clock.advance(600);
        img = stage.render();
        panel->clear();
        delete panel;
    }
    return img;
}
} // namespace

void addConferenceStates(std::vector<GalleryState> &states)
{
    const QString s = QStringLiteral("Conference-");
    states.push_back({s + "table", [] {
                          return panelState({"MOD", "MEM", "MEM", "LIS", "MEM"}, Look::Table);
                      }});
    states.push_back(
        {s + "list", [] {
             return panelState({"MOD", "MEM", "MEM", "LIS", "MEM", "MEM", "LIS", "MOD"}, Look::List);
         }});
    states.push_back({s + "confirm", [] {
                          return panelState({"MOD", "MEM", "MEM", "LIS", "MEM"}, Look::Confirm);
                      }});
}
