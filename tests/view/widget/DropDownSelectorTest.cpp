// The drop-down selector as a person meets it on the real window: filled, opened and closed by taps on
// its field, closed by a release elsewhere, a row picked (the panel starts closing before the row acts),
// rows lit under the pointer, rows added, and cleared without anything left that calls back.

#include "assets/style/DropDownStyle.h"
#include "data/MainData.h"
#include "platform/anim/Tween.h"
#include "platform/display/GlowFilter.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/display/TextNode.h"
#include "platform/display/TintFilter.h"
#include "support/DisplayFixture.h"
#include "view/widget/DropDownItemView.h"
#include "view/widget/DropDownView.h"
#include "view/widget/ItemClasses.h"

#include <QPointer>

namespace {
// The list comes back in a shared pointer, so a test and the selector can hold the very same list.
// Tests rely on this when they compare items() by pointer or watch the caller's list grow through
// addItem.
DropDownItemList list(std::initializer_list<DropDownItemData> items)
{
    return std::make_shared<QList<DropDownItemData>>(items);
}

// Each call builds a new list. Three rows of 37 make a panel 3 * 37 + 18 + 10 = 139 high, the
// height behind most of the tests below.
DropDownItemList threeAccounts()
{
    return list({{"Office", "11"}, {"Home line", "12"}, {"Night desk", "13"}});
}

class DropDownSelectorTest : public DisplayFixture {
protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        // Rows are named by a class string such as "MainDropDownItem", so the item classes are
        // registered before a selector builds its rows.
        ItemClasses::registerAll();
    }

    // The header's account selector, at (100, 60).
    DropDownView *makeSelector(const QString &itemClass = "MainDropDownItem",
                               const QRectF &hit = {0, 0, 215, 36}, qreal width = 215, qreal itemHeight = 37,
                               qreal maskStartY = 18)
    {
        // The handler writes to the fixture's own list, so picks stay readable after the selector
        // is deleted. Tests that build several selectors and count picks empty the list between
        // them.
        return makeSelectorWith([this](const DropDownItemData &item) { picked.append(item); }, itemClass, hit,
                                width, itemHeight, maskStartY);
    }
    // For tests that need their own handler. The defaults are the same as in makeSelector, so the
    // geometry worked out for one holds for the other.
    DropDownView *makeSelectorWith(DropDownView::SelectAction onSelect,
                                   const QString &itemClass = "MainDropDownItem",
                                   const QRectF &hit = {0, 0, 215, 36}, qreal width = 215,
                                   qreal itemHeight = 37, qreal maskStartY = 18)
    {
        DropDownView *d = DropDownView::create();
        root()->addChild(d);
        d->setPos(100, 60);
        d->initialize(std::move(onSelect), width, itemHeight, maskStartY, itemClass, hit,
                      "Select an Account");
        return d;
    }

    // Taps aim at the middle of the hit rectangle, not of the drawn field. With the default
    // rectangle that is (107.5, 18) in the selector's own coordinates; a narrower hit area moves
    // the point with it.
    QPointF fieldPos(const DropDownView *d)
    {
        const DisplayNode *hit = d->hitArea();
        return hit->localToGlobal(hit->contentBounds().center());
    }
    // The point follows the row where it is now, so it is worth tapping only once the panel has
    // finished opening. While closed the rows lie a whole panel height further up.
    QPointF rowPos(const DropDownView *d, int i) { return stagePosOf(d->rows().at(i)); }
    // Clear of the selector at (100, 60) even when open: with three rows the default panel ends
    // 157 below the selector's top and is no wider than 215.
    static QPointF elsewhere() { return {520, 420}; }
    void tap(const QPointF &at) { click(at); }

    QList<DropDownItemData> picked;
};

// The panel's picture below the field: what shows between the field's bottom and the panel's end.
QColor pixelBelowField(const QImage &img, const DropDownView *d, qreal belowField)
{
    // 36 is the height of the default hit area, so belowField = 2 reads the pixel at local (60,
    // 38).
    const QPointF at = d->localToGlobal({60, 36 + belowField});
    return img.pixelColor(at.toPoint());
}
} // namespace

TEST_F(DropDownSelectorTest, StylePinsThePanelAndRowRules)
{
    // Later tests write out numbers that follow from these: 10 in a panel height is twice the
    // padding, 205 is the width 215 less twice the padding, and waits of 520 and 320 ms outlast
    // the 500 ms slide and the 300 ms hover. A changed style value means changing those too.
    const DropDownStyle &st = dropDownStyle();
    EXPECT_EQ(st.padding, 5);
    EXPECT_EQ(st.slideMs, 500);
    EXPECT_EQ(st.slideEase.type(), QEasingCurve::OutExpo);
    EXPECT_EQ(st.panelFill, 0x191919u);
    EXPECT_EQ(st.panelRadius, 10);
    EXPECT_EQ(st.glowColour, 0x000000u);
    EXPECT_EQ(st.glowAlpha, 0.75);
    EXPECT_EQ(st.glowBlur, 5);
    EXPECT_EQ(st.glowStrength, 1);
    EXPECT_EQ(st.clipHeight, 100);
    EXPECT_EQ(st.evenRowAlpha, 0.1);
    EXPECT_EQ(st.oddRowAlpha, 0);
    EXPECT_EQ(st.hoverMs, 300);
    EXPECT_EQ(st.hoverEase.type(), QEasingCurve::OutQuad);
    EXPECT_EQ(st.hoverTint, 0x4D4D4Du);
}

TEST_F(DropDownSelectorTest, InitializeHidesAPanelBehindTheFieldUnderAHitArea)
{
    DropDownView *d = makeSelector();
    EXPECT_EQ(d->selectedLabel(), "Select an Account");
    EXPECT_FALSE(d->selectedText()->mouseEnabled());
    EXPECT_FALSE(d->isOpen());

    EXPECT_EQ(d->childIndex(d->dropContainer()), 0) << "behind mcSelected";
    EXPECT_LT(d->childIndex(d->dropContainer()), d->childIndex(d->mcSelected));
    // The container starts at maskStartY, halfway down the 36 high field, so the panel comes out
    // from behind the field and its top 18 pixels stay covered.
    EXPECT_EQ(d->dropContainer()->y(), 18);
    EXPECT_EQ(d->dropBackground()->x(), 5);
    auto *glow = d->dropBackground()->filterOf<GlowFilter>();
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->color(), QColor(0, 0, 0));
    EXPECT_EQ(glow->alpha(), 0.75);
    EXPECT_EQ(glow->blurX(), 5);
    EXPECT_EQ(glow->blurY(), 5);
    EXPECT_EQ(glow->strength(), 1);
    EXPECT_FALSE(glow->inner());
    EXPECT_EQ(d->dropBackground()->mask(), d->dropMask());
    // No list has been given yet, so the clip still has the style's clipHeight of 100; populate
    // sets it to the real panel height.
    EXPECT_EQ(d->dropMask()->contentBounds(), QRectF(0, 0, 215, 100));

    // The hit area has to stay the topmost child, since the field and the top of the open panel
    // lie in the same place and a tap there must count as a tap on the field.
    EXPECT_EQ(d->childIndex(d->hitArea()), d->numChildren() - 1) << "above everything";
    EXPECT_EQ(d->hitArea()->pos(), QPointF(0, 0));
    EXPECT_EQ(d->hitArea()->contentBounds(), QRectF(0, 0, 215, 36));
    EXPECT_TRUE(d->hitArea()->handCursor());
    move(fieldPos(d));
    EXPECT_EQ(stage().cursorShape(), Qt::PointingHandCursor);
    EXPECT_TRUE(windowMatchesRender());

    // The field's text says nothing new when the default changes.
    d->setDefaultLabel("All Messages");
    EXPECT_EQ(d->defaultLabel(), "All Messages");
    EXPECT_EQ(d->selectedLabel(), "Select an Account");
}

TEST_F(DropDownSelectorTest, PopulateBuildsTheRowsAndPicksOnlyAnIndexOfTheList)
{
    struct Case {
        int rows;
        int index;
        QString shown;
        // How often the handler runs during populate itself: once for an index inside the list,
        // otherwise not at all.
        int picks;
    } cases[] = {
        {0, -1, "Select an Account", 0},
        {3, 1, "Home line", 1},
        {3, -1, "Select an Account", 0},
        {3, 0, "Office", 1},
        {3, 2, "Night desk", 1},
        // Outside the list: as no index.
        {3, 3, "Select an Account", 0},
        {3, 7, "Select an Account", 0},
        {3, -2, "Select an Account", 0},
        {0, 0, "Select an Account", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, index " << c.index);
        DropDownView *d = makeSelector();
        picked.clear();
        // The case without rows passes an empty list, not a null one.
        DropDownItemList items = c.rows ? threeAccounts() : list({});
        d->populate(items, c.index);
        EXPECT_EQ(d->selectedLabel(), c.shown);
        ASSERT_EQ(picked.size(), c.picks);
        if (c.picks) {
            EXPECT_EQ(picked[0], items->at(c.index));
        }
        // This compares the shared pointers, so a copy with equal records would fail.
        EXPECT_EQ(d->items(), items) << "the caller's list itself";

        // The rows, then the 18 hidden behind the field, then a padding of 5 above and below the
        // rows. Three rows give 111 + 18 + 10 = 139, no rows give 28.
        const qreal h = c.rows * 37 + 18 + 10;
        EXPECT_EQ(d->panelHeight(c.rows), h);
        EXPECT_EQ(d->dropBackground()->graphics().bounds(), QRectF(0, 0, 205, h));
        EXPECT_EQ(d->dropMask()->contentBounds(), QRectF(0, 0, 215, h));
        // Opening and closing move only the background inside a clip that stays still: y is -h
        // when closed and 0 when open.
        EXPECT_EQ(d->dropBackground()->y(), -h) << "closed: the whole panel above its clip";
        EXPECT_FALSE(d->isOpen());
        ASSERT_EQ(d->rows().size(), c.rows);
        for (int i = 0; i < c.rows; ++i) {
            DropDownItemView *row = d->rows()[i];
            EXPECT_EQ(row->parentNode(), d->dropBackground());
            // Row 2 starts at 2 * 37 + 23 = 97 and ends at 134, which leaves the bottom padding of
            // 5 in a panel of 139.
            EXPECT_EQ(row->y(), i * 37 + 18 + 5);
            EXPECT_EQ(row->x(), 0);
            EXPECT_EQ(row->index(), i);
            EXPECT_EQ(row->data(), items->at(i));
            EXPECT_EQ(row->txtLabel->text(), items->at(i).label);
            EXPECT_EQ(row->mcBG->alpha(), i % 2 == 0 ? 0.1 : 0) << "even rows faint, odd rows clear";
        }
        d->clear();
        delete d;
    }
}

TEST_F(DropDownSelectorTest, RepopulatingReplacesTheRows)
{
    DropDownView *d = makeSelector();
    d->populate(threeAccounts(), 0);
    // A QPointer turns null when its object is deleted, so the check after populate shows that the
    // old rows are deleted within the call and not at some later time.
    QPointer<DropDownItemView> old = d->rows()[0];
    d->populate(list({{"Solo", "21"}}));
    EXPECT_TRUE(old.isNull()) << "cleared and gone";
    ASSERT_EQ(d->rows().size(), 1);
    EXPECT_EQ(d->rows()[0]->txtLabel->text(), "Solo");
    // The first populate had put "Office" in the field; one without an index brings the default
    // label back.
    EXPECT_EQ(d->selectedLabel(), "Select an Account");
    EXPECT_EQ(d->dropBackground()->y(), -(37 + 28));
}

TEST_F(DropDownSelectorTest, TapsOnTheFieldSlideThePanelOpenAndShut)
{
    for (const bool mobile : {true, false}) {
        SCOPED_TRACE(mobile ? "mobile" : "desktop");
        MainData::MOBILE = mobile;
        DropDownView *d = makeSelector();
        d->populate(threeAccounts());
        const qreal h = d->panelHeight(3);
        // Taken while the panel is closed, this is the colour of what lies behind it, and the
        // later pictures are compared with it.
        const QColor chrome = grabWindow().pixelColor(d->localToGlobal({60, 38}).toPoint());
        EXPECT_EQ(pixelBelowField(grabWindow(), d, 2), chrome) << "nothing of the closed panel shows";

        tap(fieldPos(d));
        EXPECT_TRUE(d->isOpen());
        EXPECT_TRUE(d->isWatchingReleases());
        // A tenth of the slide. An exponential ease-out has covered about half the way by then, so
        // y is well between -139 and 0.
        advance(50);
        EXPECT_GT(d->dropBackground()->y(), -h);
        EXPECT_LT(d->dropBackground()->y(), 0);
        // The eased position is seldom a whole number, so this holds only because the slide rounds
        // it.
        EXPECT_EQ(d->dropBackground()->y(), std::round(d->dropBackground()->y())) << "on whole pixels";
        // Together with the 50 ms before, this makes 520 and passes the end of the 500 ms slide.
        advance(470);
        EXPECT_EQ(d->dropBackground()->y(), 0);
        EXPECT_TRUE(windowMatchesRender());
        const QImage open = grabWindow();
        // The first row starts at local y 18 + 23 = 41, so the pixel at 38 lies between the
        // field's edge at 36 and that row, where only the panel's fill shows.
        EXPECT_EQ(pixelBelowField(open, d, 2), QColor(0x191919)) << "the panel's padding under the field";
        // In local coordinates the rows end at 152 and the panel at 157. This pixel is at 155,
        // inside the bottom padding; the next one, at 165, is past the end.
        EXPECT_NE(pixelBelowField(open, d, 5 + 37 * 3 + 3), chrome) << "its bottom padding";
        EXPECT_EQ(pixelBelowField(open, d, 5 + 37 * 3 + 5 + 8), chrome) << "and nothing below it";
        if (mobile)
            shot("DropDown-open");

        tap(fieldPos(d));
        EXPECT_FALSE(d->isOpen());
        EXPECT_FALSE(d->isWatchingReleases());
        advance(520);
        EXPECT_EQ(d->dropBackground()->y(), -h);
        EXPECT_TRUE(windowMatchesRender());
        EXPECT_EQ(pixelBelowField(grabWindow(), d, 2), chrome);
        EXPECT_TRUE(picked.isEmpty()) << "opening and closing picks nothing";
        d->clear();
        delete d;
    }
}

TEST_F(DropDownSelectorTest, WithAnimationOffThePanelJumpsOpenAndShut)
{
    MainData::ANIMATE = false;
    DropDownView *d = makeSelector();
    d->populate(threeAccounts());
    tap(fieldPos(d));
    // No time is advanced between the tap and this check, so the panel has to be in place when the
    // tap returns.
    EXPECT_EQ(d->dropBackground()->y(), 0);
    EXPECT_FALSE(Tween::isTweening(d->dropBackground()));
    tap(fieldPos(d));
    EXPECT_EQ(d->dropBackground()->y(), -d->panelHeight(3));
    EXPECT_FALSE(Tween::isTweening(d->dropBackground()));
}

TEST_F(DropDownSelectorTest, AReleaseOutsideTheHitAreaCloses)
{
    DropDownView *d = makeSelector();
    d->populate(threeAccounts());
    struct Case {
        const char *what;
        // Press and release are kept apart because the place of the release decides: a press on
        // the field does not keep the panel open if the pointer is let go elsewhere.
        QPointF press, release;
        bool closes;
    } cases[] = {
        {"tap elsewhere", elsewhere(), elsewhere(), true},
        {"pressed on the field, released off it", fieldPos(d), elsewhere(), true},
        {"tap on the panel between rows", d->localToGlobal({60, 38}), d->localToGlobal({60, 38}), true},
        {"tap just below the hit area", d->localToGlobal({60, 37}), d->localToGlobal({60, 37}), true},
    };
    // All cases share one selector, so each must leave it closed for the next one's opening tap.
    // The hit area ends at local y 36, so 37 and 38 count as outside although the open panel is
    // drawn there.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        tap(fieldPos(d));
        advance(520);
        ASSERT_TRUE(d->isOpen());
        press(c.press);
        release(c.release);
        EXPECT_EQ(d->isOpen(), !c.closes);
        EXPECT_FALSE(d->isWatchingReleases());
        advance(520);
        EXPECT_EQ(d->dropBackground()->y(), -d->panelHeight(3));
    }
    EXPECT_TRUE(picked.isEmpty());
}

TEST_F(DropDownSelectorTest, AReleaseOnTheFieldWithoutItsClickKeepsThePanelWatched)
{
    DropDownView *d = makeSelector();
    d->populate(threeAccounts());
    tap(fieldPos(d));
    advance(520);
    // Pressed elsewhere and let go on the field: no click of the field, the panel stays open...
    press(elsewhere());
    // A release inside the hit area does not close the panel, because the click that normally
    // follows does. If both acted, the release would close it and the click would open it again.
    release(fieldPos(d));
    EXPECT_TRUE(d->isOpen());
    EXPECT_TRUE(d->isWatchingReleases());
    // ... and a later release elsewhere still closes it.
    tap(elsewhere());
    EXPECT_FALSE(d->isOpen());
    advance(520);
    EXPECT_EQ(d->dropBackground()->y(), -d->panelHeight(3));
    // One tap opens it again.
    tap(fieldPos(d));
    EXPECT_TRUE(d->isOpen());
}

// The order inside one tap is the point here: the stage's release starts the closing, the field
// takes the new label, and only then does the handler run. An owner may therefore rely on a closed
// selector with the right label.
TEST_F(DropDownSelectorTest, ATapOnARowStartsClosingThenPicksTheRow)
{
    for (const bool animate : {true, false}) {
        for (const bool mobile : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << (animate ? "animated" : "at once") << ", " << (mobile ? "mobile" : "desktop"));
            MainData::ANIMATE = animate;
            MainData::MOBILE = mobile;
            picked.clear();
            // The state as the handler sees it. It must be recorded inside the call, since after
            // the tap the order of the steps can no longer be told.
            struct Seen {
                bool open, watching, sliding;
                QString shown;
            };
            QList<Seen> seen;
            // Declared before the handler, which captures it by reference and reads it when
            // called. The handler must not run before the assignment; populate without an index
            // picks nothing, so its first run is the tap.
            DropDownView *d = nullptr;
            d = makeSelectorWith([&](const DropDownItemData &item) {
                picked.append(item);
                seen.append({d->isOpen(), d->isWatchingReleases(),
                             Tween::isTweening(d->dropBackground(), "y"), d->selectedLabel()});
            });
            DropDownItemList items = threeAccounts();
            d->populate(items);
            tap(fieldPos(d));
            advance(520);

            tap(rowPos(d, 2));
            ASSERT_EQ(picked.size(), 1);
            EXPECT_EQ(picked[0], items->at(2));
            EXPECT_FALSE(seen[0].open) << "the stage release closed the panel before the row acted";
            EXPECT_FALSE(seen[0].watching);
            // With animation off the panel has already jumped shut by the time the handler runs,
            // so no slide is left to see.
            EXPECT_EQ(seen[0].sliding, animate);
            EXPECT_EQ(seen[0].shown, "Night desk") << "the field shows the label before the owner hears";
            advance(520);
            EXPECT_EQ(d->dropBackground()->y(), -d->panelHeight(3));

            // The chosen row again: the owner hears again.
            tap(fieldPos(d));
            advance(520);
            tap(rowPos(d, 2));
            EXPECT_EQ(picked.size(), 2);
            d->clear();
            delete d;
        }
    }
}

TEST_F(DropDownSelectorTest, RowsOfAClosedPanelTakeNoTaps)
{
    DropDownView *d = makeSelector();
    d->populate(threeAccounts());
    tap(fieldPos(d));
    advance(520);
    // Taken while the panel is open, because rowPos would follow the row upwards: its top is at
    // local y 41 when open and at -98 when closed.
    const QPointF row0 = rowPos(d, 0);
    tap(fieldPos(d));
    advance(520);
    tap(row0); // where the first row showed while open
    EXPECT_TRUE(picked.isEmpty());
    EXPECT_FALSE(d->isOpen());
}

TEST_F(DropDownSelectorTest, TheOwnerMayRebuildTheRowsFromItsHandler)
{
    DropDownItemList items = threeAccounts();
    DropDownView *d = nullptr;
    d = makeSelectorWith([&](const DropDownItemData &item) {
        picked.append(item);
        // populate with an index calls this handler again from inside itself. The first pick makes
        // the size 1 and rebuilds, the nested pick makes it 2 and stops; without the limit the
        // calls would never end.
        if (picked.size() < 2)
            d->populate(items, 0); // the owner rebuilds its list after a choice
    });
    d->populate(items);
    ASSERT_EQ(picked.size(), 0);
    tap(fieldPos(d));
    advance(520);
    tap(rowPos(d, 1));
    // The tapped row comes first and the rebuild's own pick of index 0 second, and the later one
    // decides the field's text. The tapped row is replaced while its own click is still being
    // handled.
    ASSERT_EQ(picked.size(), 2);
    EXPECT_EQ(picked[0], items->at(1));
    EXPECT_EQ(picked[1], items->at(0));
    EXPECT_EQ(d->selectedLabel(), "Office");
    advance(1000);
    tap(fieldPos(d));
    EXPECT_TRUE(d->isOpen());
}

TEST_F(DropDownSelectorTest, TheOwnerMayDropTheSelectorFromItsHandler)
{
    for (const bool mobile : {true, false}) {
        SCOPED_TRACE(mobile ? "mobile" : "desktop");
        MainData::MOBILE = mobile;
        picked.clear();
        QPointer<DropDownView> d;
        d = makeSelectorWith([&](const DropDownItemData &item) {
            picked.append(item);
            // The selector and the tapped row go away while the tap is still being handled, so
            // nothing in the selector or row may touch their members once the handler returns.
            d->clear();
            delete d.data(); // the section goes with the choice
        });
        d->populate(threeAccounts());
        tap(fieldPos(d));
        advance(520);
        tap(rowPos(d, 1));
        ASSERT_EQ(picked.size(), 1);
        EXPECT_EQ(picked[0].alias, "12");
        EXPECT_TRUE(d.isNull());
        // The stage outlives the selector, so a listener left on it would call into a deleted
        // object at the next release. The wait and the tap below give a leftover slide or listener
        // the chance to do so.
        EXPECT_FALSE(stage().hasStageListeners());
        advance(1000);
        tap(elsewhere());
    }
}

TEST_F(DropDownSelectorTest, PopulateOrAddItemWhileOpenLeavesItClosedForTheNextTap)
{
    for (const bool byAdd : {false, true}) {
        SCOPED_TRACE(byAdd ? "addItem" : "populate");
        DropDownView *d = makeSelector();
        d->populate(threeAccounts());
        tap(fieldPos(d));
        advance(100); // still sliding open
        if (byAdd)
            d->addItem({"Late line", "14"});
        else
            d->populate(threeAccounts());
        // Worked out from the new number of rows: 139 after populate, and 4 * 37 + 28 = 176 after
        // addItem.
        const qreal h = d->panelHeight(int(d->items()->size()));
        EXPECT_FALSE(d->isOpen());
        EXPECT_FALSE(d->isWatchingReleases());
        EXPECT_EQ(d->dropBackground()->y(), -h);
        // Long enough for the interrupted slide to have reached 0 had it not been stopped.
        advance(520);
        EXPECT_EQ(d->dropBackground()->y(), -h) << "the opening slide does not carry on";
        tap(fieldPos(d));
        EXPECT_TRUE(d->isOpen()) << "one tap opens";
        advance(520);
        EXPECT_EQ(d->dropBackground()->y(), 0);
        d->clear();
        delete d;
    }
}

TEST_F(DropDownSelectorTest, AddItemAppendsToTheOwnersListUnlessAliasAndLabelAreListed)
{
    // Here only the strip from x 193 to 241 reacts, while the panel is 238 wide. Rows are 38 high
    // and start 21 + 5 down.
    DropDownView *d = makeSelector("MakeACallDropItem", {193, 0, 48, 47}, 238, 38, 21);
    DropDownItemList history = list({{"5551234", "5551234"}, {"5559876", "5559876"}});
    d->populate(history);
    d->addItem({"5551234", "5551234"}); // listed
    EXPECT_EQ(history->size(), 2);
    EXPECT_EQ(d->rows().size(), 2);
    EXPECT_EQ(d->dropBackground()->graphics().bounds().height(), d->panelHeight(2));

    // A record is a duplicate only when label and alias both match one listed record, so sharing
    // just one of them still adds a row.
    d->addItem({"Front desk", "5551234"}); // the same alias under another label
    ASSERT_EQ(history->size(), 3) << "the caller's list grows too";
    EXPECT_EQ(history->at(2), (DropDownItemData{"Front desk", "5551234"}));
    ASSERT_EQ(d->rows().size(), 3);
    DropDownItemView *last = d->rows()[2];
    EXPECT_EQ(last->txtLabel->text(), "Front desk");
    EXPECT_EQ(last->y(), 2 * 38 + 21 + 5);
    EXPECT_EQ(last->mcBG->alpha(), 0.1);
    // 114 + 21 + 10 = 145. The background, the clip and the closed position must all follow the
    // new height, or the last row would be cut off or the closed panel would show.
    const qreal h = 3 * 38 + 21 + 10;
    EXPECT_EQ(d->dropBackground()->graphics().bounds(), QRectF(0, 0, 228, h));
    EXPECT_EQ(d->dropMask()->contentBounds(), QRectF(0, 0, 238, h));
    EXPECT_EQ(d->dropBackground()->y(), -h);
    EXPECT_EQ(d->selectedLabel(), "Select an Account") << "adding picks nothing";
    EXPECT_TRUE(picked.isEmpty());

    d->addItem({"5551234", "5559999"}); // the same label under another alias
    EXPECT_EQ(history->size(), 4);

    // Only the right end opens this one; the new last row can be picked.
    tap(d->localToGlobal({100, 20}));
    // x = 100 is on the drawn field but left of the hit area's edge at 193; the next tap, at x =
    // 217, is inside it.
    EXPECT_FALSE(d->isOpen());
    tap(d->localToGlobal({217, 23}));
    advance(520);
    ASSERT_TRUE(d->isOpen());
    tap(rowPos(d, 2));
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked[0].label, "Front desk");
}

TEST_F(DropDownSelectorTest, AddItemBeforeAnyListStartsOne)
{
    DropDownView *d = makeSelector();
    d->addItem({"Office", "11"});
    // The selector was never given a list, so addItem has to create one before it can append; the
    // size is read only after this check.
    ASSERT_NE(d->items(), nullptr);
    EXPECT_EQ(d->items()->size(), 1);
    ASSERT_EQ(d->rows().size(), 1);
    EXPECT_EQ(d->dropBackground()->y(), -d->panelHeight(1));
    tap(fieldPos(d));
    advance(520);
    tap(rowPos(d, 0));
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked[0].alias, "11");
}

TEST_F(DropDownSelectorTest, ALabelLongerThanItsRowEndsInAnEllipsis)
{
    const QString longName = "A rather long account nickname indeed";
    // Each item class is tried, so shortening has to fit each one's own label.
    for (const QString itemClass : {"MainDropDownItem", "MailboxDropDownItem", "MakeACallDropItem"}) {
        SCOPED_TRACE(qPrintable(itemClass));
        DropDownView *d = makeSelector(itemClass);
        d->populate(list({{"Office", "11"}, {longName, "12"}}));
        const TextNode *shortLabel = d->rows()[0]->txtLabel;
        const TextNode *longLabel = d->rows()[1]->txtLabel;
        EXPECT_EQ(shortLabel->text(), "Office");
        EXPECT_TRUE(longLabel->text().endsWith(QChar(0x2026))) << longLabel->text().toStdString();
        // Without its last character, the ellipsis, the text must be an unchanged beginning of the
        // name.
        EXPECT_TRUE(longName.startsWith(longLabel->text().chopped(1)));
        // The text field keeps a gutter on both sides, so the room for the text is its width less
        // two gutters.
        EXPECT_LE(longLabel->textWidth(), longLabel->width() - 2 * TextNode::Gutter);
        EXPECT_EQ(d->rows()[1]->data().label, longName) << "the record stays whole";
        d->clear();
        delete d;
    }
}

TEST_F(DropDownSelectorTest, RowsLightUpUnderThePointerAndRestWhenItLeaves)
{
    MainData::MOBILE = false;
    DropDownView *d = makeSelector();
    d->populate(threeAccounts());
    tap(fieldPos(d));
    advance(520);
    DropDownItemView *row = d->rows()[0];
    EXPECT_TRUE(row->handCursor());
    EXPECT_EQ(row->tint(), nullptr) << "no filter at rest";

    move(rowPos(d, 0));
    // Half of the 300 ms hover. The ease gives 1 - 0.5 * 0.5 = 0.75, so the alpha on its way from
    // 0.1 to 1 is 0.775.
    advance(150);
    // A quadratic ease-out is three quarters of the way at half time (to within a frame).
    EXPECT_NEAR(row->mcBG->alpha(), 0.1 + 0.9 * 0.75, 0.05);
    ASSERT_NE(row->tint(), nullptr);
    EXPECT_NEAR(row->tint()->amount(), 0.75, 0.05);
    EXPECT_EQ(row->tint()->color(), QColor(0x4D4D4D));
    advance(170);
    EXPECT_EQ(row->mcBG->alpha(), 1);
    EXPECT_EQ(row->tint()->amount(), 1);
    EXPECT_TRUE(windowMatchesRender());
    shot("DropDown-open-over");

    move(rowPos(d, 1)); // out of the first, over the second
    advance(320);
    // An even row returns to its own resting alpha of 0.1, an odd one to 0. The tint filter is
    // removed altogether, not just set to an amount of 0.
    EXPECT_DOUBLE_EQ(row->mcBG->alpha(), 0.1);
    EXPECT_EQ(row->tint(), nullptr) << "the tint goes at rest";
    EXPECT_EQ(d->rows()[1]->mcBG->alpha(), 1);
    move(elsewhere());
    advance(320);
    EXPECT_EQ(d->rows()[1]->mcBG->alpha(), 0) << "an odd row rests clear";

    // Switched off after the rows were built, so the setting has to be read at each hover and not
    // once when a row is made.
    MainData::ANIMATE = false;
    move(rowPos(d, 2));
    EXPECT_EQ(d->rows()[2]->mcBG->alpha(), 1) << "at once with animations off";
    EXPECT_EQ(d->rows()[2]->tint()->amount(), 1);
    move(elsewhere());
    EXPECT_DOUBLE_EQ(d->rows()[2]->mcBG->alpha(), 0.1);
    EXPECT_EQ(d->rows()[2]->tint(), nullptr);
}

TEST_F(DropDownSelectorTest, ClearLeavesNothingThatCallsBack)
{
    MainData::MOBILE = false;
    QPointer<DropDownView> d = makeSelector();
    d->populate(threeAccounts());
    tap(fieldPos(d));
    advance(520);
    QPointer<DropDownItemView> row = d->rows()[1];
    move(rowPos(d, 1)); // lighting up
    advance(100);
    tap(elsewhere()); // closing
    advance(100);
    // The checks after clear prove something only if tweens are running now, so the slide is
    // confirmed here and the count of active tweens next.
    ASSERT_TRUE(Tween::isTweening(d->dropBackground(), "y"));
    ASSERT_GT(Tween::activeCount(), 0);

    d->clear();
    EXPECT_TRUE(row.isNull()) << "rows cleared and gone";
    EXPECT_TRUE(d->rows().isEmpty());
    // The count covers every tween, so the row's hover and the panel's slide must both have been
    // stopped.
    EXPECT_EQ(Tween::activeCount(), 0);
    EXPECT_FALSE(stage().hasStageListeners());
    EXPECT_FALSE(d->hitArea()->handCursor());
    tap(fieldPos(d));
    EXPECT_FALSE(d->isOpen()) << "the hit area no longer reacts";

    // Open again by code and cleared while sliding and watching: the selector can go at once.
    d->open();
    // Opening by code also starts the watch on the stage, even on a selector that was cleared, so
    // clear has to work a second time.
    EXPECT_TRUE(stage().hasStageListeners());
    d->clear();
    EXPECT_FALSE(stage().hasStageListeners());
    delete d.data();
    advance(1000);
    tap(elsewhere());
    EXPECT_TRUE(picked.isEmpty());
}

TEST_F(DropDownSelectorTest, ASelectorDeletedWhileOpenStopsWatching)
{
    QPointer<DropDownView> d = makeSelector();
    d->populate(threeAccounts());
    tap(fieldPos(d));
    advance(100);
    // Deleted a fifth of the way into the slide and without clear, so the destructor alone has to
    // take the listener off the stage.
    delete d.data();
    EXPECT_FALSE(stage().hasStageListeners());
    advance(1000);
    tap(elsewhere());
}

TEST_F(DropDownSelectorTest, PlacedSelectorIsAdoptedInItsPlace)
{
    auto *header = new DisplayNode("header", root());
    header->setPos(40, 30);
    DisplayNode *placed = header->addChild(SymbolLibrary::getInstance().create(DropDownView::SYMBOL));
    // part() finds the placed node by this name. The adopted selector has to keep both the name
    // and the position, since the header's layout depends on them.
    placed->setName("mcDropDown");
    placed->setPos(300, 61);
    DropDownView *d = DropDownView::adopt(header->part("mcDropDown"));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->name(), "mcDropDown");
    EXPECT_EQ(d->pos(), QPointF(300, 61));
    d->initialize([this](const DropDownItemData &item) { picked.append(item); }, 215, 37, 18,
                  "MailboxDropDownItem", {0, 0, 215, 36}, "All Messages");
    d->populate(list({{"All Messages", "all"}, {"Voicemail", "vm"}, {"Faxes", "fax"}}), 0);
    EXPECT_EQ(d->selectedLabel(), "All Messages");
    tap(fieldPos(d));
    advance(520);
    tap(rowPos(d, 1));
    // The first pick came from populate with index 0, before any tap; the second is the tapped
    // row.
    ASSERT_EQ(picked.size(), 2);
    EXPECT_EQ(picked[1].alias, "vm");
    EXPECT_EQ(d->selectedLabel(), "Voicemail");
}

TEST_F(DropDownSelectorTest, SelectorStatesLookRight)
{
    // Pictures for a person to look at (ZDRVX_SHOTS): each owner's rows, at rest and lit.
    MainData::MOBILE = false;
    // With animation off the panel is open and the row lit as soon as the calls return, so the
    // pictures need no waiting.
    MainData::ANIMATE = false;
    struct Owner {
        QString itemClass;
        QRectF hit;
        qreal width, itemHeight, maskStartY;
    } owners[] = {
        {"MainDropDownItem", {0, 0, 215, 36}, 215, 37, 18},
        {"MailboxDropDownItem", {0, 0, 215, 36}, 215, 37, 18},
        {"MakeACallDropItem", {0, 0, 241, 47}, 238, 38, 21},
    };
    for (const Owner &o : owners) {
        DropDownView *d = makeSelector(o.itemClass, o.hit, o.width, o.itemHeight, o.maskStartY);
        d->populate(
            list({{"Office", "11"}, {"A rather long account nickname indeed", "12"}, {"Night desk", "13"}}),
            0);
        tap(fieldPos(d));
        // Row 1 carries the long label, so one picture shows the lit state and the ellipsis
        // together, with a resting row on either side.
        move(rowPos(d, 1));
        EXPECT_TRUE(windowMatchesRender());
        shot("DropDown-" + o.itemClass);
        d->clear();
        delete d;
    }
}
