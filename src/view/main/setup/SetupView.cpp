/*
 * Runs the setup wizard as a one-way sequence: _step starts at Waiting, intro sets Choice or Form,
 * and Done ends it. The later transitions check _step first, so a repeated or late call finds the
 * step changed and does nothing. The screens report back through the functions put into their
 * Init, while import requests and the new account leave as MainDispatcher events. initialize has
 * to run before intro, because it creates the screens and stores the sizes the slides are computed
 * from.
 */
#include "view/main/setup/SetupView.h"

#include "assets/style/SetupStyle.h"
#include "data/MainData.h"
#include "data/WindowData.h"
#include "dispatcher/MainDispatcher.h"
#include "event/MainEvent.h"
#include "platform/anim/Tween.h"
#include "view/main/setup/SetupScreen1View.h"
#include "view/main/setup/SetupScreen2View.h"
#include "view/widget/SymbolView.h"

#include <cmath>

namespace {
// Halves go up for negative values too: 2.5 gives 3 and -2.5 gives -2, where std::round would give
// -3.
qreal roundHalfUp(qreal v)
{
    return std::floor(v + 0.5);
}
} // namespace

SetupView::SetupView(DisplayNode *parent) : DisplayNode({}, parent)
{
    SymbolView::build(this, SYMBOL);
    setName(SYMBOL);
    mcBack = part(QStringLiteral("mcBack"));
    mcContainer = part(QStringLiteral("mcContainer"));
    mcFront = part(QStringLiteral("mcFront"));
}

DisplayNode *SetupView::clip(DisplayNode *layer, const char *name) const
{
    return layer ? layer->part(QLatin1String(name)) : nullptr;
}

void SetupView::initialize(std::function<void()> afterSetup, qreal width, qreal height, qreal headerHeight,
                           qreal miniHeaderHeight)
{
    _funcAfterSetup = std::move(afterSetup);
    _numWidth = width;
    _numHeight = height;
    _numHeader = headerHeight;
    _numMiniHeader = miniHeaderHeight;
    setY(_numHeader);
    placeDecorations(false);
    // Neither the layers nor their children take the pointer, so a decoration that overlaps a form
    // cannot catch its presses.
    for (DisplayNode *layer : {mcBack.data(), mcFront.data()}) {
        if (layer) {
            layer->setMouseEnabled(false);
            layer->setMouseChildren(false);
        }
    }
    if (!mcContainer)
        return;
    SetupScreenView::Init init{.width = width, .height = height};
    init.login = [this] { _login(); };
    init.settings = [this] { _importSettings(); };
    screen1 = SetupScreen1View::create();
    if (screen1) {
        mcContainer->addChild(screen1);
        screen1->initialize(init);
    }
    // A fresh Init gives the second screen submit alone, without the two actions of the first.
    init = SetupScreenView::Init{.width = width, .height = height};
    init.submit = [this](const QString &number, const QString &password) { _submit(number, password); };
    screen2 = SetupScreen2View::create();
    if (screen2) {
        mcContainer->addChild(screen2);
        screen2->initialize(init);
    }
    clipToArea();
}

void SetupView::placeDecorations(bool atResize)
{
    // Positions are relative to the layers, which keep the x that parallax gave them. Each x lies
    // beyond w, so the clips' origins start right of the area. With w 400 and h 600 the back mc1
    // goes to (640, 75) at first and to (500, 120) at a resize.
    const qreal w = _numWidth, h = _numHeight;
    if (DisplayNode *mc = clip(mcBack, "mc1"))
        mc->setPos(atResize ? QPointF(w + 100, roundHalfUp(h * 0.2))
                            : QPointF(w + 240, roundHalfUp(h * 0.125)));
    if (DisplayNode *mc = clip(mcBack, "mc2"))
        mc->setPos(roundHalfUp(w + w * 0.66 + 100), roundHalfUp(h - h * 0.1));
    if (DisplayNode *mc = clip(mcFront, "mc1"))
        mc->setPos(w + roundHalfUp(w / 2) + (atResize ? 0 : 100), h);
    if (DisplayNode *mc = clip(mcFront, "mc2"))
        mc->setPos(3 * w, -40);
}

void SetupView::startDecorations()
{
    const SetupStyle &st = setupStyle();
    // Each clip floats and turns at its own pace, so the four never move in step.
    int k = 0;
    for (DisplayNode *layer : {mcBack.data(), mcFront.data()}) {
        for (const char *name : {"mc1", "mc2"}) {
            DisplayNode *art = clip(layer, name) ? clip(layer, name)->part(QStringLiteral("mcArt")) : nullptr;
            // Counted before the check, so a missing clip does not change the pace of the others.
            // k runs from 1 to 4: the float takes 700 ms longer for each, and odd rings turn the
            // opposite way to even ones.
            ++k;
            if (!art)
                continue;
            Tween::fromTo(art, st.floatMs + 700 * k, {{"y", -st.floatBy, st.floatBy}},
                          {.ease = QEasingCurve(QEasingCurve::InOutSine), .repeat = -1, .yoyo = true});
            if (DisplayNode *ring = art->part(QStringLiteral("mcRing")))
                Tween::fromTo(ring, st.turnMs + 9000 * k, {{"rotation", 0, k % 2 ? 360 : -360}},
                              {.ease = Ease::linear(), .repeat = -1});
        }
    }
}

void SetupView::parallax(qint64 ms, qreal back, qreal front)
{
    // The target is counted from the layer's x at the call, so the steps add up: with w 400, a
    // factor of 0.25 moves the layer 100 pixels further left.
    const qreal w = _numWidth;
    // They run whatever the animate setting says.
    if (mcBack)
        Tween::to(mcBack, ms, {{"x", mcBack->x() - roundHalfUp(back * w)}}, {.ease = Ease::expoInOut()});
    if (mcFront)
        Tween::to(mcFront, ms, {{"x", mcFront->x() - roundHalfUp(front * w)}}, {.ease = Ease::expoInOut()});
}

void SetupView::intro()
{
    const SetupStyle &st = setupStyle();
    // A second call would start the endless decoration tweens and the slides again.
    if (_bolIntroduced)
        return;
    _bolIntroduced = true;
    startDecorations();
    if (MainData::MOBILE) {
        // The mobile path skips Choice, so _login and _importSettings do nothing there.
        const qint64 ms = std::llround(st.transitionMs * st.mobileIntroFactor);
        _step = Step::Form;
        parallax(ms, st.mobileIntroBack, st.mobileIntroFront);
        if (screen2)
            screen2->intro(ms / 1000.0);
    } else {
        _step = Step::Choice;
        parallax(st.transitionMs, st.desktopIntroBack, st.desktopIntroFront);
        if (screen1)
            screen1->intro(st.transitionMs / 1000.0);
    }
}

void SetupView::_login()
{
    const SetupStyle &st = setupStyle();
    if (_step != Step::Choice)
        return;
    _step = Step::Form;
    parallax(st.transitionMs, st.loginBack, st.loginFront);
    if (screen1)
        screen1->outro(st.transitionMs / 1000.0);
    if (screen2)
        screen2->intro(st.transitionMs / 1000.0);
}

void SetupView::_importSettings()
{
    if (_step != Step::Choice)
        return;
    // Registering the same handler again adds nothing.
    MainDispatcher::addEventListener(MainEvent::GET_FILE_XML_RESPONSE, this, &SetupView::_recieveFileXml);
    // The listener is in place before the request goes out, so an answer sent during the dispatch
    // is caught as well.
    MainDispatcher::dispatchEvent(MainEvent(MainEvent::GET_FILE_XML_REQUEST, this));
}

void SetupView::_recieveFileXml(const BasicEvent &event)
{
    const SetupStyle &st = setupStyle();
    // One answer ends the listening. An invalid one leaves the step at Choice, so the user can
    // import again or log in instead.
    MainDispatcher::removeEventListener(MainEvent::GET_FILE_XML_RESPONSE, this, &SetupView::_recieveFileXml);
    if (!event.detail(QStringLiteral("valid")).toBool() || _step != Step::Choice)
        return;
    _step = Step::Done;
    parallax(st.transitionMs, st.importBack, st.importFront);
    if (screen1)
        screen1->outro(st.transitionMs / 1000.0);
    // A handler of the event may delete the wizard; the pointer is then null and complete() is not
    // called on a dead object.
    QPointer<SetupView> self(this);
    MainDispatcher::dispatchEvent(MainEvent(MainEvent::IMPORT_ALL_SETTINGS, this));
    if (self)
        complete();
}

void SetupView::_submit(const QString &number, const QString &password)
{
    const SetupStyle &st = setupStyle();
    if (_step != Step::Form)
        return;
    // Set before the event goes out, so a second submit during the dispatch is ignored.
    _step = Step::Done;
    parallax(st.transitionMs, st.passedBack, st.passedFront);
    if (screen2)
        screen2->outro(st.transitionMs / 1000.0);
    QPointer<SetupView> self(this);
    MainDispatcher::dispatchEvent(
        MainEvent(MainEvent::ACCOUNT_ADD, this,
                  {{QStringLiteral("username"), number}, {QStringLiteral("password"), password}}));
    if (self)
        complete();
}

void SetupView::setIsMini(bool on)
{
    // Only the position changes here. The height follows at the next resize(), which subtracts the
    // header in use: 600 minus a header of 80 gives 520.
    _bolMini = on;
    setY(on ? _numMiniHeader : _numHeader);
}

void SetupView::resize()
{
    if (!MainData::WINDOW_MAIN)
        return;
    _numWidth = MainData::WINDOW_MAIN->appWidth();
    _numHeight = MainData::WINDOW_MAIN->appHeight() - (_bolMini ? _numMiniHeader : _numHeader);
    placeDecorations(true);
    for (SetupScreenView *screen :
         {static_cast<SetupScreenView *>(screen1.data()), static_cast<SetupScreenView *>(screen2.data())}) {
        if (screen) {
            screen->setCurWidth(_numWidth);
            screen->setCurHeight(_numHeight);
        }
    }
    clipToArea();
}

void SetupView::setCurWidth(qreal w)
{
    // Changes the stored size and the clip; screens and decorations are placed anew by resize().
    _numWidth = w;
    clipToArea();
}

void SetupView::setCurHeight(qreal h)
{
    _numHeight = h;
    clipToArea();
}

void SetupView::clipToArea()
{
    // The decorations pass far beyond the wizard's area, over the header too without this.
    setClipRect(QRectF(0, 0, _numWidth, _numHeight));
}

void SetupView::clear()
{
    MainDispatcher::removeEventListeners(this);
    for (SetupScreenView *screen :
         {static_cast<SetupScreenView *>(screen1.data()), static_cast<SetupScreenView *>(screen2.data())}) {
        if (!screen)
            continue;
        screen->clear();
        if (screen->parentNode())
            screen->parentNode()->removeChild(screen);
        // clear() can be reached from a screen's own callback through complete(), so the screen is
        // deleted only after that call has returned.
        screen->deleteLater();
    }
    // Deletion is still pending, so the pointers would not be null by themselves yet.
    screen1 = nullptr;
    screen2 = nullptr;
    // The layers' slides and the four clips' own movements.
    Tween::killTree(this);
    _funcAfterSetup = nullptr;
}

void SetupView::complete()
{
    // The copy keeps the function alive while it runs, even if it calls clear(), which empties the
    // member.
    if (auto done = _funcAfterSetup)
        done();
}
