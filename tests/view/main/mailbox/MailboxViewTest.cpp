// The mailbox section on the mobile surface (and the desktop grid inside it), driven as a person does with
// window-system events at the controls' on-screen places, on the manual clock, against the simulated web
// service: the first load, the header's counts, the covers of an empty mailbox and of each empty filter, the
// filter's order, the status changes and their recount, EMPTY with its overlay, failed and late lists and
// the switch of accounts.
#include "view/main/mailbox/MailboxSectionFixture.h"

#include "assets/style/MailboxStyle.h"
#include "assets/style/MobileWindowStyle.h"
#include "data/MailboxMessageData.h"
#include "data/MenuData.h"
#include "event/MainEvent.h"
#include "model/AssetModel.h"
#include "model/ThemeModel.h"
#include "platform/display/TextNode.h"
#include "support/CtisimHarness.h"
#include "support/EventLoopWait.h"
#include "view/main/header/MainHeaderMessageBarView.h"
#include "view/main/header/MainHeaderMessageCountView.h"
#include "view/main/mailbox/MailboxView.h"
#include "view/widget/ControlBinding.h"
#include "view/widget/DataGridItemCellBasicView.h"
#include "view/widget/DataGridItemView.h"
#include "view/widget/DataGridView.h"
#include "view/widget/DropDownItemView.h"
#include "view/widget/GenButView.h"
#include "view/widget/ISectionPreloader.h"
#include "view/widget/ItemClasses.h"
#include "view/widget/SectionPreloaderView.h"
#include "view/widget/ZDDataGridTable.h"
#include "view/widget/ZDDataGridView.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

namespace {

// The selected account's number. Its mailbox is filled from mailbox() in SetUp, and several tests
// replace that content before start().
const QString BOX = QStringLiteral("5550100");
const QString OTHER = QStringLiteral("5550200");
const QString EMPTY_BOX = QStringLiteral("5550300");
// Holds the characters that have a meaning of their own in a query or a form body. If one went out
// unescaped, the field would be cut or split and the service would see another password.
const QString PASSWORD = QStringLiteral("a&b+c=d#e");

using Item = QMap<QString, QString>;

// Builds one item with the field names and the percent-encoding the service uses. The caller's
// number is "555" followed by the id, so item 42 comes from 55542, and a test can recognise a row
// by its cid. An isNew of "1" makes an unread item and a deleted of "D" a deleted one; left empty,
// the item is old and kept.
Item message(const QString &id, const QString &kind, const QString &date, const QString &isNew = {},
             const QString &deleted = {}, const QString &context = {}, const QString &cnam = {})
{
    return {{"domainid", id},     {"msgtype", kind},     {"msgdate", date}, {"new", isNew},
            {"deleted", deleted}, {"context", context},  {"cnam", cnam},    {"msgsource", "555" + id},
            {"called_dnis", BOX}, {"msgsize", "00%3A42"}};
}

// Out of date order, with one item the section leaves out.
QList<Item> mailbox()
{
    // By date the order is 42 (03/07), 43 (03/06), 17 (03/05), 45 (03/04), 44 (03/01), which is
    // the newest-first order the tests expect. The item without an id has the latest date, 03/08,
    // so it would head the list if it were taken in.
    return {message("17", "VOICEMAIL", "03/05/14+01:07:09PM", "1", {}, {}, "Front+Desk"),
            message("42", "VOICEMAIL", "03/07/14+09:00:00AM", "1"),
            message("43", "FAX", "03/06/14+10:00:00AM"),
            message("44", "CALLREC", "03/01/14+08:00:00AM", {}, "D", "VMCB"),
            message("45", "SMS", "03/04/14+11:30:00PM", {}, {}, {}, "%3Cb%3EBold%3C%2Fb%3E"),
            message("", "VOICEMAIL", "03/08/14+09:00:00AM", "1")};
}

// Each test may first change the service, the selected account or MainData::MOBILE, then calls
// start() to build the surface and usually open() to load the list. Two kinds of time are in play:
// waitUntil() turns the event loop until the service has answered, and advance() moves the manual
// clock for fades, delays and the service's scripted waits.
class MailboxViewTest : public MailboxSectionFixture {
protected:
    void SetUp() override
    {
        SurfaceFixture::SetUp();
        ItemClasses::registerAll();
        ThemeModel::getInstance().initialize();
        AssetModel::getInstance().initialize(); // the rows' icons
        // Set again for each test because the flag is static and some tests turn it off. It has to
        // hold its value before start(), since it decides which grid the section is built with.
        MainData::MOBILE = true;
        QString error;
        // The service has to be running before the configuration is applied, as that configuration
        // is taken from it.
        ASSERT_TRUE(sim.start({}, &error)) << error.toStdString();
        MainData::applyConfig(sim.config());
        sim.web().setMailbox(BOX, mailbox());
        sim.web().setMailbox(OTHER, {message("90", "SMS", "02/02/14+02:00:00PM", "1")});
        sim.web().setMailbox(EMPTY_BOX, {});

        SaveData::BaseData data;
        // Three accounts differ in number and nickname, and BOX alone is marked selected, so the
        // first load asks for its list unless a test selects another account before start().
        for (const QString &number : {BOX, OTHER, EMPTY_BOX})
            data.accounts << std::make_shared<QVariantMap>(
                QVariantMap{{"nickname", "Line " + number},
                            {"username", number},
                            {"password", PASSWORD},
                            {"ringtone", "DEFAULT"},
                            {"isSelected", number == BOX ? "true" : "false"}});
        store->updateBaseData(data);
        // Logged in, as after the login run: the header lists them and the tabs answer.
        for (const auto &account : store->classAccounts())
            account->setLoggedIn(true);

        // Recording begins before the surface is built, so nothing it sends while starting is
        // missed. Events of other types are not kept, and count() gives 0 for them.
        for (const QString &type : {MainEvent::MAILBOX_LOAD_COMPLETE, MainEvent::MAILBOX_RECOUNT,
                                    MainEvent::MESSAGE_SHOW, MainEvent::MESSAGE_CHANGE_REQUEST,
                                    MainEvent::MESSAGE_REMOVE_DELETED, MainEvent::MESSAGE_CHANGE_RESPONSE})
            MainDispatcher::addEventListener(type, [this](const BasicEvent &e) {
                // The type and the details are appended together, so the same index in both lists
                // belongs to the same event. last() relies on this.
                events << e.type();
                details << e.details();
            });
    }
    void TearDown() override
    {
        // The surface goes first, and its deferred deletions are run before the base fixture takes
        // down what it set up, so no view outlives what it was built on.
        surface.reset();
        flushDeletes();
        SurfaceFixture::TearDown();
    }

    // The surface started as after a login, showing its start section.
    void start()
    {
        // Building, the intro and the slide-in have to be over before a click is placed, because
        // clicks go to on-screen positions that move during the slide. The 100 ms on top of the
        // style's time leaves a margin.
        build();
        surface->intro({});
        advance(mobileWindowStyle().slideInMs + 100);
        // The section pointer is null until here. The assertion stops a test setup in which the
        // surface has no mailbox section or has one of another class.
        section =
            qobject_cast<MailboxView *>(surface->contentFrame()->sections().value(MainData::MAIN_MAILBOX));
        ASSERT_TRUE(section);
    }
    // Opens the section by its tab and waits for the list to arrive and show.
    void open()
    {
        clickTab(MainData::MAIN_MAILBOX);
        arrive();
    }
    // Counts from SetUp onwards, not from the last action, so a test that repeats an action
    // compares with a higher total or with a count taken before it.
    int count(const QString &type) const { return int(events.count(type)); }
    // Details of the latest event of the type, or an empty map when none was sent. An empty map
    // reads as false, 0 or an empty string, so tests check count() first where such a value is
    // what they expect.
    QVariantMap last(const QString &type) const
    {
        for (qsizetype i = events.size() - 1; i >= 0; --i)
            if (events[i] == type)
                return details[i];
        return {};
    }

    // Null when the section holds the desktop grid, as desk() is null when it holds the touch
    // grid. Helpers that serve both grids test the pointer first; tapRow() and clickDeskRow() need
    // their own kind.
    DataGridView *touch() const { return dynamic_cast<DataGridView *>(section->grid()); }
    ZDDataGridView *desk() const { return dynamic_cast<ZDDataGridView *>(section->grid()); }
    // The shown rows' domain ids, in order.
    QStringList shownIds() const
    {
        // The two grids give their rows through different calls, but both give them as displayed,
        // after the filter and the sort. With neither grid present the result is empty.
        QStringList ids;
        GridRows rows;
        if (touch())
            rows = touch()->shownRows();
        else if (desk())
            rows = desk()->dataProvider();
        for (const GridRow &row : rows)
            ids << row->value("mbdata").value<std::shared_ptr<MailboxMessageData>>()->domainid();
        return ids;
    }
    // Searches the section's gridData(), which holds the mailbox's rows whatever the filter, so it
    // also finds a row that the grid is not displaying. Returns null when no row has the id.
    GridRow shownRow(const QString &id) const
    {
        for (const GridRow &row : section->gridData())
            if (row->value("mbdata").value<std::shared_ptr<MailboxMessageData>>()->domainid() == id)
                return row;
        return nullptr;
    }
    // A tap on shown row i of the touch grid.
    void tapRow(int i)
    {
        DataGridView *g = touch();
        // The header takes 35, each row 34, and 17 reaches the middle of the row: unscrolled, row
        // 2 is tapped at 35 + 68 + 17 = 120. The content's y goes negative as the list scrolls up,
        // which keeps the point on the same row.
        const QPointF at = g->localToGlobal({200, 35 + g->scroller()->mcContent->y() + 34 * i + 17});
        // Press and release fall on the same point 50 ms apart, which makes a tap and not a drag
        // that would scroll the grid.
        press(at);
        advance(50);
        release(at);
        advance(50);
    }
    // A click on shown row i of the desktop grid, with modifiers.
    void clickDeskRow(int i, Qt::KeyboardModifiers mods = {})
    {
        ZDDataGridView *g = desk();
        const qreal header = g->grid()->horizontalHeader()->height();
        // Rows are 32 high here and 16 reaches the middle, so row 2 lies 80 below the header when
        // unscrolled. The scroll bar's value is subtracted because it grows as the rows move up.
        const QPointF at =
            g->localToGlobal({300, header + 32.0 * i - g->grid()->verticalScrollBar()->value() + 16});
        move(at);
        // The click goes through QTest directly because the modifiers have to travel with it: Ctrl
        // adds a row to the selection where a plain click would replace it.
        QTest::mouseClick(window(), Qt::LeftButton, mods, windowPos(at));
        advance(0);
    }
    void pressButton(const QString &label)
    {
        // The empty label finds the refresh button. A disabled button fails here instead of being
        // clicked without effect, so pressing EMPTY also proves that a deleted row is present. A
        // failed assertion leaves this helper but not the calling test.
        GenButView *b = section->button(label);
        ASSERT_TRUE(b) << label.toStdString();
        ASSERT_TRUE(b->isEnabled()) << label.toStdString();
        clickOn(b);
        advance(0);
    }
    // Waits for the status-change answer on the event loop.
    bool answered(int recounts)
    {
        return waitUntil([&] { return count(MainEvent::MAILBOX_RECOUNT) >= recounts; });
    }
    // Empty when the description text does not exist, so a test may ask before a cover was made.
    QString coverText() const { return section->txtCoverDesc ? section->txtCoverDesc->text() : QString(); }

    // Filled in pairs by the listeners in SetUp; entry i of one belongs to entry i of the other.
    QStringList events;
    QList<QVariantMap> details;
};

} // namespace

TEST_F(MailboxViewTest, TheFirstIntroLoadsOnceNewestFirstAndTheHeaderShowsTheCounts)
{
    start();
    clickTab(MainData::MAIN_MAILBOX);
    EXPECT_TRUE(section->isShowing());
    // The click moves the manual clock, while the list's answer comes in on the event loop in
    // arrive(). That leaves the loading state visible here: the indicator shown and the container
    // still transparent.
    EXPECT_TRUE(section->isLoading());
    EXPECT_TRUE(section->preloader()->node()->isVisible());
    EXPECT_EQ(section->container()->alpha(), 0);
    shot("Mailbox-loading");
    arrive();

    EXPECT_EQ(lists(BOX), 1);
    const CtiWebRequest list = actions("LIST").first();
    EXPECT_EQ(list.method, "GET");
    EXPECT_EQ(list.value("pw"), PASSWORD); // arrives as stored
    // Compared fully encoded, because the decoded value alone would not show how it travelled: &
    // goes as %26, + as %2B, = as %3D and # as %23.
    EXPECT_EQ(list.query.query(QUrl::FullyEncoded), "action=LIST&dnis=5550100&pw=a%26b%2Bc%3Dd%23e");
    EXPECT_TRUE(list.body.isEmpty());
    EXPECT_TRUE(section->isLoaded());
    EXPECT_TRUE(store->selectedAccount()->isMailboxLoaded());
    // Five of the six items are rows, newest first. The sixth has no id and is left out although
    // its date is the latest.
    EXPECT_EQ(shownIds(), QStringList({"42", "43", "17", "45", "44"}));
    EXPECT_EQ(section->container()->alpha(), 1);
    EXPECT_EQ(section->filter()->alpha(), 1);
    EXPECT_EQ(section->filter()->selectedLabel(), "All Messages");
    EXPECT_FALSE(section->isCoverIn());
    EXPECT_EQ(section->mcCover->alpha(), 0);
    // A deleted row brings EMPTY.
    EXPECT_TRUE(section->emptyButton()->isEnabled());

    ASSERT_EQ(count(MainEvent::MAILBOX_LOAD_COMPLETE), 1);
    // These totals come with the service's answer and are not counted from the rows, which is why
    // they can differ: the rows hold two unread voicemails, 42 and 17, and the total says 3.
    const QVariantMap info = last(MainEvent::MAILBOX_LOAD_COMPLETE).value("msg_info").toMap();
    EXPECT_EQ(info.value("new_voicemails").toString(), "3"); // the service counts the item without an id too
    MainHeaderMessageBarView *bar = surface->header()->mcMessageBar;
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isPopulated());
    EXPECT_EQ(bar->mcNew->countVM(), 3);
    EXPECT_EQ(bar->mcDel->countRecs(), 1);
    EXPECT_EQ(bar->mcOld->countFax(), 1);
    EXPECT_TRUE(windowMatchesRender());
    shot("Mailbox-list");

    // Back to the section: the kept rows, no second request.
    clickTab(MainData::MAIN_ABOUT);
    clickTab(MainData::MAIN_MAILBOX);
    advance(3000);
    // Gives a second request, had one been sent, the chance to reach the service before the
    // requests are counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(lists(BOX), 1);
    EXPECT_EQ(count(MainEvent::MAILBOX_LOAD_COMPLETE), 1);
    EXPECT_EQ(shownIds().size(), 5);
}

TEST_F(MailboxViewTest, SenderNamesAreShownAsPlainText)
{
    start();
    open();
    const GridRow sms = shownRow("45");
    ASSERT_TRUE(sms);
    // The service sends the name percent-encoded, so decoding turns %3Cb%3E into a literal tag.
    // The row keeps it as characters and adds the number in brackets.
    EXPECT_EQ(sms->value("from").toString(), "<b>Bold</b> (55545)");
    // Row 3 is item 45 in date order, after 42, 43 and 17. Cell 2 below is the From column.
    DataGridItemView *view = touch()->rowView(3);
    ASSERT_TRUE(view);
    ASSERT_GE(view->cells().size(), 3);
    auto *from = dynamic_cast<DataGridItemCellBasicView *>(view->cells().at(2));
    ASSERT_TRUE(from && from->txtLabel);
    EXPECT_EQ(from->txtLabel->text(), "<b>Bold</b> (55545)");
    // The text comparison alone would also pass for a label that renders markup, so the mode is
    // checked too: a caller's name must not be able to style the cell.
    EXPECT_FALSE(from->txtLabel->isHtml());
}

TEST_F(MailboxViewTest, AnEmptyMailboxShowsItsCoverAboveTheFilterAndTheButtons)
{
    // Selected before the surface is built, so the very first list asked for is the empty one.
    store->setSelectedAccount(store->getAccountFromUsername(EMPTY_BOX));
    start();
    open();
    EXPECT_TRUE(section->isCoverIn());
    EXPECT_EQ(section->mcCover->alpha(), 1);
    EXPECT_EQ(section->txtCoverTitle->text(), "MAILBOX");
    EXPECT_EQ(coverText(), "Your mailbox is currently empty.");
    EXPECT_EQ(section->filter()->alpha(), 1);
    EXPECT_EQ(section->container()->alpha(), 1);
    // The cover is fully in, yet the buttons under the list stay usable. EMPTY is not one of
    // these; it is off because there is no deleted row.
    for (GenButView *b : section->bottomButtons())
        EXPECT_TRUE(b->isEnabled() && b->isVisible()) << b->label().toStdString();
    EXPECT_FALSE(section->emptyButton()->isEnabled());
    EXPECT_EQ(shownIds().size(), 0);
    // An empty list is still a completed load, unlike a failed one, which sends no such event.
    EXPECT_EQ(count(MainEvent::MAILBOX_LOAD_COMPLETE), 1);
    shot("Mailbox-cover-empty");
}

TEST_F(MailboxViewTest, AListOfOnlyUnlistedItemsShowsAnEmptyGridWithoutTheCover)
{
    // The service reports one item, but it has no id and gets no row. The cover says the mailbox
    // is empty, which would be untrue here, so an empty grid is not enough to bring it in.
    sim.web().setMailbox(BOX, {message("", "VOICEMAIL", "03/08/14+09:00:00AM", "1")});
    start();
    open();
    EXPECT_EQ(shownIds().size(), 0);
    EXPECT_FALSE(section->isCoverIn());
}

TEST_F(MailboxViewTest, EachFilterShowsItsRowsOrItsCover)
{
    start();
    open();
    // The index is the position in the filter's drop-down. Item 44 is the one recording, with the
    // context VMCB; choices 4 and 6 accept it, while 5 and 7 do not and bring their covers. Choice
    // 0 comes last and directly after a cover, so it also proves that the cover goes away again.
    const struct {
        int index;
        QStringList ids;
        QString cover;
    } cases[] = {
        {1, {"42", "17"}, {}},
        {2, {"43"}, {}},
        {3, {"45"}, {}},
        {4, {"44"}, {}},
        {5, {}, "YOU HAVE NO INBOUND RECORDINGS"},
        {6, {"44"}, {}},
        {7, {}, "YOU HAVE NO CONFERENCE RECORDINGS"},
        {0, {"42", "43", "17", "45", "44"}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.index);
        chooseFilter(c.index);
        EXPECT_EQ(section->curFilter(), MailboxView::filterItems()->at(c.index).alias);
        EXPECT_EQ(shownIds(), c.ids);
        EXPECT_EQ(section->isCoverIn(), !c.cover.isEmpty());
        // chooseFilter() lets 600 ms pass after the choice, so the cover's fade is over and its
        // alpha is at one end or the other.
        EXPECT_EQ(section->mcCover->alpha(), c.cover.isEmpty() ? 0 : 1);
        if (!c.cover.isEmpty()) {
            EXPECT_EQ(coverText(), c.cover);
            // A filter's cover has a description and no title, whereas the cover of an empty
            // mailbox is titled MAILBOX.
            EXPECT_EQ(section->txtCoverTitle->text(), "");
        }
        if (c.index == 7)
            shot("Mailbox-cover-filter");
    }
}

TEST_F(MailboxViewTest, AFilterChoiceResetsAHeaderTapOrderToNewestFirst)
{
    start();
    open();
    click(touch()->headers().at(2)->localToGlobal({40, 17})); // From
    advance(100);
    // Makes sure the header tap really changed the order; without that the last check would pass
    // even if choosing a filter sorted nothing.
    ASSERT_NE(shownIds(), QStringList({"42", "43", "17", "45", "44"}));
    // All Messages is the filter already in force, so this also shows that choosing the same entry
    // again resets the order.
    chooseFilter(0);
    EXPECT_EQ(shownIds(), QStringList({"42", "43", "17", "45", "44"}));
}

TEST_F(MailboxViewTest, OpenAndForwardShowTheSelectedRowAndForwardSkipsRecordings)
{
    start();
    open();
    tapRow(0); // 42, a voicemail
    pressButton(QStringLiteral("OPEN"));
    ASSERT_EQ(count(MainEvent::MESSAGE_SHOW), 1);
    EXPECT_EQ(last(MainEvent::MESSAGE_SHOW).value("data").toMap().value("cid").toString(), "55542");
    // The count above has already shown that an event was sent, since an empty map would read as
    // false here too.
    EXPECT_FALSE(last(MainEvent::MESSAGE_SHOW).value("forward").toBool());
    pressButton(QStringLiteral("FORWARD"));
    ASSERT_EQ(count(MainEvent::MESSAGE_SHOW), 2);
    EXPECT_TRUE(last(MainEvent::MESSAGE_SHOW).value("forward").toBool());

    tapRow(4); // 44, a call recording
    pressButton(QStringLiteral("FORWARD"));
    // Still 2: the recording was not forwarded. OPEN on the same row then makes it 3, which shows
    // that the row was selected and that FORWARD alone passed it over.
    EXPECT_EQ(count(MainEvent::MESSAGE_SHOW), 2);
    pressButton(QStringLiteral("OPEN"));
    EXPECT_EQ(count(MainEvent::MESSAGE_SHOW), 3);
}

TEST_F(MailboxViewTest, MarkReadOnTwoDesktopRowsPostsBothIdsChangesTheIconsAndRecounts)
{
    // Has to come before start(), which builds the section with the grid for this setting. The
    // touch grid's helper taps one row without modifiers, while this test needs two rows selected.
    MainData::MOBILE = false;
    start();
    open();
    ASSERT_TRUE(desk());
    ASSERT_EQ(shownIds(), QStringList({"42", "43", "17", "45", "44"}));
    // The later row is clicked first, so the ids 42, 17 in the request body below can come from
    // the grid's order and not from the order of the clicks.
    clickDeskRow(2);                      // 17
    clickDeskRow(0, Qt::ControlModifier); // 42
    ASSERT_EQ(section->grid()->selectedItems().size(), 2);
    pressButton(QStringLiteral("MARK READ"));
    ASSERT_TRUE(answered(1));

    const QList<CtiWebRequest> posts = actions(MailboxMessageData::ACTION_READ);
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts[0].method, "POST");
    const QStringList ids = posts[0].value("domainid").split(',');
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()), QSet<QString>({"17", "42"}));
    EXPECT_EQ(posts[0].value("mdnis"), BOX);
    // The line as the service receives it: the three fields in order, the ids in the grid's order.
    EXPECT_EQ(QString::fromLatin1(posts[0].body), "action=MARK_AS_READ&domainid=42%2C17&mdnis=5550100");
    EXPECT_EQ(shownRow("17")->value("icon").toString(), "read");
    EXPECT_EQ(shownRow("42")->value("icon").toString(), "read");

    const QVariantMap recount = last(MainEvent::MAILBOX_RECOUNT);
    EXPECT_EQ(recount.value("action").toString(), MailboxMessageData::ACTION_READ);
    // The recount is made from the rows. Items 42 and 17 move from new to old, giving 0 and 2; the
    // item without an id, which the service's total had counted as a third new voicemail, is not a
    // row and plays no part.
    EXPECT_EQ(recount.value("typeNew").toMap().value("vm").toInt(), 0);
    EXPECT_EQ(recount.value("typeOld").toMap().value("vm").toInt(), 2);
    EXPECT_EQ(recount.value("typeOld").toMap().value("fax").toInt(), 1);
    EXPECT_EQ(recount.value("typeDel").toMap().value("rec").toInt(), 1);
    MainHeaderMessageBarView *bar = surface->header()->mcMessageBar;
    EXPECT_EQ(bar->mcOld->countVM(), 2);
    EXPECT_EQ(bar->mcNew->countVM(), 0);
    // The header turns to the count of old messages after a change to read.
    EXPECT_EQ(bar->currentCountView(), bar->mcOld);
}

TEST_F(MailboxViewTest, TheRecountUnderAFilterCountsEveryRowOfTheMailbox)
{
    start();
    open();
    chooseFilter(1); // Voicemail: 42 and 17 shown
    tapRow(0);
    pressButton(QStringLiteral("DELETE"));
    ASSERT_TRUE(answered(1));
    const QVariantMap recount = last(MainEvent::MAILBOX_RECOUNT);
    // The deleted voicemail is 42, the first row under the filter. Item 17 remains the one new
    // voicemail, and 43, 45 and 44 are counted although the filter hides them.
    EXPECT_EQ(recount.value("typeDel").toMap().value("vm").toInt(), 1);
    EXPECT_EQ(recount.value("typeDel").toMap().value("rec").toInt(), 1); // not shown under the filter
    EXPECT_EQ(recount.value("typeOld").toMap().value("fax").toInt(), 1);
    EXPECT_EQ(recount.value("typeOld").toMap().value("sms").toInt(), 1);
    EXPECT_EQ(recount.value("typeNew").toMap().value("vm").toInt(), 1);
}

TEST_F(MailboxViewTest, DeleteAndUndeleteShowAndHideEmpty)
{
    // A single unread message with nothing deleted, so the state of EMPTY depends on this one row.
    sim.web().setMailbox(BOX, {message("17", "VOICEMAIL", "03/05/14+01:07:09PM", "1")});
    start();
    open();
    EXPECT_FALSE(section->emptyButton()->isEnabled());
    tapRow(0);
    pressButton(QStringLiteral("DELETE"));
    ASSERT_TRUE(answered(1));
    EXPECT_TRUE(section->emptyButton()->isEnabled());
    EXPECT_EQ(shownRow("17")->value("icon").toString(), "delete");
    // The change is held by the service as well, not just drawn in the grid, so a later list would
    // carry it.
    EXPECT_EQ(sim.web().mailbox(BOX).first().value("deleted"), "D");
    tapRow(0);
    pressButton(QStringLiteral("UN-DELETE"));
    ASSERT_TRUE(answered(2));
    EXPECT_FALSE(section->emptyButton()->isEnabled());
    // The row comes back as unread and not as read: deleting it did not use up its new state.
    EXPECT_EQ(shownRow("17")->value("icon").toString(), "unread");
}

TEST_F(MailboxViewTest, ARefusedChangeChangesNothing)
{
    CtiAccountScript refusing;
    refusing.mailChange = QStringLiteral("FAIL");
    sim.web().setAccountScript(BOX, refusing);
    start();
    open();
    // Row 4 is item 44, the deleted recording, so a change wrongly applied would clear the last
    // deleted row and turn EMPTY off.
    tapRow(4);
    pressButton(QStringLiteral("UN-DELETE"));
    // Waits for the response event because answered() would run out: a refused change brings no
    // recount.
    ASSERT_TRUE(waitUntil([&] { return count(MainEvent::MESSAGE_CHANGE_RESPONSE) == 1; }));
    EXPECT_EQ(actions(MailboxMessageData::ACTION_UNDELETE).size(), 1);
    EXPECT_FALSE(last(MainEvent::MESSAGE_CHANGE_RESPONSE).value("success").toBool());
    EXPECT_EQ(count(MainEvent::MAILBOX_RECOUNT), 0);
    EXPECT_TRUE(section->emptyButton()->isEnabled());
}

TEST_F(MailboxViewTest, EmptyAsksThenExpungesRemovesTheDeletedRowsAndReloadsTheCountsInTheBackground)
{
    start();
    open();
    pressButton(QStringLiteral("EMPTY"));
    EXPECT_TRUE(section->isConfirmOpen());
    // The fade runs on the manual clock, so the overlay's alpha reaches 1 after this step and not
    // when it opens.
    advance(mailboxStyle().overlayFadeMs + 50);
    EXPECT_EQ(section->mcConfirm->alpha(), 1);
    EXPECT_EQ(section->mcLoader->alpha(), 0);
    shot("Mailbox-confirm");

    // CANCEL: the overlay goes and nothing else happens.
    clickOn(section->confirmCancelButton());
    advance(mailboxStyle().overlayFadeMs + 50);
    EXPECT_FALSE(section->isConfirmOpen());
    EXPECT_EQ(section->mcConfirm->alpha(), 0);
    EXPECT_TRUE(actions("EXPUNGE").isEmpty());
    // The hidden overlay takes no taps: the rows below still answer.
    tapRow(0);
    EXPECT_TRUE(section->grid()->selectedItem());

    pressButton(QStringLiteral("EMPTY"));
    advance(mailboxStyle().overlayFadeMs + 50);
    // The request leaves with this click, but its answer is taken in later on the event loop. The
    // clock can therefore move in between to look at the turning loader.
    clickOn(section->confirmEmptyButton());
    advance(mailboxStyle().overlayFadeMs + 50);
    EXPECT_EQ(section->mcLoader->alpha(), 1);
    EXPECT_EQ(section->confirmEmptyButton()->alpha(), 0);
    const qreal turned = section->mcLoader->rotation();
    advance(175); // a quarter turn backwards
    // A quarter turn in 175 ms means a full one in 700. Subtracting 360 before the remainder gives
    // the same result if the angle wrapped on the way: a difference of -90 becomes -450 and one of
    // 270 becomes -90, and both leave -90.
    EXPECT_NEAR(std::fmod(section->mcLoader->rotation() - turned - 360, 360.0), -90, 1);
    shot("Mailbox-confirm-emptying");

    ASSERT_TRUE(waitUntil([&] { return count(MainEvent::MESSAGE_REMOVE_DELETED) == 1; }));
    const QList<CtiWebRequest> expunges = actions("EXPUNGE");
    ASSERT_EQ(expunges.size(), 1);
    EXPECT_EQ(expunges[0].method, "POST");
    EXPECT_EQ(expunges[0].value("dnis"), BOX);
    EXPECT_EQ(expunges[0].value("pw"), PASSWORD);
    EXPECT_EQ(QString::fromLatin1(expunges[0].body), "action=EXPUNGE&dnis=5550100&pw=a%26b%2Bc%3Dd%23e");
    // The event carries the removed rows themselves, so a listener can still tell which messages
    // went after the section has dropped them.
    const QVariantList removed = last(MainEvent::MESSAGE_REMOVE_DELETED).value("deleted").toList();
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed[0].value<GridRow>()->value("cid").toString(), "55544");
    EXPECT_EQ(shownIds(), QStringList({"42", "43", "17", "45"}));
    // The row left the section's full set too, not just the displayed one; otherwise the next
    // filter choice would bring it back.
    EXPECT_EQ(section->gridData().size(), 4);
    EXPECT_FALSE(section->emptyButton()->isEnabled());

    // The background list: new counts for the header, the rows as they are, then the overlay closes.
    ASSERT_TRUE(waitUntil([&] { return count(MainEvent::MAILBOX_LOAD_COMPLETE) == 2; }));
    EXPECT_EQ(lists(BOX), 2);
    EXPECT_EQ(last(MainEvent::MAILBOX_LOAD_COMPLETE).value("msg_info").toMap().value("deleted_callrecs"),
              "0");
    EXPECT_EQ(surface->header()->mcMessageBar->mcDel->countRecs(), 0);
    // The arrival of the counts does not close the overlay at once. It stays for a wait and then
    // fades, and both pass in the next step.
    EXPECT_EQ(section->mcConfirm->alpha(), 1);
    advance(mailboxStyle().overlayCloseWaitMs + mailboxStyle().overlayCloseMs + 50);
    EXPECT_EQ(section->mcConfirm->alpha(), 0);
    EXPECT_FALSE(section->mcConfirm->isVisible());
    EXPECT_EQ(shownIds().size(), 4);
}

TEST_F(MailboxViewTest, ARefreshWhileTheCountsReloadAfterEmptyStillClosesTheOverlay)
{
    start();
    open();
    // Set after open(), so the first list came without delay and the lists from here on are held
    // for 1000 ms of the manual clock.
    CtiAccountScript slow;
    slow.mailListDelayMs = 1000;
    sim.web().setAccountScript(BOX, slow);
    pressButton(QStringLiteral("EMPTY"));
    advance(mailboxStyle().overlayFadeMs + 50);
    clickOn(section->confirmEmptyButton());
    ASSERT_TRUE(waitUntil([&] { return count(MainEvent::MESSAGE_REMOVE_DELETED) == 1; }));
    ASSERT_TRUE(waitUntil([&] { return lists(BOX) == 2; })); // the background list, its answer waiting

    // The emptying overlay lets taps through: the refresh button below it reloads.
    pressButton(QString());
    EXPECT_TRUE(section->isLoading());
    // The background list is still held when the reload replaces it. If the overlay closed on that
    // list's arrival alone, it would stay open from here on.
    advance(mailboxStyle().overlayCloseWaitMs + mailboxStyle().overlayCloseMs + 50);
    EXPECT_FALSE(section->isConfirmOpen());
    EXPECT_EQ(section->mcConfirm->alpha(), 0);
    EXPECT_EQ(section->mcLoader->alpha(), 0);

    // The reload's list shows; the dropped background list never speaks.
    advance(1000);
    arrive();
    // Three lists were asked for: the first, the one in the background and the reload. Two
    // completed, because the one in the background was replaced before its answer was used.
    EXPECT_EQ(lists(BOX), 3);
    EXPECT_EQ(count(MainEvent::MAILBOX_LOAD_COMPLETE), 2);
    EXPECT_EQ(shownIds(), QStringList({"42", "43", "17", "45"}));
    EXPECT_EQ(section->mcConfirm->alpha(), 0);
}

TEST_F(MailboxViewTest, AnExpungeAnsweredDuringAReloadLeavesNoCoverOverTheNewList)
{
    MainData::MOBILE = false; // the desktop grid lets its rows go when a reload starts
    start();
    open();
    CtiAccountScript slow;
    slow.mailListDelayMs = 2000;
    // The shorter delay puts the expunge's answer in the middle of the reload: it is due at 500 ms
    // while the list is held until 2000.
    slow.mailExpungeDelayMs = 500;
    sim.web().setAccountScript(BOX, slow);
    pressButton(QStringLiteral("EMPTY"));
    advance(mailboxStyle().overlayFadeMs + 50);
    clickOn(section->confirmEmptyButton());
    // The EXPUNGE has to reach the service before the reload's LIST, so that the deleted row is
    // gone from the list that comes back.
    ASSERT_TRUE(waitUntil([&] { return actions("EXPUNGE").size() == 1; }));
    pressButton(QString()); // the refresh button, below the emptying overlay
    ASSERT_TRUE(waitUntil([&] { return lists(BOX) == 2; }));
    // Past the 500 ms of the expunge and well short of the 2000 ms of the list, so the rows are
    // removed while the grid is still waiting for new ones.
    advance(600);
    ASSERT_TRUE(waitUntil([&] { return count(MainEvent::MESSAGE_REMOVE_DELETED) == 1; }));
    EXPECT_FALSE(section->isCoverIn()); // the list being fetched is no empty filter

    advance(2000);
    arrive();
    EXPECT_TRUE(section->isLoaded());
    EXPECT_EQ(shownIds(), QStringList({"42", "43", "17", "45"}));
    EXPECT_FALSE(section->isCoverIn());
    EXPECT_EQ(section->mcCover->alpha(), 0);
}

TEST_F(MailboxViewTest, EmptyUnderAFilterThatLosesItsOnlyRowsShowsTheFilterCover)
{
    // The one voicemail is deleted and the fax is kept. Under the voicemail filter the grid loses
    // its last row while the mailbox itself still holds a message.
    sim.web().setMailbox(BOX, {message("17", "VOICEMAIL", "03/05/14+01:07:09PM", {}, "D"),
                               message("43", "FAX", "03/06/14+10:00:00AM")});
    start();
    open();
    chooseFilter(1);
    ASSERT_EQ(shownIds(), QStringList({"17"}));
    pressButton(QStringLiteral("EMPTY"));
    advance(mailboxStyle().overlayFadeMs + 50);
    clickOn(section->confirmEmptyButton());
    ASSERT_TRUE(waitUntil([&] { return count(MainEvent::MESSAGE_REMOVE_DELETED) == 1; }));
    // Time for the cover to fade in after the rows were removed.
    advance(600);
    EXPECT_TRUE(section->isCoverIn());
    // The filter's own text and not the one for an empty mailbox, as the fax is still there.
    EXPECT_EQ(coverText(), "YOU HAVE NO VOICEMAIL MESSAGES");
    EXPECT_EQ(section->gridData().size(), 1); // the fax stays
}

TEST_F(MailboxViewTest, ARefusedOrFailedExpungeRemovesNothingAndClosesTheOverlay)
{
    start();
    open();
    // A refusal in the service's own words, an HTTP error and a body that is not XML. All three
    // have to end alike: nothing removed, and the overlay closed so that EMPTY can be tried again.
    const QStringList answers{QStringLiteral("FAIL"), CtiAccountScript::HTTP_ERROR,
                              CtiAccountScript::NOT_XML};
    for (const QString &answer : answers) {
        SCOPED_TRACE(answer.toStdString());
        CtiAccountScript script;
        script.mailExpunge = answer;
        sim.web().setAccountScript(BOX, script);
        const int before = int(actions("EXPUNGE").size());
        pressButton(QStringLiteral("EMPTY"));
        advance(mailboxStyle().overlayFadeMs + 50);
        clickOn(section->confirmEmptyButton());
        ASSERT_TRUE(waitUntil([&] { return actions("EXPUNGE").size() == before + 1; }));
        // The request having arrived does not mean its answer was handled, and a failed expunge
        // sends no removal event to wait for. A pending delay on the section shows that the
        // closing has been scheduled; moving the clock sooner would use up the time before the
        // wait began.
        ASSERT_TRUE(waitUntil([&] { return Delay::pendingOf(section) > 0; }));
        advance(mailboxStyle().overlayCloseWaitMs + mailboxStyle().overlayCloseMs + 50);
        EXPECT_EQ(section->mcConfirm->alpha(), 0);
        EXPECT_EQ(count(MainEvent::MESSAGE_REMOVE_DELETED), 0);
        EXPECT_EQ(shownIds().size(), 5);
        EXPECT_TRUE(section->emptyButton()->isEnabled());
    }
    // Just the first load: with nothing removed, no list is fetched for new counts.
    EXPECT_EQ(lists(BOX), 1);
}

TEST_F(MailboxViewTest, AFailedListShowsErrorLoadingNeverTheEmptyCoverAndTheNextIntroRetries)
{
    const QStringList answers{CtiAccountScript::HTTP_ERROR, CtiAccountScript::NOT_XML,
                              QStringLiteral("TRUNCATED"), QStringLiteral("NOMAILBOX"),
                              QStringLiteral("FAIL")};
    start();
    // Each round enters the section, lets one kind of failure arrive and leaves again, so every
    // round after the first also proves that the failure before it did not count as loaded.
    for (const QString &answer : answers) {
        SCOPED_TRACE(answer.toStdString());
        CtiAccountScript script;
        script.mailList = answer;
        sim.web().setAccountScript(BOX, script);
        const int before = lists(BOX);
        clickTab(MainData::MAIN_MAILBOX);
        arrive();
        EXPECT_EQ(lists(BOX), before + 1);
        EXPECT_FALSE(section->isLoaded());
        EXPECT_FALSE(section->isLoading());
        // The account's flag matters as much as the section's: if it were set, the next visit
        // could take the mailbox for loaded and not ask again.
        EXPECT_FALSE(store->selectedAccount()->isMailboxLoaded());
        EXPECT_TRUE(section->preloader()->node()->isVisible());
        if (auto *globe = dynamic_cast<SectionPreloaderView *>(section->preloader()))
            EXPECT_EQ(globe->label()->text(), "ERROR LOADING");
        else
            ADD_FAILURE() << "the theme's indicator is the globe";
        // A failed list tells nothing about what the mailbox holds, so the cover that calls it
        // empty must stay away, and so must the rows and the filter.
        EXPECT_FALSE(section->isCoverIn());
        EXPECT_EQ(section->container()->alpha(), 0);
        EXPECT_EQ(section->filter()->alpha(), 0);
        EXPECT_EQ(count(MainEvent::MAILBOX_LOAD_COMPLETE), 0);
        // Leaves the section so that the next click on its tab is a new intro.
        clickTab(MainData::MAIN_ABOUT);
    }
    // The globe carries the caption.
    sim.web().setAccountScript(BOX, {});
    clickTab(MainData::MAIN_MAILBOX);
    arrive();
    EXPECT_TRUE(section->isLoaded());
    EXPECT_EQ(shownIds().size(), 5);
}

TEST_F(MailboxViewTest, ALateAnswerAfterAReloadIsIgnored)
{
    start();
    CtiAccountScript slow;
    slow.mailListDelayMs = 1000;
    sim.web().setAccountScript(BOX, slow);
    clickTab(MainData::MAIN_MAILBOX);
    // The first request must be at the service before the script changes, or it would be answered
    // without the delay.
    ASSERT_TRUE(waitUntil([&] { return lists(BOX) == 1; }));
    // The first list's answer waits on the clock; the mailbox changes and the refresh asks again.
    sim.web().setMailbox(BOX, {message("50", "FAX", "03/05/14+01:07:09PM")});
    sim.web().setAccountScript(BOX, {});
    // Asks for a new list while the first is still out. With the script cleared, this second
    // answer is not held back and overtakes the first.
    section->reloadMailbox();
    arrive();
    advance(1000); // the first answer's time comes
    QCoreApplication::processEvents();
    advance(3000);
    EXPECT_EQ(lists(BOX), 2);
    // Two lists were asked for and one was accepted. A late answer taken in would show up here as
    // a second completed load.
    EXPECT_EQ(count(MainEvent::MAILBOX_LOAD_COMPLETE), 1);
    EXPECT_EQ(shownIds(), QStringList({"50"}));
}

TEST_F(MailboxViewTest, TheRefreshButtonReloadsUnderAFilterAndShowsEveryRowAgain)
{
    start();
    open();
    chooseFilter(2);
    ASSERT_EQ(shownIds(), QStringList({"43"}));
    pressButton(QString()); // the refresh button has no label
    EXPECT_TRUE(section->isLoading());
    // The old rows disappear as soon as the reload starts, so they are not taken for the new ones.
    EXPECT_EQ(section->container()->alpha(), 0);
    arrive();
    EXPECT_EQ(lists(BOX), 2);
    // The section's filter and the drop-down's label are reset together; were one left behind, the
    // label would not match the rows.
    EXPECT_EQ(section->curFilter(), "all");
    EXPECT_EQ(section->filter()->selectedLabel(), "All Messages");
    EXPECT_EQ(shownIds().size(), 5);
}

TEST_F(MailboxViewTest, AccountChangesFetchTheListOfTheAccountTheyNameAndMarkThatOneLoaded)
{
    start();
    open();
    const auto box = store->selectedAccount();
    const auto other = store->getAccountFromUsername(OTHER);

    // While shown: the new account's list.
    store->setSelectedAccount(other);
    box->setIsMailboxLoaded(false); // as the core does for the account that stops being selected
    // The section learns of a switch through this event; setting the selected account in the store
    // is not enough. The selection is changed first so that a listener finds the new account.
    MainDispatcher::dispatchEvent(MainEvent(MainEvent::ACCOUNT_CHANGED));
    arrive();
    EXPECT_EQ(lists(OTHER), 1);
    EXPECT_EQ(shownIds(), QStringList({"90"}));
    EXPECT_EQ(section->account(), other);

    // A list still out when the account changes while hidden belongs to the account it was asked for.
    CtiAccountScript slow;
    slow.mailListDelayMs = 1000;
    sim.web().setAccountScript(BOX, slow);
    store->setSelectedAccount(box);
    other->setIsMailboxLoaded(false);
    MainDispatcher::dispatchEvent(MainEvent(MainEvent::ACCOUNT_CHANGED));
    // The second list of BOX has reached the service and its answer is held for 1000 ms, which
    // leaves time to hide the section and change the account.
    ASSERT_TRUE(waitUntil([&] { return lists(BOX) == 2; }));
    clickTab(MainData::MAIN_ABOUT);
    // No ACCOUNT_CHANGED follows this time, so the section still belongs to BOX when the held
    // answer comes in.
    store->setSelectedAccount(other);
    box->setIsMailboxLoaded(false);
    advance(1000);
    ASSERT_TRUE(waitUntil([&] { return !section->isListOut(); }));
    advance(3000);
    // The flag was cleared just above and is set again by the late answer, on the account the list
    // was asked for. Marking the selected account would make OTHER seem loaded while the section
    // holds the rows of BOX.
    EXPECT_TRUE(box->isMailboxLoaded());
    EXPECT_FALSE(other->isMailboxLoaded());
    EXPECT_EQ(section->account(), box);

    // Showing the section for the selected account fetches that account's list.
    clickTab(MainData::MAIN_MAILBOX);
    arrive();
    // The rows held are those of BOX and OTHER is not marked loaded, so this visit has to ask
    // again.
    EXPECT_EQ(lists(OTHER), 2);
    EXPECT_EQ(section->account(), other);
    EXPECT_EQ(shownIds(), QStringList({"90"}));
}

TEST_F(MailboxViewTest, TheNewMessagesNoticeShowsOverTheRefreshButtonAndATapHidesIt)
{
    start();
    open();
    clickTab(MainData::MAIN_ABOUT);
    // Set while the section is hidden; its next intro shows the notice in place of reloading the
    // list.
    MainData::MAILBOX_OLD = true;
    clickTab(MainData::MAIN_MAILBOX);
    EXPECT_TRUE(section->isNoticeShown());
    // Stops 100 ms before the notice is due, to show that it has not begun to appear; the next
    // step covers that rest and the fade.
    advance(mailboxStyle().noticeInWaitMs - 600 - 100); // the tab's click took 600
    EXPECT_EQ(section->mcNewMessages->alpha(), 0);
    advance(100 + mailboxStyle().noticeInMs + 50);
    EXPECT_EQ(section->mcNewMessages->alpha(), 1);
    EXPECT_DOUBLE_EQ(section->mcNewMessages->scaleX(), 1);
    GenButView *refresh = section->refreshButton();
    // The notice sits at the middle of the refresh button, rounded to a whole number: a width of
    // 35 would give 18 and one of 34 gives 17.
    EXPECT_EQ(section->mcNewMessages->pos(),
              QPointF(refresh->x() + std::floor(refresh->curWidth() / 2 + 0.5), refresh->y() + 4));
    shot("Mailbox-notice");
    // The tap lands 35 above the notice's origin, which is on the notice and clear of the refresh
    // button, so a reload could not come from the button itself.
    click(section->mcNewMessages->localToGlobal({0, -35}));
    advance(mailboxStyle().noticeOutMs + 50);
    EXPECT_FALSE(section->isNoticeShown());
    EXPECT_EQ(section->mcNewMessages->alpha(), 0);
    EXPECT_EQ(lists(BOX), 1); // a tap only hides it
}

TEST_F(MailboxViewTest, TheTouchGridHoldsStillWhileAFloatingCardIsDragged)
{
    // Forty rows of 34 make 1360 of content, enough for a drag of 200 to move.
    sim.web().fillMailbox(BOX, 40);
    start();
    open();
    ASSERT_EQ(shownIds().size(), 40);
    DataGridView *g = touch();
    // Returns how far the content moved, negative when it went up. Ten moves of 20, 16 ms apart,
    // make a steady upward drag, and the 2000 ms after it let any further gliding come to rest
    // before measuring.
    const auto drag = [&] {
        const qreal before = g->scroller()->mcContent->y();
        const QPointF from = g->localToGlobal({300, 300});
        press(from);
        for (int i = 1; i <= 10; ++i) {
            advance(16);
            move(from - QPointF(0, 20 * i));
        }
        release(from - QPointF(0, 200));
        advance(2000);
        return g->scroller()->mcContent->y() - before;
    };
    MainDispatcher::dispatchEvent(MainEvent(MainEvent::DRAG_WINDOW_START));
    EXPECT_EQ(drag(), 0);
    MainDispatcher::dispatchEvent(MainEvent(MainEvent::DRAG_WINDOW_STOP));
    // The same gesture scrolls once the card is dropped. Without this the 0 above could mean that
    // the drag does not reach the grid at all.
    EXPECT_LT(drag(), -100);
}

TEST_F(MailboxViewTest, DesktopMenuCommandsRunAsTheirButtons)
{
    start();
    open();
    // This one selected row serves every command below, hence the single entry in items.
    tapRow(0);
    const struct {
        QString label;
        QString event;
        QString action;
    } cases[] = {
        {MenuData::MB_READ, MainEvent::MESSAGE_CHANGE_REQUEST, MailboxMessageData::ACTION_READ},
        {MenuData::MB_UNREAD, MainEvent::MESSAGE_CHANGE_REQUEST, MailboxMessageData::ACTION_UNREAD},
        {MenuData::MB_DELETE, MainEvent::MESSAGE_CHANGE_REQUEST, MailboxMessageData::ACTION_DELETE},
        {MenuData::MB_UNDELETE, MainEvent::MESSAGE_CHANGE_REQUEST, MailboxMessageData::ACTION_UNDELETE},
        {MenuData::MB_OPEN, MainEvent::MESSAGE_SHOW, {}},
        {MenuData::MB_FORWARD, MainEvent::MESSAGE_SHOW, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        const int before = count(c.event);
        MainDispatcher::dispatchEvent(
            MainEvent(MainEvent::MENU_SELECT_MAILBOX, nullptr, {{"label", c.label}}));
        // Checked straight after the dispatch with no waiting: the command has to send its event
        // at once, as the request and not as the service's answer.
        ASSERT_EQ(count(c.event), before + 1);
        // OPEN and FORWARD send MESSAGE_SHOW, which has no action to compare.
        if (!c.action.isEmpty()) {
            EXPECT_EQ(last(c.event).value("action").toString(), c.action);
            EXPECT_EQ(last(c.event).value("dnis").toString(), BOX);
            EXPECT_EQ(last(c.event).value("items").toList().size(), 1);
        }
    }
    // Kept out of the table because it sends none of the counted events; like the EMPTY button, it
    // first asks for confirmation.
    MainDispatcher::dispatchEvent(
        MainEvent(MainEvent::MENU_SELECT_MAILBOX, nullptr, {{"label", MenuData::MB_PURGE}}));
    EXPECT_TRUE(section->isConfirmOpen());
}

TEST_F(MailboxViewTest, SetCidRingAsksForAFileOnceAndStoresItForTheSelectedCaller)
{
    start();
    open();
    int asked = 0;
    MainDispatcher::addEventListener(MainEvent::GET_FILE_MP3_REQUEST, [&](const BasicEvent &) { ++asked; });
    // Plays the part of the file chooser: an address for a chosen file, an empty one when the
    // person chose nothing.
    const auto answer = [](const QString &url) {
        MainDispatcher::dispatchEvent(MainEvent(MainEvent::GET_FILE_MP3_RESPONSE, nullptr, {{"url", url}}));
    };
    const auto menu = [] {
        MainDispatcher::dispatchEvent(
            MainEvent(MainEvent::MENU_SELECT_MAILBOX, nullptr, {{"label", MenuData::MB_SETCIDRING}}));
    };
    menu(); // nothing selected: no request
    EXPECT_EQ(asked, 0);
    tapRow(2); // 17, from 55517
    menu();
    EXPECT_EQ(asked, 1);
    // An empty answer ends the question. Nothing is stored and the section stops listening, so the
    // address that follows without a new question is ignored.
    answer({}); // nothing chosen
    EXPECT_TRUE(store->dataRingtoneLog().isEmpty());
    answer("file:///tones/a.mp3"); // no longer listened to
    EXPECT_TRUE(store->dataRingtoneLog().isEmpty());
    menu();
    answer("file:///tones/b.mp3");
    ASSERT_EQ(store->dataRingtoneLog().size(), 1);
    // The number is that of the selected row's caller, 17 from 55517, and the ringtone is the file
    // from the second question.
    EXPECT_EQ(store->dataRingtoneLog().first().toMap().value("number").toString(), "55517");
    EXPECT_EQ(store->dataRingtoneLog().first().toMap().value("ringtone").toString(), "file:///tones/b.mp3");

    // A question still open when the section is released leaves nothing listening.
    menu();
    EXPECT_EQ(asked, 3);
    // The dispatcher is shared and outlives the section, so a listener left behind would be called
    // for a section already released.
    section->clear();
    EXPECT_FALSE(MainDispatcher::hasEventListener(MainEvent::GET_FILE_MP3_RESPONSE));
}
