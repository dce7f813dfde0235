#include "platform/display/ScrollWindow.h"
#include "platform/display/Stage.h"

#include <gtest/gtest.h>

namespace {
DisplayNode *rows(DisplayNode *parent)
{
    // Ten rows of 20 px, alternately red and blue.
    auto *content = new DisplayNode("mcContent", parent);
    for (int i = 0; i < 10; ++i) {
        auto *row = new DisplayNode(QString("row%1").arg(i), content);
        row->graphics().beginFill(i % 2 ? 0x0000ff : 0xff0000);
        row->graphics().drawRect(0, i * 20, 100, 20);
    }
    return content;
}
} // namespace

TEST(ScrollWindowTest, LiveClipsAndSnapshotShowsAStillImage)
{
    Stage stage(100, 200);
    auto *scroller = new DisplayNode("scroller", stage.root());
    scroller->setPos(0, 20);
    DisplayNode *content = rows(scroller);
    auto *window = new ScrollWindow(content, 100, 60, "window", scroller);

    // Live: the content shows through the window only, and takes presses.
    QImage img = stage.render();
    EXPECT_EQ(img.pixelColor(50, 30), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(50, 90).alpha(), 0);
    EXPECT_EQ(stage.hitTarget({50, 45})->name(), "row1");
    EXPECT_EQ(stage.hitTarget({50, 120}), nullptr);
    content->setY(-30); // the clip stays with the window
    img = stage.render();
    EXPECT_EQ(img.pixelColor(50, 25), QColor(0, 0, 255));
    EXPECT_EQ(img.pixelColor(50, 90).alpha(), 0);

    // Snapshot: the same picture, from an image; the content is hidden and takes no presses.
    window->setMode(ScrollWindow::Mode::Snapshot);
    EXPECT_FALSE(content->isVisible());
    img = stage.render();
    EXPECT_EQ(img.pixelColor(50, 25), QColor(0, 0, 255));
    EXPECT_EQ(img.pixelColor(50, 90).alpha(), 0);
    EXPECT_EQ(stage.hitTarget({50, 45}), nullptr);
    window->setListening(true);
    EXPECT_EQ(stage.hitTarget({50, 45}), window);
    EXPECT_EQ(stage.hitTarget({50, 90}), nullptr);

    // Moving the content moves the image; a change inside shows only once the image is retaken.
    content->childAt(2)->graphics().clear();
    content->setY(-40);
    img = stage.render();
    EXPECT_EQ(img.pixelColor(50, 25), QColor(255, 0, 0)); // row 2, as it was
    window->retake();
    EXPECT_EQ(stage.render().pixelColor(50, 25).alpha(), 0);

    window->setMode(ScrollWindow::Mode::Live);
    EXPECT_TRUE(content->isVisible());
    EXPECT_FALSE(window->isListening());
    window->dispose();
    EXPECT_FALSE(content->hasClip());
    delete window;
    EXPECT_TRUE(content->isVisible());
}

TEST(ScrollWindowTest, ContentGoingFirstIsHarmless)
{
    Stage stage(100, 100);
    DisplayNode *content = rows(stage.root());
    auto *window = new ScrollWindow(content, 100, 50, "window", stage.root());
    window->setMode(ScrollWindow::Mode::Snapshot);
    delete content;
    window->refresh();
    window->retake();
    window->setWindowSize(80, 40);
    window->setMode(ScrollWindow::Mode::Live);
    delete window;
}

TEST(ScrollWindowTest, ImageTakenAgainWhileShowingOneHoldsTheWholeContent)
{
    Stage stage(100, 100);
    DisplayNode *content = rows(stage.root());
    auto *window = new ScrollWindow(content, 100, 60, "window", stage.root());
    window->setMode(ScrollWindow::Mode::Snapshot);
    ASSERT_FALSE(content->isVisible());
    window->retake(); // the content is hidden behind the image now
    QImage img = stage.render();
    EXPECT_EQ(img.pixelColor(50, 10), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(50, 30), QColor(0, 0, 255));
    EXPECT_FALSE(content->isVisible());
    delete window;
}

TEST(ScrollWindowTest, StillBandCoversTheWindowAndIsTakenAgainAsTheContentMoves)
{
    // 500 rows of 20 px; a window of 60 with a band of 60 above and below.
    Stage stage(100, 100);
    auto *content = new DisplayNode("mcContent", stage.root());
    for (int i = 0; i < 500; ++i) {
        auto *row = new DisplayNode(QString("row%1").arg(i), content);
        row->graphics().beginFill(i % 2 ? 0x0000ff : 0xff0000);
        row->graphics().drawRect(0, i * 20, 100, 20);
    }
    auto *window = new ScrollWindow(content, 100, 60, "window", stage.root());
    window->setStillBand(60);
    window->setMode(ScrollWindow::Mode::Snapshot);
    EXPECT_EQ(window->stillArea(), QRectF(0, -60, 100, 180));
    EXPECT_EQ(window->children().last()->height(), 180); // the image itself

    // Within half a band of the image's edge the image is taken again around the window.
    content->setY(-20);
    EXPECT_EQ(window->stillArea(), QRectF(0, -60, 100, 180));
    content->setY(-41);
    EXPECT_EQ(window->stillArea(), QRectF(0, -19, 100, 180));
    content->setY(-4001); // row 200 at the window's top
    EXPECT_EQ(window->stillArea(), QRectF(0, 3941, 100, 180));
    QImage img = stage.render();
    EXPECT_EQ(img.pixelColor(50, 10), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(50, 30), QColor(0, 0, 255));

    window->setMode(ScrollWindow::Mode::Live);
    EXPECT_EQ(window->stillArea(), QRectF());
    delete window;
}
