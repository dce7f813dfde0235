// The plain section spinner in the live window, on the manual clock: fade in, endless turn against the
// clock, fade out with its completion, and clear() cutting the outro short.

#include "support/DisplayFixture.h"

#include "assets/Style.h"
#include "assets/style/SectionPreloaderBasicStyle.h"
#include "data/MainData.h"
#include "platform/anim/Tween.h"
#include "view/widget/SectionPreloaderBasicView.h"

namespace {
// Drives one SectionPreloaderBasicView inside a 640 by 480 section and reads its alpha and
// rotation after measured steps of the clock. The fixture builds and centres the view, then the
// tests call intro(), outro() and clear() in different orders. Expected values follow from the
// milliseconds passed to advance(), with about one Frame added where a tween has to be past its
// end.
constexpr qint64 Frame = 16;

class SectionPreloaderSpinnerTest : public DisplayFixture {
protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        section = new DisplayNode(QStringLiteral("section"), root());
        section->graphics().beginFill(Style::PanelWhite);
        section->graphics().drawRect(0, 0, 640, 480);
        section->graphics().endFill();
        ISectionPreloader *p = spinner = new SectionPreloaderBasicView;
        p->initialize();
        section->addChild(p->node());
        // The position is worked out after initialize() because it reads the view's own size.
        // Adding 0.5 before floor rounds to a whole pixel: with a width of 0 this gives
        // floor(320.5) = 320, and with a height of 0 it gives 240.
        p->setX(std::floor(640 / 2.0 - p->curWidth() / 2 + 0.5));
        p->setY(std::floor(480 / 2.0 - p->curHeight() / 2 + 0.5));
        p->resizeWidth(640);
        p->resizeHeight(480);
    }

    DisplayNode *section = nullptr;
    SectionPreloaderBasicView *spinner = nullptr;
};

TEST_F(SectionPreloaderSpinnerTest, FixedSizeZeroAndStyleTimes)
{
    EXPECT_EQ(spinner->curWidth(), 0);
    EXPECT_EQ(spinner->curHeight(), 0);
    EXPECT_EQ(spinner->pos(), QPointF(320, 240)); // centred on its own origin
    EXPECT_EQ(sectionPreloaderBasicStyle().fadeMs, 500);
    EXPECT_EQ(sectionPreloaderBasicStyle().turnMs, 700);
    EXPECT_EQ(sectionPreloaderBasicStyle().turn, -360);
    EXPECT_EQ(spinner->alpha(), 0);
}

TEST_F(SectionPreloaderSpinnerTest, FadesInAndTurnsAgainstTheClockEvery700msWhateverAnimate)
{
    for (const bool animate : {true, false}) {
        SCOPED_TRACE(animate);
        MainData::ANIMATE = animate;
        // A leftover angle shows that intro() starts the turn from 0 and does not carry on from
        // wherever the last run stopped.
        spinner->setRotation(123);
        spinner->intro();
        EXPECT_EQ(spinner->rotation(), 0);
        // Half of the 500 ms fade: a quadratic ease-out gives 1 - 0.5 * 0.5 = 0.75 here, where a
        // linear fade would give 0.5.
        advance(250);
        EXPECT_GT(spinner->alpha(), 0.5); // a quadratic ease-out is past half at half time
        EXPECT_LT(spinner->alpha(), 1);
        advance(250 + Frame);
        EXPECT_EQ(spinner->alpha(), 1);
        // Linear, endless: a turn every 0.7 s, always between 0 and -360.
        qreal last = spinner->rotation();
        int turns = 0;
        // 400 frames of 16 ms are 6400 ms, or 9.14 turns of 700 ms. The integer division below
        // yields 9, and the tolerance of 1 covers a wrap falling just inside or outside the loop.
        for (int f = 0; f < 400; ++f) {
            advance(Frame);
            const qreal r = spinner->rotation();
            ASSERT_LE(r, 0);
            ASSERT_GE(r, -360);
            turns += r > last ? 1 : 0; // wrapped from near -360 back to near 0
            // The frame that wraps is left out because its difference is not one step. Other
            // frames must move by 360 * 16 / 700, about 8.23 degrees.
            if (r <= last)
                ASSERT_NEAR(last - r, 360.0 * Frame / 700, 1e-6);
            last = r;
        }
        EXPECT_NEAR(turns, 400 * Frame / 700, 1);
        // The turn has no end of its own, so it is stopped and the view hidden before the second
        // pass fades in again.
        spinner->clear();
        spinner->setAlpha(0);
    }
}

TEST_F(SectionPreloaderSpinnerTest, OutroFadesOutAndCompletesAfter500ms)
{
    spinner->intro();
    advance(1000);
    int done = 0;
    spinner->outro([&] { ++done; });
    advance(499);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(Tween::isTweening(spinner, "rotation"));
    // 499 + 17 = 516 ms, past the 500 ms fade.
    advance(Frame + 1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(spinner->alpha(), 0);
    EXPECT_FALSE(Tween::isTweening(spinner));
    advance(2000);
    EXPECT_EQ(done, 1);
    // An endless turn left running behind the invisible spinner would keep a callback pending
    // here.
    EXPECT_EQ(clock().pendingCount(), 0);
}

TEST_F(SectionPreloaderSpinnerTest, SetLabelAndResizeChangeNothing)
{
    spinner->intro();
    advance(600);
    spinner->clear(); // hold still
    const QImage before = render();
    const int children = spinner->numChildren();
    spinner->setLabel(QStringLiteral("ERROR LOADING"));
    spinner->resizeWidth(100);
    spinner->resizeHeight(100);
    EXPECT_EQ(spinner->numChildren(), children);
    EXPECT_EQ(display_test::comparePixels(before, render()).count, 0);
}

TEST_F(SectionPreloaderSpinnerTest, ClearOrANewIntroDuringOutroNeverCompletes)
{
    for (const bool byIntro : {false, true}) {
        SCOPED_TRACE(byIntro ? "intro" : "clear");
        spinner->intro();
        // The fade in is cut at 300 of its 500 ms, so the outro starts from a half-shown spinner,
        // and is itself interrupted after 200 ms.
        advance(300);
        int done = 0;
        spinner->outro([&] { ++done; });
        advance(200);
        if (byIntro) {
            spinner->intro(); // a new load: a new run
            advance(500 + Frame);
            EXPECT_EQ(spinner->alpha(), 1);
            EXPECT_TRUE(Tween::isTweening(spinner, "rotation"));
            spinner->clear();
        } else {
            spinner->clear();
        }
        EXPECT_FALSE(Tween::isTweening(spinner));
        advance(Frame);
        EXPECT_EQ(clock().pendingCount(), 0);
        // Runs far beyond the point where the interrupted outro would have ended, so a completion
        // that survived would be counted.
        advance(2000);
        EXPECT_EQ(done, 0);
    }
}

TEST_F(SectionPreloaderSpinnerTest, TurningSpinnerDrawsInTheLiveWindow)
{
    spinner->intro();
    advance(520);
    EXPECT_TRUE(windowMatchesRender());
    shot(QStringLiteral("spinner"), spinner, QColor::fromRgb(Style::PanelWhite), 4);
    // 170 of 700 ms is about 87 degrees. The total of 690 ms stays just short of a full turn, so
    // the two angles compared with the window differ.
    advance(170); // a quarter turn on
    EXPECT_TRUE(windowMatchesRender());
}
} // namespace
