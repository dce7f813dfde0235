// The first-run wizard at 1024 by 648 under the header: the desktop choice, the mobile form empty, being
// checked (spinner turning) and after an answer it could not read, and the low layout.

#include "GalleryStates.h"

#include "assets/Style.h"
#include "data/MainData.h"
#include "data/WindowData.h"
#include "dispatcher/MainDispatcher.h"
#include "model/ThemeModel.h"
#include "platform/display/InputTextNode.h"
#include "platform/display/Stage.h"
#include "platform/time/Clock.h"
#include "view/main/setup/SetupOptionView.h"
#include "view/main/setup/SetupScreen1View.h"
#include "view/main/setup/SetupScreen2View.h"
#include "view/main/setup/SetupView.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {
enum class Form { Empty, Checking, Failed };

// height is that of the whole window, header included; the stage gets what the header leaves. form
// counts only where the wizard has its mobile screen, hoverLogin only where it has the desktop
// one.
struct Shot {
    bool mobile = true;
    Form form = Form::Empty;
    int height = 768;
    bool hoverLogin = false; // the pointer over the login tile (desktop)
};

QImage wizardState(const Shot &s)
{
    Clock &clock = Clock::useManual();
    // The globals are filled before the wizard is built, and MainData::reset() takes them back at
    // the end.
    MainData::MOBILE = s.mobile;
    // A service that is not there: the check fails at once.
    MainData::URL_VALID_PASSWORD = QStringLiteral("http://127.0.0.1:1/php/checkpw2.php");
    // Below 629 the header is the low one. A height of 600 leaves 600 - 58 = 542 for the stage,
    // and 768 leaves 768 - 120 = 648.
    const qreal header = s.height < 629 ? 58 : 120;
    MainData::WINDOW_MAIN = std::make_shared<WindowData>(QString(), 1024, s.height, 0, 0, 0, 0, 0, 0);
    QImage img;
    {
        Stage stage(1024, int(s.height - header));
        stage.setBackground(QColor::fromRgb(Style::Slate900));
        auto *wizard = new SetupView(stage.root());
        // The wizard is told both header heights, 120 and 58; setIsMini then says which one holds,
        // and must agree with the choice made above.
        wizard->initialize([] {}, 1024, s.height - header, 120, 58);
        wizard->setIsMini(header == 58);
        wizard->resize();
        wizard->setY(0); // the stage is the area under the header
        wizard->intro();
        clock.advance(2400);
        if (s.hoverLogin && wizard->screen1 && wizard->screen1->mcLogin) {
            const DisplayNode *tile = wizard->screen1->mcLogin;
            stage.pointerMove(tile->localToGlobal(tile->contentBounds().center()));
            clock.advance(400);
        }
        // Either screen can be null, depending on the mode, so both are tested before use.
        SetupScreen2View *form = wizard->screen2;
        if (s.form != Form::Empty && form) {
            form->txtNumber->setText(QStringLiteral("5551001"));
            form->txtPassword->setText(QStringLiteral("secret"));
            // The form is sent by the Return key through the stage, the way a person would do it,
            // so the key handling is part of what the picture shows.
            stage.keyPress(Qt::Key_Return);
            // For the checking picture this is the last step: the event loop is not run here, so
            // no network answer is taken in and the form is still waiting.
            clock.advance(260);
            if (s.form == Form::Failed) {
                // The answer arrives in real time, which the manual clock does not follow, so a
                // real timer bounds the wait. The loop ends when the form is ready again or after
                // 3 seconds, whichever is first, and the picture is taken in either case.
                QElapsedTimer waited;
                waited.start();
                while (!form->isReady() && waited.elapsed() < 3000)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                // Back on the manual clock, the form gets 600 ms to show the outcome.
                clock.advance(600);
            }
        }
        img = stage.render();
        wizard->clear();
    }
    // Dispatcher and data are emptied once the stage and its views are gone, so the next picture
    // does not inherit listeners, the mobile flag or the service address.
    MainDispatcher::reset();
    MainData::reset();
    Clock::useReal();
    return img;
}
} // namespace

void addSetupStates(std::vector<GalleryState> &states)
{
    ThemeModel::getInstance().initialize(); // the description colour
    const QString f = QStringLiteral("SetupView-");
    states.push_back({f + "desktop-choice", [] { return wizardState({.mobile = false}); }});
    states.push_back(
        {f + "desktop-choice-over-login", [] { return wizardState({.mobile = false, .hoverLogin = true}); }});
    states.push_back({f + "mobile-form", [] { return wizardState({}); }});
    states.push_back({f + "mobile-checking", [] { return wizardState({.form = Form::Checking}); }});
    states.push_back({f + "mobile-connection-error", [] { return wizardState({.form = Form::Failed}); }});
    states.push_back({f + "mobile-form-low", [] { return wizardState({.height = 600}); }});
}
