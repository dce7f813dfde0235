#pragma once
// The application shell: lifecycle (activate/deactivate), the private storage folder, the system
// browser, system and screen information, the stage settings and the exit call. The methods are
// virtual so that tests can stand in for the system.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QUrl>

#include <functional>

class QWindow;

class AppShell : public QObject {
    Q_OBJECT
public:
    using SaveDialog = std::function<bool(const QString &proposedName, const QByteArray &bytes)>;

    explicit AppShell(QObject *parent = nullptr);
    ~AppShell() override;

    // The process-wide shell (a plain AppShell unless one was installed).
    static AppShell &instance();
    static void setInstance(AppShell *shell);

    // The private storage folder: --data-dir when given, else the platform's application data folder.
    virtual QString storageFolder() const;
    void setStorageFolder(const QString &folder) { _storageFolder = folder; }
    // The absolute path of a path relative to the storage folder.
    QString storagePath(const QString &relative) const;
    // Makes a folder that holds secrets, with its missing parents: the folder itself is made for its owner
    // alone (0700); one that exists is left as it is. False when it cannot be made.
    static bool makePrivateFolder(const QString &path);

    // Opens a web page or a mail link in the system browser; other schemes are refused.
    virtual bool openUrl(const QUrl &url);
    static bool isBrowsable(const QUrl &url);

    // The operating system's name ("Debian GNU/Linux 12 (bookworm)", "Windows 7" ...).
    virtual QString osName() const;
    // The name from the system's kind, version and pretty name: macOS becomes "Mac OS <version>", which the
    // system detection recognises; every other system keeps its pretty name.
    static QString systemName(const QString &productType, const QString &productVersion,
                              const QString &prettyName);
    // The runtime's maker text: names "iOS" or "Android" on those systems.
    virtual QString maker() const;
    virtual QString appVersion() const;
    virtual QString lineEnding() const;
    // The system's line end, for code that has no shell at hand (the settings file).
    static QString systemLineEnding();

    // Visible (available) areas of the screens; the main one first. A headless run has one of 1024x768.
    virtual QRect mainScreenArea() const;
    virtual QList<QRect> screenAreas() const;

    // The stage: aligned at its top-left corner without scaling, ticking at frameRate.
    virtual void setFrameRate(int fps)
    {
        if (fps == _frameRate)
            return;
        _frameRate = fps;
        emit frameRateChanged(fps);
    }
    int frameRate() const { return _frameRate; }
    void setStageTopLeftNoScale() { _topLeftNoScale = true; }
    bool isStageTopLeftNoScale() const { return _topLeftNoScale; }

    // Offers bytes to the user for saving under a proposed file name. The presentation installs the
    // dialog; without one nothing is offered and false comes back.
    virtual bool saveFileDialog(const QString &proposedName, const QByteArray &bytes);
    void setSaveDialog(SaveDialog dialog) { _saveDialog = std::move(dialog); }

    // Ends the process once the current event has been handled.
    virtual void exit(int code = 0);

    // Follows a window: hidden, minimised or the application suspended is "deactivated"; shown
    // again is "activated". Losing the keyboard focus to another window is neither. None stops following
    // without a report.
    void watchWindow(QWindow *window);
    bool isActive() const { return _active; }

signals:
    void activated();
    void deactivated();
    void frameRateChanged(int fps);

protected:
    // Sets the state and signals a change (tests and platform glue).
    void setActive(bool active);

private:
    void update();

    QString _storageFolder;
    int _frameRate = 60;
    bool _topLeftNoScale = false;
    bool _active = true;
    bool _suspended = false;
    bool _windowShown = false;
    QPointer<QWindow> _window;
    SaveDialog _saveDialog;
};
