#pragma once
// The wizard's login form: the account's number and password, checked with the web service before the
// wizard hands them on.

#include "platform/display/ListenerList.h"
#include "platform/time/Clock.h"
#include "view/main/setup/SetupScreenView.h"

#include <QPointer>

class ControlBinding;
class InputTextNode;
class SetupOptionView;
class SmartURLLoader;
class Stage;
class TextNode;

class SetupScreen2View : public SetupScreenView {
    Q_OBJECT
public:
    static inline const QString SYMBOL = QStringLiteral("SetupScreen2");

    explicit SetupScreen2View(DisplayNode *parent = nullptr);
    ~SetupScreen2View() override;
    static SetupScreen2View *create();

    void initialize(const Init &init) override;
    // Comes in, watches the Enter key from now on and puts the keyboard focus into the number field.
    void intro(qreal seconds) override;
    void outro(qreal seconds) override;
    // Drops the tile's, the button's and the key's handlers and any check under way.
    void clear() override;
    void setCurWidth(qreal w) override;
    void setCurHeight(qreal h) override;

    bool isReady() const { return _bolReady; }
    bool isEnterWatched() const { return _bolEnterWatched; }
    ControlBinding *button() const { return _butControl; }

    // Placed parts, found by initialize.
    QPointer<DisplayNode> mcInside, mcBut, mcBG, mcPreloader;
    QPointer<SetupOptionView> mcLogin;
    QPointer<InputTextNode> txtNumber, txtPassword;
    QPointer<TextNode> txtResult;

private:
    void centre();
    void _validate();
    void _checkAnswered(const QByteArray &answer);
    void _checkFailed();
    void stopSpinner();
    void _showSuccess();
    void _showError(const QString &html);
    void unwatchEnter();

    std::function<void(const QString &, const QString &)> _funcSubmit;
    QString _strCurNumber, _strCurPassword;
    bool _bolReady = true;
    bool _bolEnterWatched = false;
    QPointer<Stage> _keyStage;
    ListenerId _keyListener = 0;
    ControlBinding *_butControl = nullptr;
    SmartURLLoader *_loader = nullptr;
    ClockTimer _focusPassword;
};
