#pragma once
// The shared fixture of presentation tests: manual clock, fresh bus and flags, symbols registered, and a
// Stage shown in its real QGraphicsView. Pointer and key input goes in as window-system events (QTest on
// the view's window) at on-screen positions; the live window's pixels can be grabbed and compared with
// Stage::render(), and any state written to a PNG (to the folder in ZDRVX_SHOTS, else nothing).

#include "platform/display/DisplayNode.h"
#include "platform/display/Stage.h"
#include "platform/time/Clock.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <QString>

#include <memory>

class QGraphicsView;
class QWindow;

namespace display_test {
// Where a pair of images differ by more than tolerance in any channel.
struct PixelDiff {
    int count = 0;    // differing pixels (every pixel when the sizes differ)
    int maxDelta = 0; // the largest channel difference seen
    QRect bounds;     // the differing pixels' bounding box
};
PixelDiff comparePixels(const QImage &a, const QImage &b, int tolerance = 0);

// The folder of ZDRVX_SHOTS, or empty when shots are off.
QString shotsFolder();
// Writes img as NAME.png into the shots folder; false (and nothing written) when shots are off.
bool writeShot(const QString &name, const QImage &img);
// A node's subtree as drawn on a stage of its own (without its own position), padded by margin on a
// background: what a person sees of that component in that state. zoom > 1 enlarges the pixels (for a
// close look at edges and alignment).
QImage renderState(const DisplayNode *node, const QColor &background, int margin = 12, int zoom = 1);
// A filled rectangle node under parent: something for the pointer to hit.
DisplayNode *box(const QString &name, QRectF r, DisplayNode *parent, QRgb rgb = 0x3366cc);
} // namespace display_test

class DisplayFixture : public ::testing::Test {
protected:
    // The stage size of the fixture; override in a derived fixture for another one.
    virtual QSize stageSize() const { return {640, 480}; }

    void SetUp() override;
    void TearDown() override;

    Stage &stage() { return *_stage; }
    DisplayNode *root() { return _stage->root(); }
    QGraphicsView *view();
    QWindow *window();
    Clock &clock() { return *_clock; }
    // Moves the manual clock on, running what falls due (tweens, delayed calls, the frame ticker).
    void advance(qint64 ms);

    // --- positions
    // A stage point in the window's pixels.
    QPoint windowPos(const QPointF &stagePos);
    // A node's local point on the stage; without a point, the middle of its content.
    QPointF stagePosOf(const DisplayNode *node);
    QPointF stagePosOf(const DisplayNode *node, const QPointF &local);

    // --- pointer, as window-system events at stage points (it starts at the stage's bottom-right pixel)
    void press(const QPointF &stagePos);
    void release(const QPointF &stagePos);
    void move(const QPointF &stagePos);
    void click(const QPointF &stagePos);
    void doubleClick(const QPointF &stagePos);
    void pressOn(const DisplayNode *node) { press(stagePosOf(node)); }
    void releaseOn(const DisplayNode *node) { release(stagePosOf(node)); }
    void moveOn(const DisplayNode *node) { move(stagePosOf(node)); }
    void clickOn(const DisplayNode *node) { click(stagePosOf(node)); }

    // --- keys, as window-system events to the window's focus
    void key(Qt::Key key, Qt::KeyboardModifiers mods = {});
    void type(const QString &text);

    // --- pixels
    // The live window as it is on screen now, after the pending repaints ran.
    QImage grabWindow();
    QImage render() { return _stage->render(); }
    // The live window matches Stage::render() to within tolerance per channel.
    ::testing::AssertionResult windowMatchesRender(int tolerance = 8, int allowedPixels = 0);
    // Writes the window (or a node's state, see renderState) as a PNG when shots are on.
    void shot(const QString &name);
    void shot(const QString &name, const DisplayNode *node, const QColor &background, int zoom = 1);

private:
    // Lets queued window-system and paint events run (never moves the manual clock).
    void settle();

    Clock *_clock = nullptr;
    std::unique_ptr<Stage> _stage;
};
