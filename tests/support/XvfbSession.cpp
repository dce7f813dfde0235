/*
 * Runs a private Xvfb server and acts as one of its clients to look at windows and send input.
 * Starting writes a cookie file, launches the server, reads the display number it took, rewrites
 * the file for that number and connects; a failure on the way undoes it all through stop(). The
 * lookup, grab and input methods share that one connection and do nothing while it is null.
 * Without the X libraries they are replaced by empty versions, and start() fails.
 */
#include "support/XvfbSession.h"

#include "support/EventLoopWait.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#ifdef ZDRVX_HAVE_XTEST
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#endif

namespace {
QString xvfbPath()
{
    return QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
}

// The authority file and this process's own connection must give the same name, so both take it
// from here.
const QByteArray COOKIE_NAME = QByteArrayLiteral("MIT-MAGIC-COOKIE-1");

// One authority-file entry for any local address of display NUMBER (the server reads only the cookie).
bool writeAuthority(const QString &path, const QString &number, const QByteArray &cookie)
{
    // Each field is a two-byte length, high byte first, then the bytes: the 18-byte cookie name
    // starts with 00 12, the 16-byte cookie with 00 10.
    auto field = [](QByteArray &out, const QByteArray &bytes) {
        out.append(char(bytes.size() >> 8)).append(char(bytes.size() & 0xFF)).append(bytes);
    };
    QByteArray entry;
    entry.append(char(0xFF)).append(char(0xFF)); // FamilyWild
    // An empty address is just the length 00 00.
    field(entry, {});
    field(entry, number.toLatin1());
    field(entry, COOKIE_NAME);
    field(entry, cookie);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The rights are narrowed before the cookie is written, not after.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return f.write(entry) == entry.size();
}

#ifdef ZDRVX_HAVE_XTEST
// A window that goes away while it is looked at is no reason to end the test process (Xlib's default).
int ignoreXError(Display *, XErrorEvent *)
{
    // The failed request still reports through its own return value, which the callers check.
    return 0;
}

// Prefers the UTF-8 title and falls back to the older Latin-1 name when that is missing, empty or
// of another type.
QString windowTitle(Display *dpy, Window w)
{
    const Atom netName = XInternAtom(dpy, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    QString title;
    // The limit counts 32-bit units, so up to 4096 bytes of title are read.
    if (XGetWindowProperty(dpy, w, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
            Success &&
        data && type == utf8 && format == 8)
        title = QString::fromUtf8(reinterpret_cast<const char *>(data), int(count));
    // Xlib may hand out a buffer even when the type does not match, so it is freed apart from the
    // test above.
    if (data)
        XFree(data);
    if (!title.isEmpty())
        return title;
    char *name = nullptr;
    if (XFetchName(dpy, w, &name) && name) {
        title = QString::fromLatin1(name);
        XFree(name);
    }
    return title;
}
// Splash screens, menus and tool tips carry the application's name too: only ordinary windows count.
bool isOrdinaryWindow(Display *dpy, Window w)
{
    const Atom typeAtom = XInternAtom(dpy, "_NET_WM_WINDOW_TYPE", False);
    const Atom normal = XInternAtom(dpy, "_NET_WM_WINDOW_TYPE_NORMAL", False);
    const Atom dialog = XInternAtom(dpy, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    // A window that declares no type counts as ordinary.
    bool ordinary = true;
    // Xlib delivers 32-bit items as an array of longs, so they are read as Atom, whatever the size
    // of a long.
    if (XGetWindowProperty(dpy, w, typeAtom, 0, 32, False, XA_ATOM, &type, &format, &count, &after, &data) ==
            Success &&
        data && type == XA_ATOM && format == 32 && count > 0) {
        // Only the first, preferred type decides.
        const Atom first = reinterpret_cast<const Atom *>(data)[0];
        ordinary = first == normal || first == dialog;
    }
    if (data)
        XFree(data);
    return ordinary;
}
#endif
} // namespace

XvfbSession::~XvfbSession()
{
    stop();
}

bool XvfbSession::available()
{
#ifdef ZDRVX_HAVE_XTEST
    return !xvfbPath().isEmpty();
#else
    return false;
#endif
}

bool XvfbSession::start(QSize screen, QString *error)
{
    // Early exits go through here, so a half-started session leaves no server or cookie directory
    // behind. The message is built before stop() runs and can still quote the process's error.
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        stop();
        return false;
    };
    if (!available())
        return fail(QStringLiteral("Xvfb or the X test libraries are missing"));
    // Starting a running session ends the old one first.
    stop();
    _screen = screen;
    // Only holders of a fresh cookie may connect: no other local process reads or drives the display.
    _authDir = std::make_unique<QTemporaryDir>();
    _cookie.resize(16);
    for (char &c : _cookie)
        c = char(QRandomGenerator::system()->bounded(256));
    const QString authority = _authDir->filePath(QStringLiteral("Xauthority"));
    // The server needs the file at launch, before the display number is known, so 0 is entered for
    // now and replaced below.
    if (!_authDir->isValid() || !writeAuthority(authority, QStringLiteral("0"), _cookie))
        return fail(QStringLiteral("cannot write the X authority file"));
    // -displayfd: the server takes the first free display number and writes it once it accepts clients.
    _server.setProcessChannelMode(QProcess::SeparateChannels);
    _server.setStandardErrorFile(QProcess::nullDevice());
    // Descriptor 1 is the server's standard output, which the loop below reads. The default size
    // gives the screen 1280x1024x24.
    _server.start(xvfbPath(), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-auth"),
                               authority, QStringLiteral("-screen"), QStringLiteral("0"),
                               QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
                               QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!_server.waitForStarted(5000))
        return fail(QStringLiteral("Xvfb did not start: ") + _server.errorString());
    QByteArray out;
    QElapsedTimer t;
    t.start();
    // Waiting for the line end matters: of "12" followed by a newline, the 1 may arrive alone and
    // would pass for a display number. The short waits let the loop notice a server that died or
    // the ten seconds running out.
    while (!out.contains('\n')) {
        if (t.elapsed() > 10000 || _server.state() == QProcess::NotRunning)
            return fail(QStringLiteral("Xvfb gave no display number"));
        _server.waitForReadyRead(100);
        out += _server.readAllStandardOutput();
    }
    bool ok = false;
    const int number = out.trimmed().toInt(&ok);
    if (!ok)
        return fail(QStringLiteral("Xvfb gave no display number"));
    _name = QStringLiteral(":%1").arg(number);
    // The clients' entry names the display the server took.
    if (!writeAuthority(authority, QString::number(number), _cookie))
        return fail(QStringLiteral("cannot write the X authority file"));
#ifdef ZDRVX_HAVE_XTEST
    // Xlib's error handler belongs to the whole process, and stop() does not put the old one back.
    XSetErrorHandler(ignoreXError);
    QByteArray name = COOKIE_NAME;
    // Must come before the display is opened. It gives Xlib the cookie directly, so this process
    // needs no XAUTHORITY of its own. The name is copied because Xlib wants a writable pointer.
    XSetAuthorization(name.data(), int(name.size()), _cookie.data(), int(_cookie.size()));
    _display = XOpenDisplay(_name.toLatin1().constData());
    if (!_display)
        return fail(QStringLiteral("cannot open display ") + _name);
    int event = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(_display, &event, &errorBase, &major, &minor))
        return fail(QStringLiteral("the display has no XTEST"));
#endif
    return true;
}

void XvfbSession::stop()
{
#ifdef ZDRVX_HAVE_XTEST
    // The connection closes before the server ends: Xlib by default exits the process when it
    // finds its server gone.
    if (_display)
        XCloseDisplay(_display);
#endif
    _display = nullptr;
    if (_server.state() != QProcess::NotRunning) {
        // A polite end lets Xvfb remove its lock file and socket; it is killed only if it has not
        // gone after five seconds.
        _server.terminate();
        if (!_server.waitForFinished(5000)) {
            _server.kill();
            _server.waitForFinished(2000);
        }
    }
    _name.clear();
    // Deletes the directory together with the authority file.
    _authDir.reset();
}

QProcessEnvironment XvfbSession::environment(QProcessEnvironment base) const
{
    base.insert(QStringLiteral("DISPLAY"), _name);
    base.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The stage paints in software: no GL driver to load on the virtual server.
    base.insert(QStringLiteral("QT_XCB_GL_INTEGRATION"), QStringLiteral("none"));
    // An inherited Wayland address would still point the child at the real desktop.
    base.remove(QStringLiteral("WAYLAND_DISPLAY"));
    if (_authDir)
        base.insert(QStringLiteral("XAUTHORITY"), _authDir->filePath(QStringLiteral("Xauthority")));
    return base;
}

bool XvfbSession::waitUntil(const std::function<bool()> &pred, int timeoutMs)
{
    // The leading colons pick the free function; the bare name would find this member.
    return ::waitUntil(pred, timeoutMs, 10);
}

#ifdef ZDRVX_HAVE_XTEST

// Looks only at direct children of the root. That is enough here, since the session starts no
// window manager that would wrap windows in frames.
std::optional<XvfbSession::WindowId> XvfbSession::findWindow(const QString &title) const
{
    if (!_display)
        return std::nullopt;
    Window root = 0, parent = 0;
    Window *children = nullptr;
    unsigned count = 0;
    std::optional<WindowId> found;
    if (!XQueryTree(_display, DefaultRootWindow(_display), &root, &parent, &children, &count))
        return std::nullopt;
    // Stacking order, bottom first: the topmost match wins.
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attrs;
        // A window may vanish after the list was taken; the call then returns 0 and the window is
        // skipped.
        if (!XGetWindowAttributes(_display, children[i], &attrs) || attrs.map_state != IsViewable)
            continue;
        if (windowTitle(_display, children[i]) == title && isOrdinaryWindow(_display, children[i]))
            found = children[i];
    }
    if (children)
        XFree(children);
    return found;
}

QRect XvfbSession::windowGeometry(WindowId window) const
{
    if (!_display)
        return {};
    XWindowAttributes attrs;
    if (!XGetWindowAttributes(_display, window, &attrs))
        return {};
    // The attributes give a position relative to the parent, so the window's own corner is
    // translated to the root instead.
    int x = 0, y = 0;
    Window child = 0;
    if (!XTranslateCoordinates(_display, window, DefaultRootWindow(_display), 0, 0, &x, &y, &child))
        return {};
    return QRect(x, y, attrs.width, attrs.height);
}

QImage XvfbSession::grab(const QRect &area) const
{
    if (!_display || area.isEmpty())
        return {};
    // The area must lie within the screen, or the server refuses the request and there is no
    // image.
    XImage *image = XGetImage(_display, DefaultRootWindow(_display), area.x(), area.y(), area.width(),
                              area.height(), AllPlanes, ZPixmap);
    if (!image)
        return {};
    QImage out(area.size(), QImage::Format_RGB32);
    // With this layout a pixel is already 0xRRGGBB and a row can be copied with just the alpha
    // byte set; other layouts go through the slower XGetPixel.
    const bool direct = image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 &&
                        image->green_mask == 0xFF00 && image->blue_mask == 0xFF &&
                        image->byte_order == LSBFirst;
    for (int y = 0; y < area.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        if (direct) {
            // Rows are stepped by the image's own stride, which may be wider than the pixels need.
            const auto *src = reinterpret_cast<const quint32 *>(image->data + y * image->bytes_per_line);
            for (int x = 0; x < area.width(); ++x)
                line[x] = 0xFF000000u | (src[x] & 0xFFFFFF);
        } else {
            for (int x = 0; x < area.width(); ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                // The shifts fit masks of 0xFF0000, 0xFF00 and 0xFF: pixel 0x336699 gives red
                // 0x33, green 0x66 and blue 0x99.
                line[x] = qRgb(int((p & image->red_mask) >> 16), int((p & image->green_mask) >> 8),
                               int(p & image->blue_mask));
            }
        }
    }
    XDestroyImage(image);
    return out;
}

QPoint XvfbSession::toScreen(WindowId window, QPoint pos) const
{
    // A window at (100, 50) and a point (10, 20) in it give (110, 70) on the screen.
    return windowGeometry(window).topLeft() + pos;
}

void XvfbSession::moveTo(WindowId window, QPoint pos)
{
    if (!_display)
        return;
    const QPoint p = toScreen(window, pos);
    XTestFakeMotionEvent(_display, DefaultScreen(_display), p.x(), p.y(), CurrentTime);
    // Waits until the server has handled the motion, not just until it is sent.
    XSync(_display, False);
}

void XvfbSession::buttonAt(WindowId window, QPoint pos, int button, bool down)
{
    if (!_display)
        return;
    // An XTEST button event carries no position; it happens wherever the pointer is, so the
    // pointer moves first.
    moveTo(window, pos);
    XTestFakeButtonEvent(_display, unsigned(button), down ? True : False, CurrentTime);
    XSync(_display, False);
}

void XvfbSession::click(WindowId window, QPoint pos, int button)
{
    // Press and release each look up the window's position, so the release follows a window that
    // moved in between.
    press(window, pos, button);
    release(window, pos, button);
}

void XvfbSession::focus(WindowId window)
{
    if (!_display)
        return;
    XSetInputFocus(_display, window, RevertToParent, CurrentTime);
    XSync(_display, False);
}

// Neither checks the connection nor syncs: the callers do the first before and the second after a
// whole run of keys.
void XvfbSession::keyCode(unsigned keycode, bool down)
{
    XTestFakeKeyEvent(_display, keycode, down ? True : False, CurrentTime);
}

void XvfbSession::type(const QString &text)
{
    if (!_display)
        return;
    const KeyCode shift = XKeysymToKeycode(_display, XK_Shift_L);
    for (const QChar ch : text) {
        // Printable ASCII keysyms are the characters themselves.
        const KeySym sym = ch == u'\n' ? XK_Return : KeySym(ch.unicode());
        const KeyCode code = XKeysymToKeycode(_display, sym);
        // A character the keymap has no key for is left out, and typing goes on with the next.
        if (!code)
            continue;
        // Shift is held only if the plain key gives another symbol and the shifted one gives this:
        // for A the key gives a, then A, so it is shifted; 1 on a US keymap is not.
        const bool shifted = XkbKeycodeToKeysym(_display, code, 0, 0) != sym &&
                             XkbKeycodeToKeysym(_display, code, 0, 1) == sym;
        if (shifted)
            keyCode(shift, true);
        keyCode(code, true);
        keyCode(code, false);
        if (shifted)
            keyCode(shift, false);
    }
    XSync(_display, False);
}

void XvfbSession::key(const QString &keysym, const QStringList &held)
{
    if (!_display)
        return;
    QList<KeyCode> mods;
    // Unknown modifier names yield keycode 0 and are dropped.
    for (const QString &m : held)
        if (const KeyCode c = XKeysymToKeycode(_display, XStringToKeysym(m.toLatin1().constData())))
            mods.append(c);
    const KeyCode code = XKeysymToKeycode(_display, XStringToKeysym(keysym.toLatin1().constData()));
    for (const KeyCode m : mods)
        keyCode(m, true);
    if (code) {
        keyCode(code, true);
        keyCode(code, false);
    }
    // Modifiers are let go in reverse order, and also when the key itself was unknown, so none
    // stays down.
    for (auto it = mods.crbegin(); it != mods.crend(); ++it)
        keyCode(*it, false);
    XSync(_display, False);
}

#else // without the X libraries every call finds nothing and does nothing

std::optional<XvfbSession::WindowId> XvfbSession::findWindow(const QString &) const
{
    return std::nullopt;
}
QRect XvfbSession::windowGeometry(WindowId) const
{
    return {};
}
QImage XvfbSession::grab(const QRect &) const
{
    return {};
}
QPoint XvfbSession::toScreen(WindowId, QPoint pos) const
{
    // No window position is known here, so the point comes back unchanged.
    return pos;
}
void XvfbSession::moveTo(WindowId, QPoint) {}
void XvfbSession::buttonAt(WindowId, QPoint, int, bool) {}
void XvfbSession::click(WindowId, QPoint, int) {}
void XvfbSession::focus(WindowId) {}
void XvfbSession::keyCode(unsigned, bool) {}
void XvfbSession::type(const QString &) {}
void XvfbSession::key(const QString &, const QStringList &) {}

#endif

void XvfbSession::press(WindowId window, QPoint pos, int button)
{
    buttonAt(window, pos, button, true);
}

void XvfbSession::release(WindowId window, QPoint pos, int button)
{
    buttonAt(window, pos, button, false);
}

QImage XvfbSession::grabScreen() const
{
    return grab(QRect(QPoint(0, 0), _screen));
}

QImage XvfbSession::grabWindow(WindowId window) const
{
    // Cutting to the screen keeps the grab valid: a window 800 wide at x = 1000 on a 1280 screen
    // gives 280 columns. For a window that is gone the result is a null image.
    return grab(windowGeometry(window).intersected(QRect(QPoint(0, 0), _screen)));
}

std::optional<XvfbSession::WindowId> XvfbSession::waitForWindow(const QString &title, int timeoutMs) const
{
    std::optional<WindowId> found;
    // The predicate stores each lookup in the result, so on a timeout it holds the last, empty
    // one.
    waitUntil([&] { return (found = findWindow(title)).has_value(); }, timeoutMs);
    return found;
}
