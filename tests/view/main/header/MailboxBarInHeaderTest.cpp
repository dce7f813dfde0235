// The message bar and its hint inside the real main header, fed by the mailbox section's bus events: the
// first load of a run with the hint's moments, the kind each recount action shows, and a load without
// counts.

#include "HeaderTestSupport.h"

#include "view/main/header/MainHeaderInstruView.h"
#include "view/main/header/MainHeaderMessageBarView.h"
#include "view/main/header/MainHeaderMessageCountView.h"

namespace {
QVariantMap msgInfo()
{
    return {{"quota_usage", "5242880"}, {"quota_limit", "104857600"}, {"new_voicemails", "2"},
            {"new_sms", "1"},           {"old_voicemails", "7"},      {"old_faxes", "3"},
            {"deleted_callrecs", "4"}};
}

QVariantMap counts(int vm, int sms, int rec, int fax)
{
    return {{"vm", vm}, {"sms", sms}, {"rec", rec}, {"fax", fax}};
}

class MailboxBarInHeaderTest : public HeaderFixture {
protected:
    void SetUp() override
    {
        HeaderFixture::SetUp();
        makeStore({"Office"}, {0}, {0});
        build();
        setupComplete();
        bar = header->mcMessageBar;
        hint = header->mcInstru;
        ASSERT_TRUE(bar);
        ASSERT_TRUE(hint);
        start = clock().nowMs();
    }
    void send(const QString &type, const QVariantMap &details = {})
    {
        MainDispatcher::dispatchEvent(MainEvent(type, nullptr, details));
    }
    void load() { send(MainEvent::MAILBOX_LOAD_COMPLETE, {{"msg_info", msgInfo()}}); }
    void at(qint64 ms) { advance(start + ms - clock().nowMs()); }

    MainHeaderMessageBarView *bar = nullptr;
    MainHeaderInstruView *hint = nullptr;
    qint64 start = 0;
};
} // namespace

TEST_F(MailboxBarInHeaderTest, FirstLoadBringsTheBarInAndTheHintOnce)
{
    load();
    EXPECT_TRUE(bar->isPopulated());
    EXPECT_EQ(bar->txtLabel->text(), "5% of 100MB used");
    at(2450);
    EXPECT_FALSE(hint->isVisible());
    at(2550); // the bar is in, the gauge fills and the hint fades in
    EXPECT_EQ(bar->mcInside->pos(), QPointF(-700, 0));
    EXPECT_TRUE(hint->isVisible());
    EXPECT_GT(hint->alpha(), 0);
    at(3600);
    EXPECT_DOUBLE_EQ(bar->mcMask->scaleX(), 0.05);
    EXPECT_TRUE(windowMatchesRender());
    shot("MessageBar-in-header");
    at(5050);
    EXPECT_EQ(bar->currentKind(), 1);
    at(7200);
    EXPECT_EQ(hint->tripCount(), 1);
    EXPECT_EQ(hint->alpha(), 1);
    at(7450); // the two trips are done and the hint fades (gone at 7.8)
    EXPECT_EQ(hint->tripCount(), 2);
    EXPECT_LT(hint->alpha(), 1);
    EXPECT_EQ(bar->currentKind(), 1);
    at(7550);
    EXPECT_EQ(bar->currentKind(), 2);
    at(7950);
    EXPECT_FALSE(hint->isVisible());
    at(10050);
    EXPECT_EQ(bar->currentKind(), 0);
    EXPECT_FALSE(bar->isAutoCycle());

    // The account changes: out of sight until the next load, which shows no hint again.
    send(MainEvent::ACCOUNT_CHANGED);
    at(11100);
    EXPECT_EQ(bar->mcInside->y(), -28);
    EXPECT_FALSE(bar->isPopulated());
    load();
    at(14000);
    EXPECT_EQ(bar->mcInside->pos(), QPointF(-700, 0));
    EXPECT_FALSE(hint->isVisible());
}

TEST_F(MailboxBarInHeaderTest, EachRecountActionShowsItsKind)
{
    MainData::ANIMATE = false;
    load();
    struct Case {
        QString action;
        int kind; // -1: the shown kind stays
    };
    const Case cases[] = {{"DELETE_V2", 2},      {"MARK_AS_READ", 1},    {"UNDELETE_V2", -1},
                          {"MARK_AS_UNREAD", 0}, {"SOMETHING_ELSE", -1}, {"", -1}};
    int n = 0;
    for (const Case &c : cases) {
        ++n;
        const int before = bar->currentKind();
        send(MainEvent::MAILBOX_RECOUNT, {{"action", c.action},
                                          {"typeNew", counts(n, 0, 0, 0)},
                                          {"typeOld", counts(0, 2 * n, 0, 0)},
                                          {"typeDel", counts(0, 0, 0, 3 * n)}});
        const int kind = c.kind < 0 ? before : c.kind;
        EXPECT_EQ(bar->currentKind(), kind) << qPrintable(c.action);
        EXPECT_EQ(bar->mcNew->countVM(), n) << qPrintable(c.action);
        EXPECT_EQ(bar->mcOld->countSMS(), 2 * n) << qPrintable(c.action);
        EXPECT_EQ(bar->mcDel->countFax(), 3 * n) << qPrintable(c.action);
        const char *words[] = {"NEW", "OLD", "DELETED"};
        EXPECT_EQ(bar->txtMessages->text(), QString("%1 %2 MESSAGES").arg((kind + 1) * n).arg(words[kind]))
            << qPrintable(c.action);
        // The quota is left as it was.
        EXPECT_EQ(bar->txtLabel->text(), "5% of 100MB used");
    }
}

TEST_F(MailboxBarInHeaderTest, ALoadWithoutCountsChangesNothing)
{
    send(MainEvent::MAILBOX_LOAD_COMPLETE, {{"msg_list", QVariantList{}}});
    at(6000);
    EXPECT_FALSE(bar->isPopulated());
    EXPECT_EQ(bar->mcInside->y(), -28);
    EXPECT_FALSE(hint->isVisible());
    EXPECT_TRUE(bar->isAutoCycle());
    // The first real load still brings the hint.
    load();
    at(8600);
    EXPECT_TRUE(hint->isVisible());
}
