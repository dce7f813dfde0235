/*
 * Joins two sources of lifecycle state, the application's state and the visibility of one watched
 * window, into a single active flag. Both lead to update(), which combines them, and setActive()
 * signals only real changes. The remaining methods answer questions about the system, its screens
 * and its folders, or hand a request on to Qt or to an installed dialog.
 */
#include "platform/shell/AppShell.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QSysInfo>
#include <QWindow>

namespace {
QPointer<AppShell> &installed()
{
    // The QPointer turns null when the shell is destroyed, so instance() then makes a new one
    // instead of returning a dangling reference.
    static QPointer<AppShell> shell;
    return shell;
}
} // namespace

AppShell::AppShell(QObject *parent) : QObject(parent)
{
    // Under a plain QCoreApplication there is no application state to follow, so _suspended stays
    // false and only a watched window can deactivate the shell.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
            // Inactive only means another window has the focus; that is not a deactivation.
            if (s == Qt::ApplicationSuspended || s == Qt::ApplicationHidden)
                _suspended = true;
            else if (s == Qt::ApplicationActive)
                _suspended = false;
            else
                return;
            update();
        });
    }
}

AppShell::~AppShell() = default;

AppShell &AppShell::instance()
{
    if (!installed())
        installed() = new AppShell(QCoreApplication::instance());
    return *installed();
}

void AppShell::setInstance(AppShell *shell)
{
    // The shell installed before is not deleted, and the new one stays with its owner. Passing
    // null makes the next instance() create a plain shell.
    installed() = shell;
}

QString AppShell::storageFolder() const
{
    if (!_storageFolder.isEmpty())
        return _storageFolder;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString AppShell::storagePath(const QString &relative) const
{
    // filePath() returns an absolute argument unchanged, so only a relative one lands inside the
    // storage folder.
    return QDir(storageFolder()).filePath(relative);
}

bool AppShell::makePrivateFolder(const QString &path)
{
    if (path.isEmpty())
        return false;
    // Normalised without a trailing slash, so that absolutePath() below names the parent: for
    // "/a/b/" that is "/a". With the slash kept, mkpath() could make the folder itself, with
    // default permissions.
    const QFileInfo info(QDir::cleanPath(QDir(path).absolutePath()));
    if (info.isDir())
        return true;
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    // Made with its mode at once, never readable by others for a moment; a folder made meanwhile will do.
    return QDir().mkdir(info.absoluteFilePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) ||
           QFileInfo(info.absoluteFilePath()).isDir();
}

bool AppShell::isBrowsable(const QUrl &url)
{
    const QString s = url.scheme().toLower();
    return url.isValid() &&
           (s == QLatin1String("http") || s == QLatin1String("https") || s == QLatin1String("mailto"));
}

bool AppShell::openUrl(const QUrl &url)
{
    if (!isBrowsable(url))
        return false;
    return QDesktopServices::openUrl(url);
}

QString AppShell::osName() const
{
    return systemName(QSysInfo::productType(), QSysInfo::productVersion(), QSysInfo::prettyProductName());
}

QString AppShell::systemName(const QString &productType, const QString &productVersion,
                             const QString &prettyName)
{
    // For example, "macos" with version "14.5" gives "Mac OS 14.5".
    if (productType == QLatin1String("macos") || productType == QLatin1String("osx"))
        return QStringLiteral("Mac OS ") + productVersion;
    return prettyName;
}

QString AppShell::maker() const
{
    const QString type = QSysInfo::productType();
    if (type == QLatin1String("ios"))
        return QStringLiteral("iOS");
    if (type == QLatin1String("android"))
        return QStringLiteral("Android");
    // On a Debian system this gives "linux debian".
    return QSysInfo::kernelType() + QLatin1Char(' ') + type;
}

QString AppShell::appVersion() const
{
    return QCoreApplication::applicationVersion();
}

QString AppShell::lineEnding() const { return systemLineEnding(); }

QString AppShell::systemLineEnding()
{
#ifdef Q_OS_WIN
    return QStringLiteral("\r\n");
#else
    return QStringLiteral("\n");
#endif
}

QRect AppShell::mainScreenArea() const
{
    const QList<QRect> all = screenAreas();
    // first() needs a non-empty list. screenAreas() below ensures one through its fallback, and an
    // override has to do the same.
    return all.first();
}

QList<QRect> AppShell::screenAreas() const
{
    QList<QRect> out;
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        // The primary screen goes in first and is skipped in the loop, so it leads the list and
        // appears once.
        if (QScreen *main = QGuiApplication::primaryScreen())
            out << main->availableGeometry();
        for (QScreen *s : QGuiApplication::screens())
            if (s != QGuiApplication::primaryScreen())
                out << s->availableGeometry();
    }
    // Only the first area is tested: if the primary screen reports an empty one, the whole list is
    // replaced, other screens included.
    if (out.isEmpty() || out.first().isEmpty())
        out = {QRect(0, 0, 1024, 768)};
    return out;
}

bool AppShell::saveFileDialog(const QString &proposedName, const QByteArray &bytes)
{
    return _saveDialog ? _saveDialog(proposedName, bytes) : false;
}

void AppShell::exit(int code)
{
    // Queued, so the caller's remaining code still runs. A request made before the event loop
    // starts also takes effect once it runs, whereas a direct QCoreApplication::exit() would be
    // lost.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [code] { QCoreApplication::exit(code); }, Qt::QueuedConnection);
}

void AppShell::watchWindow(QWindow *window)
{
    // Without this the previous window would go on triggering update(), and watching the same
    // window twice would connect it twice.
    if (_window)
        disconnect(_window, nullptr, this, nullptr);
    _window = window;
    // Each newly watched window gets its own start-up period, in which being hidden does not
    // count.
    _windowShown = false;
    // No window: nothing is followed and nothing reported (the application is ending).
    if (!window)
        return;
    connect(window, &QWindow::visibilityChanged, this, [this] { update(); });
    // Takes up the window's present state at once; a window already minimised deactivates the
    // shell here without waiting for a change.
    update();
}

void AppShell::update()
{
    // Suspension overrides the window: a visible window cannot make a suspended application
    // active. With no window, or once it has been destroyed, the application state alone decides.
    bool active = !_suspended;
    if (_window) {
        const QWindow::Visibility v = _window->visibility();
        // A window that has not been shown yet is still starting up, not hidden.
        if (v != QWindow::Hidden)
            _windowShown = true;
        // A new window that is still Hidden leaves the state alone. Once it has been seen, Hidden
        // or Minimized makes the shell inactive, and any other visibility makes it active again
        // unless suspended.
        if (_windowShown)
            active = active && v != QWindow::Hidden && v != QWindow::Minimized;
    }
    setActive(active);
}

void AppShell::setActive(bool active)
{
    if (active == _active)
        return;
    // Stored before the signal, so that a slot asking isActive() sees the new state and a nested
    // update() does not signal the same change twice.
    _active = active;
    if (active)
        emit activated();
    else
        emit deactivated();
}
