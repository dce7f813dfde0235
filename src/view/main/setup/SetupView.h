#pragma once
// The first-run wizard under the header: the login form (and on the desktop first the choice between
// logging in and importing earlier settings) between two layers of decorations that slide at different
// speeds at every step.

#include "platform/display/DisplayNode.h"

#include <QPointer>

#include <functional>

class BasicEvent;
class SetupScreen1View;
class SetupScreen2View;

class SetupView : public DisplayNode {
    Q_OBJECT
public:
    static inline const QString SYMBOL = QStringLiteral("Setup");

    explicit SetupView(DisplayNode *parent = nullptr);

    // afterSetup runs once the first account passed its check or a settings file was imported.
    void initialize(std::function<void()> afterSetup, qreal width, qreal height, qreal headerHeight,
                    qreal miniHeaderHeight);
    // The form on the mobile path, the choice on the desktop.
    void intro();
    bool isIntroduced() const { return _bolIntroduced; }
    bool isMini() const { return _bolMini; }
    // Under the compact header or the full one.
    void setIsMini(bool on);
    // Takes the size from WINDOW_MAIN and places the decorations and the screens for it.
    void resize();
    qreal curWidth() const { return _numWidth; }
    void setCurWidth(qreal w);
    qreal curHeight() const { return _numHeight; }
    void setCurHeight(qreal h);
    // Removes and clears both screens and stops the decorations.
    void clear();
    // Runs the after-setup function, as the finished wizard does.
    void complete();

    // Placed parts.
    QPointer<DisplayNode> mcBack, mcContainer, mcFront;
    QPointer<SetupScreen1View> screen1;
    QPointer<SetupScreen2View> screen2;

private:
    enum class Step { Waiting, Choice, Form, Done };
    DisplayNode *clip(DisplayNode *layer, const char *name) const;
    void placeDecorations(bool atResize);
    void startDecorations();
    // Both layers move left by these many wizard widths, rounded to whole pixels.
    void parallax(qint64 ms, qreal back, qreal front);
    void clipToArea();
    void _login();
    void _importSettings();
    void _submit(const QString &number, const QString &password);
    void _recieveFileXml(const BasicEvent &event);

    std::function<void()> _funcAfterSetup;
    qreal _numWidth = 0, _numHeight = 0;
    qreal _numHeader = 0, _numMiniHeader = 0;
    bool _bolMini = false;
    bool _bolIntroduced = false;
    Step _step = Step::Waiting;
};
