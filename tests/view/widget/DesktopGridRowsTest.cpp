// The rows of the desktop grid: several selected at once, the selection kept by refresh while every cell
// shows its record's current values, the mailbox counts, removeDeleted, rows added and removed in place.

#include "DesktopGridFixture.h"

#include "data/MailboxMessageData.h"

using namespace desktop_grid;

namespace {
// The desktop grid shows the date as the section's text.
GridRow mailboxRow(const QString &msgtype, const QString &icon, const QString &from = "Front desk")
{
    return grid_rows::mailboxRow(msgtype, icon, from, QStringLiteral("03/05/14 01:07:09PM"));
}

GridColumns mailboxColumns()
{
    return {column("", "icon", 0.05), column("Type", "type", 0.21),       column("From", "from", 0.32),
            column("To", "to", 0.14), column("Date/Time", "date", 0.215), column("Length", "size", 0.065)};
}

class DesktopGridRowsTest : public DesktopGridFixture {};
} // namespace

TEST_F(DesktopGridRowsTest, SeveralRowsCanBeSelectedAtOnce)
{
    ZDDataGridView *g = makeGrid(callHistoryColumns());
    GridRowList rows = manyCalls(6);
    g->populate(rows);
    EXPECT_EQ(g->selectedItem(), nullptr);
    EXPECT_TRUE(g->selectedItems().isEmpty());
    click(rowPoint(g, 1));
    clickWith(rowPoint(g, 4), Qt::ControlModifier);
    EXPECT_EQ(g->selectedItems(), (GridRows{rows->at(1), rows->at(4)}));
    EXPECT_EQ(g->selectedItem(), rows->at(4)); // the row clicked last
    EXPECT_EQ(g->grid()->selectedItem(), rows->at(4));
    click(rowPoint(g, 2));
    clickWith(rowPoint(g, 4), Qt::ShiftModifier);
    EXPECT_EQ(g->selectedItems(), (GridRows{rows->at(2), rows->at(3), rows->at(4)}));
    // A new list drops the selection.
    g->populate(rows);
    EXPECT_EQ(g->selectedItem(), nullptr);
    g->unpopulate(); // nothing on this grid
    click(rowPoint(g, 0));
    g->unpopulate();
    EXPECT_EQ(g->selectedItem(), rows->at(0));
}

TEST_F(DesktopGridRowsTest, RefreshKeepsTheSelectionAndShowsTheRecordsAsTheyAreNow)
{
    ZDDataGridView *g = makeGrid(mailboxColumns());
    GridRowList rows = std::make_shared<GridRows>();
    for (int i = 0; i < 6; ++i)
        rows->append(mailboxRow("VOICEMAIL", "unread", QStringLiteral("Caller %1").arg(i)));
    g->populate(rows);
    click(rowPoint(g, 1));
    clickWith(rowPoint(g, 3), Qt::ControlModifier);
    const QRect row3 = QRect(windowPos(rowPoint(g, 3, 0)) - QPoint(0, 15), QSize(806 - 30, 30));
    const QImage before = grabWindow().copy(row3);

    // The section changes the records (a status change), then refreshes.
    (*rows->at(3))["from"] = "Harbour Pharmacy";
    rows->at(3)->value("mbdata").value<std::shared_ptr<MailboxMessageData>>()->setIsNew("0");
    (*rows->at(3))["icon"] = "read";
    const MailboxCounts counts = g->refresh();
    EXPECT_EQ(g->selectedItems(), (GridRows{rows->at(1), rows->at(3)}));
    EXPECT_EQ(g->selectedItem(), rows->at(3));
    EXPECT_EQ(counts.typeNew.vm, 5);
    EXPECT_EQ(counts.typeOld.vm, 1);
    const QImage after = grabWindow().copy(row3);
    EXPECT_GT(display_test::comparePixels(before, after, 16).count, 20) << "the new name shows";
    move(rowPoint(g, 3, g->grid()->horizontalHeader()->sectionViewportPosition(2) + 10));
    ASSERT_NE(g->grid()->hoveredCell(), nullptr);
    EXPECT_EQ(g->grid()->hoveredCell()->label(), "Harbour Pharmacy");
}

TEST_F(DesktopGridRowsTest, RefreshCountsTheShownMailboxRowsByStateAndKind)
{
    ZDDataGridView *g = makeGrid(mailboxColumns());
    GridRowList rows = list({
        mailboxRow("VOICEMAIL", "unread"), mailboxRow("VOICEMAIL", "unread"), mailboxRow("VOICEMAIL", "read"),
        mailboxRow("SMS", "unread"), mailboxRow("SMS", "delete"), mailboxRow("CALLREC", "read"),
        mailboxRow("CALLREC", "delete"), mailboxRow("FAX", "unread"), mailboxRow("FAX", "read"),
        mailboxRow("FAX", "delete"), mailboxRow("PAGE", "unread"), // no such kind: not counted
        callRow("5550100", "no mailbox item", at(3, 9)),           // no mbdata: not counted
    });
    // An unread message that is deleted as well counts as deleted.
    rows->at(4)->value("mbdata").value<std::shared_ptr<MailboxMessageData>>()->setIsNew("1");
    g->populate(rows);
    MailboxCounts expected;
    expected.typeNew = {.vm = 2, .sms = 1, .rec = 0, .fax = 1};
    expected.typeOld = {.vm = 1, .sms = 0, .rec = 1, .fax = 1};
    expected.typeDel = {.vm = 0, .sms = 1, .rec = 1, .fax = 1};
    EXPECT_EQ(g->refresh(), expected);
    // Only the rows the grid shows count.
    g->removeItem(rows->at(0));
    expected.typeNew.vm = 1;
    EXPECT_EQ(g->refresh(), expected);
    g->removeAll();
    EXPECT_EQ(g->refresh(), MailboxCounts());
}

TEST_F(DesktopGridRowsTest, RemoveDeletedDropsTheDeletedRowsAndKeepsTheDataList)
{
    ZDDataGridView *g = makeGrid(mailboxColumns());
    const GridRow a = mailboxRow("VOICEMAIL", "delete"), b = mailboxRow("FAX", "read"),
                  c = mailboxRow("SMS", "delete");
    GridRowList rows = list({a, b, c});
    g->populate(rows);
    click(rowPoint(g, 1));
    EXPECT_TRUE(g->removeDeleted().isEmpty());
    EXPECT_EQ(g->data(), GridRows{b});
    EXPECT_EQ(g->dataLen(), 1);
    EXPECT_EQ(*g->dataList(), (GridRows{a, b, c}));
    EXPECT_EQ(g->selectedItems(), GridRows{b});
    // Records the table no longer holds are skipped; a deleted row added later is not in the data list.
    const GridRow late = mailboxRow("FAX", "delete");
    g->addItem(late);
    (*b)["icon"] = "delete";
    g->removeDeleted();
    EXPECT_EQ(g->data(), GridRows{late});
    g->removeItem(late);
    EXPECT_EQ(g->dataLen(), 0);
    EXPECT_EQ(g->dataList()->size(), 3);
    EXPECT_EQ(g->selectedItem(), nullptr);
}

TEST_F(DesktopGridRowsTest, RowsGoInAndOutAtAPlaceOfTheTable)
{
    ZDDataGridView *g = makeGrid(callHistoryColumns());
    GridRowList rows = manyCalls(3);
    g->populate(rows);
    const GridRow updated = callRow("5550001", "Caller 1 (updated)", at(20, 11, 59));
    // The call history replaces an updated entry in place.
    const int i = int(g->dataProvider().indexOf(rows->at(1)));
    ASSERT_EQ(i, 1);
    g->removeItemAt(i);
    g->addItemAt(updated, i);
    EXPECT_EQ(g->data(), (GridRows{rows->at(0), updated, rows->at(2)}));
    // Places beyond either end: a row goes in at that end; nothing is removed.
    const GridRow first = callRow("1", "first", at(1, 1)), last = callRow("2", "last", at(1, 1));
    g->addItemAt(first, -4);
    g->addItemAt(last, 99);
    g->removeItemAt(-1);
    g->removeItemAt(5);
    EXPECT_EQ(g->data(), (GridRows{first, rows->at(0), updated, rows->at(2), last}));
    // removeItem takes that very record, not an equal one.
    g->removeItem(callRow("1", "first", at(1, 1)));
    EXPECT_EQ(g->dataLen(), 5);
    g->removeItem(first);
    EXPECT_EQ(g->dataLen(), 4);
    EXPECT_EQ(rows->size(), 3);
}

TEST_F(DesktopGridRowsTest, ClearLeavesNothingThatCanCallBack)
{
    ZDDataGridView *g = makeGrid(callHistoryColumns());
    GridRowList rows = manyCalls(3);
    g->populate(rows);
    g->intro();
    QPointer<ZDDataGridTable> table = g->grid();
    g->clear();
    EXPECT_TRUE(table.isNull());
    EXPECT_EQ(g->grid(), nullptr);
    EXPECT_EQ(g->numChildren(), 0);
    EXPECT_FALSE(MainDispatcher::hasEventListener(MainEvent::RIGHT_CLICK));
    // Nothing more happens.
    g->populate(rows);
    g->addItem(rows->at(0));
    g->setCurWidth(300);
    EXPECT_EQ(g->dataLen(), 0);
    EXPECT_EQ(g->selectedItem(), nullptr);
    EXPECT_EQ(g->refresh(), MailboxCounts());
    rightClick(stagePosOf(g, {100, 100}));
    delete g;
}
