/*
 * Lays a box about the lost connection over a dimmed backdrop and follows the reconnect events
 * from the bus. RECONNECT_SHOW leads to intro, RECONNECT_UPDATE changes the status line and the
 * loader, and RECONNECT_HIDE leads to outro. initialize must run first, since it subscribes and
 * makes the backdrop; the owner then passes new sizes to resize.
 */
#include "view/main/MainReconnectView.h"

#include "assets/style/ReconnectStyle.h"
#include "data/ThemeData.h"
#include "dispatcher/MainDispatcher.h"
#include "event/MainEvent.h"
#include "platform/anim/Tween.h"
#include "platform/display/TextNode.h"
#include "view/widget/SymbolView.h"

#include <cmath>

namespace {
qreal roundHalfUp(qreal v)
{
    return std::floor(v + 0.5);
}
} // namespace

MainReconnectView::MainReconnectView(DisplayNode *parent) : DisplayNode(QString(), parent)
{
    // Built in the constructor, so the parts can be looked up before initialize; a dotted path
    // reaches a part inside another.
    SymbolView::build(this, SYMBOL);
    mcInside = part(QStringLiteral("mcInside"));
    mcLoader = part(QStringLiteral("mcInside.mcLoader"));
    txtTitle = partAs<TextNode>(QStringLiteral("mcInside.txtTitle"));
    txtDesc = partAs<TextNode>(QStringLiteral("mcInside.txtDesc"));
    txtReconnect = partAs<TextNode>(QStringLiteral("mcInside.txtReconnect"));
}

qreal MainReconnectView::curWidth() const
{
    return reconnectStyle().boxWidth;
}

qreal MainReconnectView::curHeight() const
{
    return reconnectStyle().boxHeight;
}

void MainReconnectView::initialize(qreal width, qreal height)
{
    const ReconnectStyle &st = reconnectStyle();
    _numWidth = width;
    _numHeight = height;
    // Starts hidden; from here on the bus events bring it up.
    setAutoAlpha(0);
    MainDispatcher::addEventListener(MainEvent::RECONNECT_SHOW, this, &MainReconnectView::_recieveShow);
    MainDispatcher::addEventListener(MainEvent::RECONNECT_UPDATE, this, &MainReconnectView::_recieveUpdate);
    MainDispatcher::addEventListener(MainEvent::RECONNECT_HIDE, this, &MainReconnectView::_recieveHide);
    // A repeated initialize reuses the backdrop. Index 0 puts it beneath the box.
    if (!_backdrop) {
        _backdrop = new DisplayNode(QStringLiteral("backdrop"));
        addChildAt(_backdrop, 0);
    }
    Graphics &g = _backdrop->graphics();
    g.clear();
    g.beginFill(st.backdrop);
    // A unit square that resize stretches: at 800 by 600 the scales are 800 and 600, so a new size
    // needs no redrawing.
    g.drawRect(0, 0, 1, 1);
    g.endFill();
    _backdrop->setAlpha(st.backdropAlpha);
    resize(width, height);
}

void MainReconnectView::resize(qreal width, qreal height)
{
    _numWidth = width;
    _numHeight = height;
    if (_backdrop) {
        _backdrop->setScaleX(width);
        _backdrop->setScaleY(height);
    }
    placeBox();
}

void MainReconnectView::placeBox()
{
    const ReconnectStyle &st = reconnectStyle();
    // Centred on whole pixels: a width of 801 and a box 300 wide give 250.5, which becomes 251.
    if (mcInside)
        mcInside->setPos(roundHalfUp(_numWidth / 2 - st.boxWidth / 2),
                         roundHalfUp(_numHeight / 2 - st.boxHeight / 2));
}

void MainReconnectView::clear()
{
    MainDispatcher::removeEventListeners(this);
    stopLoader();
    Tween::killOf(this);
    delete _backdrop;
}

void MainReconnectView::intro()
{
    // A repeated show while the box is up keeps the current status text and sends no second
    // notice.
    if (_bolShowing)
        return;
    const ReconnectStyle &st = reconnectStyle();
    _bolShowing = true;
    if (txtTitle)
        txtTitle->setHtmlText(QStringLiteral("<font color='") + ThemeData::COLOR_TEXT_HEX +
                              QStringLiteral("'>Oops!</font>  Connection Lost..."));
    if (txtDesc)
        txtDesc->setHtmlText(QStringLiteral(
            "Your connection to the server has been lost.<br> Please check your internet connection."));
    if (txtReconnect)
        txtReconnect->setText(QStringLiteral("Attempting to Reconnect..."));
    Tween::to(this, st.fadeMs, {{"autoAlpha", 1}});
    if (mcLoader) {
        // stopLoader or an update may have left the loader turned, faded or hidden, so it is reset
        // before the new turn starts.
        Tween::killOf(mcLoader);
        mcLoader->setRotation(0);
        mcLoader->setAlpha(1);
        mcLoader->setVisible(true);
        // Repeats without end at an even speed, so only stopLoader ends it.
        Tween::fromTo(mcLoader, st.turnMs, {{"rotation", 0, st.turn}},
                      {.ease = Ease::linear(), .repeat = -1});
    }
    notify(QStringLiteral("Not Connected"));
}

void MainReconnectView::outro()
{
    const ReconnectStyle &st = reconnectStyle();
    // Cleared before the fade ends, so a connection lost again meanwhile gets a full intro.
    _bolShowing = false;
    if (txtReconnect)
        txtReconnect->setText(QStringLiteral("Reconnected!"));
    stopLoader();
    // The loader is stopped a second time at the end, since an update during the fade may have
    // started a new tween on it.
    Tween::to(this, st.fadeMs, {{"autoAlpha", 0}}, {.onComplete = [this] { stopLoader(); }});
}

void MainReconnectView::stopLoader()
{
    if (!mcLoader)
        return;
    // Ends the endless turn and any fade from an update, which would otherwise overwrite the
    // values set below.
    Tween::killOf(mcLoader);
    mcLoader->setAlpha(0);
    mcLoader->setRotation(0);
    mcLoader->setVisible(false);
}

void MainReconnectView::notify(const QString &msg)
{
    MainDispatcher::dispatchEvent(
        MainEvent(MainEvent::NOTIFY_MSG, this,
                  {{QStringLiteral("type"), MainEvent::TYPE_MSG}, {QStringLiteral("msg"), msg}}));
}

void MainReconnectView::_recieveShow(const BasicEvent &)
{
    intro();
}

void MainReconnectView::_recieveUpdate(const BasicEvent &event)
{
    const ReconnectStyle &st = reconnectStyle();
    const QString msg = event.detail(QStringLiteral("msg")).toString();
    // A missing detail reads as false, so an update without "loader" fades the loader out and one
    // without "notify" sends no notice. An update does not bring up a hidden box.
    if (mcLoader)
        Tween::to(mcLoader, st.loaderFadeMs,
                  {{"alpha", event.detail(QStringLiteral("loader")).toBool() ? 1.0 : 0.0}});
    // The controller's text, never markup.
    if (txtReconnect)
        txtReconnect->setText(msg);
    if (event.detail(QStringLiteral("notify")).toBool())
        notify(msg);
}

void MainReconnectView::_recieveHide(const BasicEvent &)
{
    outro();
}
