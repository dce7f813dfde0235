// The header's one-time mailbox hint in the real window on the manual clock: it fades in, its arrow makes
// two trips out and back, and it fades away, with or without animation.

#include "assets/style/MessageInstruStyle.h"
#include "data/MainData.h"
#include "platform/anim/Tween.h"
#include "support/DisplayFixture.h"
#include "view/main/header/MainHeaderInstruView.h"

#include <QPointer>

namespace {
class MailboxHintTest : public DisplayFixture, public ::testing::WithParamInterface<bool> {
protected:
    QSize stageSize() const override { return {1024, 768}; }

    void SetUp() override
    {
        DisplayFixture::SetUp();
        display_test::box("header", {0, 0, 1024, 140}, root(), 0x28323F);
        hint = new MainHeaderInstruView(root());
        hint->setPos(1024 - 226 - 340, 61 + 7); // beside the account selector, normal layout
        hint->initialize();
    }
    void TearDown() override
    {
        delete hint;
        DisplayFixture::TearDown();
    }
    void at(qint64 ms)
    {
        ASSERT_GE(ms, now);
        advance(ms - now);
        now = ms;
    }
    qreal arrowX() const { return hint->mcArrow->x(); }

    QPointer<MainHeaderInstruView> hint;
    qint64 now = 0;
};
} // namespace

TEST_P(MailboxHintTest, FadesInMakesTwoTripsAndFadesOut)
{
    const MessageInstruStyle &st = messageInstruStyle();
    EXPECT_EQ(st.fadeMs, 500);
    EXPECT_EQ(st.pauseMs, 300);
    EXPECT_EQ(st.legMs, 900);
    EXPECT_EQ(st.reach, 240);
    EXPECT_EQ(st.trips, 2);
    EXPECT_FALSE(hint->isVisible());
    EXPECT_EQ(hint->alpha(), 0);

    MainData::ANIMATE = GetParam(); // the hint moves either way
    hint->mcArrow->setX(100);       // wherever it was, it starts at 0
    hint->messageInstruShow();
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(arrowX(), 0);
    EXPECT_EQ(hint->tripCount(), 0);

    struct Moment {
        qint64 ms;
        qreal alphaMin, alphaMax;
        qreal xMin, xMax;
        int trips;
    };
    // Legs: pause 0-0.3, out 0.3-1.2, pause -1.5, back -2.4; the second trip 2.4-4.8; the fade 4.8-5.3.
    const Moment moments[] = {
        {250, 0.1, 0.95, 0, 0, 0},   {280, 0.1, 0.95, 0, 0, 0}, {520, 1, 1, 1, 239, 0},
        {1250, 1, 1, 240, 240, 0},   {1450, 1, 1, 240, 240, 0}, {2000, 1, 1, 1, 239, 0},
        {2450, 1, 1, 0, 0, 1},       {3700, 1, 1, 240, 240, 1}, {4700, 1, 1, 0, 239, 1},
        {4900, 0.05, 0.99, 0, 0, 2},
    };
    for (const Moment &m : moments) {
        at(m.ms);
        EXPECT_GE(hint->alpha(), m.alphaMin) << m.ms;
        EXPECT_LE(hint->alpha(), m.alphaMax) << m.ms;
        EXPECT_GE(arrowX(), m.xMin) << m.ms;
        EXPECT_LE(arrowX(), m.xMax) << m.ms;
        EXPECT_EQ(hint->tripCount(), m.trips) << m.ms;
        EXPECT_TRUE(hint->isVisible()) << m.ms;
        if (m.ms == 1250) {
            EXPECT_TRUE(windowMatchesRender());
            shot("MailboxHint-out");
        }
    }
    at(5450);
    EXPECT_FALSE(hint->isVisible());
    EXPECT_EQ(hint->alpha(), 0);
    EXPECT_EQ(Tween::activeCount(), 0);

    // Shown again, it counts its trips from 0.
    hint->messageInstruShow();
    at(8000);
    EXPECT_EQ(hint->tripCount(), 1);
    EXPECT_TRUE(hint->isVisible());
}

INSTANTIATE_TEST_SUITE_P(AnimateOnAndOff, MailboxHintTest, ::testing::Bool());

TEST_F(MailboxHintTest, ClearStopsTheFadeAndTheTrips)
{
    hint->messageInstruShow();
    at(700);
    ASSERT_TRUE(Tween::isTweening(hint->mcArrow));
    hint->clear();
    EXPECT_EQ(Tween::activeCount(), 0);
    const qreal x = arrowX();
    at(10000);
    EXPECT_EQ(arrowX(), x);
    EXPECT_EQ(hint->tripCount(), 0);
    EXPECT_TRUE(hint->isVisible());
}
