// The header on the real mobile surface: its layout in the normal and the mini layout, the message bar at
// the right edge on a resize, the restore-calls button across a layout switch, the band's corners and the
// lip's grip.

#include "view/main/SurfaceTestSupport.h"
#include "view/main/header/HeaderTestSupport.h"
#include "view/main/header/MainHeaderInstruView.h"
#include "view/main/header/MainHeaderMessageBarView.h"

#include "assets/style/MainHeaderStyle.h"
#include "model/AssetModel.h"
#include "model/ThemeModel.h"
#include "platform/display/BitmapNode.h"

namespace {
// A stage size and the geometry expected for it. The name goes into both the test's name and the
// screenshot's.
struct LayoutCase {
    const char *name;
    int width, height;
    bool mini;
    qreal bgHeight, barY;
    QPointF selector, hint;
    qreal restoreX;
};

// Gives the first visible child of the logo clip, or null when none is visible or that child is no
// bitmap.
const BitmapNode *shownLogo(const MainHeaderView *header)
{
    for (DisplayNode *child : header->mcLogo->children())
        if (child->isVisible())
            return qobject_cast<BitmapNode *>(child);
    return nullptr;
}
} // namespace

class HeaderLayoutTest : public SurfaceFixture, public ::testing::WithParamInterface<LayoutCase> {
protected:
    void SetUp() override
    {
        SurfaceFixture::SetUp();
        ThemeModel::getInstance().initialize(); // the logos
        MainData::MOBILE = true;
    }
};

TEST_P(HeaderLayoutTest, PartsStandWhereTheLayoutPutsThem)
{
    const LayoutCase &c = GetParam();
    // Set before the surface is built, so the layout is right from the start and not the result of
    // a resize.
    stage().setSize(c.width, c.height);
    build();
    surface->intro({});
    // Lets the intro finish, so that positions are read at rest.
    advance(2000);
    MainHeaderView *h = surface->header();
    ASSERT_TRUE(h);
    EXPECT_EQ(h->isMini(), c.mini);
    EXPECT_EQ(h->mcBG->contentBounds(), QRectF(0, 0, c.width, c.bgHeight));
    EXPECT_EQ(h->mcDropDown->pos(), c.selector);
    EXPECT_EQ(h->mcInstru->pos(), c.hint);
    // The bar's origin is at the right edge, so its x is the full width in both layouts.
    EXPECT_EQ(h->mcMessageBar->pos(), QPointF(c.width, c.barY));
    EXPECT_EQ(h->mcMessageBar->isMini(), c.mini);
    EXPECT_EQ(h->mcSwish->isVisible(), !c.mini);
    EXPECT_EQ(h->mcLip->isVisible(), c.mini);
    // The lip's position matters only in the mini layout; otherwise it is hidden.
    if (c.mini)
        EXPECT_EQ(h->mcLip->x(), c.width);
    ASSERT_TRUE(h->mcDropDown->txtInstru);
    EXPECT_EQ(h->mcDropDown->txtInstru->isVisible(), !c.mini);
    EXPECT_EQ(h->restoreButton()->x(), c.restoreX);
    const BitmapNode *logo = shownLogo(h);
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->image(), AssetModel::getInstance().getTheme(c.mini ? "logo-mini" : "logo"));
    // Both window-button groups stay hidden on the mobile path.
    EXPECT_FALSE(h->mcWinButs->isVisible());
    EXPECT_FALSE(h->mcOSXButs->isVisible());
    EXPECT_TRUE(windowMatchesRender());
    shot(QStringLiteral("HeaderLayout-") + c.name);
}

// At equal width the height decides: 768 gives the normal layout and 600 the mini one. The two
// normal widths show how the parts are anchored. The selector keeps 226 from the right edge (1024
// - 798 and 1280 - 1054) and the hint 566, while the restore button moves by 128, half of the 256
// added, and so stays centred.
INSTANTIATE_TEST_SUITE_P(
    Widths, HeaderLayoutTest,
    ::testing::Values(LayoutCase{"Normal1024", 1024, 768, false, 140, 106, {798, 61}, {458, 68}, 424},
                      LayoutCase{"Mini1024", 1024, 600, true, 88, 58, {800, 31}, {400, 21}, 437},
                      LayoutCase{"Normal1280", 1280, 768, false, 140, 106, {1054, 61}, {714, 68}, 552}),
    [](const auto &info) { return std::string(info.param.name); });

class HeaderResizeTest : public SurfaceFixture {
protected:
    // The tests begin with the intro over and the normal layout in place, so that what moves
    // afterwards comes from their own resize.
    void SetUp() override
    {
        SurfaceFixture::SetUp();
        MainData::MOBILE = true;
        build();
        surface->intro({});
        advance(2000);
    }
    MainHeaderView *h() { return surface->header(); }
};

TEST_F(HeaderResizeTest, MessageBarSlidesToTheNewRightEdgeOrJumpsWithoutAnimation)
{
    stage().setSize(1280, 768);
    // No time has passed since the resize, so the bar still stands at the old edge.
    EXPECT_EQ(h()->mcMessageBar->x(), 1024);
    advance(300);
    const qreal mid = h()->mcMessageBar->x();
    // The way is 256 long, so half of it ends at 1152; a linear slide would not tell itself apart
    // from a slow one here.
    EXPECT_GT(mid, 1024 + 128); // an exponential ease-out is past half way early
    EXPECT_LT(mid, 1280);
    advance(750);
    EXPECT_EQ(h()->mcMessageBar->x(), 1280);
    EXPECT_EQ(h()->mcDropDown->x(), 1280 - 226);

    MainData::ANIMATE = false;
    stage().setSize(1100, 768);
    // Read without advancing the clock: with animation off the bar is placed at once.
    EXPECT_EQ(h()->mcMessageBar->x(), 1100);
}

// The layouts have a restore button each, so a switch has to hand the shown state from one node to
// the other.
TEST_F(HeaderResizeTest, LayoutSwitchMovesAShownRestoreButtonWithoutAFade)
{
    MainDispatcher::dispatchEvent(MainEvent(MainEvent::RESTORE_CALLS_SHOW));
    advance(600);
    ASSERT_TRUE(h()->mcRestore->isVisible());
    EXPECT_NEAR(h()->mcRestore->alpha(), 1, 0.01);

    stage().setSize(1024, 600);
    EXPECT_TRUE(h()->isMini());
    EXPECT_TRUE(h()->mcRestoreMini->isVisible());
    // Full alpha with no time passed: the button was already on show, so it must not fade in
    // again.
    EXPECT_EQ(h()->mcRestoreMini->alpha(), 1);
    EXPECT_FALSE(h()->mcRestore->isVisible());
    EXPECT_EQ(h()->mcRestore->alpha(), 0);
    EXPECT_EQ(h()->mcMessageBar->y(), 58);
    shot("HeaderLayout-restore-mini");

    stage().setSize(1024, 768);
    EXPECT_FALSE(h()->isMini());
    EXPECT_TRUE(h()->mcRestore->isVisible());
    EXPECT_EQ(h()->mcRestore->alpha(), 1);
    EXPECT_FALSE(h()->mcRestoreMini->isVisible());
    EXPECT_EQ(h()->mcMessageBar->y(), 106);

    // Not shown, a switch shows neither.
    MainDispatcher::dispatchEvent(MainEvent(MainEvent::RESTORE_CALLS_HIDE));
    // Waits for the fade-out to end before the layout changes.
    advance(600);
    stage().setSize(1024, 600);
    EXPECT_FALSE(h()->mcRestore->isVisible());
    EXPECT_FALSE(h()->mcRestoreMini->isVisible());
}

class HeaderBandTest : public HeaderFixture {};

TEST_F(HeaderBandTest, BandIsTiledWithRoundedTopCornersAndSquareBottomOnes)
{
    // Replaces the window with square corners from SetUp(), and has to come before build() so that
    // the band is drawn with this radius.
    setWindow(20);
    // Gives the pixels the band does not cover a known colour.
    stage().setBackground(Qt::white);
    makeStore({});
    build();
    const QImage img = render();
    const QRgb white = qRgb(255, 255, 255);
    // Outside the top corners' curve the stage shows; just inside, the band.
    EXPECT_EQ(img.pixel(2, 2), white);
    EXPECT_EQ(img.pixel(1021, 2), white);
    EXPECT_NE(img.pixel(12, 12), white);
    EXPECT_NE(img.pixel(1011, 12), white);
    // The bottom corners are square.
    EXPECT_NE(img.pixel(1, 110), white);
    EXPECT_NE(img.pixel(1022, 110), white);
    // The tile repeats across the width: a column matches the one a tile further on.
    const int tile = mainHeaderStyle().tileWidth;
    // Three heights, so that a single row of even colour cannot pass the test by chance.
    for (int y : {30, 60, 100})
        EXPECT_EQ(img.pixel(300, y), img.pixel(300 + tile, y)) << y;
    // The bitmaps for both layouts exist whichever one is shown, with the band heights of 140 and
    // 88.
    EXPECT_EQ(header->backgroundBitmap(false).height(), 140);
    EXPECT_EQ(header->backgroundBitmap(true).height(), 88);
    shot("HeaderBand-rounded");
}

TEST_F(HeaderBandTest, LipShowsItsGripOnlyWhereTheWindowCanBeDragged)
{
    const struct {
        bool mobile;
        bool grip;
    } cases[] = {{true, false}, {false, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mobile ? "mobile" : "desktop");
        if (header) {
            // The header is cleared and deleted before the store it points to is replaced.
            header->clear();
            delete header.data();
        }
        MainData::MOBILE = c.mobile;
        makeStore({});
        // Built in the mini layout, because the lip is shown only there.
        build(true);
        ASSERT_TRUE(header->mcLip->isVisible());
        EXPECT_TRUE(windowMatchesRender());
        const QImage img = render();
        // The middle dot of the grip, beside the selector's right end, against the band a whole number
        // of tiles further left.
        const int x = 1019, y = 48, plainX = x - 29 * mainHeaderStyle().tileWidth;
        // A whole number of tiles apart, both points have the same pattern beneath them, so they
        // can differ only by something drawn on top. Equal pixels therefore mean no grip, as
        // expected on the mobile path.
        EXPECT_EQ(img.pixel(x, y) != img.pixel(plainX, y), c.grip);
        shot(QStringLiteral("HeaderBand-lip-") + (c.mobile ? "mobile" : "desktop"));
    }
}
