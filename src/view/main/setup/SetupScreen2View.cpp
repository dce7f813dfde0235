/*
 * Asks for an account number and password, has the server check them, and passes them to the
 * wizard's submit callback only after a pass. The button and the Enter key both lead to _validate,
 * which starts the request and locks out further ones through _bolReady. The answer arrives later
 * and ends in _showSuccess or _showError, and an error unlocks the form for another try. The Enter
 * listener sits on the stage, so it must be removed on outro, clear and destruction.
 */
#include "view/main/setup/SetupScreen2View.h"

#include "assets/style/SetupStyle.h"
#include "data/AccountData.h"
#include "data/MainData.h"
#include "platform/anim/Tween.h"
#include "platform/display/InputTextNode.h"
#include "platform/display/Stage.h"
#include "platform/display/TextNode.h"
#include "util/ParseUtil.h"
#include "util/SmartURLLoader.h"
#include "view/main/setup/SetupOptionView.h"
#include "view/widget/ControlBinding.h"
#include "view/widget/SymbolView.h"

#include <cmath>

namespace {
// The words in the error colour, then the rest in the text's own.
QString errorText(const QString &words, const QString &rest = QStringLiteral(", Try Again"))
{
    return QStringLiteral("<font color='") + setupStyle().errorColour + QStringLiteral("'>") + words +
           QStringLiteral("</font>") + rest;
}
} // namespace

SetupScreen2View::SetupScreen2View(DisplayNode *parent) : SetupScreenView(parent) {}

SetupScreen2View::~SetupScreen2View()
{
    unwatchEnter();
}

SetupScreen2View *SetupScreen2View::create()
{
    return SymbolView::create<SetupScreen2View>(SYMBOL);
}

void SetupScreen2View::initialize(const Init &init)
{
    const SetupStyle &st = setupStyle();
    mcInside = part(QStringLiteral("mcInside"));
    mcLogin = SetupOptionView::adopt(part(QStringLiteral("mcInside.mcLogin")));
    txtNumber = partAs<InputTextNode>(QStringLiteral("mcInside.txtNumber"));
    txtPassword = partAs<InputTextNode>(QStringLiteral("mcInside.txtPassword"));
    txtResult = partAs<TextNode>(QStringLiteral("mcInside.txtResult"));
    mcBut = part(QStringLiteral("mcInside.mcBut"));
    mcBG = part(QStringLiteral("mcInside.mcBut.mcBG"));
    mcPreloader = part(QStringLiteral("mcInside.mcBut.mcPreloader"));
    SetupScreenView::initialize(init);
    _funcSubmit = init.submit;

    if (mcLogin)
        mcLogin->initialize(QStringLiteral("Enter your Information"),
                            QStringLiteral("To get started, enter your account information."),
                            QStringLiteral("login"));
    if (txtNumber) {
        txtNumber->setText({});
        txtNumber->setTabIndex(1);
        // A number is digits; anything else could only fail the check or break the login message.
        txtNumber->setRestrict(QStringLiteral("0-9"));
    }
    if (txtPassword) {
        txtPassword->setText({});
        txtPassword->setDisplayAsPassword(true);
        txtPassword->setTabIndex(2);
    }
    // Result text and spinner start transparent, because later steps only fade them in and out.
    if (txtResult) {
        txtResult->setHtmlText({});
        txtResult->setAlpha(0);
    }
    if (mcPreloader) {
        mcPreloader->setAlpha(0);
        mcPreloader->setMouseEnabled(false);
    }
    if (mcBut) {
        mcBut->setX(st.buttonRestX);
        // The button's parts take no presses of their own, so the whole button acts as one target
        // for its control.
        mcBut->setMouseChildren(false);
        if (mcBG)
            mcBG->setMouseEnabled(false);
        _butControl = new ControlBinding(mcBut);
        _butControl->setLookTarget(mcBG);
        _butControl->setAction([this] { _validate(); });
        _butControl->enable();
    }
    centre();
}

void SetupScreen2View::intro(qreal seconds)
{
    SetupScreenView::intro(seconds);
    // Repeated intros add no second listener, which would call _validate twice for one key.
    // Without a stage nothing is registered, and a later intro can still do it.
    if (!_bolEnterWatched && stage()) {
        _bolEnterWatched = true;
        _keyStage = stage();
        _keyListener = _keyStage->onKey(this, [this](KeyEvent &ev) {
            // Qt reports the main key as Return and the keypad's as Enter.
            if (ev.key == Qt::Key_Return || ev.key == Qt::Key_Enter)
                _validate();
        });
    }
    if (txtNumber)
        txtNumber->setFocus();
}

void SetupScreen2View::outro(qreal seconds)
{
    SetupScreenView::outro(seconds);
    unwatchEnter();
}

// Works on the remembered stage, since the screen may have left it already. Calling it again is
// harmless: the stage pointer is null by then.
void SetupScreen2View::unwatchEnter()
{
    if (_keyStage)
        _keyStage->off(_keyListener);
    _keyStage = nullptr;
    _keyListener = 0;
    _bolEnterWatched = false;
}

// Stops everything that could still act on the screen: the key listener, the delayed focus, a
// check under way, the button and the tweens. The submit callback goes last, releasing what it
// captured.
void SetupScreen2View::clear()
{
    SetupScreenView::clear();
    unwatchEnter();
    _focusPassword.stop();
    if (_loader)
        _loader->close();
    if (mcLogin)
        mcLogin->clear();
    if (_butControl) {
        _butControl->disable();
        _butControl->setAction({});
    }
    Tween::killTree(this);
    _funcSubmit = nullptr;
}

void SetupScreen2View::setCurWidth(qreal w)
{
    SetupScreenView::setCurWidth(w);
    centre();
}

void SetupScreen2View::setCurHeight(qreal h)
{
    SetupScreenView::setCurHeight(h);
    centre();
}

void SetupScreen2View::centre()
{
    const SetupStyle &st = setupStyle();
    if (mcInside)
        mcInside->setPos(std::floor(curWidth() / 2 - st.formWidth / 2 + 0.5),
                         std::floor(curHeight() / 2 - st.formHeight() / 2 + 0.5));
}

// With both fields filled it starts a check; with only the number it moves on to the password;
// without a number it does nothing. So Enter after typing the number acts as a step to the next
// field.
void SetupScreen2View::_validate()
{
    const SetupStyle &st = setupStyle();
    const QString number = txtNumber ? txtNumber->text() : QString();
    const QString password = txtPassword ? txtPassword->text() : QString();
    if (!number.isEmpty() && !password.isEmpty()) {
        // The Enter key bypasses the disabled button, so this flag is what stops a second request
        // while one is running.
        if (!_bolReady)
            return;
        // The server's messages are split at "|": such a password could never log in.
        if (password.contains(QLatin1Char('|'))) {
            // The empty second argument leaves out the ", Try Again" ending.
            _showError(errorText(QStringLiteral("Password Cannot Contain \"|\""), {}));
            return;
        }
        // Keeps the pair that is being checked, so that a pass submits exactly these values even
        // if the fields are edited during the wait.
        _strCurNumber = number;
        _strCurPassword = password;
        if (mcPreloader) {
            // Ends a fade-out left from the previous check, which would otherwise work against the
            // new fade-in.
            Tween::killOf(mcPreloader);
            mcPreloader->setAlpha(0);
            mcPreloader->setRotation(0);
            Tween::to(mcPreloader, st.spinnerInMs, {{"alpha", 1}});
            // Turns at an even speed without end; stopSpinner has to kill it.
            Tween::fromTo(mcPreloader, st.spinnerTurnMs, {{"rotation", 0, st.spinnerTurn}},
                          {.ease = Ease::linear(), .repeat = -1});
        }
        _bolReady = false;
        if (_butControl)
            _butControl->disable();
        // One loader serves all attempts. Making it and connecting it only once keeps each answer
        // from being handled several times.
        if (!_loader) {
            _loader = new SmartURLLoader(this);
            // A first-run user must never wait on a check that will not end.
            _loader->setTimeout(AccountData::CHECK_TIMEOUT_MS);
            connect(_loader, &SmartURLLoader::complete, this,
                    [this](SmartURLLoader *loader) { _checkAnswered(loader->data()); });
            connect(_loader, &SmartURLLoader::ioError, this,
                    [this](SmartURLLoader *, const QString &) { _checkFailed(); });
        }
        _loader->load(SmartURLLoader::formPost(
            QUrl(MainData::URL_VALID_PASSWORD),
            {{QStringLiteral("dnis"), _strCurNumber}, {QStringLiteral("pw"), _strCurPassword}}));
        return;
    }
    if (!number.isEmpty()) {
        // Runs after a short delay and looks the field up again then, because it may be gone by
        // that time.
        _focusPassword.start(this, st.passwordFocusDelayMs, [this] {
            if (!txtPassword)
                return;
            txtPassword->setFocus();
            txtPassword->requestSoftKeyboard();
        });
    }
}

// Keeps the spinner turning until it has faded out, then kills only the rotation. The weak pointer
// covers a spinner deleted during the fade.
void SetupScreen2View::stopSpinner()
{
    if (!mcPreloader)
        return;
    QPointer<DisplayNode> spinner = mcPreloader;
    Tween::to(mcPreloader, setupStyle().spinnerOutMs, {{"alpha", 0}}, {.onComplete = [spinner] {
                  if (spinner)
                      Tween::killOf(spinner, {"rotation"});
              }});
}

void SetupScreen2View::_checkAnswered(const QByteArray &answer)
{
    const auto record = ParseUtil::parseXMLDocument(answer);
    // An answer that cannot be parsed counts as a failed connection, not as a wrong login.
    if (!record) {
        _checkFailed();
        return;
    }
    stopSpinner();
    const QString result = record->value(QStringLiteral("result")).toString();
    // Only an exact pass value goes on. A bad password has its own message, and any other result,
    // an empty one included, shows as an invalid login.
    if (result == ParseUtil::LOGIN_RESULT_PASS)
        _showSuccess();
    else if (result == ParseUtil::LOGIN_RESULT_BADPW)
        _showError(errorText(QStringLiteral("Invalid Password")));
    else
        _showError(errorText(QStringLiteral("Invalid Login")));
}

void SetupScreen2View::_checkFailed()
{
    stopSpinner();
    _showError(errorText(QStringLiteral("Connection Error")));
}

// Slides the button back to its rest place, where an earlier error may have moved it from. The
// button stays disabled and _bolReady false, so Enter cannot start another check while the wizard
// moves on.
void SetupScreen2View::_showSuccess()
{
    const SetupStyle &st = setupStyle();
    if (txtResult)
        Tween::to(txtResult, st.resultFadeMs, {{"alpha", 0}});
    if (mcBut)
        Tween::to(mcBut, st.buttonMoveMs, {{"x", st.buttonRestX}}, {.ease = Ease::expoInOut()});
    // Calls a copy, since submitting may lead to clear, which empties the member.
    if (auto submit = _funcSubmit)
        submit(_strCurNumber, _strCurPassword);
}

// Every failure ends here, including the "|" refusal made before any request. The text restarts
// from transparent so that a repeated error is seen to appear anew, and the button slides to its
// error place.
void SetupScreen2View::_showError(const QString &html)
{
    const SetupStyle &st = setupStyle();
    if (txtResult) {
        txtResult->setHtmlText(html);
        txtResult->setAlpha(0);
        Tween::to(txtResult, st.resultFadeMs, {{"alpha", 1}});
    }
    if (mcBut)
        Tween::to(mcBut, st.buttonMoveMs, {{"x", st.buttonErrorX}}, {.ease = Ease::expoInOut()});
    // The button and the flag are released together; with either left locked, one of the two ways
    // to submit would stay dead.
    if (_butControl)
        _butControl->enable();
    _bolReady = true;
}
