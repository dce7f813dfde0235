// The first-run wizard on the mobile surface, driven as a person does (keys into the real fields, presses
// on the button where it shows) on the manual clock, against the simulated web service's password check:
// the parallax of its steps, the form's checks and answers, its failures, and the desktop path's choice
// and settings import.
#include "view/main/SurfaceTestSupport.h"

#include "assets/style/ControlStyle.h"
#include "assets/style/SetupStyle.h"
#include "data/ThemeData.h"
#include "event/MainEvent.h"
#include "model/ThemeModel.h"
#include "platform/anim/Tween.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/InputTextNode.h"
#include "platform/display/TextNode.h"
#include "support/CtisimHarness.h"
#include "view/main/setup/SetupOptionView.h"
#include "view/main/setup/SetupScreen1View.h"
#include "view/main/setup/SetupScreen2View.h"
#include "view/main/setup/SetupView.h"
#include "view/widget/ControlBinding.h"

#include <QTest>

namespace {
class FirstRunWizardTest : public SurfaceFixture {
protected:
    void SetUp() override
    {
        SurfaceFixture::SetUp();
        ThemeModel::getInstance().initialize();
        QString error;
        ASSERT_TRUE(sim.start({}, &error)) << error.toStdString();
        MainData::applyConfig(sim.config());
        for (const QString &type : {MainEvent::ACCOUNT_ADD, MainEvent::SETUP_COMPLETE,
                                    MainEvent::GET_FILE_XML_REQUEST, MainEvent::IMPORT_ALL_SETTINGS})
            MainDispatcher::addEventListener(type, [this, type](const BasicEvent &e) {
                seen.append({type, e.details()});
            });
    }

    // The web service's answer to the password check of NUMBER, held back for delayMs of the manual clock.
    void answer(const QString &number, const QString &web, qint64 delayMs = 0)
    {
        CtiScenario scenario;
        scenario.accounts[number].web = web;
        scenario.accounts[number].webDelayMs = delayMs;
        sim.web().setScenario(scenario);
    }

    // A first run on the surface, up to the form (mobile) or the choice (desktop) fully in.
    void start(bool mobile)
    {
        MainData::MOBILE = mobile;
        build();
        surface->intro({{"isNew", true}});
        advance(500);
        wizard = surface->wizard();
        ASSERT_TRUE(wizard);
        form = wizard->screen2;
        choice = wizard->screen1;
        ASSERT_TRUE(form && choice);
        advance(mobile ? 2270 : 1520);
    }

    void fill(InputTextNode *field, const QString &text)
    {
        clickOn(field);
        key(Qt::Key_A, Qt::ControlModifier);
        key(Qt::Key_Backspace);
        type(text);
    }
    void fillForm(const QString &number, const QString &password)
    {
        fill(form->txtNumber, number);
        fill(form->txtPassword, password);
    }
    // Real time for the answer to come back; the manual clock stands still.
    bool waitForReady(int timeoutMs = 5000)
    {
        return QTest::qWaitFor([this] { return form && form->isReady(); }, timeoutMs);
    }
    int requests()
    {
        return int(std::count_if(sim.web().requests().cbegin(), sim.web().requests().cend(),
                                 [](const CtiWebRequest &r) { return r.path.endsWith("checkpw2.php"); }));
    }
    int count(const QString &type) const
    {
        return int(std::count_if(seen.cbegin(), seen.cend(), [&](const auto &s) { return s.first == type; }));
    }
    QString result() const { return form->txtResult->text(); }

    CtisimHarness sim;
    QList<QPair<QString, QVariantMap>> seen;
    QPointer<SetupView> wizard;
    QPointer<SetupScreen2View> form;
    QPointer<SetupScreen1View> choice;
};

const QString kTryAgain = QStringLiteral(", Try Again");
} // namespace

TEST_F(FirstRunWizardTest, TheMobileIntroSlidesTheLayersAndTheFormInAt1024)
{
    MainData::MOBILE = true;
    MainData::ANIMATE = false; // the steps run all the same
    build();
    wizard = surface->wizard();
    form = wizard->screen2;
    EXPECT_EQ(wizard->y(), 120);
    EXPECT_EQ(wizard->curWidth(), 1024);
    EXPECT_EQ(wizard->curHeight(), 648);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->x(), 1024);
    surface->intro({{"isNew", true}});
    advance(500);
    ASSERT_TRUE(wizard->isIntroduced());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->x(), 1024);
    advance(1125);
    // Half way through: the three moves share the ease and the time, so each has come as far.
    const qreal share = (1024 - form->x()) / 1024;
    EXPECT_GT(share, 0.3);
    EXPECT_LT(share, 0.7);
    EXPECT_NEAR(wizard->mcBack->x(), -1536 * share, 1);
    EXPECT_NEAR(wizard->mcFront->x(), -2048 * share, 1);
    advance(1100);
    EXPECT_GT(form->x(), 0);
    advance(45); // the frame at the end
    EXPECT_EQ(wizard->mcBack->x(), -1536);
    EXPECT_EQ(wizard->mcFront->x(), -2048);
    EXPECT_EQ(form->x(), 0);
    EXPECT_FALSE(wizard->screen1->isVisible());
    EXPECT_TRUE(form->txtNumber->hasFocus());
    EXPECT_TRUE(form->isEnterWatched());
    // The form in the middle of the area under the header, the button at rest.
    EXPECT_EQ(form->mcInside->pos(),
              QPointF(256, std::floor(648 / 2.0 - setupStyle().formHeight() / 2 + 0.5)));
    EXPECT_EQ(form->mcBut->x(), 170);
    EXPECT_EQ(form->mcPreloader->alpha(), 0);
    EXPECT_EQ(form->txtResult->alpha(), 0);
    EXPECT_TRUE(form->txtPassword->displayAsPassword());
    EXPECT_TRUE(windowMatchesRender());
    shot(QStringLiteral("wizard-form-1024x768"));
}

TEST_F(FirstRunWizardTest, DecorationsArePlacedByTheSizeAtEveryResize)
{
    struct Case {
        int w, h;
        QPointF back1, back2, front1, front2;
    };
    MainData::MOBILE = true;
    build();
    wizard = surface->wizard();
    // Area heights 648 (normal) and 570 (the low layout: 628 less the 58 of the mini header).
    for (const Case &c : {Case{1024, 768, {1124, 130}, {1800, 583}, {1536, 648}, {3072, -40}},
                          Case{1000, 628, {1100, 114}, {1760, 513}, {1500, 570}, {3000, -40}},
                          Case{915, 629, {1015, 102}, {1619, 458}, {1373, 509}, {2745, -40}}}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(c.w).arg(c.h).toStdString());
        stage().setSize(c.w, c.h);
        EXPECT_EQ(wizard->y(), c.h < 629 ? 58 : 120);
        EXPECT_EQ(wizard->part("mcBack.mc1")->pos(), c.back1);
        EXPECT_EQ(wizard->part("mcBack.mc2")->pos(), c.back2);
        EXPECT_EQ(wizard->part("mcFront.mc1")->pos(), c.front1);
        EXPECT_EQ(wizard->part("mcFront.mc2")->pos(), c.front2);
        EXPECT_EQ(wizard->screen2->curWidth(), c.w);
        // A resize leaves the layers where the steps put them.
        EXPECT_EQ(wizard->mcBack->x(), 0);
    }
    // Before the first resize, the places of initialize.
    SetupView fresh;
    fresh.initialize({}, 1024, 648, 120, 58);
    EXPECT_EQ(fresh.y(), 120);
    EXPECT_EQ(fresh.part("mcBack.mc1")->pos(), QPointF(1264, 81));
    EXPECT_EQ(fresh.part("mcBack.mc2")->pos(), QPointF(1800, 583));
    EXPECT_EQ(fresh.part("mcFront.mc1")->pos(), QPointF(1636, 648));
    EXPECT_EQ(fresh.part("mcFront.mc2")->pos(), QPointF(3072, -40));
    EXPECT_FALSE(fresh.mcBack->mouseEnabled() || fresh.mcBack->mouseChildren());
    EXPECT_FALSE(fresh.mcFront->mouseEnabled() || fresh.mcFront->mouseChildren());
    fresh.clear();
}

TEST_F(FirstRunWizardTest, EnterPostsOneCheckWithTheFieldsAsTyped)
{
    answer("5551001", "BADPW", 1000);
    start(true);
    fillForm("5551001", "s3cret+&=");
    key(Qt::Key_Return);
    EXPECT_FALSE(form->isReady());
    EXPECT_FALSE(form->button()->isEnabled());
    const auto request = sim.web().waitForRequest("checkpw2.php");
    ASSERT_TRUE(request);
    // Again while the check runs (its answer waits for the clock): nothing more goes out.
    key(Qt::Key_Return);
    key(Qt::Key_Enter);
    advance(220);
    EXPECT_FALSE(form->isReady());
    EXPECT_EQ(form->mcPreloader->alpha(), 1);
    EXPECT_NE(form->mcPreloader->rotation(), 0);
    advance(1000);
    ASSERT_TRUE(waitForReady());
    EXPECT_EQ(requests(), 1);
    EXPECT_EQ(request->method, "POST");
    EXPECT_EQ(request->value("dnis"), "5551001");
    EXPECT_EQ(request->value("pw"), "s3cret+&=");
    EXPECT_EQ(count(MainEvent::ACCOUNT_ADD), 0);
}

TEST_F(FirstRunWizardTest, ANumberAloneMovesTheFocusToThePasswordASecondLater)
{
    start(true);
    // Nothing at all without a number, even with a password.
    fillForm("", "pw");
    key(Qt::Key_Return);
    advance(1000);
    EXPECT_TRUE(form->txtPassword->hasFocus());
    EXPECT_TRUE(form->isReady());

    fillForm("5551001", "");
    clickOn(form->txtNumber);
    ASSERT_TRUE(form->txtNumber->hasFocus());
    key(Qt::Key_Return);
    advance(999);
    EXPECT_TRUE(form->txtNumber->hasFocus());
    advance(1);
    EXPECT_TRUE(form->txtPassword->hasFocus());
    EXPECT_TRUE(form->isReady());
    EXPECT_EQ(form->mcPreloader->alpha(), 0);
    EXPECT_EQ(requests(), 0);
}

TEST_F(FirstRunWizardTest, AWrongPasswordThenTheRightOneAddsTheAccountAndEndsTheSetup)
{
    answer("5551001", "BADPW");
    start(true);
    fillForm("5551001", "wrong");
    clickOn(form->mcBut);
    ASSERT_TRUE(waitForReady());
    EXPECT_EQ(result(), "Invalid Password" + kTryAgain);
    EXPECT_TRUE(form->txtResult->isHtml());
    advance(520);
    EXPECT_EQ(form->mcBut->x(), 320);
    EXPECT_EQ(form->txtResult->alpha(), 1);
    EXPECT_EQ(form->mcPreloader->alpha(), 0);
    EXPECT_FALSE(Tween::isTweening(form->mcPreloader));
    EXPECT_TRUE(form->button()->isEnabled());
    // The fields keep what was typed.
    EXPECT_EQ(form->txtNumber->text(), "5551001");
    EXPECT_EQ(form->txtPassword->text(), "wrong");
    EXPECT_EQ(count(MainEvent::ACCOUNT_ADD), 0);
    // "Invalid Password" in the error colour, beside the button.
    const QImage seenNow = grabWindow();
    const QRectF box = form->txtResult->mapRectToScene(form->txtResult->contentRect());
    int red = 0;
    for (int y = int(box.top()); y < int(box.bottom()); ++y)
        for (int x = int(box.left()); x < int(box.right()); ++x)
            red += (seenNow.pixel(windowPos({qreal(x), qreal(y)})) & 0xFFFFFF) == 0xFF4A4A;
    EXPECT_GT(red, 40);
    shot(QStringLiteral("wizard-bad-password"));

    answer("5551001", "PASS");
    fill(form->txtPassword, "right");
    clickOn(form->mcBut); // where it stands now, at 320
    ASSERT_TRUE(QTest::qWaitFor([this] { return count(MainEvent::ACCOUNT_ADD) == 1; }, 5000));
    EXPECT_EQ(requests(), 2);
    const QVariantMap added = seen[0].second;
    EXPECT_EQ(added.value("username").toString(), "5551001");
    EXPECT_EQ(added.value("password").toString(), "right");
    EXPECT_EQ(count(MainEvent::SETUP_COMPLETE), 1);
    EXPECT_EQ(seen.last().first, MainEvent::SETUP_COMPLETE); // after the account was added
    EXPECT_FALSE(form->isReady());
    advance(520);
    EXPECT_EQ(form->mcBut->x(), 170);
    EXPECT_EQ(form->txtResult->alpha(), 0);
    // The host's content slide ends with the last step and drops the wizard: looked at just before.
    advance(975);
    EXPECT_NEAR(wizard->mcBack->x(), -1536 - 1024, 1);
    EXPECT_NEAR(wizard->mcFront->x(), -2048 - 1536, 1);
    EXPECT_NEAR(form->x(), -1024, 1);
    advance(21);
    EXPECT_EQ(surface->contentHolder()->x(), 0);
    EXPECT_EQ(surface->wizard(), nullptr);
    // Nothing of the wizard keeps running.
    flushDeletes();
    EXPECT_FALSE(form);
    EXPECT_EQ(count(MainEvent::ACCOUNT_ADD), 1);
    shot(QStringLiteral("wizard-after-login"));
}

TEST_F(FirstRunWizardTest, EveryOtherAnswerShowsItsTextAndMakesTheFormReadyAgain)
{
    struct Case {
        const char *web; // the scripted answer; "CLOSED" for a service that is not there
        QString text;
    };
    start(true);
    const QString check = MainData::URL_VALID_PASSWORD;
    for (const Case &c :
         {Case{"FAIL", "Invalid Login" + kTryAgain}, Case{"MAYBE", "Invalid Login" + kTryAgain},
          Case{" ", "Invalid Login" + kTryAgain}, // a blank result
          Case{"NOTXML", "Connection Error" + kTryAgain}, Case{"CLOSED", "Connection Error" + kTryAgain}}) {
        SCOPED_TRACE(c.web);
        const bool closed = QLatin1String(c.web) == QLatin1String("CLOSED");
        MainData::URL_VALID_PASSWORD =
            closed
                ? QStringLiteral("http://127.0.0.1:%1/php/checkpw2.php").arg(CtisimProcess::freePorts().first)
                : check;
        answer("5551002", QString::fromLatin1(c.web), 100);
        fillForm("5551002", "pw");
        const int before = int(sim.web().requests().size());
        key(Qt::Key_Return);
        // A refused connection may fail the check before the key's events are done; the service's answers
        // wait for the clock.
        if (!closed) {
            ASSERT_FALSE(form->isReady());
            ASSERT_TRUE(sim.web().waitForRequest("checkpw2.php", 5000, before));
            advance(100);
        }
        ASSERT_TRUE(waitForReady());
        EXPECT_EQ(result(), c.text);
        advance(520);
        EXPECT_EQ(form->mcPreloader->alpha(), 0);
        EXPECT_FALSE(Tween::isTweening(form->mcPreloader));
        EXPECT_EQ(form->mcBut->x(), 320);
        EXPECT_TRUE(form->button()->isEnabled());
        EXPECT_EQ(count(MainEvent::ACCOUNT_ADD), 0);
        if (closed)
            shot(QStringLiteral("wizard-connection-error"));
    }
}

TEST_F(FirstRunWizardTest, ACheckWithoutAnAnswerEndsAfterThirtySeconds)
{
    answer("5551003", "SILENT");
    start(true);
    fillForm("5551003", "pw");
    key(Qt::Key_Return);
    ASSERT_TRUE(sim.web().waitForRequest("checkpw2.php"));
    advance(29999);
    EXPECT_FALSE(form->isReady());
    EXPECT_EQ(form->mcPreloader->alpha(), 1);
    advance(1);
    EXPECT_TRUE(form->isReady());
    EXPECT_EQ(result(), "Connection Error" + kTryAgain);
    advance(420);
    EXPECT_EQ(form->mcPreloader->alpha(), 0);
    // A new try goes out and can pass.
    answer("5551003", "PASS");
    key(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([this] { return count(MainEvent::ACCOUNT_ADD) == 1; }, 5000));
    EXPECT_EQ(requests(), 2);
}

TEST_F(FirstRunWizardTest, TheNumberTakesDigitsOnlyAndAPasswordWithABarIsNotSent)
{
    start(true);
    fill(form->txtNumber, "55a5-1 0b01");
    EXPECT_EQ(form->txtNumber->text(), "5551001");
    fill(form->txtPassword, "pa|ss");
    key(Qt::Key_Return);
    // Refused on the spot: no check starts.
    EXPECT_TRUE(form->isReady());
    EXPECT_EQ(form->mcPreloader->alpha(), 0);
    EXPECT_FALSE(Tween::isTweening(form->mcPreloader));
    EXPECT_EQ(result(), "Password Cannot Contain \"|\"");
    advance(520);
    EXPECT_EQ(form->mcBut->x(), 320);
    EXPECT_EQ(form->txtResult->alpha(), 1);
    fill(form->txtPassword, "pass");
    key(Qt::Key_Return);
    EXPECT_FALSE(form->isReady());
    ASSERT_TRUE(QTest::qWaitFor([this] { return count(MainEvent::ACCOUNT_ADD) == 1; }, 5000));
    ASSERT_EQ(requests(), 1);
    EXPECT_EQ(sim.web().requests().last().value("pw"), "pass");
}

TEST_F(FirstRunWizardTest, TheButtonLightsUpWhilePressedAndActsOnlyOnAReleaseInside)
{
    start(true);
    fillForm("5551001", "pw");
    const ControlStyle &cs = controlStyle();
    press(stagePosOf(form->mcBut));
    advance(cs.pressedMs + 20);
    auto *look = form->mcBG->filterOf<ColorMatrixFilter>();
    ASSERT_TRUE(look);
    EXPECT_DOUBLE_EQ(look->contrast(), 1.3);
    EXPECT_DOUBLE_EQ(look->brightness(), 1.3);
    // Let go beside it: no check.
    release(stagePosOf(form->mcBut) + QPointF(0, 60));
    advance(cs.pressedMs + 20);
    EXPECT_FALSE(form->mcBG->filterOf<ColorMatrixFilter>());
    EXPECT_TRUE(form->isReady());
    clickOn(form->mcBut);
    EXPECT_FALSE(form->isReady());
    EXPECT_EQ(cs.pressedMs, 300);
}

TEST_F(FirstRunWizardTest, TheDesktopChoiceLogsInOrImportsAnswersFromTheBus)
{
    start(false);
    EXPECT_EQ(wizard->mcBack->x(), -512);
    EXPECT_EQ(wizard->mcFront->x(), -1536);
    EXPECT_EQ(choice->x(), 0);
    EXPECT_FALSE(form->isVisible());
    // The import tile follows a third of the way later.
    EXPECT_GT(choice->mcImport->x(), 0);
    advance(495 + 20);
    EXPECT_EQ(choice->mcImport->x(), 0);
    EXPECT_EQ(choice->mcLogin->x(), 0);
    EXPECT_EQ(choice->mcInside->pos(), QPointF(256, std::floor(324 - (2 * 118 + 16) / 2.0 + 0.5)));
    EXPECT_TRUE(windowMatchesRender());
    shot(QStringLiteral("wizard-choice-1024x768"));

    // No answering component yet: each choice asks again; an invalid file changes nothing.
    int asked = 0;
    bool valid = false;
    MainDispatcher::addEventListener(MainEvent::GET_FILE_XML_REQUEST, [&](const BasicEvent &) {
        ++asked;
        MainDispatcher::dispatchEvent(
            MainEvent(MainEvent::GET_FILE_XML_RESPONSE, nullptr, {{"valid", valid}}));
    });
    clickOn(choice->mcImport);
    clickOn(choice->mcImport);
    EXPECT_EQ(asked, 2);
    advance(1500);
    EXPECT_EQ(choice->x(), 0);
    EXPECT_EQ(wizard->mcBack->x(), -512);
    EXPECT_EQ(count(MainEvent::IMPORT_ALL_SETTINGS), 0);
    EXPECT_EQ(count(MainEvent::SETUP_COMPLETE), 0);
    // Only a request's first answer counts.
    MainDispatcher::dispatchEvent(MainEvent(MainEvent::GET_FILE_XML_RESPONSE, nullptr, {{"valid", true}}));
    EXPECT_EQ(count(MainEvent::IMPORT_ALL_SETTINGS), 0);

    valid = true;
    clickOn(choice->mcImport);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(count(MainEvent::IMPORT_ALL_SETTINGS), 1);
    EXPECT_EQ(count(MainEvent::SETUP_COMPLETE), 1);
    EXPECT_EQ(count(MainEvent::ACCOUNT_ADD), 0);
    EXPECT_EQ(requests(), 0);
    advance(1499);
    EXPECT_NEAR(choice->x(), -1024, 1);
    EXPECT_NEAR(wizard->mcBack->x(), -512 - 2048, 1);
    EXPECT_NEAR(wizard->mcFront->x(), -1536 - 3072, 1);
    advance(21);
    EXPECT_EQ(surface->wizard(), nullptr);
}

TEST_F(FirstRunWizardTest, TheDesktopLoginOptionBringsTheForm)
{
    start(false);
    advance(500);
    moveOn(choice->mcLogin);
    EXPECT_EQ(choice->mcLogin->mcBG->currentFrameLabel(), "over");
    EXPECT_EQ(choice->mcImport->mcBG->currentFrameLabel(), "up");
    clickOn(choice->mcLogin);
    EXPECT_TRUE(form->txtNumber->hasFocus());
    clickOn(choice->mcLogin); // a second choice on the way out does nothing
    advance(1520);
    EXPECT_EQ(choice->x(), -1024);
    EXPECT_FALSE(choice->isVisible());
    EXPECT_EQ(form->x(), 0);
    EXPECT_EQ(wizard->mcBack->x(), -512 - 1024);
    EXPECT_EQ(wizard->mcFront->x(), -1536 - 1536);
    // Desktop rule: the pointer over the button lights it, a click submits.
    fillForm("5551001", "pw");
    move(stagePosOf(form->mcBut));
    advance(320);
    ASSERT_TRUE(form->mcBG->filterOf<ColorMatrixFilter>());
    EXPECT_DOUBLE_EQ(form->mcBG->filterOf<ColorMatrixFilter>()->contrast(), 1.3);
    clickOn(form->mcBut);
    EXPECT_FALSE(form->isReady());
    ASSERT_TRUE(QTest::qWaitFor([this] { return count(MainEvent::ACCOUNT_ADD) == 1; }, 5000));
}

TEST_F(FirstRunWizardTest, OptionTextsRiseTenPixelsPerExtraDescriptionLine)
{
    start(false);
    advance(500);
    struct Case {
        SetupOptionView *tile;
        qreal label, desc;
    };
    for (const Case &c :
         {Case{choice->mcLogin, 31, 70}, Case{choice->mcImport, 21, 60}, Case{form->mcLogin, 31, 70}}) {
        SCOPED_TRACE(c.tile->txtLabel->text().toStdString());
        EXPECT_EQ(c.tile->txtLabel->y(), c.label);
        EXPECT_EQ(c.tile->txtSubLabel->y(), c.desc);
        EXPECT_EQ(c.tile->txtSubLabel->color(), QColor::fromRgb(ThemeData::COLOR_TEXT_LIGHT_UINT));
        EXPECT_FALSE(c.tile->txtLabel->mouseEnabled());
    }
    EXPECT_EQ(choice->mcImport->txtSubLabel->numLines(), 2);
    EXPECT_TRUE(choice->mcLogin->handCursor());
    EXPECT_FALSE(form->mcLogin->handCursor());
    EXPECT_FALSE(form->mcLogin->hasAction());
}

TEST_F(FirstRunWizardTest, ClearingLeavesNoListenerTweenOrCheckBehind)
{
    answer("5551001", "SILENT");
    start(true);
    fillForm("5551001", "pw");
    key(Qt::Key_Return);
    ASSERT_TRUE(sim.web().waitForRequest("checkpw2.php"));
    ASSERT_TRUE(form->isEnterWatched());
    QPointer<SetupView> held = wizard;
    surface->containerMain()->removeChild(held);
    held->clear();
    EXPECT_FALSE(form && form->isEnterWatched());
    EXPECT_FALSE(Tween::isTweening(held->mcBack));
    EXPECT_FALSE(MainDispatcher::hasEventListener(MainEvent::GET_FILE_XML_RESPONSE));
    flushDeletes();
    EXPECT_FALSE(form);
    EXPECT_FALSE(choice);
    // The key and the time limit find nothing to call.
    key(Qt::Key_Return);
    advance(31000);
    EXPECT_EQ(count(MainEvent::ACCOUNT_ADD), 0);
    delete held.data();
}
