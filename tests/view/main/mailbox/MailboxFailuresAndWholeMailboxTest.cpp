// The mailbox section where a list fails or the rows shown are not the whole mailbox, on the mobile surface
// with window-system events on the manual clock against the simulated web service: the loading globe's
// caption after a failed list, the cover of every filter without rows, EMPTY under a filter that hides the
// deleted rows, and answers that arrive after the account changed.
#include "view/main/mailbox/MailboxSectionFixture.h"

#include "assets/style/MailboxStyle.h"
#include "assets/style/MobileWindowStyle.h"
#include "data/MailboxMessageData.h"
#include "data/MainData.h"
#include "data/ThemeData.h"
#include "event/MainEvent.h"
#include "model/AssetModel.h"
#include "model/ThemeModel.h"
#include "platform/display/TextNode.h"
#include "support/CtisimHarness.h"
#include "support/EventLoopWait.h"
#include "view/main/mailbox/MailboxRequest.h"
#include "view/main/mailbox/MailboxView.h"
#include "view/widget/DataGridView.h"
#include "view/widget/DropDownItemView.h"
#include "view/widget/GenButView.h"
#include "view/widget/ItemClasses.h"
#include "view/widget/SectionPreloaderView.h"

namespace {

const QString BOX = QStringLiteral("5550100");
const QString OTHER = QStringLiteral("5550200");
const QString PASSWORD = QStringLiteral("s3cr&t+pw");

using Item = QMap<QString, QString>;

Item message(const QString &id, const QString &kind, const QString &date, const QString &deleted = {})
{
    return {{"domainid", id},     {"msgtype", kind},         {"msgdate", date},    {"new", ""},
            {"deleted", deleted}, {"msgsource", "555" + id}, {"called_dnis", BOX}, {"msgsize", "00%3A42"}};
}

class MailboxFailuresAndWholeMailboxTest : public MailboxSectionFixture {
protected:
    void SetUp() override
    {
        SurfaceFixture::SetUp();
        ItemClasses::registerAll();
        ThemeModel::getInstance().initialize();
        AssetModel::getInstance().initialize();
        keptTheme = ThemeData::ZDRV_THEME;
        ThemeData::ZDRV_THEME = true; // the globe, which carries a caption
        MainData::MOBILE = true;
        QString error;
        ASSERT_TRUE(sim.start({}, &error)) << error.toStdString();
        MainData::applyConfig(sim.config());
        // Deleted rows of two kinds around one fax.
        sim.web().setMailbox(BOX, {message("17", "VOICEMAIL", "03/05/14+01:07:09PM", "D"),
                                   message("43", "FAX", "03/06/14+10:00:00AM"),
                                   message("44", "CALLREC", "03/01/14+08:00:00AM", "D")});
        // The other account has a deleted row too, which only its own EMPTY may take.
        sim.web().setMailbox(OTHER, {message("90", "SMS", "02/02/14+02:00:00PM"),
                                     message("91", "VOICEMAIL", "02/01/14+02:00:00PM", "D")});

        SaveData::BaseData data;
        for (const QString &number : {BOX, OTHER})
            data.accounts << std::make_shared<QVariantMap>(
                QVariantMap{{"nickname", "Line " + number},
                            {"username", number},
                            {"password", PASSWORD},
                            {"ringtone", "DEFAULT"},
                            {"isSelected", number == BOX ? "true" : "false"}});
        store->updateBaseData(data);
        for (const auto &account : store->classAccounts())
            account->setLoggedIn(true);
        MainDispatcher::addEventListener(MainEvent::MESSAGE_REMOVE_DELETED,
                                         [this](const BasicEvent &e) { removed << e.details(); });

        build();
        surface->intro({});
        advance(mobileWindowStyle().slideInMs + 100);
        section =
            qobject_cast<MailboxView *>(surface->contentFrame()->sections().value(MainData::MAIN_MAILBOX));
        ASSERT_TRUE(section);
    }
    void TearDown() override
    {
        surface.reset();
        flushDeletes();
        ThemeData::ZDRV_THEME = keptTheme;
        SurfaceFixture::TearDown();
    }

    int expunges() { return int(actions(QStringLiteral("EXPUNGE")).size()); }
    // EMPTY, then the overlay's EMPTY.
    void empty()
    {
        ASSERT_TRUE(section->emptyButton()->isEnabled());
        clickOn(section->emptyButton());
        advance(mailboxStyle().overlayFadeMs + 50);
        ASSERT_TRUE(section->isConfirmOpen());
        clickOn(section->confirmEmptyButton());
        advance(0);
    }
    QStringList ids(const GridRows &rows) const
    {
        QStringList out;
        for (const GridRow &row : rows)
            out << row->value("mbdata").value<std::shared_ptr<MailboxMessageData>>()->domainid();
        return out;
    }
    // The rows the touch grid shows, in order.
    GridRows shown() const
    {
        auto *g = dynamic_cast<DataGridView *>(section->grid());
        return g ? g->shownRows() : GridRows();
    }
    // Runs the clock until the overlay closes after an answer on the event loop.
    bool overlayCloses()
    {
        return waitUntil([&] {
            advance(100);
            return !section->isConfirmOpen();
        });
    }
    QString caption() const
    {
        auto *globe = dynamic_cast<SectionPreloaderView *>(section->preloader());
        return globe && globe->label() ? globe->label()->text() : QStringLiteral("<no globe>");
    }

    bool keptTheme = false;
    QList<QVariantMap> removed;
};

} // namespace

TEST_F(MailboxFailuresAndWholeMailboxTest, AFailedListShowsErrorLoadingOnTheGlobeUntilTheNextIntroLoads)
{
    const struct {
        QString answer;
        qint64 waitMs; // on the clock before the failure is known
    } cases[] = {
        {CtiAccountScript::HTTP_ERROR, 0},
        {CtiAccountScript::SILENT, MailboxRequest::ANSWER_TIMEOUT_MS},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        CtiAccountScript script;
        script.mailList = c.answer;
        sim.web().setAccountScript(BOX, script);
        const int before = lists(BOX);
        clickTab(MainData::MAIN_MAILBOX);
        ASSERT_TRUE(waitUntil([&] { return lists(BOX) == before + 1; }));
        if (c.waitMs) {
            advance(c.waitMs - 1000);
            QCoreApplication::processEvents();
            // A second before the limit: still asking, and saying so.
            EXPECT_TRUE(section->isListOut());
            EXPECT_TRUE(section->isLoading());
            EXPECT_EQ(caption(), "Mailbox Loading...");
            advance(1000);
        }
        arrive();
        EXPECT_EQ(caption(), "ERROR LOADING");
        EXPECT_TRUE(section->preloader()->node()->isVisible());
        EXPECT_FALSE(section->isLoading());
        EXPECT_FALSE(section->isLoaded());
        EXPECT_FALSE(section->isCoverIn());
        EXPECT_EQ(section->container()->alpha(), 0);
        // A failure is where a loader would name its address: the password stays out of the log.
        for (const QString &line : std::as_const(MainData::LOG)) {
            EXPECT_FALSE(line.contains("s3cr")) << line.toStdString();
            EXPECT_FALSE(line.contains("mail_frontend")) << line.toStdString();
        }
        if (c.answer == CtiAccountScript::HTTP_ERROR)
            shot("Mailbox-error-loading-globe");
        clickTab(MainData::MAIN_ABOUT);
    }
    // The next intro asks again: the caption goes and the list shows.
    sim.web().setAccountScript(BOX, {});
    clickTab(MainData::MAIN_MAILBOX);
    EXPECT_NE(caption(), "ERROR LOADING");
    arrive();
    EXPECT_EQ(caption(), "Mailbox Loaded!");
    EXPECT_TRUE(section->isLoaded());
    EXPECT_EQ(section->gridData().size(), 3);
    EXPECT_EQ(section->container()->alpha(), 1);
}

TEST_F(MailboxFailuresAndWholeMailboxTest, EmptyUnderAFilterThatHidesTheDeletedRowsEmptiesTheWholeMailbox)
{
    clickTab(MainData::MAIN_MAILBOX);
    arrive();
    chooseFilter(2); // Fax: only the fax, which is not deleted
    ASSERT_EQ(ids(shown()), QStringList({"43"}));
    EXPECT_TRUE(section->emptyButton()->isEnabled()); // deleted rows elsewhere in the mailbox
    empty();
    ASSERT_TRUE(waitUntil([&] { return removed.size() == 1; }));
    EXPECT_EQ(expunges(), 1);

    QVariantList gone = removed[0].value("deleted").toList();
    QStringList goneIds;
    for (const QVariant &row : gone)
        goneIds
            << row.value<GridRow>()->value("mbdata").value<std::shared_ptr<MailboxMessageData>>()->domainid();
    goneIds.sort();
    EXPECT_EQ(goneIds, QStringList({"17", "44"}));
    EXPECT_EQ(ids(section->gridData()), QStringList({"43"}));
    EXPECT_EQ(ids(shown()), QStringList({"43"}));
    EXPECT_FALSE(section->isCoverIn());
    EXPECT_FALSE(section->emptyButton()->isEnabled());
    EXPECT_EQ(sim.web().mailbox(BOX).size(), 1);

    // Back to every kind: the deleted rows are gone from all of them.
    ASSERT_TRUE(overlayCloses());
    advance(mailboxStyle().overlayCloseMs + 50);
    chooseFilter(0);
    EXPECT_EQ(ids(shown()), QStringList({"43"}));
}

TEST_F(MailboxFailuresAndWholeMailboxTest, AnExpungeAnsweredAfterTheAccountChangedLeavesTheNewRowsAlone)
{
    clickTab(MainData::MAIN_MAILBOX);
    arrive();
    CtiAccountScript slow;
    slow.mailExpungeDelayMs = 1000;
    sim.web().setAccountScript(BOX, slow);
    empty();
    ASSERT_TRUE(waitUntil([&] { return expunges() == 1; }));

    // The account changes while the EXPUNGE is out: the other account's rows come.
    const auto box = store->selectedAccount();
    store->setSelectedAccount(store->getAccountFromUsername(OTHER));
    box->setIsMailboxLoaded(false);
    MainDispatcher::dispatchEvent(MainEvent(MainEvent::ACCOUNT_CHANGED));
    arrive();
    ASSERT_EQ(ids(section->gridData()), QStringList({"90", "91"}));

    // BOX's answer comes: nothing of the shown rows goes and no list follows for either account.
    ASSERT_TRUE(overlayCloses());
    advance(mailboxStyle().overlayCloseMs + 50);
    QCoreApplication::processEvents();
    EXPECT_TRUE(removed.isEmpty());
    EXPECT_EQ(ids(section->gridData()), QStringList({"90", "91"}));
    EXPECT_EQ(lists(BOX), 1);
    EXPECT_EQ(lists(OTHER), 1);
    EXPECT_EQ(section->mcConfirm->alpha(), 0);
    EXPECT_EQ(sim.web().mailbox(BOX).size(), 1); // the service did empty BOX
}

TEST_F(MailboxFailuresAndWholeMailboxTest, AListOfTheFormerAccountArrivingAfterASwitchWhileShownIsIgnored)
{
    CtiAccountScript slow;
    slow.mailListDelayMs = 1000;
    sim.web().setAccountScript(BOX, slow);
    clickTab(MainData::MAIN_MAILBOX);
    ASSERT_TRUE(waitUntil([&] { return lists(BOX) == 1; }));

    // The switch reloads at once for the other account; BOX's answer is still waiting on the clock.
    const auto box = store->selectedAccount();
    const auto other = store->getAccountFromUsername(OTHER);
    store->setSelectedAccount(other);
    box->setIsMailboxLoaded(false);
    MainDispatcher::dispatchEvent(MainEvent(MainEvent::ACCOUNT_CHANGED));
    arrive();
    EXPECT_EQ(lists(OTHER), 1);
    ASSERT_EQ(ids(shown()), QStringList({"90", "91"}));

    advance(1000); // BOX's answer time
    QCoreApplication::processEvents();
    advance(3000);
    EXPECT_EQ(ids(shown()), QStringList({"90", "91"}));
    EXPECT_EQ(section->account(), other);
    EXPECT_TRUE(other->isMailboxLoaded());
    EXPECT_FALSE(box->isMailboxLoaded());
}

TEST_F(MailboxFailuresAndWholeMailboxTest, EveryFilterWithoutRowsShowsItsOwnCover)
{
    sim.web().setMailbox(BOX, {message("45", "SMS", "03/04/14+11:30:00PM", "D")});
    clickTab(MainData::MAIN_MAILBOX);
    arrive();
    const auto coverText = [&] { return section->isCoverIn() ? section->txtCoverDesc->text() : QString(); };
    const struct {
        int index;
        QString cover; // empty: the SMS shows
    } cases[] = {
        {1, "YOU HAVE NO VOICEMAIL MESSAGES"},
        {2, "YOU HAVE NO FAX MESSAGES"},
        {3, {}},
        {4, "YOU HAVE NO RECORDINGS"},
        {5, "YOU HAVE NO INBOUND RECORDINGS"},
        {6, "YOU HAVE NO OUTBOUND RECORDINGS"},
        {7, "YOU HAVE NO CONFERENCE RECORDINGS"},
        {0, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.index);
        chooseFilter(c.index);
        EXPECT_EQ(coverText(), c.cover);
        EXPECT_EQ(section->mcCover->alpha(), c.cover.isEmpty() ? 0 : 1);
        EXPECT_EQ(ids(shown()), c.cover.isEmpty() ? QStringList({"45"}) : QStringList());
    }
    // Emptied under "All Messages": the filter's own text, not the empty mailbox's.
    empty();
    ASSERT_TRUE(waitUntil([&] { return removed.size() == 1; }));
    advance(600);
    EXPECT_EQ(coverText(), "YOU HAVE NO MESSAGES");
    EXPECT_EQ(section->mcCover->alpha(), 1);
    ASSERT_TRUE(overlayCloses());
    advance(mailboxStyle().overlayCloseMs + 50);
    chooseFilter(3);
    EXPECT_EQ(coverText(), "YOU HAVE NO SMS MESSAGES");
}
