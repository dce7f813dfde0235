// The desktop grid as a person sees it in a desktop window: the call history's texts with a row selected,
// the same list sorted by a header click with two rows selected and scrolled part way, and the fax
// history's default cells with cut texts.

#include "GalleryStates.h"

#include "assets/Style.h"
#include "platform/display/Stage.h"
#include "platform/time/Clock.h"
#include "util/FormatUtil.h"
#include "view/widget/ZDDataGridTable.h"
#include "view/widget/ZDDataGridView.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>

namespace {
// Fills the desktop grid with call or fax sample data and renders it with a given sort, selection
// and scroll position. An entry puts these into a Setup, and grid applies them to the view's table
// directly in a fixed order: rows, sort, selection, layout, scroll. The table lays itself out
// through Qt events and not through the clock, so events are processed before the scroll and again
// before the picture.
GridColumnPtr column(const QString &label, const QString &alias, qreal share)
{
    auto c = std::make_shared<GridColumn>();
    c->label = label;
    c->alias = alias;
    c->perWidth = share;
    return c;
}

// The four shares add up to 1. The date column reads dateLabel, which callRows fills with finished
// text, so the grid has no date value to work with.
GridColumns callHistoryColumns()
{
    return {column("Caller ID", "cid", 0.18), column("Contact", "contact", 0.42),
            column("Date/Time", "dateLabel", 0.25), column("Length", "length", 0.15)};
}

GridRowList callRows(int n)
{
    const char *names[][2] = {
        {"5550134", "Reception"},
        {"5550199", "Mia Santos"},
        {"5550001", "Harbour Pharmacy"},
        {"7001", "Conference 7001"},
        {"5550321", ""},
        {"5550777", "Dr. Okafor"},
        {"5550150", "Lee Wong"},
        {"5550404", "Print room"},
        {"5550999", "Northern Regional Distribution Centre, Loading Bay 4, Night Shift"},
        {"5550212", "Ana Lima"}};
    auto rows = std::make_shared<GridRows>();
    QDateTime date(QDate(2014, 3, 5), QTime(13, 7, 9));
    for (int i = 0; i < n; ++i) {
        // Names start over after ten rows, so with n = 40 each shows up four times, with another
        // date each time.
        const auto &name = names[i % 10];
        rows->append(
            std::make_shared<QVariantMap>(QVariantMap{{"cid", name[0]},
                                                      {"contact", name[1]},
                                                      {"dateLabel", FormatUtil::formatDateZD(date)},
                                                      {"length", i % 4 == 0 ? "00:00:42" : "00:12:07"}}));
        // Steps back 3 h 11 min for each row: the second is at 09:56:09, and the sixth, at
        // 21:12:09, is the first on the day before.
        date = date.addSecs(-3 * 3600 - 11 * 60);
    }
    return rows;
}

// The shares are all 0, so none of the widths comes from a share. Only the pages column, index 3,
// is given a width, with the minimum set to the same 50.
GridColumns faxColumns()
{
    GridColumns c{column("Account", "account", 0), column("To", "to", 0), column("Date/Time", "date", 0),
                  column("Pages", "pages", 0), column("Result", "result", 0)};
    c[3]->width = 50;
    c[3]->minWidth = 50;
    return c;
}

// Three equal rows in which each value is text, the date too; its long string is one that a narrow
// column has to cut.
GridRowList faxRows()
{
    auto rows = std::make_shared<GridRows>();
    for (int i = 0; i < 3; ++i)
        rows->append(std::make_shared<QVariantMap>(QVariantMap{{"account", "My Account"},
                                                               {"to", "5551234567"},
                                                               {"date", "Wed Mar 5 13:07:09 2014 GMT-0500"},
                                                               {"pages", "5"},
                                                               {"result", "Some result"}}));
    return rows;
}

struct Setup {
    GridColumns columns;
    GridRowList rows;
    qreal width = 806;
    // A header of 32, eight rows of 32 and 20 to spare: 308.
    qreal height = 32 + 32 * 8 + 20;
    // Row positions as they stand after the sort, not places in the row list.
    QList<int> selected;
    int headerClicks = 0; // on the second column
    int scroll = 0;
};

QImage grid(const Setup &s)
{
    Clock::useManual();
    QImage img;
    {
        const int margin = 20;
        Stage stage(int(s.width) + 2 * margin, int(s.height) + 2 * margin);
        stage.setBackground(QColor::fromRgb(Style::Slate800));
        auto *g = new ZDDataGridView;
        stage.root()->addChild(g);
        g->setPos(margin, margin);
        g->initialize(s.columns, s.width, s.height);
        g->populate(s.rows);
        // The direction alternates as repeated clicks would: the first sorts ascending, the second
        // descending. Two clicks therefore end in descending order.
        for (int i = 0; i < s.headerClicks; ++i)
            g->grid()->sortByColumn(1, i % 2 ? Qt::DescendingOrder : Qt::AscendingOrder);
        // Select without Clear adds to what is already selected, so rows 9 and 11 both stay; Rows
        // widens the single index to its whole row.
        for (int row : s.selected)
            g->grid()->selectionModel()->select(g->grid()->model()->index(row, 0),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QCoreApplication::processEvents(); // the table lays itself out
        // A scroll bar cuts a value to its current range, and the range is known only after the
        // layout. Set before the events above are processed, a value such as 204 could end up as
        // 0.
        g->grid()->verticalScrollBar()->setValue(s.scroll);
        // Lets the table act on the new scroll position before it is drawn.
        QCoreApplication::processEvents();
        img = stage.render();
        g->clear();
        delete g;
    }
    Clock::useReal();
    return img;
}
} // namespace

void addDesktopGridStates(std::vector<GalleryState> &states)
{
    states.push_back({"ZDDataGridView-callhistory", [] {
                          Setup s;
                          s.columns = callHistoryColumns();
                          s.rows = callRows(8);
                          s.selected = {1};
                          return grid(s);
                      }});
    states.push_back({"ZDDataGridView-sorted-scrolled", [] {
                          Setup s;
                          s.columns = callHistoryColumns();
                          s.rows = callRows(40);
                          s.headerClicks = 2;
                          s.selected = {9, 11};
                          // 204 is six row heights and 12 more, so the top row is cut. Rows 9 and
                          // 11 start at 288 and 352 and are still in view.
                          s.scroll = 32 * 6 + 12;
                          return grid(s);
                      }});
    states.push_back({"ZDDataGridView-faxhistory", [] {
                          Setup s;
                          s.columns = faxColumns();
                          s.rows = faxRows();
                          s.width = 560;
                          // Room for five rows while there are three, so the picture also shows
                          // the empty space below the last one.
                          s.height = 32 + 32 * 5;
                          s.selected = {0};
                          return grid(s);
                      }});
}
