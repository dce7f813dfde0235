// The header's restore-calls button (press, then release over it) and, on the desktop path, the main
// window's buttons and drag area, as a person uses them through the real view.

#include "view/main/header/HeaderTestSupport.h"

#include "model/AssetModel.h"
#include "model/ThemeModel.h"
#include "platform/display/BitmapNode.h"
#include "platform/display/ColorMatrixFilter.h"

namespace {
// Some tests expect exactly one entry or none at all, so an unexpected event of any of these five
// types fails them.
const QStringList WINDOW_EVENTS = {WindowEvent::MOVE, WindowEvent::MAXIMIZE, WindowEvent::RESTORE,
                                   WindowEvent::MINIMIZE, WindowEvent::HIDE};

// A node without the filter counts as contrast 1, the neutral value, so the checks need not care
// whether the filter is removed or only set back.
qreal contrastOf(DisplayNode *node)
{
    auto *f = node->filterOf<ColorMatrixFilter>();
    return f ? f->contrast() : 1.0;
}
} // namespace

class RestoreButtonTest : public HeaderFixture {
protected:
    // Leaves the button at the very start of its fade: the show event is sent but the clock is not
    // advanced. A test that needs the button fully shown has to wait first.
    void SetUp() override
    {
        HeaderFixture::SetUp();
        makeStore({});
        build();
        MainDispatcher::dispatchEvent(MainEvent(MainEvent::RESTORE_CALLS_SHOW));
    }
    // The button of the normal layout; the mini layout has a separate one, mcRestoreMini.
    DisplayNode *button() { return header->mcRestore; }
    DisplayNode *inside() { return header->mcRestore->part("mcInside"); }
};

TEST_F(RestoreButtonTest, FadesInAndActsOnlyOnAReleaseOverItself)
{
    BusRecorder bus({MainEvent::REACTIVATE_HIDDEN_CALLS});
    // Visible at once but with alpha 0, so the fade has something to work on.
    EXPECT_TRUE(button()->isVisible());
    EXPECT_EQ(button()->alpha(), 0);
    advance(250);
    EXPECT_GT(button()->alpha(), 0.3);
    advance(270);
    EXPECT_NEAR(button()->alpha(), 1, 0.01);
    EXPECT_EQ(button()->y(), 62);
    moveOn(button());
    EXPECT_EQ(stage().cursorShape(), Qt::PointingHandCursor);

    // Pressed, the inner clip brightens over 0.3 s; released outside, nothing is sent and it stays.
    pressOn(button());
    advance(320);
    EXPECT_NEAR(contrastOf(inside()), 1.3, 0.01);
    // This point lies far below the header, which is 140 high in this layout.
    release({500, 400});
    EXPECT_EQ(bus.count(MainEvent::REACTIVATE_HIDDEN_CALLS), 0);
    advance(320);
    EXPECT_NEAR(contrastOf(inside()), 1, 0.01);
    // A press given up outside leaves the shown state as it was, so the button can be pressed
    // again.
    EXPECT_TRUE(header->isRestoreShown());
    EXPECT_TRUE(button()->isVisible());
    EXPECT_EQ(button()->alpha(), 1);

    // A press outside that ends over the button is no press of it.
    press({500, 400});
    releaseOn(button());
    EXPECT_EQ(bus.count(MainEvent::REACTIVATE_HIDDEN_CALLS), 0);

    clickOn(button());
    EXPECT_EQ(bus.count(MainEvent::REACTIVATE_HIDDEN_CALLS), 1);
    // The state changes on the release itself, while the button needs about half a second more to
    // fade and is hidden only at the end of it.
    EXPECT_FALSE(header->isRestoreShown());
    advance(250);
    EXPECT_TRUE(button()->isVisible());
    EXPECT_LT(button()->alpha(), 0.8);
    advance(300);
    EXPECT_FALSE(button()->isVisible());
    // Gone, it takes no press.
    click(stagePosOf(header, {512, 79}));
    EXPECT_EQ(bus.count(MainEvent::REACTIVATE_HIDDEN_CALLS), 1);
}

TEST_F(RestoreButtonTest, HideEventTakesItAwayAndWithoutAnimationThePressedLookIsImmediate)
{
    // The fade-in has to end before animation is switched off, so that the button is fully shown
    // for the press.
    advance(600);
    MainData::ANIMATE = false;
    pressOn(button());
    // Checked with no time passed since the press, and with a tiny tolerance, because without
    // animation the value is set and not approached.
    EXPECT_NEAR(contrastOf(inside()), 1.3, 1e-9);
    release({500, 400});
    EXPECT_NEAR(contrastOf(inside()), 1, 1e-9);

    BusRecorder bus({MainEvent::REACTIVATE_HIDDEN_CALLS});
    MainDispatcher::dispatchEvent(MainEvent(MainEvent::RESTORE_CALLS_HIDE));
    // The fade runs whatever the animate setting says; no press acts meanwhile.
    clickOn(button());
    // The button is still on the screen here, so it must stop taking presses when the hide begins,
    // not when the fade ends.
    EXPECT_EQ(bus.count(MainEvent::REACTIVATE_HIDDEN_CALLS), 0);
    moveOn(button());
    EXPECT_NE(stage().cursorShape(), Qt::PointingHandCursor);
    advance(550);
    EXPECT_FALSE(button()->isVisible());
}

class DesktopButtonsTest : public HeaderFixture {
protected:
    void SetUp() override
    {
        HeaderFixture::SetUp();
        // Has to come after the base SetUp(), which sets MOBILE to true.
        MainData::MOBILE = false;
        ThemeModel::getInstance().initialize();
    }
    // Builds the header as it starts on the given system. The system and the window state are set
    // before build(), as the header takes its first look from them, and isMaximized only after
    // setWindow(), which replaces the whole window object.
    void buildOn(const QString &os, bool maximized = false)
    {
        MainData::OS_DESKTOP = os;
        setWindow(20);
        MainData::WINDOW_MAIN->isMaximized = maximized;
        makeStore({});
        build();
    }
    // Looks in whichever group is in use. On the mobile path windowButtons() is null, so neither
    // this nor hit() may be called there.
    DisplayNode *button(const QString &name) { return header->windowButtons()->part(name); }
    // The pointer is aimed at this part, since the lit look itself starts at alpha 0.
    DisplayNode *hit(const QString &name) { return button(name)->part("mcHit"); }
    // Compares the whole map, so the event must name the main window and carry nothing else.
    static bool isMain(const BusRecorder::Entry &e) { return e.details == QVariantMap{{"type", "main"}}; }
};

TEST_F(DesktopButtonsTest, WindowsStyleButtonsSendTheirWindowEventsAndFadeUnderThePointer)
{
    buildOn(MainData::OS_DESKTOP_WINDOWS);
    ASSERT_EQ(header->windowButtons(), header->mcWinButs);
    EXPECT_TRUE(header->mcWinButs->isVisible());
    EXPECT_FALSE(header->mcOSXButs->isVisible());
    // The group hangs from the right edge, so its x equals the width of the stage.
    EXPECT_EQ(header->mcWinButs->x(), 1024);
    // Frame 1 is the maximise look and frame 2 the restore look. The back part has to follow the
    // button, so the two are checked together.
    EXPECT_EQ(button("mcMax")->currentFrame(), 1);
    EXPECT_EQ(header->mcWinButs->part("mcMaxBack")->currentFrame(), 1);

    // Over fades the lit look in over 0.2 s, out fades it over 0.3 s.
    EXPECT_EQ(button("mcClose")->alpha(), 0);
    moveOn(hit("mcClose"));
    advance(100);
    EXPECT_GT(button("mcClose")->alpha(), 0.2);
    advance(120);
    EXPECT_NEAR(button("mcClose")->alpha(), 1, 0.01);
    shot("DesktopButtons-windows-over-close");
    move({500, 400});
    // 200 ms would be enough for the fade-in; that some of the look is left shows the slower
    // fade-out.
    advance(200);
    EXPECT_GT(button("mcClose")->alpha(), 0.01);
    advance(120);
    EXPECT_NEAR(button("mcClose")->alpha(), 0, 0.01);

    BusRecorder bus(WINDOW_EVENTS);
    // The field maximized is the window state before the click, frame the look expected after it.
    struct Step {
        const char *button;
        bool maximized;
        QString event;
        int frame;
    };
    // The order matters for the frames: the maximise step leaves frame 2, the restore step brings
    // back 1, and the close step, which does not touch the frame, relies on that. The close button
    // hides the window.
    const Step steps[] = {{"mcMin", false, WindowEvent::MINIMIZE, 1},
                          {"mcMax", false, WindowEvent::MAXIMIZE, 2},
                          {"mcMax", true, WindowEvent::RESTORE, 1},
                          {"mcClose", false, WindowEvent::HIDE, 1}};
    for (const Step &s : steps) {
        // Set by hand before each click, because the click's event depends on it: mcMax sends
        // RESTORE when it is true and MAXIMIZE when it is false.
        MainData::WINDOW_MAIN->isMaximized = s.maximized;
        bus.entries.clear();
        clickOn(hit(s.button));
        ASSERT_EQ(bus.entries.size(), 1) << s.button;
        EXPECT_EQ(bus.entries[0].type, s.event) << s.button;
        EXPECT_TRUE(isMain(bus.entries[0])) << s.button;
        EXPECT_EQ(button("mcMax")->currentFrame(), s.frame) << s.button;
        EXPECT_EQ(header->mcWinButs->part("mcMaxBack")->currentFrame(), s.frame) << s.button;
    }
}

TEST_F(DesktopButtonsTest, BackgroundDragsAndDoubleClickMaximisesOrRestores)
{
    buildOn(MainData::OS_DESKTOP_WINDOWS, true);
    // Maximised at start-up, the maximise button shows its restore look.
    EXPECT_EQ(button("mcMax")->currentFrame(), 2);
    BusRecorder bus(WINDOW_EVENTS);
    press({400, 20});
    release({400, 20});
    // Press and release together give a single MOVE.
    ASSERT_EQ(bus.entries.size(), 1);
    EXPECT_EQ(bus.entries[0].type, WindowEvent::MOVE);
    EXPECT_TRUE(isMain(bus.entries[0]));

    bus.entries.clear();
    // Keeps the earlier press from counting as part of the double click.
    advance(1000);
    doubleClick({400, 20});
    EXPECT_EQ(bus.count(WindowEvent::RESTORE), 1);
    EXPECT_EQ(bus.count(WindowEvent::MAXIMIZE), 0);
    // The presses within a double click start a move as well, so the number of moves is left open.
    EXPECT_GE(bus.count(WindowEvent::MOVE), 1);
    MainData::WINDOW_MAIN->isMaximized = false;
    advance(1000);
    doubleClick({400, 20});
    // The entries were not cleared, but no MAXIMIZE had been recorded until now, so the one
    // counted is from this double click.
    EXPECT_EQ(bus.count(WindowEvent::MAXIMIZE), 1);

    // The lip takes the part of the background in the mini layout.
    header->setIsMini(true);
    header->resize();
    bus.entries.clear();
    // The point is in the lip's own coordinates. Its origin sits at the right edge of the stage,
    // so a negative x is inside the window.
    press(stagePosOf(header->mcLip, {-4, 44}));
    release(stagePosOf(header->mcLip, {-4, 44}));
    EXPECT_EQ(bus.count(WindowEvent::MOVE), 1);
}

TEST_F(DesktopButtonsTest, MacStyleButtonsShowTogetherAndActOnAReleaseInside)
{
    buildOn(MainData::OS_DESKTOP_MAC);
    ASSERT_EQ(header->windowButtons(), header->mcOSXButs);
    EXPECT_FALSE(header->mcWinButs->isVisible());
    const QStringList names = {"mcClose", "mcMin", "mcMax"};
    for (const QString &n : names) {
        EXPECT_EQ(button(n)->alpha(), 0) << n.toStdString();
        // The pressed look is a second part with the suffix Down, separate from the look under the
        // pointer.
        EXPECT_EQ(button(n + "Down")->alpha(), 0);
    }
    // The pointer is over one button only, yet all three light up, and at once: no time passes
    // before the check.
    moveOn(hit("mcMin"));
    for (const QString &n : names)
        EXPECT_EQ(button(n)->alpha(), 1) << n.toStdString();
    shot("DesktopButtons-mac-over");
    move({500, 400});
    for (const QString &n : names)
        EXPECT_EQ(button(n)->alpha(), 0) << n.toStdString();

    BusRecorder bus(WINDOW_EVENTS);
    pressOn(hit("mcClose"));
    EXPECT_EQ(button("mcCloseDown")->alpha(), 1);
    release({500, 400});
    // The release outside takes the pressed look away and sends nothing.
    EXPECT_EQ(button("mcCloseDown")->alpha(), 0);
    EXPECT_TRUE(bus.entries.isEmpty());
    clickOn(hit("mcClose"));
    ASSERT_EQ(bus.entries.size(), 1);
    EXPECT_EQ(bus.entries[0].type, WindowEvent::HIDE);
    EXPECT_TRUE(isMain(bus.entries[0]));

    bus.entries.clear();
    advance(1000);
    doubleClick({400, 60});
    // A double click on the header minimises in the Mac style, where the Windows style maximises
    // or restores.
    EXPECT_EQ(bus.count(WindowEvent::MINIMIZE), 1);
    EXPECT_EQ(bus.count(WindowEvent::MAXIMIZE), 0);

    // The mini layout takes the Mac logo.
    header->setIsMini(true);
    const auto *mini = qobject_cast<BitmapNode *>(header->mcLogo->childByName("bmpLogoMini"));
    ASSERT_TRUE(mini);
    EXPECT_TRUE(mini->isVisible());
    EXPECT_EQ(mini->image(), AssetModel::getInstance().getTheme("logo-mini-osx"));
}

TEST_F(DesktopButtonsTest, OnTheMobilePathTheHeaderTakesNoWindowActions)
{
    // Overrides the desktop setting of SetUp(), and must do so before the header is built.
    MainData::MOBILE = true;
    buildOn(MainData::OS_DESKTOP_WINDOWS);
    EXPECT_EQ(header->windowButtons(), nullptr);
    EXPECT_FALSE(header->mcWinButs->isVisible());
    EXPECT_FALSE(header->mcOSXButs->isVisible());
    BusRecorder bus(WINDOW_EVENTS);
    press({400, 20});
    release({400, 20});
    doubleClick({400, 20});
    // Neither the drag nor the double click is wired up, although a desktop system is set.
    EXPECT_TRUE(bus.entries.isEmpty());
}

TEST_F(DesktopButtonsTest, ClearRemovesTheWindowHandlers)
{
    for (const QString &os : QStringList{MainData::OS_DESKTOP_WINDOWS, MainData::OS_DESKTOP_MAC}) {
        SCOPED_TRACE(os.toStdString());
        if (header) {
            // The header of the former round was already cleared once, so clear() has to bear
            // being called twice.
            header->clear();
            delete header.data();
        }
        buildOn(os);
        header->clear();
        BusRecorder bus(WINDOW_EVENTS);
        clickOn(hit("mcClose"));
        press({400, 20});
        release({400, 20});
        EXPECT_TRUE(bus.entries.isEmpty());
        // Nothing lights up under the pointer any more.
        moveOn(hit("mcMin"));
        // Longer than the 0.2 s fade-in, so a look that still reacted would be visible by now.
        advance(300);
        for (const QString &n : QStringList{"mcClose", "mcMin", "mcMax"})
            EXPECT_EQ(button(n)->alpha(), 0) << n.toStdString();
        // Takes the pointer off the buttons, so that the next round's header is not built
        // underneath it.
        move({500, 400});
    }
}
