// The rules every pressed thing shares, on the real window: the touch rule and the desktop rule on a
// control or on a placed part of a drawing, the hooks a control builds on, and what clear() and
// destruction leave behind.

#include "data/MainData.h"
#include "platform/anim/Tween.h"
#include "platform/display/ColorMatrixFilter.h"
#include "support/DisplayFixture.h"
#include "view/widget/ControlView.h"

#include <QPointer>

namespace {
void fill(DisplayNode *n, QRectF r, QRgb rgb = 0x3D8BFD)
{
    n->graphics().beginFill(rgb);
    n->graphics().drawRect(r.x(), r.y(), r.width(), r.height());
    n->graphics().endFill();
}

class ControlRulesTest : public DisplayFixture {
protected:
    // A 80 by 40 control at (100, 100) that logs its action and hooks.
    class Key : public ControlView {
    public:
        QStringList *log = nullptr;

    protected:
        void pressStarted() override { *log << "start"; }
        void pressEnded(bool inside) override { *log << (inside ? "end inside" : "end outside"); }
        void highlightChanged(bool on) override { *log << (on ? "lit" : "unlit"); }
    };
    Key *makeKey()
    {
        auto *k = new Key;
        k->log = &log;
        fill(k, {0, 0, 80, 40});
        root()->addChild(k);
        k->setPos(100, 100);
        k->setAction([this] { log << "action"; });
        return k;
    }

    QStringList log;
};
} // namespace

TEST_F(ControlRulesTest, TouchRuleRunsHooksThenTheActionAfterTheRelease)
{
    MainData::MOBILE = true;
    Key *k = makeKey();
    k->enableControl();
    EXPECT_TRUE(k->handCursor());
    press({120, 120});
    EXPECT_EQ(log, (QStringList{"lit", "start"}));
    release({170, 130});
    EXPECT_EQ(log, (QStringList{"lit", "start", "unlit", "end inside", "action"}));
    log.clear();
    press({120, 120});
    release({200, 120}); // off the right edge
    EXPECT_EQ(log, (QStringList{"lit", "start", "unlit", "end outside"}));
    log.clear();
    move({120, 120}); // hovering means nothing on a touch surface
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(k->state(), ControlView::State::Up);
}

TEST_F(ControlRulesTest, DesktopRuleCanBeChosenWhateverThePlatform)
{
    MainData::MOBILE = true;
    Key *k = makeKey();
    k->setRule(ControlView::Rule::Desktop); // rows and hit areas act on a click everywhere
    k->enableControl();
    move({120, 120});
    EXPECT_EQ(log, QStringList{"lit"});
    EXPECT_EQ(k->state(), ControlView::State::Over);
    press({120, 120});
    EXPECT_EQ(k->state(), ControlView::State::Down);
    release({125, 125});
    EXPECT_EQ(log, (QStringList{"lit", "start", "end inside", "action"}));
    EXPECT_EQ(k->state(), ControlView::State::Over);
    move({300, 300});
    EXPECT_EQ(log.last(), "unlit");
    EXPECT_EQ(k->state(), ControlView::State::Up);
}

TEST_F(ControlRulesTest, RuleIsTakenWhenTheControlIsEnabled)
{
    MainData::MOBILE = false;
    Key *k = makeKey();
    k->enableControl();
    MainData::MOBILE = true;
    EXPECT_FALSE(k->control()->isMobile()) << "still the rule it was enabled with";
    k->disableControl();
    k->enableControl();
    EXPECT_TRUE(k->control()->isMobile());
}

TEST_F(ControlRulesTest, PlacedPartOfADrawingTakesTheRulesThroughABinding)
{
    MainData::MOBILE = true;
    // A scroll bar's arrow: a part of a drawing, not a view of its own.
    auto *bar = new DisplayNode("bar", root());
    bar->setPos(300, 50);
    auto *arrow = new DisplayNode("mcUpLeft", bar);
    fill(arrow, {0, 0, 20, 20}, 0x6B7A8C);
    auto *binding = new ControlBinding(arrow);
    int repeats = 0;
    binding->onPressStart = [&] { ++repeats; };
    binding->onPressEnd = [&](bool) { repeats = -repeats; };
    binding->enable();
    press({310, 60});
    EXPECT_EQ(repeats, 1);
    EXPECT_TRUE(binding->isHighlighted());
    EXPECT_NE(arrow->filterOf<ColorMatrixFilter>(), nullptr) << "the part itself shows the look";
    release({400, 400});
    EXPECT_EQ(repeats, -1);
    // It dies with its node.
    QPointer<ControlBinding> alive(binding);
    press({310, 60});
    delete bar;
    EXPECT_TRUE(alive.isNull());
    EXPECT_FALSE(stage().hasStageListeners());
    release({310, 60});
}

TEST_F(ControlRulesTest, ClearAndDisableLeaveNoListenerTweenOrLook)
{
    for (const bool mobile : {true, false}) {
        SCOPED_TRACE(mobile ? "mobile" : "desktop");
        MainData::MOBILE = mobile;
        Key *k = makeKey();
        k->enableControl();
        move({120, 120});
        press({120, 120});
        advance(100); // the look is on its way in
        ASSERT_GT(Tween::activeCount(), 0);
        k->clear();
        EXPECT_EQ(k->state(), ControlView::State::Disabled);
        EXPECT_FALSE(k->handCursor());
        EXPECT_FALSE(stage().hasStageListeners());
        EXPECT_EQ(Tween::activeCount(), 0);
        EXPECT_EQ(k->filterOf<ColorMatrixFilter>(), nullptr);
        EXPECT_FALSE(k->hasListeners(PointerType::Press));
        log.clear();
        release({120, 120});
        click({120, 120});
        EXPECT_TRUE(log.isEmpty());
        delete k;
    }
}

TEST_F(ControlRulesTest, ClearWhileTheLookFadesOutDropsTheLookAtOnce)
{
    for (const bool mobile : {true, false}) {
        SCOPED_TRACE(mobile ? "mobile" : "desktop");
        MainData::MOBILE = mobile;
        Key *k = makeKey();
        k->enableControl();
        move({120, 120});
        press({120, 120});
        advance(300);
        release({120, 120});
        move({300, 300}); // desktop: out
        advance(100);     // the look on its way out
        ASSERT_NE(k->filterOf<ColorMatrixFilter>(), nullptr);
        ASSERT_GT(Tween::activeCount(), 0);
        k->clear();
        EXPECT_EQ(Tween::activeCount(), 0);
        EXPECT_EQ(k->filterOf<ColorMatrixFilter>(), nullptr);
        EXPECT_TRUE(windowMatchesRender());
        delete k;
    }
}

TEST_F(ControlRulesTest, ControlDestroyedDuringAPressIsNeverCalled)
{
    MainData::MOBILE = true;
    Key *k = makeKey();
    k->enableControl();
    press({120, 120});
    advance(100);
    delete k;
    EXPECT_FALSE(stage().hasStageListeners());
    release({120, 120});
    advance(1000);
    EXPECT_EQ(log, (QStringList{"lit", "start"}));
}

TEST_F(ControlRulesTest, ControlIsOneTargetWithItsParts)
{
    MainData::MOBILE = false;
    Key *k = makeKey();
    auto *part = new DisplayNode("mcIcon", k);
    fill(part, {10, 10, 20, 20}, 0xFFFFFF);
    k->enableControl();
    // Pressed on a part, released on the control beside it: one click of the control.
    press({115, 115});
    release({170, 130});
    EXPECT_EQ(log.count("action"), 1);
}
