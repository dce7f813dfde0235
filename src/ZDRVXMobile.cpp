#include "ZDRVXMobile.h"

#include "SplashScreenImage.h"
#include "platform/display/Stage.h"
#include "platform/shell/AppShell.h"
#include "platform/time/Clock.h"

#include <QGraphicsView>
#include <QPainter>
#include <QPixmap>
#include <QSplashScreen>
#include <QWidget>

namespace {
// The whole picture, scaled with its aspect kept and centred on black.
QPixmap letterboxed(const QString &file, const QSize &size)
{
    QPixmap canvas(size);
    canvas.fill(Qt::black);
    const QPixmap picture(file);
    if (picture.isNull())
        return canvas;
    const QPixmap scaled = picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&canvas);
    painter.drawPixmap((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2, scaled);
    return canvas;
}
} // namespace

ZDRVXMobile::ZDRVXMobile(QObject *parent) : MainMobile(parent)
{
    const QSize design(DESIGN_WIDTH, DESIGN_HEIGHT);
    _stage = std::make_unique<Stage>(DESIGN_WIDTH, DESIGN_HEIGHT);
    _stage->setBackground(Qt::black);
    QWidget *window = _stage->view();
    window->setWindowTitle(QStringLiteral("zdrvx"));
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, Qt::black);
    window->setPalette(palette);

    _splash = std::make_unique<QSplashScreen>(letterboxed(SplashScreenImage::imageFor(design), design));
    _splash->show();
    window->show();
    // Hiding or minimising the surface counts as leaving the application, which saves and ends it.
    AppShell::instance().watchWindow(window->windowHandle());

    // The application is complete once the event loop turns.
    Clock::instance().callLater(0, this, [this] { _onApplicationComplete(); });
}

ZDRVXMobile::~ZDRVXMobile()
{
    // The reverse order of construction. The surface stops being followed first: its hide on the way out is
    // no leaving of the application, which would save and close through objects already gone.
    AppShell::instance().watchWindow(nullptr);
    stop();
    _splash.reset();
    _stage.reset();
}

Stage *ZDRVXMobile::rootSurface() const
{
    return _stage.get();
}

QWidget *ZDRVXMobile::surfaceWidget() const
{
    return _stage ? _stage->view() : nullptr;
}

void ZDRVXMobile::_onApplicationComplete()
{
    init();
    _splash->finish(_stage->view());
}
