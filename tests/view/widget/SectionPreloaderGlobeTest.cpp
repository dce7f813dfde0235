// The globe loading indicator in a section of the live window, on the manual clock: spin-up, outro
// timeline, the hint, the layout along the section, and clear() leaving nothing behind.

#include "support/DisplayFixture.h"

#include "assets/Style.h"
#include "assets/style/SectionPreloaderStyle.h"
#include "data/MainData.h"
#include "data/ThemeData.h"
#include "platform/anim/Delay.h"
#include "platform/anim/Tween.h"
#include "platform/display/TextNode.h"
#include "view/widget/SectionPreloaderView.h"

#include <QPointer>

#include <cmath>

namespace {
// One frame of the clock in milliseconds. Tweens end on a frame while delayed calls fire on their
// exact millisecond, so checks after a tween's nominal end allow this much extra.
constexpr qint64 Frame = 16;

// Tests start with an initialised, centred and still hidden globe in a section as large as the
// stage; they call intro() and outro() themselves and move time with advance(). Tests that run
// several rounds make further globes in the same section, and clear and delete them at the end of
// the round.
class SectionPreloaderGlobeTest : public DisplayFixture {
protected:
    QSize stageSize() const override { return {1000, 600}; }

    void SetUp() override
    {
        // The base set-up comes first because the section below hangs on its root().
        DisplayFixture::SetUp();
        ThemeData::COLOR_TEXT_HEX = QStringLiteral("#3d8bfd");
        // The white content panel the section sits in.
        section = new DisplayNode(QStringLiteral("section"), root());
        section->graphics().beginFill(Style::PanelWhite);
        section->graphics().drawRect(0, 0, 1000, 600);
        section->graphics().endFill();
        globe = new SectionPreloaderView(section);
        // As the section does: initialise, centre, then lay out along its size.
        globe->initialize();
        // Adding 0.5 and flooring rounds to a whole pixel: 500 - 205 + 0.5 = 295.5 gives x = 295,
        // and 300 - 105 + 0.5 gives y = 195. The badge places are worked out relative to this
        // position, so it must be set before the two resize calls.
        globe->setX(std::floor(1000 / 2.0 - globe->curWidth() / 2 + 0.5));
        globe->setY(std::floor(600 / 2.0 - globe->curHeight() / 2 + 0.5));
        globe->resizeWidth(1000);
        globe->resizeHeight(600);
    }
    void TearDown() override
    {
        // The theme colour is static and outlives the test, so it is emptied again for whichever
        // test runs next.
        ThemeData::COLOR_TEXT_HEX.clear();
        DisplayFixture::TearDown();
    }

    DisplayNode *part(const QString &path) const { return globe->part(path); }
    DisplayNode *hint() const { return part(QStringLiteral("mcInstructions")); }
    DisplayNode *arrow() const { return part(QStringLiteral("mcInstructions.mcArrow")); }
    // Maps the node's own origin into the section, so a place can be checked without regard to
    // where the globe stands.
    QPointF inSection(const DisplayNode *n) const { return section->globalToLocal(n->localToGlobal({})); }
    // Every node of the indicator that may carry a tween.
    bool anyTweening() const
    {
        // Tweens are looked up by target, so this sees just the nodes listed. The test of clear()
        // counts the active tweens as a whole instead.
        QList<const QObject *> nodes{globe, globe->label(), hint(), arrow()};
        for (const auto &dot : globe->dots())
            nodes.append(dot.clip);
        for (const QObject *n : nodes)
            if (Tween::isTweening(n))
                return true;
        return false;
    }

    DisplayNode *section = nullptr;
    SectionPreloaderView *globe = nullptr;
};

TEST_F(SectionPreloaderGlobeTest, StyleHoldsTheFixedSizesTimesAndColours)
{
    const SectionPreloaderStyle &s = sectionPreloaderStyle();
    EXPECT_EQ(globe->curWidth(), 410);
    EXPECT_EQ(globe->curHeight(), 210);
    EXPECT_EQ(s.dotCount, 16);
    EXPECT_EQ((std::tuple{s.spinStepStart, s.spinStepEnd, s.spinStepMs}), (std::tuple{4.0, 8.0, 5000}));
    EXPECT_EQ((std::tuple{s.radiusStart, s.radiusEnd, s.radiusMs}), (std::tuple{1, 62, 3000}));
    // These make up the outro's length: the last dot leaves after 15 * 50 = 750 ms, flies for 1000
    // and is followed by a fade of 500, 2250 ms in all.
    EXPECT_EQ((std::tuple{s.fadeMs, s.releaseStepMs, s.flightMs, s.hintDelayMs}),
              (std::tuple{500, 50, 1000, 500}));
    // A leg is a pause of 300 and a move of 700. Down and up make 2000 ms a trip, so the two trips
    // take 4000.
    EXPECT_EQ((std::tuple{s.arrowTop, s.arrowBottom, s.arrowPauseMs, s.arrowMoveMs, s.tripCount}),
              (std::tuple{30.0, 285.0, 300, 700, 2}));
    EXPECT_EQ((std::tuple{s.spokeWidth, s.lowerSpoke, s.lowerSpokeAlpha, s.upperSpoke, s.upperSpokeAlpha}),
              (std::tuple{2.0, QRgb(0x000000), 0.35, QRgb(0x1B5715), 0.6}));
    EXPECT_EQ(s.upperFirstDot, 9);
    EXPECT_EQ((std::tuple{s.badgeVM, s.badgeFax, s.badgeRec, s.badgeSMS, s.badgeY}),
              (std::tuple{0.2, 0.4, 0.6, 0.8, 0.88}));
    EXPECT_EQ((std::tuple{s.hintX, s.hintY}), (std::tuple{30.0, 22.0}));
}

TEST_F(SectionPreloaderGlobeTest, InitializeHidesTheIndicatorAndLabelsTheBadges)
{
    EXPECT_FALSE(globe->isVisible());
    EXPECT_EQ(globe->alpha(), 0);
    EXPECT_EQ(globe->label()->alpha(), 0);
    EXPECT_FALSE(hint()->isVisible());
    EXPECT_EQ(hint()->alpha(), 0);

    const struct {
        const char *badge, *frame, *text;
    } badges[] = {{"mcVM", "vm", "VOICEMAIL"},
                  {"mcFax", "fax", "FAX"},
                  {"mcSMS", "sms", "SMS"},
                  {"mcRec", "rec", "RECORDING"}};
    for (const auto &b : badges) {
        SCOPED_TRACE(b.badge);
        DisplayNode *badge = part(QString::fromLatin1(b.badge));
        ASSERT_TRUE(badge);
        EXPECT_EQ(badge->currentFrameLabel(), QString::fromLatin1(b.frame));
        EXPECT_EQ(badge->partAs<TextNode>(QStringLiteral("txtLabel"))->text(), QString::fromLatin1(b.text));
    }

    // Sixteen dots in index order, each remembering where the drawing placed it; the spokes lie lowest.
    DisplayNode *ani = part(QStringLiteral("mcAni"));
    ASSERT_EQ(globe->dots().size(), 16);
    // Distinct places matter later: if two dots shared one, a dot flown to the wrong place could
    // still pass the check on its return.
    QSet<QPair<qreal, qreal>> places;
    for (int i = 0; i < 16; ++i) {
        const auto &dot = globe->dots()[i];
        EXPECT_EQ(dot.clip, ani->part(QStringLiteral("mc%1").arg(i + 1)));
        EXPECT_EQ(QPointF(dot.startX, dot.startY), dot.clip->pos());
        // With this flag off the frame update leaves the dot alone, so the drawn logo figure
        // stands until an intro takes the dots into orbit.
        EXPECT_FALSE(dot.update);
        places.insert({dot.startX, dot.startY});
    }
    EXPECT_EQ(places.size(), 16); // the logo figure has sixteen distinct places
    EXPECT_EQ(ani->childAt(0), globe->lines());
}

TEST_F(SectionPreloaderGlobeTest, SpinsUpToRadius62In3sAndStep8In5sInWholePixels)
{
    globe->intro();
    EXPECT_EQ(globe->label()->text(), "Mailbox Loading...");
    EXPECT_TRUE(globe->label()->isHtml());
    EXPECT_TRUE(globe->isUpdating());

    int lastRadius = globe->numRadius;
    qreal lastStep = globe->numAutoRotXInc;
    // Steps of 8 ms are half a frame, so some of them change nothing. That is why the values are
    // required not to fall rather than to rise. The 375 steps end at exactly 3000 ms.
    for (qint64 t = 0; t < 3000; t += 8) {
        advance(8);
        ASSERT_GE(globe->numRadius, lastRadius) << "at " << t + 8;
        ASSERT_GE(globe->numAutoRotXInc, lastStep);
        lastRadius = globe->numRadius;
        lastStep = globe->numAutoRotXInc;
        if (t + 8 == 500) {
            EXPECT_TRUE(globe->isVisible());
            EXPECT_NEAR(globe->alpha(), 1, 1e-9);
        }
        // Every orbiting dot sits on whole pixels inside the globe.
        for (const auto &dot : globe->dots()) {
            const QPointF p = dot.clip->pos();
            ASSERT_EQ(p.x(), std::round(p.x()));
            ASSERT_EQ(p.y(), std::round(p.y()));
            // Rounding moves each coordinate by up to half a pixel, about 0.71 along the diagonal,
            // so a margin of 1 is enough.
            ASSERT_LE(std::hypot(p.x(), p.y()), lastRadius + 1);
        }
    }
    EXPECT_EQ(globe->numRadius, 62);
    // The radius is done at 3 s, but the step takes 5 s and is still growing here.
    EXPECT_LT(globe->numAutoRotXInc, 8);
    advance(2000); // 5 s
    EXPECT_NEAR(globe->numAutoRotXInc, 8, 1e-3);
    advance(Frame);
    EXPECT_EQ(globe->numAutoRotXInc, 8);
    EXPECT_EQ(globe->numRadius, 62);

    // Dot 0 is the bottom pole, dot 15 the one nearest the top; the far side is faded.
    EXPECT_EQ(globe->dots()[0].clip->pos(), QPointF(0, 62));
    // -54.25 rounds to -54. The poles differ: dot 0 sits on the full radius, while dot 15 stops an
    // eighth short of the top, which fits sixteen dots spaced an eighth of the radius apart.
    EXPECT_EQ(globe->dots()[15].clip->y(), std::floor(-62 * 0.875 + 0.5));
    int faded = 0;
    for (const auto &dot : globe->dots())
        faded += dot.clip->alpha() < 1 ? 1 : 0;
    EXPECT_GT(faded, 0);
    EXPECT_LT(faded, 16);
    // Spokes from the centre to the dots.
    const QRectF spokes = globe->lines()->graphics().bounds();
    EXPECT_FALSE(globe->lines()->graphics().isEmpty());
    EXPECT_LE(spokes.bottom(), 62 + 2);
    EXPECT_GE(spokes.top(), -62 - 2);
    EXPECT_TRUE(windowMatchesRender());
}

TEST_F(SectionPreloaderGlobeTest, SpinAngleGrowsByTheStepEachFrameAndWrapsAt360)
{
    globe->intro();
    int wraps = 0;
    for (int frame = 0; frame < 1200; ++frame) { // about 19 s
        // Angle and step are both read before the frame, because the frame adds the step in force
        // before it and not the one it grows to. At the end of a turn 357 + 8 = 365 becomes 5.
        const qreal before = globe->spinAngle();
        const qreal step = globe->numAutoRotXInc;
        advance(Frame);
        const qreal after = globe->spinAngle();
        ASSERT_GE(after, 0);
        ASSERT_LT(after, 360);
        ASSERT_NEAR(after, std::fmod(before + step, 360.0), 1e-9) << "frame " << frame;
        wraps += after < before ? 1 : 0;
    }
    // About 887 frames at the full 8 degrees make 7096, and the 313 before them add at least 4
    // each, 1252 more. That is some 23 turns, so 20 leaves room.
    EXPECT_GT(wraps, 20);
}

TEST_F(SectionPreloaderGlobeTest, FailedLoadShowsErrorWhileTheGlobeSpins)
{
    globe->intro();
    advance(1000);
    globe->setLabel(QStringLiteral("ERROR LOADING"));
    // Dot 0 lies on the pole and would stay in place however fast the globe spun, so a dot off the
    // axis is watched. In 200 ms it turns by at least 48 degrees.
    const QPointF before = globe->dots()[5].clip->pos();
    advance(200);
    EXPECT_EQ(globe->label()->text(), "ERROR LOADING");
    EXPECT_TRUE(globe->isUpdating());
    EXPECT_NE(globe->dots()[5].clip->pos(), before);
    shot(QStringLiteral("globe-error"), globe, QColor::fromRgb(Style::PanelWhite));
}

TEST_F(SectionPreloaderGlobeTest, OutroReleasesDotIAfter50msTimesIAndCompletesAfter2250ms)
{
    globe->intro();
    advance(6000);
    int done = 0;
    globe->outro([&] { ++done; });
    EXPECT_EQ(globe->label()->text(), "Mailbox Loaded!");
    // Dot 0 leaves at once, dot i at 50 i ms.
    EXPECT_FALSE(globe->dots()[0].update);
    EXPECT_TRUE(globe->dots()[1].update);
    qint64 now = 0;
    for (int i = 1; i < 16; ++i) {
        SCOPED_TRACE(i);
        // Stops 1 ms before the release is due, then steps onto it, which pins the delay to the
        // millisecond. For i = 2 that is 100 - 1 - 50 = 49 and then 1.
        advance(50 * i - 1 - now);
        EXPECT_TRUE(globe->dots()[i].update);
        EXPECT_TRUE(globe->isUpdating());
        advance(1);
        now = 50 * i;
        EXPECT_FALSE(globe->dots()[i].update);
    }
    // The last release stops the frame update and clears the spokes for good.
    EXPECT_FALSE(globe->isUpdating());
    EXPECT_TRUE(globe->lines()->graphics().isEmpty());

    // The last dot flies through the centre to its logo place.
    const auto &last = globe->dots()[15];
    qreal nearest = 1e9;
    // Released at 750, the last dot lands at 1750. Its path is sampled every 4 ms up to one frame
    // before that, keeping the smallest distance from the centre; a straight flight home could
    // miss the centre.
    for (; now < 1750 - Frame; now += 4) {
        advance(4);
        nearest = std::min(nearest, std::hypot(last.clip->x(), last.clip->y()));
    }
    EXPECT_LE(nearest, 4);
    advance(1750 + Frame - now);
    now = 1750 + Frame;
    for (const auto &dot : globe->dots()) {
        EXPECT_EQ(dot.clip->pos(), QPointF(dot.startX, dot.startY));
        EXPECT_EQ(dot.clip->alpha(), 1);
    }
    EXPECT_TRUE(globe->lines()->graphics().isEmpty());
    shot(QStringLiteral("globe-logo"), globe, QColor::fromRgb(Style::PanelWhite));

    // Then the fade: onDone once, at 2.25 s give or take the frames that end the two tweens.
    advance(2249 - now);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(globe->isVisible());
    // The flight and the fade after it each end on a frame, so the end may slip by up to two
    // frames past 2250.
    advance(2 * Frame + 1);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(globe->isVisible());
    EXPECT_EQ(globe->alpha(), 0);
    advance(3000);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(anyTweening());
}

TEST_F(SectionPreloaderGlobeTest, WithoutAnimationTheLogoShowsAtOnceAndOutroCompletesAfter750ms)
{
    MainData::ANIMATE = false;
    globe->intro();
    EXPECT_TRUE(globe->isVisible());
    EXPECT_EQ(globe->alpha(), 1);
    EXPECT_FALSE(globe->isUpdating());
    advance(2000);
    for (const auto &dot : globe->dots()) {
        EXPECT_EQ(dot.clip->pos(), QPointF(dot.startX, dot.startY));
        EXPECT_FALSE(dot.update);
    }
    EXPECT_TRUE(globe->lines()->graphics().isEmpty());
    // The radius keeps its starting value because no spin-up runs, and the dots stay on the drawn
    // logo instead of collapsing to the centre.
    EXPECT_EQ(globe->numRadius, 1);
    shot(QStringLiteral("globe-still"), globe, QColor::fromRgb(Style::PanelWhite));

    advance(3000); // the hint has had its run
    int done = 0;
    globe->outro([&] { ++done; });
    // Without tweens there is no frame to wait for, so the end is checked to the millisecond. The
    // 750 equals the fifteen release steps of 50 ms; the flight and the fade add nothing.
    advance(749);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(globe->isVisible());
    advance(1);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(globe->isVisible());
    advance(3000);
    EXPECT_EQ(done, 1);
}

TEST_F(SectionPreloaderGlobeTest, SecondIntroDuringOutroPutsDotsBackInOrbitAndKeepsTheHintDone)
{
    globe->intro();
    advance(6000);
    EXPECT_EQ(globe->instruCount(), 2);
    EXPECT_FALSE(hint()->isVisible());
    int done = 0;
    globe->outro([&] { ++done; });
    // Dot 6 left at 300 and dot 7 is due at 350, so the second intro meets both released dots and
    // releases still waiting.
    advance(310); // dots 0..6 have left
    ASSERT_FALSE(globe->dots()[6].update);
    ASSERT_TRUE(globe->dots()[7].update);

    globe->intro();
    // The intro must take back the seven dots in flight as well as the nine still orbiting,
    // starting them together from the centre.
    for (const auto &dot : globe->dots()) {
        EXPECT_TRUE(dot.update);
        EXPECT_EQ(dot.clip->pos(), QPointF(0, 0));
    }
    EXPECT_EQ(globe->label()->text(), "Mailbox Loading...");
    EXPECT_EQ(globe->numRadius, 1);
    advance(2000);
    for (const auto &dot : globe->dots())
        EXPECT_TRUE(dot.update); // no release left
    EXPECT_TRUE(globe->isUpdating());
    EXPECT_FALSE(hint()->isVisible());
    advance(5000);
    // By now 7 s have passed since the second intro, far more than the outro's 2.25 s. The intro
    // has cancelled the outro's completion along with its releases.
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(globe->isVisible());
    EXPECT_FALSE(hint()->isVisible());
}

TEST_F(SectionPreloaderGlobeTest, HintPlaysTwoArrowTripsOnTheFirstIntroOnlyWhateverAnimate)
{
    // Both rounds expect the same times, because the hint is a message to the user and runs even
    // with animation off. A new globe is needed in each round, since a finished hint does not play
    // again on the same one.
    for (const bool animate : {true, false}) {
        SCOPED_TRACE(animate);
        MainData::ANIMATE = animate;
        auto *g = new SectionPreloaderView(section);
        g->initialize();
        DisplayNode *h = g->part(QStringLiteral("mcInstructions"));
        DisplayNode *a = h->part(QStringLiteral("mcArrow"));
        g->intro();
        advance(499);
        EXPECT_FALSE(h->isVisible());
        advance(1 + Frame); // fading in from the first frame after 0.5 s
        EXPECT_TRUE(h->isVisible());
        EXPECT_EQ(a->y(), 30);
        // The time is now 796 ms, just short of 800, where the first pause ends and the arrow
        // starts down.
        advance(300 - Frame - 4); // still the first pause
        EXPECT_EQ(a->y(), 30);
        // Down and up twice, 2 s a trip (each of its four legs ends on a frame), then the fade-out.
        qreal lowest = 0, highest = 1e9;
        int bottoms = 0;
        bool wasLow = false;
        qint64 t = 0;
        for (; t < 4000 + 6 * Frame && g->instruCount() < 2; t += 4) {
            advance(4);
            lowest = std::max(lowest, a->y());
            highest = std::min(highest, a->y());
            const bool low = a->y() == 285;
            // Counts arrivals at the bottom, not samples there: the arrow rests for 300 ms, so it
            // is seen at 285 many times in one visit.
            bottoms += low && !wasLow ? 1 : 0;
            wasLow = low;
        }
        EXPECT_EQ(g->instruCount(), 2);
        // Counting begins at 796 and the trips end no sooner than 500 + 4000 = 4500, which leaves
        // at least 3704 ms.
        EXPECT_GE(t, 3700); // the trips take their 4 s
        EXPECT_EQ(lowest, 285);
        EXPECT_EQ(highest, 30);
        EXPECT_EQ(bottoms, 2);
        EXPECT_EQ(a->y(), 30);
        EXPECT_TRUE(h->isVisible());
        advance(500 + Frame);
        EXPECT_FALSE(h->isVisible());
        EXPECT_EQ(h->alpha(), 0);
        advance(2000);
        EXPECT_EQ(a->y(), 30); // no further trip
        EXPECT_FALSE(h->isVisible());

        g->intro(); // not again
        advance(1000);
        EXPECT_FALSE(h->isVisible());
        g->clear();
        delete g;
    }
}

// An intro stops the hint's animations: a hint cut short so must not stay on screen half faded.
TEST_F(SectionPreloaderGlobeTest, IntroDuringTheHintsRunEndsTheHint)
{
    // The times fall inside the three phases: 700 is 200 ms into the fade-in begun at 500, 2550
    // lies in the pause after the first trip, and 4750 is about halfway through the fade-out.
    const struct {
        const char *phase;
        qint64 afterIntro;
    } rows[] = {{"fading in", 700}, {"between trips", 2550}, {"fading out", 4750}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.phase);
        auto *g = new SectionPreloaderView(section);
        g->initialize();
        DisplayNode *h = g->part(QStringLiteral("mcInstructions"));
        DisplayNode *a = h->part(QStringLiteral("mcArrow"));
        g->intro();
        advance(r.afterIntro);
        ASSERT_TRUE(h->isVisible());
        // Makes sure the row really caught the hint on screen; otherwise the checks after the
        // second intro would pass without testing a thing.
        ASSERT_GT(h->alpha(), 0.1);
        g->intro();
        // Asked relative to the globe, so the answer speaks for the hint itself even while the
        // globe is hidden at the start of its own fade-in.
        EXPECT_FALSE(h->isVisibleTo(g));
        EXPECT_EQ(h->alpha(), 0);
        EXPECT_FALSE(Tween::isTweening(h));
        EXPECT_FALSE(Tween::isTweening(a));
        // Longer than a whole hint run of about 5 s, so a delayed start or a further trip left
        // behind would show.
        advance(10000);
        EXPECT_TRUE(g->isVisible());
        EXPECT_FALSE(h->isVisible()) << "and it does not come back";
        EXPECT_TRUE(g->isUpdating());
        g->clear();
        delete g;
    }
}

TEST_F(SectionPreloaderGlobeTest, BadgesAndHintFollowTheSectionSize)
{
    // A section 1000 by 600 centres the globe at (295, 195).
    EXPECT_EQ(globe->pos(), QPointF(295, 195));
    // sectionX is the badge's share of the section, such as 0.2 * 1000 = 200, and ownX is the same
    // place seen from the globe, 200 - 295 = -95. Downwards, 0.88 * 600 = 528 less 195 gives 333.
    const struct {
        const char *badge;
        qreal sectionX, ownX;
    } rows[] = {{"mcVM", 200, -95}, {"mcFax", 400, 105}, {"mcRec", 600, 305}, {"mcSMS", 800, 505}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.badge);
        DisplayNode *badge = part(QString::fromLatin1(r.badge));
        EXPECT_EQ(badge->pos(), QPointF(r.ownX, 333));
        EXPECT_EQ(inSection(badge), QPointF(r.sectionX, 528));
    }
    EXPECT_EQ(inSection(hint()), QPointF(30, 22));

    // Resized, the section centres first and then lays out with the new size.
    globe->setX(std::floor(800 / 2.0 - 205 + 0.5));
    globe->setY(std::floor(500 / 2.0 - 105 + 0.5));
    globe->resizeWidth(800);
    globe->resizeHeight(500);
    EXPECT_EQ(inSection(part("mcVM")), QPointF(160, 440));
    EXPECT_EQ(inSection(part("mcSMS")), QPointF(640, 440));
    EXPECT_EQ(inSection(hint()), QPointF(30, 22));
}

TEST_F(SectionPreloaderGlobeTest, ClearCutsEveryPhaseShortAndLeavesNothingScheduled)
{
    // Cut short: during the spin-up with the hint pending, during the hint, during the releases, during
    // the flights and during the final fade.
    const struct {
        // The last three rows wait 6000 ms so that the hint is over and only the outro is cut.
        // After it, 300 falls among the releases, 1200 between the last release at 750 and the
        // last landing at 1750, and 2000 in the fade that ends at 2250.
        const char *phase;
        qint64 afterIntro;
        qint64 afterOutro; // -1: no outro
    } rows[] = {{"spin-up, hint pending", 200, -1},
                {"hint", 1500, -1},
                {"releases", 6000, 300},
                {"flights", 6000, 1200},
                {"fade", 6000, 2000}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.phase);
        auto *g = new SectionPreloaderView(section);
        g->initialize();
        g->intro();
        advance(r.afterIntro);
        int done = 0;
        if (r.afterOutro >= 0) {
            g->outro([&] { ++done; });
            advance(r.afterOutro);
        }
        // Taken just before clear() and compared 5 s later: the dots must stay where they were
        // caught, neither flying on nor jumping home.
        QList<QPointF> frozen;
        for (const auto &dot : g->dots())
            frozen.append(dot.clip->pos());
        g->clear();
        EXPECT_FALSE(g->isUpdating());
        EXPECT_EQ(Delay::pendingOf(g), 0);
        // This counts tweens on other objects too. It can be zero because the fixture's own globe
        // has had no intro in this test.
        EXPECT_EQ(Tween::activeCount(), 0);
        advance(Frame);
        EXPECT_EQ(clock().pendingCount(), 0); // no tween, delayed call or frame update is left
        advance(5000);
        // A cleared outro must not report completion, even long after its time has passed.
        EXPECT_EQ(done, 0);
        for (int i = 0; i < g->dots().size(); ++i)
            EXPECT_EQ(g->dots()[i].clip->pos(), frozen[i]);
        // The section lets it go.
        QPointer<SectionPreloaderView> gone(g);
        delete g;
        // Time runs on after the deletion, so a callback still holding the globe would now reach a
        // dead object.
        advance(5000);
        EXPECT_TRUE(gone.isNull());
    }
}

TEST_F(SectionPreloaderGlobeTest, EachPhaseDrawsInTheLiveWindow)
{
    globe->intro();
    advance(300);
    EXPECT_TRUE(windowMatchesRender());
    shot(QStringLiteral("globe-spin-up"), globe, QColor::fromRgb(Style::PanelWhite));
    advance(1200); // the hint is on its way down
    shot(QStringLiteral("globe-hint"));
    advance(4500);
    EXPECT_TRUE(windowMatchesRender());
    shot(QStringLiteral("globe-spinning"), globe, QColor::fromRgb(Style::PanelWhite));
    shot(QStringLiteral("globe-in-section"));
    for (const char *badge : {"mcVM", "mcFax", "mcRec", "mcSMS"})
        shot(QStringLiteral("globe-badge-") + badge, part(badge), QColor::fromRgb(Style::PanelWhite), 3);
    globe->outro([] {});
    // At 820 ms the sixteen dots have left, the last at 750, and none has landed, since the first
    // lands at 1000. The picture therefore shows the whole set in flight.
    advance(820);
    EXPECT_TRUE(windowMatchesRender());
    shot(QStringLiteral("globe-flight"), globe, QColor::fromRgb(Style::PanelWhite));
    advance(2000);
    EXPECT_FALSE(globe->isVisible());
    EXPECT_TRUE(windowMatchesRender());
}
} // namespace
