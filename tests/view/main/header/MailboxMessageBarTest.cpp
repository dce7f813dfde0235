// The mailbox message bar at the right edge of a header band in the real window, on the manual clock: the
// first load's slide, gauge and auto-cycle, the quota text, taps on the bar and its icons, the icons'
// tooltips, the mini layout, recounts, the way out, and what clear() leaves.

#include "assets/style/MessageBarStyle.h"
#include "assets/style/MessageCountStyle.h"
#include "data/MainData.h"
#include "data/ThemeData.h"
#include "dispatcher/MainDispatcher.h"
#include "event/WindowEvent.h"
#include "platform/anim/Tween.h"
#include "support/DisplayFixture.h"
#include "view/main/header/MainHeaderMessageBarView.h"
#include "view/main/header/MainHeaderMessageCountView.h"

#include <QPointer>

namespace {
// Pixels of img within tol of colour in every channel.
int pixelsNear(const QImage &img, QColor colour, int tol = 40)
{
    int n = 0;
    const QImage im = img.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x) {
            const QColor c = im.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) <= tol && std::abs(c.green() - colour.green()) <= tol &&
                std::abs(c.blue() - colour.blue()) <= tol)
                ++n;
        }
    return n;
}

QVariantMap record(qint64 used, qint64 limit)
{
    return {{"quota_usage", QString::number(used)},
            {"quota_limit", QString::number(limit)},
            {"new_voicemails", "3"},
            {"new_callrecs", "1"},
            {"new_sms", "2"},
            {"new_faxes", "4"},
            {"old_voicemails", "10"},
            {"old_callrecs", "20"},
            {"old_sms", "30"},
            {"old_faxes", "40"},
            {"deleted_voicemails", "5"},
            {"deleted_callrecs", ""},
            {"deleted_sms", "x"}};
}

QVariantMap counts(int vm, int sms, int rec, int fax)
{
    return {{"vm", vm}, {"sms", sms}, {"rec", rec}, {"fax", fax}};
}

class MailboxMessageBarTest : public DisplayFixture {
protected:
    QSize stageSize() const override { return {1024, 768}; }

    void SetUp() override
    {
        DisplayFixture::SetUp();
        ThemeData::COLOR_TEXT_HIGHLIGHT_HEX = QStringLiteral("#ff00ff");
        header = display_test::box("header", {0, 0, 1024, 140}, root(), 0x28323F);
        makeBar();
        MainDispatcher::addEventListener(WindowEvent::TOOL_TIP_SHOW, [this](const BasicEvent &e) {
            EXPECT_EQ(e.origin(), bar);
            tips << e.detail("msg").toString();
        });
        MainDispatcher::addEventListener(WindowEvent::TOOL_TIP_HIDE,
                                         [this](const BasicEvent &) { tips << "hide"; });
    }
    void TearDown() override
    {
        delete bar;
        DisplayFixture::TearDown();
    }
    void makeBar()
    {
        delete bar;
        bar = new MainHeaderMessageBarView(header);
        bar->setPos(1024, 106); // the header's right edge, normal layout
        bar->initialize();
    }
    DisplayNode *strip() const { return bar->mcInside; }
    qreal gauge() const { return bar->mcMask->scaleX(); }
    // Bars of a count view all at one vertical scale.
    static qreal opened(const MainHeaderMessageCountView *v)
    {
        const qreal s = v->mc1->scaleY();
        for (const DisplayNode *b : {v->mc2.data(), v->mc3.data(), v->mc4.data()})
            EXPECT_DOUBLE_EQ(b->scaleY(), s);
        return s;
    }
    // Advances to an absolute time since the test's zero.
    void at(qint64 ms)
    {
        ASSERT_GE(ms, now);
        advance(ms - now);
        now = ms;
    }

    DisplayNode *header = nullptr;
    QPointer<MainHeaderMessageBarView> bar;
    QStringList tips;
    qint64 now = 0;
};
} // namespace

TEST_F(MailboxMessageBarTest, StartsOutOfSightShowingNoNewMessages)
{
    const MessageBarStyle &st = messageBarStyle();
    EXPECT_EQ(st.hiddenY, -28);
    EXPECT_EQ(st.slideNormal, -700);
    EXPECT_EQ(st.slideMini, -910);
    EXPECT_EQ(st.raiseMs, 500);
    EXPECT_EQ(st.slideInMs, 2000);
    EXPECT_EQ(st.gaugeMs, 1000);
    EXPECT_EQ(st.autoStepMs, 2500);
    EXPECT_EQ(st.outroMs, 1000);
    EXPECT_EQ(st.miniSlideMs, 1000);
    EXPECT_EQ(messageCountStyle().dropY, 21);

    EXPECT_EQ(strip()->pos(), QPointF(0, -28));
    EXPECT_TRUE(strip()->cacheAsBitmap());
    EXPECT_EQ(gauge(), 0);
    EXPECT_EQ(bar->txtLabel->text(), "");
    EXPECT_EQ(bar->slideTarget(), -700);
    EXPECT_EQ(bar->currentKind(), 0);
    EXPECT_FALSE(bar->isPopulated());
    EXPECT_TRUE(bar->isAutoCycle());
    EXPECT_EQ(bar->txtMessages->text(), "0 NEW MESSAGES");
    const struct {
        MainHeaderMessageCountView *view;
        const char *type, *hex;
    } kinds[] = {
        {bar->mcNew, "new", "#09e813"}, {bar->mcOld, "old", "#f1861a"}, {bar->mcDel, "del", "#ec1926"}};
    for (const auto &k : kinds) {
        EXPECT_EQ(k.view->kindType(), k.type);
        EXPECT_EQ(k.view->hex(), k.hex);
        EXPECT_EQ(k.view->part("mcLook")->currentFrameLabel(), k.type);
        EXPECT_EQ(k.view->countTotal(), 0);
    }
    advance(1100);
    EXPECT_EQ(opened(bar->mcNew), 1);
    EXPECT_EQ(opened(bar->mcOld), 0);
    EXPECT_EQ(opened(bar->mcDel), 0);
    // Nothing of it shows in the header band.
    const QImage band = grabWindow().copy(0, 100, 1024, 40);
    EXPECT_EQ(pixelsNear(band, QColor(0x28323F), 0), 1024 * 40);
}

// The timeline of the first mailbox load of a run, animation on. Each step is frame-quantised, so the
// checks stand a little before and after the timeline's moments.
TEST_F(MailboxMessageBarTest, FirstLoadSlidesInFillsTheGaugeAndCyclesOnce)
{
    bar->populate(record(5242880, 104857600));
    EXPECT_TRUE(bar->isPopulated());
    EXPECT_EQ(bar->txtLabel->text(), "5% of 100MB used");

    at(250); // raising to where it already is
    EXPECT_EQ(strip()->pos(), QPointF(0, -28));
    at(540); // dropped at the right edge and sliding in
    EXPECT_EQ(strip()->y(), 0);
    EXPECT_LT(strip()->x(), 0);
    EXPECT_GT(strip()->x(), -700);
    EXPECT_EQ(gauge(), 0);
    at(1500);
    EXPECT_GT(strip()->x(), -700);
    EXPECT_TRUE(windowMatchesRender());
    shot("MessageBar-sliding");
    at(2450);
    EXPECT_FALSE(bar->isAutoStepPending());
    at(2550); // the slide ended, the gauge fills, the first step is armed
    EXPECT_EQ(strip()->x(), -700);
    EXPECT_TRUE(bar->isAutoStepPending());
    EXPECT_LT(gauge(), 0.05);
    at(3000);
    EXPECT_GT(gauge(), 0);
    EXPECT_LT(gauge(), 0.05);
    at(3560);
    EXPECT_DOUBLE_EQ(gauge(), 0.05);
    EXPECT_TRUE(windowMatchesRender());

    struct Step {
        qint64 before, after;
        int kind;
        const char *line;
    };
    const Step steps[] = {{4950, 5050, 1, "100 OLD MESSAGES"},
                          {7450, 7550, 2, "5 DELETED MESSAGES"},
                          {9950, 10050, 0, "10 NEW MESSAGES"}};
    int kind = 0;
    for (const Step &s : steps) {
        at(s.before);
        EXPECT_EQ(bar->currentKind(), kind) << s.line;
        at(s.after);
        EXPECT_EQ(bar->currentKind(), s.kind) << s.line;
        EXPECT_EQ(bar->txtMessages->text(), s.line);
        kind = s.kind;
    }
    EXPECT_FALSE(bar->isAutoCycle());
    EXPECT_FALSE(bar->isAutoStepPending());
    EXPECT_EQ(bar->autoSteps(), 3);
    at(20000);
    EXPECT_EQ(bar->currentKind(), 0);

    // A later load comes in again from the edge and fills the gauge from 0, but steps no more.
    bar->populate(record(3500000, 52428800));
    EXPECT_EQ(gauge(), 0);
    at(20250);
    EXPECT_LT(strip()->y(), 0); // raised again
    at(20540);
    EXPECT_EQ(strip()->y(), 0);
    EXPECT_GT(strip()->x(), -700);
    at(23600);
    EXPECT_EQ(strip()->x(), -700);
    EXPECT_DOUBLE_EQ(gauge(), 0.07);
    EXPECT_FALSE(bar->isAutoStepPending());
    at(30000);
    EXPECT_EQ(bar->currentKind(), 0);
    EXPECT_EQ(Tween::activeCount(), 0);
}

TEST_F(MailboxMessageBarTest, TheShownKindRollsItsNumbersInAndTheOldOnesAway)
{
    bar->populate(record(0, 104857600));
    at(3600);
    EXPECT_EQ(bar->mcNew->txtC->text(), "3");
    EXPECT_EQ(bar->mcNew->txtR->text(), "1");
    EXPECT_EQ(bar->mcNew->txtS->text(), "2");
    EXPECT_EQ(bar->mcNew->txtF->text(), "4");
    EXPECT_TRUE(windowMatchesRender());
    shot("MessageBar-new");
    at(5550); // half a second into the roll to OLD
    const qreal out = opened(bar->mcNew), in = opened(bar->mcOld);
    EXPECT_GT(out, 0);
    EXPECT_LT(out, 1);
    EXPECT_GT(bar->mcNew->mc1->y(), 0); // rolling away downwards
    EXPECT_LT(bar->mcNew->mc1->y(), 21);
    EXPECT_GT(in, 0);
    EXPECT_LT(in, 1);
    EXPECT_EQ(bar->mcOld->mc1->y(), 0);
    // The strip's cached picture follows the roll inside it.
    EXPECT_TRUE(windowMatchesRender());
    shot("MessageBar-rolling");
    at(6100);
    EXPECT_EQ(opened(bar->mcNew), 0);
    EXPECT_EQ(bar->mcNew->mc4->y(), 21);
    EXPECT_EQ(opened(bar->mcOld), 1);
    // Each kind's line is in its own colour, and the old kind's colour is gone.
    const QImage line = display_test::renderState(bar->txtMessages, QColor(0x151B23), 0);
    EXPECT_GT(pixelsNear(line, QColor("#f1861a")), 10);
    EXPECT_EQ(pixelsNear(line, QColor("#09e813")), 0);
    shot("MessageBar-old");
}

TEST_F(MailboxMessageBarTest, QuotaTextAndGaugeFollowTheRecord)
{
    MainData::ANIMATE = false;
    struct Case {
        QVariantMap info;
        qreal used, total, share;
        const char *text;
    };
    const Case cases[] = {
        {{{"quota_usage", "5242880"}, {"quota_limit", "104857600"}}, 5, 100, 0.05, "5% of 100MB used"},
        {{{"quota_usage", "3500000"}, {"quota_limit", "52428800"}}, 3.34, 50, 0.07, "7% of 50MB used"},
        {{{"quota_usage", "13107200"}, {"quota_limit", "102400000"}},
         12.5,
         97.66,
         0.13,
         "13% of 97.66MB used"},
        // Nothing used, and half a cent of a share rounds up.
        {{{"quota_limit", "104857600"}}, 0, 100, 0, "0% of 100MB used"},
        {{{"quota_usage", "524288"}, {"quota_limit", "104857600"}}, 0.5, 100, 0.01, "1% of 100MB used"},
        // No usable limit: missing, empty, not a number, or below half a hundredth of a MB.
        {{{"quota_usage", "3500000"}}, 3.34, 0, 0, "3.34MB used"},
        {{{"quota_usage", "3500000"}, {"quota_limit", ""}}, 3.34, 0, 0, "3.34MB used"},
        {{{"quota_usage", "3500000"}, {"quota_limit", "lots"}}, 3.34, 0, 0, "3.34MB used"},
        {{{"quota_usage", "3500000"}, {"quota_limit", "5000"}}, 3.34, 0, 0, "3.34MB used"},
        // Over the limit the gauge stops at full; the text says how far over.
        {{{"quota_usage", "62914560"}, {"quota_limit", "52428800"}}, 60, 50, 1, "120% of 50MB used"},
        {{{"quota_usage", "-1048576"}, {"quota_limit", "52428800"}}, -1, 50, 0, "0% of 50MB used"},
    };
    for (const Case &c : cases) {
        bar->populate(c.info);
        EXPECT_DOUBLE_EQ(bar->usedMB(), c.used) << c.text;
        EXPECT_DOUBLE_EQ(bar->totalMB(), c.total) << c.text;
        EXPECT_DOUBLE_EQ(bar->share(), c.share) << c.text;
        EXPECT_DOUBLE_EQ(gauge(), c.share) << c.text;
        EXPECT_EQ(bar->txtLabel->text(), c.text);
    }
    // "of" and "used" are in the highlight colour.
    bar->populate({{"quota_usage", "5242880"}, {"quota_limit", "104857600"}});
    const QImage label = display_test::renderState(bar->txtLabel, QColor(0x151B23), 0);
    EXPECT_GT(pixelsNear(label, QColor("#ff00ff")), 10);
}

TEST_F(MailboxMessageBarTest, CountsTakeWholeNumbersAndZeroForTheRest)
{
    MainData::ANIMATE = false;
    bar->populate({{"new_voicemails", "7.9"},
                   {"new_callrecs", " 2 "},
                   {"new_sms", "-3"},
                   {"old_voicemails", "abc"},
                   {"old_faxes", "1e3"},
                   {"deleted_sms", "99999999999"},
                   {"deleted_faxes", ""}});
    EXPECT_EQ(bar->mcNew->countVM(), 7);
    EXPECT_EQ(bar->mcNew->countRecs(), 2);
    EXPECT_EQ(bar->mcNew->countSMS(), -3);
    EXPECT_EQ(bar->mcNew->countFax(), 0);
    EXPECT_EQ(bar->mcOld->countVM(), 0);
    EXPECT_EQ(bar->mcOld->countFax(), 1000);
    EXPECT_EQ(bar->mcDel->countSMS(), INT_MAX);
    EXPECT_EQ(bar->mcDel->countFax(), 0);
    EXPECT_EQ(bar->mcOld->txtF->text(), "1000");
    EXPECT_EQ(bar->txtMessages->text(), "6 NEW MESSAGES");
    // Counts at the limit add up without wrapping.
    bar->populate({{"deleted_voicemails", "99999999999"}, {"deleted_sms", "99999999999"}});
    bar->countShow(2);
    EXPECT_EQ(bar->txtMessages->text(), "4294967294 DELETED MESSAGES");
}

TEST_F(MailboxMessageBarTest, ATapEndsTheAutoCycleAndEveryHitAreaSteps)
{
    bar->populate(record(5242880, 104857600));
    at(3000);
    ASSERT_TRUE(bar->isAutoStepPending());
    EXPECT_TRUE(bar->mcHit->handCursor());
    clickOn(bar->mcHit);
    EXPECT_EQ(bar->currentKind(), 1);
    EXPECT_FALSE(bar->isAutoCycle());
    EXPECT_FALSE(bar->isAutoStepPending());
    at(15000);
    EXPECT_EQ(bar->currentKind(), 1); // no later auto step
    EXPECT_EQ(bar->autoSteps(), 0);

    // Every icon, the bar itself and the numbers on it step to the next kind, DELETED wrapping to NEW.
    int kind = 1;
    DisplayNode *number = bar->mcOld->txtS;
    for (DisplayNode *hit : {bar->mcVM.data(), bar->mcRec.data(), bar->mcSMS.data(), bar->mcFax.data(),
                             bar->mcHit.data(), number}) {
        EXPECT_EQ(hit->handCursor(), hit != number) << qPrintable(hit->name());
        clickOn(hit);
        kind = (kind + 1) % 3;
        EXPECT_EQ(bar->currentKind(), kind) << qPrintable(hit->name());
    }
    // A later load does not start the cycle again.
    bar->populate(record(5242880, 104857600));
    at(30000);
    EXPECT_EQ(bar->currentKind(), kind);
}

TEST_F(MailboxMessageBarTest, OnTheMobilePathAPressActsWhenReleasedInside)
{
    MainData::MOBILE = true;
    makeBar();
    MainData::ANIMATE = false;
    bar->populate(record(5242880, 104857600));
    EXPECT_TRUE(bar->isAutoStepPending());
    const QPointF fax = stagePosOf(bar->mcFax);
    press(fax);
    release(fax + QPointF(0, 60)); // off the bar: nothing
    EXPECT_EQ(bar->currentKind(), 0);
    EXPECT_TRUE(bar->isAutoCycle());
    press(fax);
    release(fax);
    EXPECT_EQ(bar->currentKind(), 1);
    EXPECT_FALSE(bar->isAutoCycle());
    EXPECT_FALSE(bar->isAutoStepPending());
}

TEST_F(MailboxMessageBarTest, IconsAskForTheirTooltips)
{
    bar->populate(record(0, 104857600));
    at(3000);
    const struct {
        DisplayNode *icon;
        const char *tip;
    } icons[] = {
        {bar->mcVM, "Voicemail"}, {bar->mcRec, "Call Recordings"}, {bar->mcSMS, "SMS"}, {bar->mcFax, "Fax"}};
    for (const auto &i : icons) {
        tips.clear();
        moveOn(i.icon);
        move(stagePosOf(bar->mcHit)); // the bar itself asks for none
        EXPECT_EQ(tips, (QStringList{i.tip, "hide"}));
    }
}

TEST_F(MailboxMessageBarTest, RecountsTakeEachCountFromItsOwnField)
{
    MainData::ANIMATE = false;
    bar->populate(record(5242880, 104857600));
    bar->countShow(2);
    bar->countUpdate({{"action", "DELETE_V2"},
                      {"typeNew", counts(1, 2, 3, 4)},
                      {"typeOld", counts(10, 20, 30, 40)},
                      {"typeDel", counts(100, 200, 300, 400)}});
    const struct {
        MainHeaderMessageCountView *view;
        int vm, sms, rec, fax;
    } rows[] = {{bar->mcNew, 1, 2, 3, 4}, {bar->mcOld, 10, 20, 30, 40}, {bar->mcDel, 100, 200, 300, 400}};
    for (const auto &r : rows) {
        EXPECT_EQ(r.view->countVM(), r.vm);
        EXPECT_EQ(r.view->countSMS(), r.sms);
        EXPECT_EQ(r.view->countRecs(), r.rec);
        EXPECT_EQ(r.view->countFax(), r.fax);
        EXPECT_EQ(r.view->txtC->text(), QString::number(r.vm));
        EXPECT_EQ(r.view->txtR->text(), QString::number(r.rec));
        EXPECT_EQ(r.view->txtS->text(), QString::number(r.sms));
        EXPECT_EQ(r.view->txtF->text(), QString::number(r.fax));
    }
    EXPECT_EQ(bar->txtMessages->text(), "1000 DELETED MESSAGES");
    // The quota stays.
    EXPECT_EQ(bar->txtLabel->text(), "5% of 100MB used");
    EXPECT_DOUBLE_EQ(gauge(), 0.05);
    // Out-of-range kinds are ignored.
    bar->countShow(3);
    bar->countShow(-1);
    EXPECT_EQ(bar->currentKind(), 2);
}

TEST_F(MailboxMessageBarTest, TheMiniLayoutMovesTheSlideTarget)
{
    // Not populated: only the target changes.
    bar->setMini(true);
    EXPECT_EQ(bar->slideTarget(), -910);
    EXPECT_FALSE(Tween::isTweening(strip()));
    bar->setMini(false);
    EXPECT_EQ(bar->slideTarget(), -700);

    bar->populate(record(5242880, 104857600));
    at(3600);
    ASSERT_EQ(strip()->x(), -700);
    bar->setMini(true);
    at(4100);
    EXPECT_LT(strip()->x(), -700);
    EXPECT_GT(strip()->x(), -910);
    at(4650);
    EXPECT_EQ(strip()->x(), -910);
    shot("MessageBar-mini");
    bar->setMini(true); // no change, no move
    EXPECT_FALSE(Tween::isTweening(strip()));
    bar->setMini(false);
    at(5700);
    EXPECT_EQ(strip()->x(), -700);

    // A switch during the first slide redirects it, and the gauge still fills after it.
    makeBar();
    bar->populate(record(5242880, 104857600));
    at(6500); // 0.8 s in: sliding
    bar->setMini(true);
    at(7550);
    EXPECT_EQ(strip()->x(), -910);
    at(8600);
    EXPECT_DOUBLE_EQ(gauge(), 0.05);
    EXPECT_TRUE(bar->isAutoStepPending());
}

TEST_F(MailboxMessageBarTest, OutroRaisesAPopulatedBarOnly)
{
    bar->outro(); // not populated: nothing
    EXPECT_FALSE(Tween::isTweening(strip()));
    EXPECT_EQ(strip()->pos(), QPointF(0, -28));

    bar->populate(record(5242880, 104857600));
    at(1000); // sliding in
    bar->outro();
    EXPECT_FALSE(bar->isPopulated());
    at(1500);
    EXPECT_LT(strip()->y(), 0);
    EXPECT_GT(strip()->y(), -28);
    at(2050);
    EXPECT_EQ(strip()->y(), -28);
    at(4000); // the slide was stopped: no gauge, no auto step
    EXPECT_EQ(gauge(), 0);
    EXPECT_FALSE(bar->isAutoStepPending());
    const qreal x = strip()->x();
    bar->outro(); // again: nothing more
    EXPECT_FALSE(Tween::isTweening(strip()));
    EXPECT_EQ(strip()->x(), x);
    EXPECT_EQ(bar->currentKind(), 0);
    clickOn(bar->mcHit); // where the raised strip lies, out of sight: nothing takes the tap
    EXPECT_EQ(bar->currentKind(), 0);
    const QImage band = grabWindow().copy(0, 100, 1024, 40);
    EXPECT_EQ(pixelsNear(band, QColor(0x28323F), 0), 1024 * 40);
}

TEST_F(MailboxMessageBarTest, WithoutAnimationEveryMoveIsImmediate)
{
    MainData::ANIMATE = false;
    makeBar();
    bar->populate(record(5242880, 104857600));
    EXPECT_EQ(strip()->pos(), QPointF(-700, 0));
    EXPECT_DOUBLE_EQ(gauge(), 0.05);
    EXPECT_EQ(opened(bar->mcNew), 1);
    EXPECT_EQ(Tween::activeCount(), 0);
    EXPECT_TRUE(windowMatchesRender());
    clickOn(bar->mcHit);
    EXPECT_EQ(opened(bar->mcNew), 0);
    EXPECT_EQ(bar->mcNew->mc1->y(), 0); // shut where it stood
    EXPECT_EQ(opened(bar->mcOld), 1);
    bar->setMini(true);
    EXPECT_EQ(strip()->x(), -910);
    bar->outro();
    EXPECT_EQ(strip()->y(), -28);
    EXPECT_EQ(Tween::activeCount(), 0);
}

TEST_F(MailboxMessageBarTest, ClearStopsTweensTheAutoStepAndTheHitAreas)
{
    bar->populate(record(5242880, 104857600));
    at(3000);           // the gauge fills and the first step is armed
    bar->countShow(1);  // NEW rolls out, OLD in
    bar->setMini(true); // the strip slides
    advance(100);
    ASSERT_TRUE(bar->isAutoStepPending());
    ASSERT_TRUE(Tween::isTweening(bar->mcMask));
    ASSERT_TRUE(Tween::isTweening(bar->mcOld->mc1));
    ASSERT_TRUE(Tween::isTweening(bar->mcNew->mc1));
    ASSERT_TRUE(Tween::isTweening(strip()));

    bar->clear();
    EXPECT_FALSE(bar->isAutoStepPending());
    EXPECT_EQ(Delay::pendingOf(bar), 0);
    EXPECT_EQ(Tween::activeCount(), 0);
    const int kind = bar->currentKind();
    tips.clear();
    clickOn(bar->mcHit);
    moveOn(bar->mcVM);
    EXPECT_EQ(bar->currentKind(), kind);
    EXPECT_TRUE(tips.isEmpty());
    EXPECT_FALSE(bar->mcVM->handCursor());
    at(20000);
    EXPECT_EQ(bar->currentKind(), kind);
}

TEST_F(MailboxMessageBarTest, TheGaugeFillsItsShareOfTheTrackFromTheLeft)
{
    MainData::ANIMATE = false;
    const MessageBarStyle &st = messageBarStyle();
    // The track's middle row on the stage, with the strip at rest.
    const int left = int(1024 + st.slideNormal + st.diskX + st.trackX), y = int(106 + st.height / 2);
    struct Case {
        const char *used;
        int filledMin, filledMax; // columns of the track in the fill's colours
    };
    const Case cases[] = {{"0", 0, 0}, {"26214400", 33, 36}, {"52428800", 68, 70}, {"78643200", 68, 70}};
    for (const Case &c : cases) {
        bar->populate({{"quota_usage", c.used}, {"quota_limit", "52428800"}});
        const QImage img = grabWindow().convertToFormat(QImage::Format_ARGB32);
        int filled = 0, firstFilled = -1;
        for (int x = left; x < left + int(st.trackWidth); ++x)
            if (img.pixelColor(x, y).blue() > 140) {
                ++filled;
                if (firstFilled < 0)
                    firstFilled = x;
            }
        EXPECT_GE(filled, c.filledMin) << c.used;
        EXPECT_LE(filled, c.filledMax) << c.used;
        if (filled)
            EXPECT_LE(firstFilled, left + 2) << c.used; // from the left end
    }
}

TEST_F(MailboxMessageBarTest, LongNumbersStayOnOneLineInsideTheirSlot)
{
    MainData::ANIMATE = false;
    makeBar();
    const MessageCountStyle &st = messageCountStyle();
    const QPointF centre =
        bar->mcNew->txtC->pos() + QPointF(bar->mcNew->txtC->width(), bar->mcNew->txtC->height()) / 2;
    for (int n : {7, 131, 4821, 1000000, 7}) {
        bar->populate({{"new_voicemails", QString::number(n)}});
        TextNode *t = bar->mcNew->txtC;
        EXPECT_EQ(t->text(), QString::number(n));
        EXPECT_EQ(t->numLines(), 1) << n;
        EXPECT_LE(t->width(), st.numberWidth) << n;
        EXPECT_NEAR(t->x() + t->width() / 2, centre.x(), 1) << n;
        EXPECT_NEAR(t->y() + t->height() / 2, centre.y(), 0.5) << n;
    }
    EXPECT_EQ(bar->mcNew->txtC->font().pixelSize(), st.textSize); // back to full size
    bar->populate({{"old_sms", "131"}});
    bar->countShow(1);
    shot("MessageBar-three-digits", bar->mcInside, QColor(0x1E2631), 2);
}

TEST_F(MailboxMessageBarTest, LongTextsStayOnOneLineInTheirRoom)
{
    MainData::ANIMATE = false;
    const MessageBarStyle &st = messageBarStyle();
    const struct {
        QVariantMap info;
        const char *label, *line;
    } cases[] = {
        {{{"quota_usage", "5242880"}, {"quota_limit", "104857600"}, {"new_sms", "3"}},
         "5% of 100MB used",
         "3 NEW MESSAGES"},
        {{{"quota_usage", "10485760000000"},
          {"quota_limit", "10737418240000"},
          {"new_sms", "1000000"},
          {"new_faxes", "18165"}},
         "98% of 10240000MB used",
         "1018165 NEW MESSAGES"},
        {{{"quota_usage", "123456789012345"}, {"new_voicemails", "2147483647"}},
         "117737568.87MB used",
         "2147483647 NEW MESSAGES"},
    };
    for (const auto &c : cases) {
        bar->populate(c.info);
        for (const auto &[t, room, text] : {std::tuple{bar->txtLabel.data(), st.labelWidth, c.label},
                                            std::tuple{bar->txtMessages.data(), st.messagesWidth, c.line}}) {
            EXPECT_EQ(t->text(), text);
            EXPECT_EQ(t->numLines(), 1) << text;
            EXPECT_LE(t->width(), room) << text;
            EXPECT_NEAR(t->y() + t->height() / 2, st.height / 2, 0.5) << text;
        }
        EXPECT_EQ(bar->txtLabel->x(), st.labelX);
        EXPECT_NEAR(bar->txtMessages->x() + bar->txtMessages->width() / 2,
                    st.messagesX + st.messagesWidth / 2, 0.5);
    }
    // A short text is back at its full size.
    bar->populate(cases[0].info);
    EXPECT_EQ(bar->txtLabel->font().pixelSize(), st.labelSize);
    EXPECT_EQ(bar->txtMessages->font().pixelSize(), st.messagesSize);
}
