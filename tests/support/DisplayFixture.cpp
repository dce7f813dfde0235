/*
 * Shows a stage in a real window, feeds it mouse and key events and compares what the screen shows
 * with a separate render. SetUp puts time on a manual clock, resets the shared dispatcher and
 * data, and waits for the window to be exposed, since the input helpers and grabs need its native
 * window. Test positions are in stage coordinates and pass through windowPos on their way to the
 * window. The input helpers settle pending events before they return, so a test can look at the
 * result at once. Pictures are written when ZDRVX_SHOTS names a folder.
 */
#include "support/DisplayFixture.h"

#include "assets/Style.h"
#include "assets/symbols/AssetSymbols.h"
#include "data/MainData.h"
#include "dispatcher/MainDispatcher.h"

#include <QApplication>
#include <QDir>
#include <QGraphicsView>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWindow>

namespace display_test {

PixelDiff comparePixels(const QImage &a, const QImage &b, int tolerance)
{
    PixelDiff d;
    // Images of different sizes are not compared pixel by pixel but reported as wholly different:
    // 10x10 against 20x4 gives a count of 100, the larger area, and bounds of 20x10, which cover
    // both.
    if (a.size() != b.size()) {
        d.count = std::max(a.width() * a.height(), b.width() * b.height());
        d.maxDelta = 255;
        d.bounds = QRect(QPoint(), a.size().expandedTo(b.size()));
        return d;
    }
    // A common format without premultiplied alpha lets the scan lines be read as QRgb and keeps
    // the channel differences comparable.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            // The largest of the four channel differences decides, so a change in alpha alone
            // counts too.
            const int delta = std::max(
                {std::abs(qRed(p[col]) - qRed(q[col])), std::abs(qGreen(p[col]) - qGreen(q[col])),
                 std::abs(qBlue(p[col]) - qBlue(q[col])), std::abs(qAlpha(p[col]) - qAlpha(q[col]))});
            // Raised before the tolerance test, so it also reports differences that were let pass:
            // with a tolerance of 2, a difference of 2 shows here but adds nothing to the count.
            d.maxDelta = std::max(d.maxDelta, delta);
            if (delta > tolerance) {
                ++d.count;
                // Grows the rectangle to take in this pixel: differences at (3, 4) and (7, 5) give
                // x 3, y 4, 5 wide and 2 high.
                d.bounds |= QRect(col, row, 1, 1);
            }
        }
    }
    return d;
}

QString shotsFolder()
{
    return qEnvironmentVariable("ZDRVX_SHOTS");
}

bool writeShot(const QString &name, const QImage &img)
{
    const QString dir = shotsFolder();
    // False stands for no folder set, no picture or a failed save; screen_test::keep relies on it
    // to fall back to its own folder.
    if (dir.isEmpty() || img.isNull())
        return false;
    QDir().mkpath(dir);
    return img.save(QDir(dir).filePath(name + QStringLiteral(".png")), "PNG");
}

QImage renderState(const DisplayNode *node, const QColor &background, int margin, int zoom)
{
    if (!node)
        return {};
    QPointF origin;
    const QImage content = node->snapshot(1.0, &origin);
    // The margin is added on both sides before the zoom: content of 40x20 with a margin of 12
    // gives 64x44, and a zoom of 3 makes that 192x132.
    QImage img(content.size() + QSize(2 * margin, 2 * margin), QImage::Format_ARGB32_Premultiplied);
    img.fill(background);
    {
        // The inner scope ends the painter before the image is scaled or returned.
        QPainter p(&img);
        p.drawImage(margin, margin, content);
    }
    // The fast transformation repeats pixels instead of blending them, so enlarged edges stay
    // sharp.
    return zoom > 1 ? img.scaled(img.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation) : img;
}

DisplayNode *box(const QString &name, QRectF r, DisplayNode *parent, QRgb rgb)
{
    auto *n = new DisplayNode(name, parent);
    n->graphics().beginFill(rgb);
    n->graphics().drawRect(r.x(), r.y(), r.width(), r.height());
    n->graphics().endFill();
    return n;
}
} // namespace display_test

namespace QTest {
extern Q_TESTLIB_EXPORT int defaultMouseDelay();
}

namespace {
// QTest puts an event meant for the window's own (0, 0) in the middle of the window; this one sends it
// where it is meant, keeping QTest's button state and clock.
void mouseAt(QWindow *window, QTest::MouseAction action, QPoint pos)
{
    // QPoint::isNull() is true for (0, 0) alone, so other positions take QTest's usual path.
    if (!pos.isNull()) {
        QTest::mouseEvent(action, window, Qt::LeftButton, {}, pos);
        return;
    }
    using QTestPrivate::qtestMouseButtons;
    // Time moves on by at least 1 ms even when no mouse delay is set, so this event is later than
    // the one before.
    QTest::lastMouseTimestamp += qMax(1, QTest::defaultMouseDelay());
    const QPointF global = window->mapToGlobal(QPointF(pos));
    // The button state is read at the moment of sending, so the cases below must change the flag
    // first: a press is sent with the button already down, a release with it already up.
    auto send = [&](QEvent::Type type, Qt::MouseButton button) {
        qt_handleMouseEvent(window, QPointF(pos), global, qtestMouseButtons, button, type, {},
                            QTest::lastMouseTimestamp);
    };
    switch (action) {
    case QTest::MouseDClick:
        // A double click is press and release here, then press and release again by falling
        // through the cases below. The four events share one timestamp, which puts the second
        // press within the double-click time.
        qtestMouseButtons.setFlag(Qt::LeftButton, true);
        send(QEvent::MouseButtonPress, Qt::LeftButton);
        qtestMouseButtons.setFlag(Qt::LeftButton, false);
        send(QEvent::MouseButtonRelease, Qt::LeftButton);
        Q_FALLTHROUGH();
    case QTest::MousePress:
    case QTest::MouseClick:
        qtestMouseButtons.setFlag(Qt::LeftButton, true);
        send(QEvent::MouseButtonPress, Qt::LeftButton);
        // A plain press stops here with the button still held; a click goes on to the release.
        if (action == QTest::MousePress)
            break;
        Q_FALLTHROUGH();
    case QTest::MouseRelease:
        qtestMouseButtons.setFlag(Qt::LeftButton, false);
        send(QEvent::MouseButtonRelease, Qt::LeftButton);
        // Moves the clock past the double-click interval, so that the next press starts a new
        // click rather than completing a double one.
        QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
        break;
    case QTest::MouseMove:
        send(QEvent::MouseMove, Qt::NoButton);
        break;
    }
    qApp->processEvents();
}
} // namespace

void DisplayFixture::SetUp()
{
    // The clock is made manual and the shared state reset before the stage exists, so the stage is
    // built on a fresh start.
    _clock = &Clock::useManual();
    MainDispatcher::reset();
    MainData::reset();
    AssetSymbols::registerAll();
    const QSize size = stageSize();
    _stage = std::make_unique<Stage>(size.width(), size.height());
    _stage->setBackground(QColor::fromRgb(Style::Slate900));
    QGraphicsView *v = _stage->view();
    v->move(0, 0);
    v->show();
    // Showing the view creates the native window that window() returns; input and grabs need it
    // exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(v));
    v->activateWindow();
    v->setFocus();
    // The pointer starts in the far corner, whatever the test before left it: Qt drops a move to where the
    // pointer already is, so a test's first move there would be lost.
    mouseAt(window(), QTest::MouseMove, windowPos({size.width() - 1.0, size.height() - 1.0}));
    settle();
}

void DisplayFixture::TearDown()
{
    // The stage goes first, while the dispatcher and the data still stand, and its last events are
    // handled before those are reset.
    _stage.reset();
    settle();
    MainDispatcher::reset();
    MainData::reset();
}

QGraphicsView *DisplayFixture::view()
{
    return _stage->view();
}

QWindow *DisplayFixture::window()
{
    // Null until the top-level widget has a native window, so it is called after the view is
    // shown.
    return view()->window()->windowHandle();
}

void DisplayFixture::advance(qint64 ms)
{
    _clock->advance(ms);
    settle();
}

void DisplayFixture::settle()
{
    // Twice: a paint may post a further update.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

QPoint DisplayFixture::windowPos(const QPointF &stagePos)
{
    // Two steps: scene to viewport, which rounds to whole pixels, then viewport to top-level
    // window, because the events are addressed to that window.
    QGraphicsView *v = view();
    return v->viewport()->mapTo(v->window(), v->mapFromScene(stagePos));
}

QPointF DisplayFixture::stagePosOf(const DisplayNode *node)
{
    // The centre is taken in the node's own coordinates: bounds of (0, 0, 40, 20) give (20, 10),
    // which is then mapped to the stage.
    return stagePosOf(node, node->contentBounds().center());
}

QPointF DisplayFixture::stagePosOf(const DisplayNode *node, const QPointF &local)
{
    return node->localToGlobal(local);
}

void DisplayFixture::press(const QPointF &stagePos)
{
    mouseAt(window(), QTest::MousePress, windowPos(stagePos));
    settle();
}

void DisplayFixture::release(const QPointF &stagePos)
{
    // A person's pointer travels to where it lets go.
    mouseAt(window(), QTest::MouseMove, windowPos(stagePos));
    // The move before this goes out with the button still held after press(), so it arrives as a
    // drag that ends here.
    mouseAt(window(), QTest::MouseRelease, windowPos(stagePos));
    settle();
}

void DisplayFixture::move(const QPointF &stagePos)
{
    mouseAt(window(), QTest::MouseMove, windowPos(stagePos));
    settle();
}

void DisplayFixture::click(const QPointF &stagePos)
{
    // The pointer arrives before the button goes down, so hover handling has run by the time of
    // the press.
    move(stagePos);
    mouseAt(window(), QTest::MouseClick, windowPos(stagePos));
    settle();
}

void DisplayFixture::doubleClick(const QPointF &stagePos)
{
    move(stagePos);
    mouseAt(window(), QTest::MouseDClick, windowPos(stagePos));
    settle();
}

void DisplayFixture::key(Qt::Key k, Qt::KeyboardModifiers mods)
{
    QTest::keyClick(window(), k, mods);
    settle();
}

void DisplayFixture::type(const QString &text)
{
    // The characters go out as text with an unknown key code, so code that looks at key codes
    // needs key() instead.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, window(), Qt::Key_unknown, c, Qt::NoModifier);
    settle();
}

QImage DisplayFixture::grabWindow()
{
    // Pending paints must reach the screen first, or the grab would show an older state.
    settle();
    QGraphicsView *v = view();
    // The viewport's offset within the window keeps a frame around it out of the picture.
    const QPoint at = v->viewport()->mapTo(v->window(), QPoint(0, 0));
    QImage img =
        v->screen()
            ->grabWindow(v->window()->winId(), at.x(), at.y(), _stage->stageWidth(), _stage->stageHeight())
            .toImage();
    return img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

::testing::AssertionResult DisplayFixture::windowMatchesRender(int tolerance, int allowedPixels)
{
    // The screen is grabbed first because that settles pending events, so the render draws the
    // state the grab shows.
    const QImage live = grabWindow();
    const QImage drawn = render();
    const display_test::PixelDiff d = display_test::comparePixels(live, drawn, tolerance);
    // The limit is inclusive: with 5 pixels allowed, 5 pass and 6 fail.
    if (d.count <= allowedPixels)
        return ::testing::AssertionSuccess();
    const QString name = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Both pictures are kept for a look side by side; without a shots folder these calls do
    // nothing and the message below carries the figures.
    display_test::writeShot(name + QStringLiteral("-live"), live);
    display_test::writeShot(name + QStringLiteral("-render"), drawn);
    return ::testing::AssertionFailure()
           << d.count << " pixels differ (largest channel difference " << d.maxDelta << ") within ("
           << d.bounds.x() << ", " << d.bounds.y() << ", " << d.bounds.width() << " x " << d.bounds.height()
           << "); live " << live.width() << "x" << live.height() << ", render " << drawn.width() << "x"
           << drawn.height();
}

void DisplayFixture::shot(const QString &name)
{
    display_test::writeShot(name, grabWindow());
}

void DisplayFixture::shot(const QString &name, const DisplayNode *node, const QColor &background, int zoom)
{
    display_test::writeShot(name, display_test::renderState(node, background, 12, zoom));
}
