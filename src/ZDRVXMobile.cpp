#include "ZDRVXMobile.h"

#include "SplashScreenImage.h"
#include "controller/MainController.h"
#include "platform/shell/AppShell.h"
#include "platform/time/Clock.h"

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
    _stage = std::make_unique<QWidget>();
    _stage->setWindowTitle(QStringLiteral("zdrvx"));
    _stage->resize(design);
    QPalette palette = _stage->palette();
    palette.setColor(QPalette::Window, Qt::black);
    _stage->setPalette(palette);
    _stage->setAutoFillBackground(true);

    _splash = std::make_unique<QSplashScreen>(letterboxed(SplashScreenImage::imageFor(design), design));
    _splash->show();
    _stage->show();
    // Hiding or minimising the surface counts as leaving the application, which saves and ends it.
    AppShell::instance().watchWindow(_stage->windowHandle());

    // The application is complete once the event loop turns.
    Clock::instance().callLater(0, this, [this] { _onApplicationComplete(); });
}

ZDRVXMobile::~ZDRVXMobile()
{
    // The controller and the presentation go before the surface they stand on.
    MainController::destroyInstance();
}

QObject *ZDRVXMobile::rootSurface() const
{
    return _stage.get();
}

void ZDRVXMobile::_onApplicationComplete()
{
    init();
    _splash->finish(_stage.get());
}
