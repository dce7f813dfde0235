#pragma once
// A private X display for end-to-end tests of the real binary: starts its own Xvfb (the server picks a free
// display number), gives the environment that puts a child process's windows on it, finds a top-level
// window by its title, grabs what is on screen (the server's own pixels, what a person would see) and sends
// pointer and key input through the XTEST extension, as the devices would.
//
//     XvfbSession x;
//     if (!XvfbSession::available()) GTEST_SKIP() << "Xvfb is not installed";
//     ASSERT_TRUE(x.start());
//     app.setProcessEnvironment(x.environment());
//     app.start(...);
//     const auto win = x.waitForWindow("zdrvx");
//     ASSERT_TRUE(win);
//     x.click(*win, {500, 60});
//     x.type("1001");
//     x.key("Return");
//     const QImage seen = x.grabWindow(*win);
//
// Positions are in the window's own pixels unless a function says otherwise. Input is flushed to the
// server at once; what the application makes of it comes later, so wait on what it draws (waitUntil).

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

struct _XDisplay;

class XvfbSession {
public:
    using WindowId = unsigned long;

    XvfbSession() = default;
    ~XvfbSession();
    XvfbSession(const XvfbSession &) = delete;
    XvfbSession &operator=(const XvfbSession &) = delete;

    // Whether Xvfb is installed and this build can talk to it (grab and XTEST); a test skips when not.
    static bool available();

    // Starts Xvfb with one screen of SIZE at 24 bits, no TCP listener and a fresh cookie that only this
    // process and the children given environment() hold, and connects to it.
    bool start(QSize screen = {1280, 1024}, QString *error = nullptr);
    // Disconnects and ends the server (also done by the destructor).
    void stop();
    bool isRunning() const { return _display != nullptr; }

    // ":N"
    QString display() const { return _name; }
    QSize screenSize() const { return _screen; }
    // BASE with DISPLAY and XAUTHORITY set to this server, QT_QPA_PLATFORM=xcb and no GL integration, for
    // a child process.
    QProcessEnvironment
    environment(QProcessEnvironment base = QProcessEnvironment::systemEnvironment()) const;

    // The topmost mapped ordinary top-level window (no splash screen, menu or tool tip) titled TITLE, if
    // there is one now / within the time.
    std::optional<WindowId> findWindow(const QString &title) const;
    std::optional<WindowId> waitForWindow(const QString &title, int timeoutMs = 10000) const;
    // The window's rectangle on the screen (empty when it is gone).
    QRect windowGeometry(WindowId window) const;

    // What is on screen: the whole screen, or the window's rectangle of it (windows above it included).
    QImage grabScreen() const;
    QImage grabWindow(WindowId window) const;

    // Pointer input at a point of the window (left button unless told otherwise).
    void moveTo(WindowId window, QPoint pos);
    void press(WindowId window, QPoint pos, int button = 1);
    void release(WindowId window, QPoint pos, int button = 1);
    void click(WindowId window, QPoint pos, int button = 1);
    // Keyboard input to the window that has the focus (focus(window) gives it one).
    void focus(WindowId window);
    // Printable ASCII, shifted where the keymap needs it.
    void type(const QString &text);
    // One key by its X keysym name ("Return", "Tab", "BackSpace", "Escape", "a" ...), with modifiers held
    // by their keysym names ("Control_L", "Shift_L").
    void key(const QString &keysym, const QStringList &held = {});

    // Pumps the test's event loop until PRED holds or the time is up (real time: the binary runs on its
    // own clock).
    static bool waitUntil(const std::function<bool()> &pred, int timeoutMs = 5000);

private:
    QImage grab(const QRect &area) const;
    QPoint toScreen(WindowId window, QPoint pos) const;
    // Moves the pointer to the window's point and presses or lets go of the button there.
    void buttonAt(WindowId window, QPoint pos, int button, bool down);
    void keyCode(unsigned keycode, bool down);

    QProcess _server;
    std::unique_ptr<QTemporaryDir> _authDir; // the authority file with the session's cookie
    QByteArray _cookie;
    _XDisplay *_display = nullptr;
    QString _name;
    QSize _screen;
};
