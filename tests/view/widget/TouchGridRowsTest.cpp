// The touch grid's rows as the mailbox changes them: refresh re-reads every shown row and counts the
// mailbox rows by state and kind, removeDeleted, removeItem (by the very record) and removeAll leave the
// caller's list alone, lock freezes the rows, and a long list keeps views only near the window while
// the right rows show wherever the finger takes it.

#include "TouchGridFixture.h"

#include "platform/display/BitmapNode.h"
#include "platform/display/ScrollWindow.h"
#include "platform/display/TextNode.h"
#include "view/widget/DataGridItemCellBasicView.h"
#include "view/widget/DataGridItemCellIconView.h"

using namespace grid_rows;

namespace {
class TouchGridRowsTest : public TouchGridFixture {};

// Builds a mailbox row and then sets the two flags that refresh counts by. The variant holds a
// shared pointer, so the copy taken out of it leads to the same message and the setters change
// what the row carries.
GridRow mailboxRowWith(const QString &msgtype, const QString &isNew, const QString &deleted)
{
    GridRow r = mailboxRow(msgtype, "read");
    auto message = r->value("mbdata").value<std::shared_ptr<MailboxMessageData>>();
    message->setIsNew(isNew);
    message->setDeleted(deleted);
    return r;
}

// Gives an empty string when the cell is of another class or has no label, so a wrong cell shows
// up as a failed text comparison and not as a crash. The column must exist.
QString cellText(const DataGridItemView *row, int column)
{
    auto *cell = qobject_cast<DataGridItemCellBasicView *>(row->cells().at(column));
    return cell && cell->txtLabel ? cell->txtLabel->text() : QString();
}
} // namespace

TEST_F(TouchGridRowsTest, RefreshCountsTheMailboxRowsByStateAndKind)
{
    struct Case {
        QString msgtype, isNew, deleted;
        MailboxCounts counts;
    };
    // Builds the expected counts with a single 1 in them. The first pointer to member picks the
    // state and the second the kind: typeNew with vm gives typeNew.vm = 1 and leaves the rest as
    // they start.
    const auto with = [](MailboxCounts::Kinds MailboxCounts::*state, int MailboxCounts::Kinds::*kind) {
        MailboxCounts c;
        (c.*state).*kind = 1;
        return c;
    };
    // The deleted flag D wins over isNew, so an SMS with "1" and "D" counts as deleted and not as
    // new. Without it "1" means new, and "0" or an empty string means old. A kind outside the four
    // known ones counts nowhere, whatever its flags.
    const Case cases[] = {
        {"VOICEMAIL", "1", "", with(&MailboxCounts::typeNew, &MailboxCounts::Kinds::vm)},
        {"VOICEMAIL", "0", "", with(&MailboxCounts::typeOld, &MailboxCounts::Kinds::vm)},
        {"CALLREC", "", "", with(&MailboxCounts::typeOld, &MailboxCounts::Kinds::rec)},
        {"SMS", "1", "D", with(&MailboxCounts::typeDel, &MailboxCounts::Kinds::sms)},
        {"FAX", "0", "D", with(&MailboxCounts::typeDel, &MailboxCounts::Kinds::fax)},
        {"FAX", "1", "", with(&MailboxCounts::typeNew, &MailboxCounts::Kinds::fax)},
        {"MMS", "1", "", MailboxCounts{}},
        {"", "1", "D", MailboxCounts{}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.msgtype + "/" + c.isNew + "/" + c.deleted).toStdString());
        DataGridView *g = makeGrid(mailboxColumns());
        g->populate(list({mailboxRowWith(c.msgtype, c.isNew, c.deleted)}));
        // Compares the whole structure, so a row that is also counted in a second place fails as
        // well.
        EXPECT_EQ(g->refresh(), c.counts);
        g->clear();
        delete g;
    }

    // Together, and rows without mbdata count nothing.
    DataGridView *g = makeGrid(mailboxColumns());
    // Five rows but a total of four: the last one has fields for the cells and no message to
    // count.
    g->populate(list({mailboxRowWith("VOICEMAIL", "1", ""), mailboxRowWith("VOICEMAIL", "1", ""),
                      mailboxRowWith("SMS", "0", ""), mailboxRowWith("CALLREC", "1", "D"),
                      record({{"icon", "read"}, {"from", "no message"}})}));
    MailboxCounts expected;
    expected.typeNew.vm = 2;
    expected.typeOld.sms = 1;
    expected.typeDel.rec = 1;
    EXPECT_EQ(g->refresh(), expected);
}

TEST_F(TouchGridRowsTest, RefreshShowsEachRowsCurrentValues)
{
    DataGridView *g = makeGrid(mailboxColumns());
    GridRow r = mailboxRow("VOICEMAIL", "unread", "Ann");
    g->populate(list({r}));
    // The test keeps this cell and reads it again after refresh, which relies on refresh updating
    // the existing cell and not building a new one.
    auto *icon = qobject_cast<DataGridItemCellIconView *>(g->rowView(0)->cells().at(0));
    ASSERT_NE(icon->icon(), nullptr);
    EXPECT_EQ(icon->icon()->image(), AssetModel::getInstance().getBMD("MB_Icon_VM_New"));

    // The message is read: the section changes the record and refreshes.
    r->insert("icon", "read");
    r->insert("type", "Voicemail (heard)");
    r->value("mbdata").value<std::shared_ptr<MailboxMessageData>>()->setIsNew("0");
    const MailboxCounts counts = g->refresh();
    EXPECT_EQ(counts.typeOld.vm, 1);
    EXPECT_EQ(icon->icon()->image(), AssetModel::getInstance().getBMD("MB_Icon_VM_Old"));
    EXPECT_EQ(cellText(g->rowView(0), 1), "Voicemail (heard)");
}

TEST_F(TouchGridRowsTest, RemoveDeletedDropsTheDeletedRowsAndKeepsTheCallersList)
{
    DataGridView *g = makeGrid(mailboxColumns());
    auto rows = list({mailboxRow("VOICEMAIL", "delete", "a"), mailboxRow("FAX", "read", "b"),
                      mailboxRow("SMS", "delete", "c"), mailboxRow("CALLREC", "unread", "d")});
    // Copies the list but not the records: its entries are the same ones the grid shows, so
    // changing a record through given changes the grid's row too.
    const GridRows given = *rows;
    g->populate(rows);
    // Selects row c, which is marked as deleted, so that the removal has a selection to drop.
    tapRow(g, 2);
    // The result is empty even though two rows leave the grid.
    EXPECT_TRUE(g->removeDeleted().isEmpty());
    EXPECT_EQ(g->dataLen(), 2);
    EXPECT_EQ(g->shownRows(), (GridRows{given[1], given[3]}));
    EXPECT_EQ(g->rowView(1)->y(), 34) << "re-stacked";
    EXPECT_EQ(g->selectedItem(), nullptr) << "the selected row was deleted";
    EXPECT_EQ(g->data(), given);

    // Only the icon field is changed and the messages are left alone, yet the rows go: the icon
    // value is what removeDeleted looks at.
    for (const GridRow &r : given)
        r->insert("icon", "delete");
    g->removeDeleted();
    EXPECT_EQ(g->dataLen(), 0);
    EXPECT_TRUE(g->rowViews().isEmpty());
    EXPECT_EQ(g->data(), given) << "data still holds the list given to populate";
}

TEST_F(TouchGridRowsTest, RemoveItemTakesTheRowOfThatVeryRecord)
{
    DataGridView *g = makeGrid(callHistoryColumns());
    const QDateTime when(QDate(2014, 3, 5), QTime(9, 0));
    // twin matches a in every field, so only the identity of the record can tell them apart.
    GridRow a = callRow("5551234", "Same", when), twin = callRow("5551234", "Same", when),
            c = callRow("5559999", "Other", when);
    g->populate(list({a, twin, c}));
    // Row 1 is twin. It stays selected when the unrelated record is passed in, and the selection
    // goes when twin itself is removed.
    tapRow(g, 1);
    g->removeItem(callRow("5551234", "Same", when)); // equal fields, another record
    EXPECT_EQ(g->dataLen(), 3);
    g->removeItem(twin);
    EXPECT_EQ(g->shownRows(), (GridRows{a, c}));
    EXPECT_EQ(g->selectedItem(), nullptr);
    g->removeItem(a);
    EXPECT_EQ(g->shownRows(), GridRows{c});
    // With a and twin gone, c is the first row and has moved up to the top.
    EXPECT_EQ(g->rowView(0)->data(), c);
    EXPECT_EQ(g->rowView(0)->y(), 0);
    g->removeAll();
    EXPECT_EQ(g->dataLen(), 0);
    EXPECT_EQ(g->data().size(), 3);
    EXPECT_EQ(g->selectedItem(), nullptr);
}

TEST_F(TouchGridRowsTest, BeforeTheFirstPopulateTheGridIsEmpty)
{
    // No list has been given yet, so each of these calls has to cope with having none. Removing an
    // unknown record does nothing.
    DataGridView *g = makeGrid(callHistoryColumns());
    EXPECT_EQ(g->selectedItem(), nullptr);
    EXPECT_TRUE(g->selectedItems().isEmpty());
    EXPECT_EQ(g->dataLen(), 0);
    EXPECT_TRUE(g->data().isEmpty());
    EXPECT_EQ(g->refresh(), MailboxCounts{});
    g->removeItem(callRow("1", "x", {}));
    EXPECT_TRUE(g->removeDeleted().isEmpty());
}

TEST_F(TouchGridRowsTest, LockShowsTheRowsAsAStillImageThatTakesNoPress)
{
    DataGridView *g = makeGrid(callHistoryColumns());
    auto rows = list({callRow("1", "a", {}), callRow("2", "b", {})});
    g->populate(rows);
    g->lock();
    EXPECT_EQ(g->scroller()->scrollWindow()->mode(), ScrollWindow::Mode::Snapshot);
    // The same tap is made again after unlock and then selects, so the lock alone is what stops
    // this one.
    tapRow(g, 0);
    EXPECT_EQ(g->selectedItem(), nullptr);
    g->unlock();
    tapRow(g, 0);
    EXPECT_EQ(g->selectedItem(), rows->at(0));
}

TEST_F(TouchGridRowsTest, ALongListHasViewsOnlyNearTheWindowAndShowsTheRightRowsAnywhere)
{
    DataGridView *g = makeGrid(callHistoryColumns(), 806, 400);
    auto rows = std::make_shared<GridRows>();
    // Each row is one second older than the row before it, so sorting by newest first leaves the
    // list as built and rows->at(i) stays "Caller i". The ids are padded to four digits, such as
    // 0007.
    for (int i = 0; i < 2000; ++i)
        rows->append(callRow(QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')),
                             QStringLiteral("Caller %1").arg(i),
                             QDateTime(QDate(2014, 3, 5), QTime(9, 0)).addSecs(-i)));
    g->sort("date");
    g->populate(rows);
    EXPECT_EQ(g->dataLen(), 2000);
    // The 365 px below the header show about 11 rows of 34 px. The limit of 60 leaves room for
    // spare views around them while staying far below 2000.
    EXPECT_LT(g->rowViews().size(), 60);
    EXPECT_EQ(g->scroller()->contentHeight(), 2000 * 34);

    // Flick upwards a few times; every view shows the record of its place.
    for (int flick = 0; flick < 4; ++flick) {
        // Six moves of 50 px, 16 ms apart, take the finger from y 380 to y 80 inside the grid,
        // fast enough to throw the rows on after the release.
        const QPointF start = g->localToGlobal({400, 380});
        press(start);
        for (int step = 1; step <= 6; ++step) {
            advance(16);
            move(start - QPointF(0, 50 * step));
        }
        release(start - QPointF(0, 300));
        advance(flick == 3 ? 600 : 12000); // the last one is caught mid-throw
    }
    const qreal y = g->scroller()->mcContent->y();
    EXPECT_LT(y, -3000);
    // Turns the scroll offset into the first row in sight: at y = -3400 it is row 100.
    const int top = int(-y / 34);
    for (DataGridItemView *view : g->rowViews()) {
        // A view's place follows from its y, so 68 means row 2. Both the record and the text drawn
        // from it are compared, since a view could hold the right record and still show an old
        // text.
        const int index = int(view->y() / 34);
        EXPECT_EQ(view->data(), rows->at(index));
        EXPECT_EQ(cellText(view, 1), rows->at(index)->value("cid").toString());
    }
    ASSERT_NE(g->rowView(top + 2), nullptr);

    // The still image of the moving rows shows the rows of that place, not blank content.
    EXPECT_EQ(g->scroller()->state(), TouchScrollView::State::Settling);
    EXPECT_TRUE(windowMatchesRender());
    const QImage moving = grabWindow();
    // The part of the window below the header: 400 - 35 = 365 px high.
    const QRect rowsArea = QRectF(g->localToGlobal({0, 35}), QSizeF(806, 365)).toRect();
    // Counts dark pixels in a strip 70 px wide near the left of the rows. Blank white rows would
    // leave the sum near zero.
    int dark = 0;
    for (int py = rowsArea.top(); py < rowsArea.bottom(); ++py)
        for (int px = rowsArea.left() + 50; px < rowsArea.left() + 120; ++px)
            dark += moving.pixelColor(px, py).lightness() < 128;
    EXPECT_GT(dark, 100) << "caller ids drawn in the still image";
    shot("TouchGrid-long-list-mid-throw");

    // Tap a row there: its own record is selected.
    advance(12000);
    // Measured once the throw has ended, so the rows stand still under the tap. Three rows below
    // the first one in sight is well clear of the header, which may cover part of the top row.
    const int target = int(-g->scroller()->mcContent->y() / 34) + 3;
    tapRow(g, target);
    EXPECT_EQ(g->selectedItem(), rows->at(target));
}
