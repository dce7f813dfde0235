// The conference table on the real window and the manual clock: which seat each member gets, the figures'
// hops in and out (also when a member leaves on the way in), their pictures and mirroring, a press showing
// the member, the cups' numbers, drop, steam and fade, and a clear that leaves nothing scheduled.

#include "assets/style/ConferenceTableStyle.h"
#include "assets/symbols/ConferenceTableSymbols.h"
#include "data/ConferenceGroupItemData.h"
#include "data/MainData.h"
#include "data/PeopleData.h"
#include "platform/anim/Tween.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/display/TextNode.h"
#include "support/DisplayFixture.h"
#include "view/conf/ConferencePersonNumView.h"
#include "view/conf/ConferencePersonView.h"
#include "view/conf/ConferenceTableView.h"

#include <QCoreApplication>

#include <cmath>
#include <deque>

namespace {
constexpr qint64 kFrameMs = 1000 / Stage::FrameRateActive + 1;
// Long enough for any walk in or out of the room.
constexpr qint64 kWalkMs = 12 * 300 + 100;

class ConferenceTableTest : public DisplayFixture {
protected:
    QSize stageSize() const override { return {800, 600}; }

    void SetUp() override
    {
        DisplayFixture::SetUp();
        makeTable();
    }
    void makeTable()
    {
        table = ConferenceTableView::create();
        ASSERT_NE(table, nullptr);
        root()->addChild(table);
        table->setPos(400, 280);
        table->setRandomSource([this] {
            if (randoms.empty())
                return 0.5;
            const double r = randoms.front();
            randoms.pop_front();
            return r;
        });
        table->initialize(nullptr, [this](const ConferenceGroupItemDataPtr &m) { labelled.append(m); });
    }
    // A table is not used again after clear: a new one for the next case.
    void renewTable()
    {
        table->clear();
        root()->removeChild(table);
        table->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        makeTable();
    }
    void TearDown() override
    {
        table->clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DisplayFixture::TearDown();
    }

    static ConferenceGroupItemDataPtr member(const QString &role, int id = 0,
                                             const QString &number = "5551000")
    {
        auto m = std::make_shared<ConferenceGroupItemData>(
            role, "conf7", QVariantMap{{"number", number}, {"messagingRefNum", number}});
        m->ID = id;
        return m;
    }
    ConferencePersonView *figureOf(const ConferenceGroupItemDataPtr &m) const
    {
        for (ConferencePersonView *p : table->people())
            if (p->data() == m)
                return p;
        return nullptr;
    }
    int seatOf(const ConferenceGroupItemDataPtr &m) const
    {
        ConferencePersonView *p = figureOf(m);
        return p ? int(table->seats().indexOf(p->pData())) : -1;
    }
    // Moves the clock on in small steps until done() holds; the time that took (-1: not within limitMs).
    qint64 advanceUntil(const std::function<bool()> &done, qint64 limitMs = 5000)
    {
        for (qint64 t = 0; t <= limitMs; t += 2) {
            if (done())
                return t;
            advance(2);
        }
        return -1;
    }
    ConferencePersonNumView *cup(int seat) const { return table->seats()[seat]->mcPersonLabel; }
    // A point on the figure's picture that lies above the table top for far-side figures.
    QPointF headOf(const ConferencePersonView *p)
    {
        return p->localToGlobal({0, -conferenceTableStyle().figureHeight + 20});
    }

    ConferenceTableView *table = nullptr;
    QList<ConferenceGroupItemDataPtr> labelled;
    std::deque<double> randoms;
};
} // namespace

TEST_F(ConferenceTableTest, StylePinsHopsCupsAndSteam)
{
    const ConferenceTableStyle &st = conferenceTableStyle();
    EXPECT_EQ(st.jumpHeight, 60);
    EXPECT_EQ(st.hopLength, 45);
    EXPECT_EQ(st.hopMs, 300);
    EXPECT_EQ(st.startX, 350);
    EXPECT_EQ(st.startY, 250);
    EXPECT_EQ(st.cupDropHeight, 50);
    EXPECT_EQ(st.cupDropDelayMs, 1000);
    EXPECT_EQ(st.cupDropMs, 1000);
    EXPECT_EQ(st.cupDropEase.type(), QEasingCurve::OutBounce);
    EXPECT_EQ(st.cupMirrorX, 19);
    EXPECT_EQ(st.steamPauseMaxTenths, 30);
    EXPECT_EQ(st.steamAlpha, 0.75);
    EXPECT_EQ(st.steamRise, 40);
    EXPECT_EQ(st.steamMs, 2000);
    EXPECT_EQ(st.cupAwayMs, 500);
    // After the strip's slide to x -872 the table's origin stands inside the 583 x 488 table area, with
    // the figures' start points outside it.
    const QPointF origin = st.tableInRoom - QPointF(872, 0);
    EXPECT_TRUE(QRectF(0, 0, 583, 488).contains(origin));
    EXPECT_FALSE(QRectF(0, 0, 583, 488).contains(origin + QPointF(-st.startX, -st.startY)));
    EXPECT_FALSE(QRectF(0, 0, 583, 488).contains(origin + QPointF(st.startX, st.startY)));
    EXPECT_GE(st.roomWidth, 1455);
    EXPECT_GE(st.roomHeight, 488);
}

TEST_F(ConferenceTableTest, SetUpReadsTheSeatTableAndHidesTheCups)
{
    const struct {
        QString side, direction;
    } expected[] = {{"back", "mid"},   {"back", "left"},   {"front", "right"}, {"front", "left"},
                    {"back", "right"}, {"front", "right"}, {"back", "left"},   {"front", "left"},
                    {"back", "right"}, {"front", "mid"}};
    ASSERT_EQ(table->seats().size(), 10);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const PeopleData *seat = table->seats()[i];
        EXPECT_EQ(seat->side, expected[i].side);
        EXPECT_EQ(seat->direction, expected[i].direction);
        EXPECT_FALSE(seat->occupied);
        // The markers are gone; their places stay in the seats.
        EXPECT_EQ(table->part(QStringLiteral("mc%1").arg(i)), nullptr);
        // Far-side seats stand above the near-side ones.
        EXPECT_EQ(seat->seatPoint.y() < 0, seat->side == "back");
        if (i == 0) {
            EXPECT_EQ(seat->mcPersonLabel, nullptr);
            continue;
        }
        ConferencePersonNumView *c = seat->mcPersonLabel;
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->name(), QStringLiteral("mcCup%1").arg(i));
        EXPECT_FALSE(c->isVisible());
        EXPECT_EQ(c->alpha(), 0);
        EXPECT_TRUE(c->txtNum->text().isEmpty());
        EXPECT_FALSE(c->mouseEnabled());
        EXPECT_EQ(c->mcCup->currentFrameLabel(), expected[i].side);
        const bool left = expected[i].direction == "left";
        EXPECT_EQ(c->mcCup->scaleX(), left ? -1 : 1);
        EXPECT_EQ(c->mcCup->x(), left ? 19 : 0);
        EXPECT_EQ(c->mcSmoke->y(), 0);
        EXPECT_EQ(c->mcSmoke->alpha(), 0);
    }
}

TEST_F(ConferenceTableTest, SeatChoiceFillsSeatsInOrderAndSharesTheModeratorsSeat)
{
    // Each step joins (+) or leaves (-) a member; the seat is where its figure goes (-1: listed only).
    struct Step {
        char op;
        QString who, role;
        int seat;
    };
    const Step steps[] = {
        {'+', "p1", "MEM", 1},
        {'+', "m1", "MOD", 0},
        {'+', "l1", "LIS", 2},
        {'+', "p2", "MEM", 3},
        {'+', "m2", "MOD", 0},
        {'+', "p3", "MEM", 4},
        {'+', "l2", "LIS", 5},
        {'+', "p4", "MEM", 6},
        {'+', "p5", "MEM", 7},
        {'+', "x1", "XYZ", 8},
        {'+', "l3", "LIS", 9},
        // The table is full: the tenth non-moderator is listed only, a third moderator still stands at 0.
        {'+', "p6", "MEM", -1},
        {'+', "m3", "MOD", 0},
        // A freed seat goes to the next joiner, not to the member already listed.
        {'-', "p3", "", -1},
        {'+', "p7", "MEM", 4},
        {'-', "l1", "", -1},
        {'-', "p1", "", -1},
        {'+', "l4", "LIS", 1},
        {'+', "p8", "MEM", 2},
        // A moderator leaving takes its own figure only.
        {'-', "m1", "", -1},
    };
    QHash<QString, ConferenceGroupItemDataPtr> members;
    QList<QString> seated;
    for (const Step &s : steps) {
        SCOPED_TRACE(qPrintable(QString(s.op) + s.who));
        if (s.op == '+') {
            members[s.who] = member(s.role);
            table->addItem(members[s.who]);
            EXPECT_EQ(seatOf(members[s.who]), s.seat);
            if (s.seat >= 0)
                seated.append(s.who);
        } else {
            table->removeItem(members[s.who]);
            EXPECT_EQ(figureOf(members[s.who]), nullptr);
            seated.removeOne(s.who);
        }
        // The list of figures keeps arrival order.
        QList<QString> listed;
        for (ConferencePersonView *p : table->people())
            listed.append(members.key(p->data()));
        EXPECT_EQ(listed, seated);
        advance(700);
    }
    // The remaining moderators still stand on seat 0, the later one behind the earlier.
    ConferencePersonView *m2 = figureOf(members["m2"]), *m3 = figureOf(members["m3"]);
    ASSERT_TRUE(m2 && m3);
    EXPECT_GT(table->childIndex(m2), table->childIndex(m3));
    for (int i = 1; i <= 9; ++i)
        EXPECT_TRUE(table->seats()[i]->occupied) << i;
    // Removing a member without a figure does nothing.
    const int figures = int(table->people().size());
    table->removeItem(members["p6"]);
    table->removeItem(member("MEM"));
    EXPECT_EQ(table->people().size(), figures);
}

TEST_F(ConferenceTableTest, FarSideFiguresGoBehindEverythingNearSideOnTop)
{
    auto far = member("MEM");  // seat 1, back
    auto near = member("LIS"); // seat 2, front
    auto mod = member("MOD");  // seat 0, back
    table->addItem(far);
    table->addItem(near);
    table->addItem(mod);
    EXPECT_EQ(table->childIndex(figureOf(mod)), 0);
    EXPECT_EQ(table->childIndex(figureOf(far)), 1);
    EXPECT_EQ(table->childIndex(figureOf(near)), table->numChildren() - 1);
    // The table's drawing and every cup lie between them.
    for (int i = 1; i <= 9; ++i) {
        EXPECT_GT(table->childIndex(cup(i)), table->childIndex(figureOf(far))) << i;
        EXPECT_LT(table->childIndex(cup(i)), table->childIndex(figureOf(near))) << i;
    }
}

TEST_F(ConferenceTableTest, HopPointsSplitTheWayIntoHopsOfAtMost45)
{
    const struct {
        QPointF from, to;
        QList<QPointF> points;
    } cases[] = {
        {{10, 10}, {10, 10}, {}},
        {{0, 0}, {40, 0}, {{40, 0}}},
        {{0, 0}, {24, 32}, {{24, 32}}},              // 40 on a slant
        {{0, 0}, {45, 0}, {{45, 0}}},                // exactly one hop length
        {{0, 0}, {46, 0}, {{46, 0}}},                // n = 2: one hop
        {{0, 0}, {100, 0}, {{50, 0}, {100, 0}}},     // n = 3
        {{0, 0}, {60, -80}, {{30, -40}, {60, -80}}}, // 100 on a slant
        {{5, 5}, {105, 5}, {{55, 5}, {105, 5}}},
        {{0, 0}, {-100, 0.5}, {{-50, 0}, {-100, 0.5}}},   // points rounded, the last is the target itself
        {{0, 0}, {136, 0}, {{45, 0}, {91, 0}, {136, 0}}}, // n = 4: thirds, rounded
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.from.x() << "," << c.from.y() << " -> " << c.to.x() << "," << c.to.y());
        EXPECT_EQ(ConferencePersonView::hopPoints(c.from, c.to), c.points);
    }
}

TEST_F(ConferenceTableTest, FigureHopsInFromTheRoomEdgeToItsSeat)
{
    const ConferenceTableStyle &st = conferenceTableStyle();
    auto m = member("MEM"); // seat 1: back, left
    table->addItem(m);
    ConferencePersonView *p = figureOf(m);
    ASSERT_NE(p, nullptr);
    const QPointF start(-st.startX, -st.startY), seat = table->seats()[1]->seatPoint;
    EXPECT_EQ(p->pos(), start);
    EXPECT_EQ(p->startPoint(), start);
    const QList<QPointF> hops = ConferencePersonView::hopPoints(start, seat);
    ASSERT_GE(hops.size(), 3);
    EXPECT_EQ(p->hopTarget(), hops[0]);
    EXPECT_EQ(p->waitingHops(), hops.size() - 1);

    // Half way through the first hop the pictures are up at the jump height, the figure half way along.
    advance(150);
    EXPECT_NEAR(p->mcSkin->y(), -st.jumpHeight, 2);
    EXPECT_NEAR(p->x(), (start.x() + hops[0].x()) / 2, 3);
    // Each hop lasts 0.3 s (to the frame that ends it) and lands on its point.
    qint64 hopStart = 150;
    for (int k = 1; k < hops.size(); ++k) {
        SCOPED_TRACE(k);
        const qint64 took = advanceUntil([&] { return p->hopTarget() == hops[k]; }) + hopStart;
        EXPECT_GE(took, st.hopMs);
        EXPECT_LE(took, st.hopMs + 2 * kFrameMs);
        EXPECT_LE(QLineF(p->pos(), hops[k - 1]).length(), 1);
        hopStart = 0;
    }
    EXPECT_GE(advanceUntil([&] { return !p->isHopping(); }), st.hopMs - 2);
    EXPECT_EQ(p->pos(), seat);
    EXPECT_EQ(p->mcSkin->y(), 0);
    EXPECT_FALSE(p->isHopping());
    EXPECT_EQ(p->waitingHops(), 0);
}

TEST_F(ConferenceTableTest, LeavingOnTheWayInWalksOutFromWhereTheFigureStands)
{
    const ConferenceTableStyle &st = conferenceTableStyle();
    auto m = member("LIS"); // seat 1: back, left
    table->addItem(m);
    ConferencePersonView *p = figureOf(m);
    ASSERT_NE(p, nullptr);
    const QPointF start(-st.startX, -st.startY);
    advance(450); // in the air on the second hop
    const QPointF stood = p->pos();
    ASSERT_NE(stood, table->seats()[1]->seatPoint);

    table->removeItem(m);
    EXPECT_TRUE(table->people().isEmpty());
    EXPECT_FALSE(table->seats()[1]->occupied);
    EXPECT_TRUE(p->isLeaving());
    // No hop to the seat is left: the walk out goes straight back from here.
    const QList<QPointF> out = ConferencePersonView::hopPoints(stood, start);
    ASSERT_FALSE(out.isEmpty());
    EXPECT_EQ(p->hopTarget(), out[0]);
    EXPECT_EQ(p->waitingHops(), out.size() - 1);
    EXPECT_TRUE(p->leavingPicture()->isVisible());
    EXPECT_FALSE(p->arrivalPicture()->isVisible());
    qreal last = QLineF(stood, start).length();
    for (int k = 0; k < out.size() - 1; ++k) {
        advance(300);
        const qreal now = QLineF(p->pos(), start).length();
        EXPECT_LT(now, last) << k;
        last = now;
    }
    // The seat is free at once: a new member takes it while the figure still walks out.
    auto next = member("MEM");
    table->addItem(next);
    EXPECT_EQ(seatOf(next), 1);

    QPointer<ConferencePersonView> gone(p);
    advance(kWalkMs);
    EXPECT_FALSE(table->children().contains(p));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(table->people().size(), 1);
}

TEST_F(ConferenceTableTest, SeatedFigureWalksBackToWhereItCameFrom)
{
    const ConferenceTableStyle &st = conferenceTableStyle();
    const struct {
        QString role;
        int seat;
        QPointF start;
    } cases[] = {{"MOD", 0, {0, -st.startY}},
                 {"MEM", 1, {-st.startX, -st.startY}},
                 {"MEM", 2, {st.startX, st.startY}},
                 {"MEM", 3, {-st.startX, st.startY}},
                 {"MEM", 4, {st.startX, -st.startY}}};
    QList<ConferenceGroupItemDataPtr> ms;
    for (const auto &c : cases) {
        ms.append(member(c.role));
        table->addItem(ms.last());
        ASSERT_EQ(seatOf(ms.last()), c.seat);
    }
    advance(kWalkMs);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(i);
        ConferencePersonView *p = figureOf(ms[i]);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->pos(), table->seats()[cases[i].seat]->seatPoint);
        table->removeItem(ms[i]);
        EXPECT_EQ(p->hopTarget(), ConferencePersonView::hopPoints(p->pos(), cases[i].start).value(0));
        advance(kWalkMs);
        // Out of the scene where its walk began.
        EXPECT_NE(p->parentNode(), table);
        EXPECT_EQ(p->pos(), cases[i].start);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(ConferenceTableTest, PicturesAndMirroringFollowSideAndDirection)
{
    // Type and seat -> arrival and leaving keys, the pictures the registry gives, and mirroring.
    const struct {
        QString role;
        int seat;
        QString arrivalKey, leavingKey, arrivalPicture, leavingPicture;
        bool mirrored;
    } cases[] = {
        {"MOD", 0, "PERSON_MOD_BACK_MID", "PERSON_MOD_FRONT_MID", "PERSON_MOD_BACK_MID",
         "PERSON_MOD_FRONT_MID", false},
        {"MEM", 1, "PERSON_PAR_BACK_LEFT", "PERSON_PAR_FRONT_RIGHT", "PERSON_PAR_BACK_LEFT",
         "PERSON_PAR_FRONT_RIGHT", false},
        {"LIS", 2, "PERSON_LIS_FRONT_RIGHT", "PERSON_LIS_BACK_RIGHT", "PERSON_LIS_FRONT_RIGHT",
         "PERSON_LIS_BACK_LEFT", false},
        {"MEM", 3, "PERSON_PAR_FRONT_LEFT", "PERSON_PAR_BACK_RIGHT", "PERSON_PAR_FRONT_RIGHT",
         "PERSON_PAR_BACK_LEFT", true},
        {"LIS", 4, "PERSON_LIS_BACK_RIGHT", "PERSON_LIS_FRONT_RIGHT", "PERSON_LIS_BACK_LEFT",
         "PERSON_LIS_FRONT_RIGHT", true},
        {"MEM", 5, "PERSON_PAR_FRONT_RIGHT", "PERSON_PAR_BACK_RIGHT", "PERSON_PAR_FRONT_RIGHT",
         "PERSON_PAR_BACK_LEFT", false},
        {"LIS", 6, "PERSON_LIS_BACK_LEFT", "PERSON_LIS_FRONT_RIGHT", "PERSON_LIS_BACK_LEFT",
         "PERSON_LIS_FRONT_RIGHT", false},
        {"LIS", 7, "PERSON_LIS_FRONT_LEFT", "PERSON_LIS_BACK_RIGHT", "PERSON_LIS_FRONT_RIGHT",
         "PERSON_LIS_BACK_LEFT", true},
        {"MEM", 8, "PERSON_PAR_BACK_RIGHT", "PERSON_PAR_FRONT_RIGHT", "PERSON_PAR_BACK_LEFT",
         "PERSON_PAR_FRONT_RIGHT", true},
        // No back-middle picture for participants and listeners: they leave seat 9 as they came.
        {"MEM", 9, "PERSON_PAR_FRONT_MID", "PERSON_PAR_BACK_MID", "PERSON_PAR_FRONT_MID",
         "PERSON_PAR_FRONT_MID", false},
        {"LIS", 9, "PERSON_LIS_FRONT_MID", "PERSON_LIS_BACK_MID", "PERSON_LIS_FRONT_MID",
         "PERSON_LIS_FRONT_MID", false},
    };
    EXPECT_TRUE(table->picture("PERSON_PAR_BACK_MID").isNull());
    EXPECT_TRUE(table->picture("PERSON_NOBODY").isNull());
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(QStringLiteral("%1 at seat %2").arg(c.role).arg(c.seat)));
        renewTable();
        // Fill the seats before this one with others, so this member lands on its seat.
        for (int i = 1; i < c.seat && c.role != "MOD"; ++i)
            table->addItem(member("MEM"));
        auto m = member(c.role);
        table->addItem(m);
        ConferencePersonView *p = figureOf(m);
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(seatOf(m), c.seat);
        EXPECT_EQ(p->arrivalKey(), c.arrivalKey);
        EXPECT_EQ(p->leavingKey(), c.leavingKey);
        EXPECT_EQ(p->isMirrored(), c.mirrored);
        ASSERT_NE(p->arrivalPicture(), nullptr);
        ASSERT_NE(p->leavingPicture(), nullptr);
        EXPECT_EQ(p->arrivalPicture()->image().cacheKey(),
                  ConferenceTableSymbols::bitmap(c.arrivalPicture).cacheKey());
        EXPECT_EQ(p->leavingPicture()->image().cacheKey(),
                  ConferenceTableSymbols::bitmap(c.leavingPicture).cacheKey());
        // The leaving picture waits hidden under the arrival picture.
        EXPECT_TRUE(p->arrivalPicture()->isVisible());
        EXPECT_FALSE(p->leavingPicture()->isVisible());
        EXPECT_LT(p->mcSkin->childIndex(p->leavingPicture()), p->mcSkin->childIndex(p->arrivalPicture()));
        // Both stand on the figure's origin, centred on it, mirrored or not.
        for (BitmapNode *pic : {p->arrivalPicture(), p->leavingPicture()}) {
            const QSizeF size = pic->image().deviceIndependentSize();
            const QRectF placed = pic->mapRectToParent(pic->contentRect());
            EXPECT_EQ(placed, QRectF(-size.width() / 2, -size.height(), size.width(), size.height()));
            EXPECT_EQ(pic->scaleX(), c.mirrored ? -1 : 1);
        }
        // On leaving, the leaving picture shows for the whole walk out.
        advance(kWalkMs);
        table->removeItem(m);
        EXPECT_TRUE(p->leavingPicture()->isVisible());
        EXPECT_FALSE(p->arrivalPicture()->isVisible());
        advance(600);
        EXPECT_TRUE(p->leavingPicture()->isVisible());
    }
}

TEST_F(ConferenceTableTest, ModeratorsReadDifferentlyFromTheOthers)
{
    // Same view, other role: the pictures differ in colour, not only in their keys.
    const auto differ = [](const QString &a, const QString &b) {
        return ConferenceTableSymbols::bitmap(a) != ConferenceTableSymbols::bitmap(b);
    };
    for (const QString view : {"FRONT_MID", "FRONT_RIGHT", "BACK_LEFT"}) {
        SCOPED_TRACE(qPrintable(view));
        EXPECT_TRUE(differ("PERSON_MOD_" + view, "PERSON_PAR_" + view));
        EXPECT_TRUE(differ("PERSON_MOD_" + view, "PERSON_LIS_" + view));
        EXPECT_TRUE(differ("PERSON_PAR_" + view, "PERSON_LIS_" + view));
    }
    for (const QString &name : ConferenceTableSymbols::personBitmaps()) {
        SCOPED_TRACE(qPrintable(name));
        EXPECT_TRUE(SymbolLibrary::getInstance().has(name));
        EXPECT_FALSE(ConferenceTableSymbols::bitmap(name).isNull());
    }
}

TEST_F(ConferenceTableTest, PressingAFigureShowsItsMemberThroughTheLabelFunction)
{
    // Both press rules: the desktop click and the touch press released on the figure.
    for (const bool mobile : {false, true}) {
        SCOPED_TRACE(mobile ? "touch" : "desktop");
        MainData::MOBILE = mobile;
        renewTable();
        auto mod = member("MOD", 0, "5550100");
        auto par = member("MEM", 0, "5550200");
        auto lis = member("LIS", 0, "5550300");
        auto late = member("MEM", 1, "5550400");
        table->addItem(mod);
        table->addItem(par); // seat 1, behind the table
        table->addItem(lis); // seat 2, in front
        advance(kWalkMs);
        for (const ConferenceGroupItemDataPtr &m : {mod, par, lis}) {
            SCOPED_TRACE(qPrintable(m->number));
            labelled.clear();
            click(headOf(figureOf(m)));
            ASSERT_EQ(labelled.size(), 1);
            EXPECT_EQ(labelled[0], m);
            EXPECT_TRUE(figureOf(m)->mcSkin->handCursor());
        }
        // A figure takes presses while it still hops in.
        table->addItem(late);
        advance(400);
        ConferencePersonView *p = figureOf(late);
        ASSERT_TRUE(p->isHopping());
        labelled.clear();
        click(p->mcSkin->localToGlobal({0, -50}));
        ASSERT_EQ(labelled.size(), 1);
        EXPECT_EQ(labelled[0], late);
        // Pressed on a figure and released off it: nobody.
        labelled.clear();
        press(headOf(figureOf(lis)));
        release(table->localToGlobal({0, 0}));
        // An empty chair and the table top show nobody.
        click(table->localToGlobal(table->seats()[6]->seatPoint + QPointF(0, -60)));
        click(table->localToGlobal({0, 0}));
        // Nor does the table top where it hides the body of a far-side figure behind it.
        const QPointF hidden = figureOf(par)->pos() + QPointF(20, -14);
        ASSERT_TRUE(figureOf(par)->arrivalPicture()->hitTestPoint(table->localToGlobal(hidden)));
        click(table->localToGlobal(hidden));
        EXPECT_TRUE(labelled.isEmpty());
    }
}

TEST_F(ConferenceTableTest, CupShowsTheNumberAndDropsInAfterASecond)
{
    const struct {
        QString role;
        int id;
        QString text;
    } cases[] = {{"MEM", 0, "1"}, {"LIS", 4, "5"}, {"MEM", 11, "12"}};
    int seat = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(c.text));
        ++seat;
        table->addItem(member(c.role, c.id));
        ConferencePersonNumView *cp = cup(seat);
        EXPECT_EQ(cp->txtNum->text(), c.text);
        EXPECT_TRUE(cp->isVisible());
        EXPECT_EQ(cp->alpha(), 1);
        EXPECT_EQ(cp->mcInside->y(), -50);
        EXPECT_EQ(cp->mcInside->alpha(), 0);
        advance(1000);
        EXPECT_EQ(cp->mcInside->y(), -50);
        EXPECT_EQ(cp->mcInside->alpha(), 0);
        // A bounce ease-out: past half way at a quarter of the time, on the table at the end.
        advance(250);
        EXPECT_GT(cp->mcInside->y(), -30);
        EXPECT_GT(cp->mcInside->alpha(), 0.4);
        advance(750 + kFrameMs);
        EXPECT_EQ(cp->mcInside->y(), 0);
        EXPECT_EQ(cp->mcInside->alpha(), 1);
        EXPECT_TRUE(cp->isSteamWaiting());
    }
    // The moderators' seat has no cup; the cups of the free seats stay hidden.
    table->addItem(member("MOD"));
    for (int i = seat + 1; i <= 9; ++i)
        EXPECT_FALSE(cup(i)->isVisible()) << i;
}

TEST_F(ConferenceTableTest, CupFadesOutWhenItsSeatIsLeftAlsoBeforeItDropped)
{
    const struct {
        const char *name;
        qint64 leaveAfterMs;
    } cases[] = {{"waiting to drop", 500}, {"dropping", 1500}, {"steaming", 3000}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        renewTable();
        randoms = {0.0};
        auto m = member("MEM", 2);
        table->addItem(m);
        ConferencePersonNumView *cp = cup(1);
        advance(c.leaveAfterMs);
        table->removeItem(m);
        EXPECT_TRUE(cp->txtNum->text().isEmpty());
        EXPECT_FALSE(cp->isSteamWaiting());
        EXPECT_FALSE(Tween::isTweening(cp->mcSmoke));
        EXPECT_EQ(cp->mcSmoke->y(), 0);
        EXPECT_EQ(cp->mcSmoke->alpha(), 0);
        // The drop stops where it is.
        const qreal insideY = cp->mcInside->y();
        EXPECT_FALSE(Tween::isTweening(cp->mcInside));
        advance(250);
        EXPECT_NEAR(cp->alpha(), 0.25, 0.05); // a quadratic ease-out
        advance(250 + kFrameMs);
        EXPECT_EQ(cp->alpha(), 0);
        EXPECT_FALSE(cp->isVisible());
        // Nothing brings it back.
        advance(4000);
        EXPECT_FALSE(cp->isVisible());
        EXPECT_EQ(cp->mcInside->y(), insideY);
        EXPECT_EQ(Clock::instance().pendingOf(cp), 0);
    }
    // The next member on the seat gets the cup back with its own number, dropping in again.
    auto again = member("LIS", 6);
    table->addItem(again);
    EXPECT_TRUE(cup(1)->isVisible());
    EXPECT_EQ(cup(1)->alpha(), 1);
    EXPECT_EQ(cup(1)->txtNum->text(), "7");
    EXPECT_EQ(cup(1)->mcInside->y(), -50);
}

TEST_F(ConferenceTableTest, SteamRisesAfterARandomPauseInTenths)
{
    // Pauses: round(random x 30) / 10 s.
    randoms = {0.5, 0.0, 0.049, 0.05, 1.0};
    const qint64 pauses[] = {1500, 0, 100, 200, 3000};
    table->addItem(member("MEM"));
    ConferencePersonNumView *cp = cup(1);
    // The loop starts once the cup has dropped.
    ASSERT_GE(advanceUntil([&] { return cp->isSteamWaiting(); }), 2000 - 2);
    // A steam starts at 0.75 and ends at 0 where it rose to, or where the next one starts over.
    const auto started = [&] { return cp->mcSmoke->alpha() > 0.7; };
    qreal lastY = 0;
    const auto ended = [&] {
        const qreal y = cp->mcSmoke->y();
        const bool over = y > lastY + 1 || !Tween::isTweening(cp->mcSmoke);
        lastY = y;
        return over;
    };
    for (qint64 pause : pauses) {
        SCOPED_TRACE(pause);
        if (pause > 0) {
            EXPECT_EQ(cp->mcSmoke->alpha(), 0);
        }
        const qint64 waited = advanceUntil(started);
        EXPECT_GE(waited, pause);
        EXPECT_LE(waited, pause + 2 * kFrameMs);
        // Rising: from 0 at 0.75 to -40 at 0 over 2 s, linear.
        EXPECT_NEAR(cp->mcSmoke->y(), 0, 1);
        EXPECT_NEAR(cp->mcSmoke->alpha(), 0.75, 0.02);
        advance(1000);
        EXPECT_NEAR(cp->mcSmoke->y(), -20, 1);
        EXPECT_NEAR(cp->mcSmoke->alpha(), 0.375, 0.02);
        lastY = cp->mcSmoke->y();
        const qint64 rest = advanceUntil(ended);
        EXPECT_GE(rest, 1000 - 2 * kFrameMs);
        EXPECT_LE(rest, 1000 + 2 * kFrameMs);
    }
    EXPECT_TRUE(randoms.empty());
}

TEST_F(ConferenceTableTest, ClearLeavesNothingScheduled)
{
    randoms = {0.0, 0.0, 0.0, 0.0};
    QList<ConferenceGroupItemDataPtr> ms;
    for (const QString role : {"MOD", "MEM", "LIS", "MEM", "MOD"}) {
        ms.append(member(role));
        table->addItem(ms.last());
        advance(700);
    }
    // Steaming, dropping, hopping in, and one figure walking out.
    table->removeItem(ms[1]);
    advance(100);
    ASSERT_GT(Tween::activeCount(), 0);
    QList<QPointer<DisplayNode>> nodes;
    for (ConferencePersonView *p : table->people())
        nodes.append(p);
    for (int i = 1; i <= 9; ++i)
        nodes.append(cup(i));

    table->clear();
    EXPECT_TRUE(table->people().isEmpty());
    EXPECT_EQ(Tween::activeCount(), 0);
    for (const QPointer<DisplayNode> &n : nodes)
        if (n) {
            EXPECT_EQ(Clock::instance().pendingOf(n), 0);
            EXPECT_NE(n->parentNode(), table);
        }
    // Only the drawing is left.
    for (DisplayNode *child : table->children()) {
        EXPECT_EQ(qobject_cast<ConferencePersonView *>(child), nullptr);
        EXPECT_EQ(qobject_cast<ConferencePersonNumView *>(child), nullptr);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    advance(100);
    EXPECT_EQ(clock().pendingCount(), 0);
    advance(10'000);
    EXPECT_EQ(clock().pendingCount(), 0);
    EXPECT_TRUE(labelled.isEmpty());
}

TEST_F(ConferenceTableTest, StopSettlesEverythingAndKeepsTheTableWorking)
{
    randoms = {0.0, 0.0};
    QList<ConferenceGroupItemDataPtr> ms;
    for (const QString role : {"MEM", "LIS", "MOD", "MEM"}) {
        ms.append(member(role, int(ms.size())));
        table->addItem(ms.last());
        advance(1700);
    }
    // Steaming, dropping, hopping in, and one figure walking out with its cup fading.
    table->removeItem(ms[1]);
    advance(100);
    ConferencePersonView *leaving = nullptr;
    for (DisplayNode *child : table->children())
        if (auto *p = qobject_cast<ConferencePersonView *>(child); p && p->isLeaving())
            leaving = p;
    ASSERT_NE(leaving, nullptr);

    table->stop();
    EXPECT_EQ(Tween::activeCount(), 0);
    EXPECT_NE(leaving->parentNode(), table);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    advance(100);
    EXPECT_EQ(clock().pendingCount(), 0);
    // The members who stay stand on their seats behind their cups.
    ASSERT_EQ(table->people().size(), 3);
    for (ConferencePersonView *p : table->people()) {
        SCOPED_TRACE(qPrintable(p->data()->type));
        EXPECT_EQ(p->pos(), p->pData()->seatPoint);
        EXPECT_EQ(p->mcSkin->y(), 0);
        if (ConferencePersonNumView *c = p->pData()->mcPersonLabel) {
            EXPECT_TRUE(c->isVisible());
            EXPECT_EQ(c->alpha(), 1);
            EXPECT_EQ(c->mcInside->y(), 0);
            EXPECT_EQ(c->mcInside->alpha(), 1);
            EXPECT_EQ(c->txtNum->text(), QString::number(p->data()->ID + 1));
            EXPECT_EQ(c->mcSmoke->alpha(), 0);
        }
    }
    EXPECT_FALSE(cup(2)->isVisible()); // the left member's
    // Joins and leaves go on as before.
    auto next = member("LIS", 5);
    table->addItem(next);
    EXPECT_EQ(seatOf(next), 2);
    EXPECT_TRUE(figureOf(next)->isHopping());
    table->removeItem(ms[0]);
    advance(kWalkMs);
    EXPECT_EQ(table->people().size(), 3);
    EXPECT_EQ(figureOf(next)->pos(), table->seats()[2]->seatPoint);
    EXPECT_FALSE(cup(1)->isVisible());
    EXPECT_EQ(cup(2)->txtNum->text(), "6");
}

TEST_F(ConferenceTableTest, TenSeatedShowOnTheLiveWindow)
{
    const QStringList roles{"MOD", "MEM", "LIS", "MEM", "MEM", "LIS", "MEM", "LIS", "MEM", "MEM"};
    const QImage empty = render();
    for (int i = 0; i < roles.size(); ++i) {
        table->addItem(member(roles[i], i));
        advance(600);
    }
    advance(kWalkMs);
    ASSERT_EQ(table->people().size(), 10);
    EXPECT_TRUE(windowMatchesRender());
    const QImage seated = grabWindow();
    shot("ConferenceTable-ten-seated");
    // Every figure's head and every cup shows where the room was empty.
    for (ConferencePersonView *p : table->people()) {
        const QPoint at = windowPos(headOf(p));
        EXPECT_NE(seated.pixel(at), empty.pixel(at)) << qPrintable(p->data()->type);
    }
    for (int i = 1; i <= 9; ++i) {
        const QPoint at = windowPos(cup(i)->localToGlobal({9.5, 12}));
        EXPECT_NE(seated.pixel(at), empty.pixel(at)) << i;
    }
}
