// The touch grid as a person sees it on a white section: the mailbox with ten rows of every kind of cell,
// one row selected with its caller's name half way round the marquee and the date header tapped; the call
// history; and a narrow grid whose headers cut their labels.

#include "GalleryStates.h"

#include "assets/Style.h"
#include "data/MailboxMessageData.h"
#include "data/MainData.h"
#include "model/AssetModel.h"
#include "platform/display/Stage.h"
#include "platform/time/Clock.h"
#include "view/widget/DataGridColumnView.h"
#include "view/widget/DataGridView.h"
#include "view/widget/ItemClasses.h"
#include "view/widget/TouchScrollView.h"

#include <cmath>

namespace {
// Builds columns and sample rows for the touch grid and renders it after simulated taps. Each
// gallery entry pairs a column set with a row list whose map keys match the column aliases, and
// passes them to grid with a size, a header and a row to tap, and a time to wait. grid sets the
// static animation and mobile flags and the manual clock for the length of one picture and then
// restores them. Dates in the rows are real date values, which the date columns' compare function
// needs.
GridColumnPtr column(const QString &label, const QString &alias, qreal share, const QString &renderer)
{
    auto c = std::make_shared<GridColumn>();
    c->label = label;
    c->alias = alias;
    c->perWidth = share;
    c->renderer = renderer;
    return c;
}

// Compares for a list with the latest date on top: -1 puts a before b when a is later, 0 leaves
// them equal. Times are first rounded to whole seconds, so 1500 ms and 2400 ms both count as 2 and
// tie.
int newestFirst(const GridRow &a, const GridRow &b)
{
    const auto secs = [](const GridRow &r) {
        // Dividing by 1000.0 and not 1000 keeps the fraction that llround needs.
        return std::llround(r->value(QStringLiteral("date")).toDateTime().toMSecsSinceEpoch() / 1000.0);
    };
    const qint64 x = secs(a), y = secs(b);
    return x > y ? -1 : (x < y ? 1 : 0);
}

GridColumns mailboxColumns()
{
    GridColumns c{column({}, "icon", 0.05, "DataGridItemCellIcon"),
                  column("Type", "type", 0.21, "DataGridItemCellBasic"),
                  column("From", "from", 0.32, "DataGridItemCellScroll"),
                  column("To", "to", 0.14, "DataGridItemCellBasic"),
                  column("Date/Time", "date", 0.215, "DataGridItemCellDate"),
                  column("Length", "size", 0.065, "DataGridItemCellBasic")};
    // Index 4 is the date column; it has to move along if a column is put in before it.
    c[4]->sort = c[4]->sortData = newestFirst;
    return c;
}

// The shares add up to 1 here too. Only the date column, index 3, gets a compare function.
GridColumns callHistoryColumns()
{
    GridColumns c{column({}, "outbound", 0.05, "DataGridItemCellIconCH"),
                  column("Caller ID", "cid", 0.16, "DataGridItemCellBasic"),
                  column("Contact", "contact", 0.39, "DataGridItemCellBasic"),
                  column("Date/Time", "date", 0.25, "DataGridItemCellDate"),
                  column("Length", "length", 0.15, "DataGridItemCellBasic")};
    c[3]->sort = c[3]->sortData = newestFirst;
    return c;
}

GridRowList mailboxRows()
{
    struct M {
        const char *type, *label, *icon, *from, *to;
        int size;
    } items[] = {
        {"VOICEMAIL", "Voicemail", "unread", "Reception", "Office", 42},
        {"FAX", "Fax", "read", "+1 555 0134", "Office", 3},
        {"SMS", "SMS", "unread", "Mia Santos", "Mobile", 1},
        {"CALLREC", "Call Recording", "read", "Northern Regional Distribution Centre, Loading Bay 4", "Sales",
         187},
        {"VOICEMAIL", "Voicemail", "delete", "Dr. Okafor", "Office", 12},
        {"FAX", "Fax", "unread", "Harbour Pharmacy", "Fax line", 2},
        {"SMS", "SMS", "delete", "+1 555 0199", "Mobile", 1},
        {"CALLREC", "Call Recording", "unread", "Conference 7001", "Sales", 640},
        {"VOICEMAIL", "Voicemail", "read", "Lee Wong", "Home", 8},
        {"FAX", "Fax", "delete", "Print room", "Fax line", 6},
    };
    auto rows = std::make_shared<GridRows>();
    QDateTime date(QDate(2014, 3, 5), QTime(13, 7, 9));
    for (const M &m : items) {
        // The message flags are derived from the icon so the two agree: unread gives new = 1,
        // delete gives deleted = D, and read gives 0 and an empty string.
        QVariantMap message{{"msgtype", m.type},
                            {"new", QString::fromLatin1(m.icon) == "unread" ? "1" : "0"},
                            {"deleted", QString::fromLatin1(m.icon) == "delete" ? "D" : ""}};
        rows->append(std::make_shared<QVariantMap>(
            QVariantMap{{"icon", m.icon},
                        {"type", m.label},
                        {"from", m.from},
                        {"to", m.to},
                        {"date", date},
                        {"size", m.size},
                        {"mbdata", QVariant::fromValue(std::make_shared<MailboxMessageData>(message))}}));
        // Each row is 3 h 17 min 41 s older than the one before, so the list starts out newest
        // first. The second row is at 09:49:28, and the fifth, at 23:56:25, already falls on the
        // day before.
        date = date.addSecs(-3 * 3600 - 17 * 60 - 41);
    }
    return rows;
}

GridRowList callRows()
{
    const char *names[][2] = {
        {"5550134", "Reception"},    {"5550199", "Mia Santos"}, {"5550001", "Harbour Pharmacy"},
        {"7001", "Conference 7001"}, {"5550321", ""},           {"5550777", "Dr. Okafor"},
        {"5550150", "Lee Wong"},     {"5550404", "Print room"}};
    auto rows = std::make_shared<GridRows>();
    // Starting just after midnight puts the second row, 5 h 11 min earlier, at 18:54:09 on the
    // previous day.
    QDateTime date(QDate(2014, 3, 5), QTime(0, 5, 9));
    int i = 0;
    for (const auto &n : names) {
        // The remainders mix the cells: rows 1, 4 and 7 are outbound, and rows 0 and 4 have the
        // short length.
        rows->append(
            std::make_shared<QVariantMap>(QVariantMap{{"outbound", i % 3 == 1 ? "true" : "false"},
                                                      {"cid", n[0]},
                                                      {"contact", n[1]},
                                                      {"date", date},
                                                      {"length", i % 4 == 0 ? "00:00:42" : "00:12:07"}}));
        date = date.addSecs(-5 * 3600 - 11 * 60);
        ++i;
    }
    return rows;
}

// The grid on a white section, after the given taps (header by column, row by index) and clock time.
QImage grid(const GridColumns &columns, const GridRowList &rows, qreal width, qreal height, int headerTap,
            int rowTap, qint64 afterMs)
{
    // Has to come before the grid is initialized, since the columns name their cell classes by
    // string.
    ItemClasses::registerAll();
    AssetModel::getInstance().initialize();
    Clock &clock = Clock::useManual();
    // Both flags are static and shared with other views, so their values are kept here and put
    // back once the grid is gone.
    const bool keepAnimate = MainData::ANIMATE, keepMobile = MainData::MOBILE;
    MainData::ANIMATE = true;
    MainData::MOBILE = true;
    QImage img;
    {
        const int margin = 20;
        Stage stage(int(width) + 2 * margin, int(height) + 2 * margin);
        stage.setBackground(QColor::fromRgb(Style::PanelWhite));
        DataGridView *g = DataGridView::create();
        stage.root()->addChild(g);
        g->setPos(margin, margin);
        g->initialize(columns, width, height);
        g->populate(rows);
        // A negative index means no tap, for the header as for the row below.
        if (headerTap >= 0) {
            DataGridColumnView *h = g->headers().at(headerTap);
            // Half the header's width and 17 down, in the header's own coordinates, which lands
            // inside its height of 35.
            const QPointF at = h->localToGlobal({h->curWidth() / 2, 17});
            stage.pointerMove(at);
            stage.pointerPress(at);
            stage.pointerRelease(at);
            stage.pointerMove({1, stage.stageHeight() - 1.0}); // away, so no header shows the hover
            clock.advance(400);
        }
        if (rowTap >= 0) {
            // Skips the 35 high header and the rows above, then goes half a row down: row 3 gives
            // 35 + 34 * 3 + 17 = 154. The index counts places on screen after the header tap, not
            // places in the row list.
            const QPointF at = g->localToGlobal({width / 2, 35 + 34 * rowTap + 17});
            stage.pointerPress(at);
            // The press is held for 60 ms of clock time before the release, where the header's
            // press and release come at the same instant.
            clock.advance(60);
            stage.pointerRelease(at);
        }
        clock.advance(afterMs);
        img = stage.render();
        g->clear();
        delete g;
    }
    MainData::ANIMATE = keepAnimate;
    MainData::MOBILE = keepMobile;
    Clock::useReal();
    return img;
}
} // namespace

void addDataGridStates(std::vector<GalleryState> &states)
{
    // Row 3's caller runs round the marquee; 1.5 s after the tap it is well on its way.
    states.push_back({"DataGridView-mailbox", [] {
                          // The height is the header, ten rows of 34 and 20 to spare, 395 in all.
                          // Header 4 is the date column.
                          return grid(mailboxColumns(), mailboxRows(), 806, 35 + 34 * 10 + 20, 4, 3, 1500);
                      }});
    states.push_back({"DataGridView-callhistory", [] {
                          // No header is tapped, and with a wait of 0 the picture shows the grid
                          // right after row 1 is released.
                          return grid(callHistoryColumns(), callRows(), 806, 35 + 34 * 8 + 40, -1, 1, 0);
                      }});
    // At a width of 300 the shares leave 48 for Caller ID and 45 for Length. The height has room
    // for four of the eight rows, and header 2 is the contact column, which has no compare
    // function.
    states.push_back({"DataGridView-narrow",
                      [] { return grid(callHistoryColumns(), callRows(), 300, 35 + 34 * 4, 2, -1, 0); }});
}
