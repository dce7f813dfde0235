// The conference table in its room as the panel shows it once the conference has started: empty, with a
// moderator and nine members seated and their cups steaming, and a figure in the air on its way in.

#include "GalleryStates.h"
#include "ViewStateScope.h"

#include "assets/style/ConferenceTableStyle.h"
#include "data/ConferenceGroupItemData.h"
#include "platform/display/Stage.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/time/Clock.h"
#include "view/conf/ConferenceTableView.h"

namespace {
struct Table {
    QStringList roles;   // joined in this order, 0.6 s apart
    qint64 settleMs = 0; // time after the last join
};

QImage tableState(const Table &t)
{
    const ConferenceTableStyle &st = conferenceTableStyle();
    ViewStateScope scope;
    Clock &clock = scope.clock();
    QImage img;
    {
        // The panel's table area, with the scene strip slid to x -872.
        Stage stage(583, 488);
        DisplayNode *room = SymbolLibrary::getInstance().create(ConferenceTableView::ROOM_SYMBOL);
        if (room) {
            room->setX(-st.entryWidth);
            stage.root()->addChild(room);
        }
        ConferenceTableView *table = ConferenceTableView::create();
        stage.root()->addChild(table);
        table->setPos(st.tableInRoom - QPointF(st.entryWidth, 0));
        // Steam shows on most cups in the picture.
        int n = 0;
        table->setRandomSource([&n] { return (n++ % 3) * 0.1; });
        table->initialize(nullptr, {});
        int i = 0;
        for (const QString &role : t.roles) {
            auto m = std::make_shared<ConferenceGroupItemData>(
                role, QStringLiteral("conf1"), QVariantMap{{"number", QString::number(5550100 + i)}});
            m->ID = i++;
            table->addItem(m);
            if (i < t.roles.size())
                clock.advance(600);
        }
        clock.advance(t.settleMs);
        img = stage.render();
        table->clear();
        delete table;
        delete room;
    }
    return img;
}
} // namespace

void addConferenceTableStates(std::vector<GalleryState> &states)
{
    const QString s = QStringLiteral("ConferenceTable-");
    states.push_back({s + "empty", [] { return tableState({}); }});
    states.push_back({s + "ten-seated", [] {
                          return tableState({.roles = {"MOD", "MEM", "LIS", "MEM", "MEM", "LIS", "MEM", "LIS",
                                                       "MEM", "MEM"},
                                             .settleMs = 8000});
                      }});
    states.push_back({s + "mid-hop", [] {
                          return tableState({.roles = {"MOD", "MEM", "LIS", "MEM"}, .settleMs = 450});
                      }});
}
