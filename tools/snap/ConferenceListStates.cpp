// The conference member list as a person sees it in the panel: the column beside the table with its
// three groups, one folded and a row asking to confirm its hang-up, and the list layout across the panel
// with twelve members and the bar below them.

#include "GalleryStates.h"

#include "assets/Style.h"
#include "assets/style/ConferenceListStyle.h"
#include "data/ConferenceData.h"
#include "data/ConferenceGroupItemData.h"
#include "platform/display/Stage.h"
#include "platform/time/Clock.h"
#include "view/conf/ConferenceListGroupItemView.h"
#include "view/conf/ConferenceListGroupView.h"
#include "view/conf/ConferenceListView.h"

#include <QCoreApplication>

namespace {
// Draws the member list in its two layouts and registers one gallery entry for each. The entries
// call list, which switches the process to the manual clock, sizes a stage from the style, fills
// the list by role through member, and then either presses controls with the pointer or switches
// the layout by calls. Time is advanced once after filling and once after that change, then the
// picture is taken. The real clock comes back only when the views are gone.
const QStringList kNames = {"Alice Moreau", "Ben Okafor",   "Chloe Varga", "Dev Patel",
                            "Elena Rossi",  "Farid Haddad", "Grace Liu",   "Hugo Berg",
                            "Ines Duarte",  "Jonas Weber",  "Kira Sato",   "Leo Marchetti"};

// Derives both the number and the name from n, so members differ without a table of numbers: n = 3
// gives +1 555 0103 and Dev Patel. The two-digit padding keeps the number's length the same for n
// up to 99, and names start over after twelve.
ConferenceGroupItemDataPtr member(const QString &role, int n)
{
    const QVariantMap leg{{QStringLiteral("number"), QStringLiteral("+1 555 01%1").arg(n, 2, 10, QChar('0'))},
                          {QStringLiteral("contactInfo"), kNames.value(n % kNames.size())}};
    return std::make_shared<ConferenceGroupItemData>(role, QStringLiteral("77"), leg);
}

enum class Look { BesideTable, ListLayout };

QImage list(Look look)
{
    const ConferenceListStyle &st = conferenceListStyle();
    Clock &clock = Clock::useManual();
    QImage img;
    {
        const int margin = 20;
        const QSizeF area = look == Look::BesideTable ? QSizeF(st.columnWidth, st.columnHeight)
                                                      : QSizeF(st.listWidth, st.listHeight);
        // The margin is added on both sides, so the stage is 40 larger than the list's area each
        // way.
        Stage stage(int(area.width()) + 2 * margin, int(area.height()) + 2 * margin);
        stage.setBackground(QColor::fromRgb(Style::Slate900));
        // The panel shows the list within its content area only.
        auto *clip = new DisplayNode(QStringLiteral("clip"), stage.root());
        clip->setPos(margin, margin);
        clip->setClipRect(QRectF(QPointF(0, 0), area));
        ConferenceListView *l = ConferenceListView::create();
        clip->addChild(l);
        l->initialize(std::make_shared<ConferenceData>(), 800, 488);
        // Beside the table this makes 2 + 4 + 3 = 9 members; the list layout gets 2 + 9 + 1 = 12,
        // which uses each name in kNames once.
        const int mods = 2, parts = look == Look::BesideTable ? 4 : 9,
                  listeners = look == Look::BesideTable ? 3 : 1;
        // Runs on through the three loops, so no two members share a number: beside the table
        // moderators take 0 and 1, MEM 2 to 5 and LIS 6 to 8.
        int n = 0;
        for (int i = 0; i < mods; ++i)
            l->addItem(member(QStringLiteral("MOD"), n++));
        for (int i = 0; i < parts; ++i)
            l->addItem(member(QStringLiteral("MEM"), n++));
        for (int i = 0; i < listeners; ++i)
            l->addItem(member(QStringLiteral("LIS"), n++));
        clock.advance(1200);
        if (look == Look::BesideTable) {
            // Finds the node's place anew at each call, since an earlier press may have moved
            // things. The move comes first so the pointer is over the node when it is pressed.
            auto press = [&](DisplayNode *node) {
                const QPointF at = node->localToGlobal(node->contentBounds().center());
                stage.pointerMove(at);
                stage.pointerPress(at);
                stage.pointerRelease(at);
            };
            // Needs three groups, and at least two rows in the second; the indexes are not
            // checked, so keep the member counts above in step with them.
            press(l->groups()[2]->mcHeader);
            press(l->groups()[1]->rows()[1]->mcClose);
            // A point in the 20 wide margin, outside the clip, so no row is drawn as hovered.
            stage.pointerMove(QPointF(1, 1));
        } else {
            l->showList(1);
            l->showListMask(1);
        }
        clock.advance(1200);
        img = stage.render();
        l->clear();
        delete l;
    }
    // Objects given to deleteLater go only when this event reaches them, and sending it here does
    // not wait for an event loop. It comes before the real clock returns, so their destructors
    // still run under the manual one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Clock::useReal();
    return img;
}
} // namespace

void addConferenceListStates(std::vector<GalleryState> &states)
{
    states.push_back({QStringLiteral("ConferenceList-beside-table"), [] { return list(Look::BesideTable); }});
    states.push_back({QStringLiteral("ConferenceList-list-layout"), [] { return list(Look::ListLayout); }});
}
