/*
 * Builds and lays out a single-window surface: a sliding content area with header, set-up wizard
 * and reconnect overlay, and three layers of movable cards for calls, conferences and messages.
 * init() comes first, as it creates the window data and the layers the rest works on. intro() then
 * leads, directly or by way of the wizard, to showContent(). Stage size changes pass through
 * onStageResize() into the window data and on to resize(). Each kind of card has a list or table
 * and a front pointer, and removal settles these before the card's deletion is deferred.
 */
#include "view/main/MobileWindow.h"

#include "assets/style/MobileWindowStyle.h"
#include "data/AccountData.h"
#include "data/CallData.h"
#include "data/ConferenceData.h"
#include "data/ConferenceGroupItemData.h"
#include "data/MainData.h"
#include "data/MessageData.h"
#include "data/WindowData.h"
#include "dispatcher/MainDispatcher.h"
#include "event/MainEvent.h"
#include "platform/anim/Tween.h"
#include "platform/display/DisplayNode.h"
#include "platform/display/Stage.h"
#include "platform/time/Clock.h"
#include "util/ParseUtil.h"
#include "view/call/ActiveCallItemView.h"
#include "view/main/MainContentTabView.h"
#include "view/main/MainContentView.h"
#include "view/main/MainHeaderView.h"
#include "view/main/MainReconnectView.h"
#include "view/main/MainSectionView.h"
#include "view/main/mobile/PlaceholderCards.h"
#include "view/main/setup/SetupView.h"
#include "view/widget/BGView.h"
#include "window/IMsgWindow.h"

#include <cmath>

namespace {
QString field(const QVariantMap &record, const char *name)
{
    return record.value(QLatin1String(name)).toString();
}

// Halves upward.
qreal roundHalfUp(qreal v)
{
    // 187.5 becomes 188 and -2.5 becomes -2, so halves go the same way on both sides of zero.
    return std::floor(v + 0.5);
}

// A new item on top of its layer becomes the layer's front item.
template <typename T> void makeFront(QPointer<T> &front, T *item)
{
    // The old front loses its mark only if it is another item, so raising the card already in
    // front doesn't switch its mark off and on.
    if (front && front != item)
        front->setIsTop(false);
    front = item;
    item->setIsTop(true);
}
} // namespace

MobileWindow::MobileWindow(Stage *stage, SaveData *saveData, QObject *parent)
    : QObject(parent), _stage(stage), _saveData(saveData)
{
}

MobileWindow::~MobileWindow()
{
    // The cards go with the surface; each takes itself out of the live-call count as a cleared card does.
    for (const auto &card : std::as_const(_arrCalls)) {
        if (card)
            card->clear();
    }
    if (_wizard)
        _wizard->clear();
    if (_header)
        _header->clear();
    if (_reconnect)
        _reconnect->clear();
    // The layers go in the reverse of the order init() adds them. The guarded pointers cover a
    // layer that was already deleted elsewhere.
    for (const QPointer<DisplayNode> &layer :
         {_containerAbove, _containerConf, _containerPopup, _containerMain, _containerBG}) {
        if (layer) {
            // Running tweens are stopped before the nodes go, among them the content slide, whose
            // completion callback uses this object.
            Tween::killTree(layer);
            delete layer.data();
        }
    }
}

qreal MobileWindow::winWidth() const
{
    return _data ? _data->winWidth() : 0;
}

qreal MobileWindow::winHeight() const
{
    return _data ? _data->winHeight() : 0;
}

bool MobileWindow::isLow() const
{
    // The comparison is strict: a window exactly at the limit still gets the full header. Before
    // init() the height is 0.
    return winHeight() < mobileWindowStyle().miniLimitHeight;
}

bool MobileWindow::isNarrow() const
{
    return winWidth() < mobileWindowStyle().miniLimitWidth;
}

void MobileWindow::setWinWidth(qreal w)
{
    // Needs the window data, so it may run only once init() has created it. The content follows
    // the app width that the data reports, not the raw window width.
    _data->setWinWidth(w);
    setContentWidth(_data->appWidth());
}

void MobileWindow::setWinHeight(qreal h)
{
    const MobileWindowStyle &st = mobileWindowStyle();
    // The new height has to be stored first, because isLow() on the next line reads it back to
    // choose the header height.
    _data->setWinHeight(h);
    setContentHeight(_data->appHeight() - (isLow() ? st.miniHeaderHeight : st.headerHeight));
}

void MobileWindow::setContentWidth(qreal w)
{
    // The value is kept even while there is no content view: init() sets the sizes before it
    // builds the view and applies them then.
    _numContentWidth = w;
    if (_content)
        _content->setWhiteWidth(w - _content->paddingLeft() - _content->paddingRight());
}

void MobileWindow::setContentHeight(qreal h)
{
    _numContentHeight = h;
    if (_content)
        _content->setWhiteHeight(h - _content->paddingTop() - _content->paddingBottom());
}

void MobileWindow::init(DeleteCallFn deleteCall)
{
    // The window data doubles as the mark of a finished set-up, so a second call neither
    // subscribes again nor builds a second set of layers.
    if (_data || !_stage)
        return;
    const MobileWindowStyle &st = mobileWindowStyle();
    _funcDeleteCall = std::move(deleteCall);
    _data = std::make_shared<WindowData>(QString(), st.designWidth, st.designHeight, 0, 0, 0, 0, 0, 0);
    MainData::WINDOW_MAIN = _data;
    // The design size stands in until the views exist, as their set-up below reads the content and
    // app sizes. onStageResize() at the end brings in the real stage size.
    setWinWidth(st.designWidth);
    setWinHeight(st.designHeight);

    MainDispatcher::addEventListener(MainEvent::ACCOUNT_PRESELECTED, this, &MobileWindow::_recieveTabsEnable);
    MainDispatcher::addEventListener(MainEvent::ACCOUNT_CHANGED, this, &MobileWindow::_recieveTabsEnable);
    MainDispatcher::addEventListener(MainEvent::ACCOUNT_PREUNSELECTED, this,
                                     &MobileWindow::_recieveTabsDisable);
    MainDispatcher::addEventListener(MainEvent::DRAG_WINDOW_START, this,
                                     &MobileWindow::_recieveDragWindowStart);
    _stage->onResize(this, [this] { onStageResize(); });

    DisplayNode *root = _stage->root();
    // The order of adding is the stacking order, later layers lying over earlier ones: message
    // cards over the main view, conference panels over those and call cards on top.
    _containerBG = root->addChild(new DisplayNode(QStringLiteral("containerBackground")));
    _containerMain = root->addChild(new DisplayNode(QStringLiteral("containerMain")));
    _containerPopup = root->addChild(new DisplayNode(QStringLiteral("containerPopup")));
    _containerConf = root->addChild(new DisplayNode(QStringLiteral("containerConf")));
    _containerAbove = root->addChild(new DisplayNode(QStringLiteral("containerAbove")));

    _bg = new BGView(_containerMain);
    _bg->initialize(0, 0);

    _contentHolder = new DisplayNode(QStringLiteral("contentHolder"), _containerMain);
    // The holder waits hidden beyond the right edge of the content. Its visibility is also what
    // showContent() tests to see whether the content was shown before.
    _contentHolder->setPos(_numContentWidth + st.slideInExtra, st.headerHeight);
    _contentHolder->setVisible(false);
    _content = new MainContentView(_contentHolder);
    _content->setWhiteWidth(_numContentWidth - _content->paddingLeft() - _content->paddingRight());
    _content->setWhiteHeight(_numContentHeight - _content->paddingTop() - _content->paddingBottom());
    _content->initialize(_saveData, {});

    _header = new MainHeaderView(_containerMain);
    _header->initialize(_saveData);

    _wizard = new SetupView(_containerMain);
    _wizard->initialize([this] { showContent(); }, _data->appWidth(), _data->appHeight() - st.headerHeight,
                        st.headerHeight, st.miniHeaderHeight);

    // Added last to the main layer, so the overlay lies over the content, the header and the
    // wizard.
    _reconnect = new MainReconnectView(_containerMain);
    _reconnect->initialize(_data->appWidth(), _data->appHeight() - st.headerHeight);
    _reconnect->setPos(0, st.headerHeight);

    // All the views resize() touches without a check exist from here on, so the first real layout
    // can run.
    onStageResize();
}

void MobileWindow::onStageResize()
{
    if (!_stage || !_data)
        return;
    setWinWidth(_stage->stageWidth());
    setWinHeight(_stage->stageHeight());
    resize();
}

void MobileWindow::intro(const QVariantMap &activation)
{
    if (!_data)
        return;
    // Kept for later: the content receives it only when the slide-in has ended, which may be after
    // the whole wizard.
    _objActivation = activation;
    if (activation.value(QStringLiteral("isNew")).toBool()) {
        Clock::instance().callLater(mobileWindowStyle().wizardIntroDelayMs, this, [this] {
            if (_wizard)
                _wizard->intro();
        });
        // For a new activation the content is not shown here; the callback handed to the wizard in
        // init() calls showContent().
        return;
    }
    showContent();
}

void MobileWindow::showContent()
{
    // The wizard and a normal start each show the content once.
    if (!_contentHolder || _contentHolder->isVisible())
        return;
    const MobileWindowStyle &st = mobileWindowStyle();
    MainDispatcher::dispatchEvent(BasicEvent(MainEvent::SETUP_COMPLETE, this));
    if (!_contentHolder)
        return;
    _contentHolder->setVisible(true);
    // The starting point is worked out again, because resizing since init() may have changed the
    // content width.
    _contentHolder->setX(_numContentWidth + st.slideInExtra);
    // On a normal start the wizard never shows: its decorations reach into the stage from the right and
    // would lie over the sliding content until it is dropped.
    if (_wizard && !_wizard->isIntroduced())
        _wizard->setVisible(false);
    // The slide runs whatever the animate setting says.
    Tween::to(_contentHolder, st.slideInMs, {{"x", 0}}, {.ease = Ease::expoInOut(), .onComplete = [this] {
                                                             // Header and content make their entrance only after
                                                             // the slide has ended.
                                                             if (_header)
                                                                 _header->intro();
                                                             if (_content)
                                                                 _content->intro(_objActivation);
                                                             if (_wizard) {
                                                                 SetupView *wizard = _wizard;
                                                                 // The wizard is of no use once the content stands.
                                                                 // It is taken off the stage at once and deleted
                                                                 // later, and the emptied pointer makes resize() and
                                                                 // the destructor skip it.
                                                                 _containerMain->removeChild(wizard);
                                                                 wizard->clear();
                                                                 wizard->deleteLater();
                                                                 _wizard = nullptr;
                                                             }
                                                         }});
}

void MobileWindow::resize()
{
    if (!_data || !_containerMain)
        return;
    const MobileWindowStyle &st = mobileWindowStyle();
    const bool low = isLow();
    const bool narrow = isNarrow();
    // The same choice of header height as in setWinHeight(); the two must agree, or the content
    // would not fill the space under the header exactly.
    const qreal top = low ? st.miniHeaderHeight : st.headerHeight;

    _bg->setCurWidth(_data->appWidth());
    _bg->setCurHeight(_data->appHeight());
    if (_wizard) {
        _wizard->setIsMini(low);
        _wizard->resize();
    }
    _header->setIsMini(low);
    _header->resize();
    // The content goes mini by width, while the header and the wizard go mini by height.
    _content->setIsMini(narrow);
    _content->setWhiteWidth(_numContentWidth - _content->paddingLeft() - _content->paddingRight());
    _content->resize();

    // With the holder already at the right height no tween is started, so plain width changes
    // cause no movement.
    if (_contentHolder->y() != top) {
        if (MainData::ANIMATE)
            Tween::to(_contentHolder, st.holderMoveMs, {TweenProp("y", top).rounded()},
                      {.ease = Ease::expoOut()});
        else {
            // A vertical move still under way would overwrite the position set next. Only "y" is
            // stopped, so a slide-in running on "x" goes on.
            Tween::killOf(_contentHolder, {"y"});
            _contentHolder->setY(top);
        }
    }
    // The overlay jumps to its place even when the content holder is animated there.
    _reconnect->setY(top);
    _reconnect->resize(_data->appWidth(), _data->appHeight() - top);

    if (!_stage)
        return;
    const qreal sw = _stage->stageWidth(), sh = _stage->stageHeight();
    auto replace = [sw, sh](IMobile *item) {
        // Cards keep their relative place: at a share of 0.25, a stage width of 1002 gives 250.5,
        // rounded to 251.
        item->setCurX(roundHalfUp(sw * item->curXPer()));
        item->setCurY(roundHalfUp(sh * item->curYPer()));
    };
    // Fax cards stay where they were put.
    for (const auto &card : std::as_const(_arrMsgWindows)) {
        if (card && !card->isFax())
            replace(card);
    }
    for (const auto &card : std::as_const(_arrCalls)) {
        if (card)
            replace(card);
    }
    for (ConfPanel *panel : std::as_const(_dictConfs))
        replace(panel);
}

// --- call cards

void MobileWindow::addCall(const std::shared_ptr<CallData> &call, const std::shared_ptr<AccountData> &account)
{
    // One card per reference number: a second start of a call already shown keeps the card it has.
    if (!call || !_containerAbove || _dictCalls.contains(call->ID()))
        return;
    const MobileWindowStyle &st = mobileWindowStyle();
    // The number of cards now open sets the cascade: the first sits in the centre, and with two
    // open the next is moved by twice the offset both ways. It is read before the new card is
    // appended.
    const qreal n = _arrCalls.size();
    // On the stage before its set-up: the card reads the stage size as it is placed.
    CallCard *card = CallCard::create();
    _containerAbove->addChild(card);
    card->initialize(call, account, true);
    _dictCalls.insert(call->ID(), card);
    card->setCurX(roundHalfUp(winWidth() / 2 - card->curWidth() / 2 + st.callOffset * n));
    card->setCurY(roundHalfUp(winHeight() / 2 - card->curHeight() / 2 + st.callOffset * n));
    _arrCalls.append(card);
    makeFront(_topCall, card);
}

std::shared_ptr<CallData> MobileWindow::deleteCall(const QString &id)
{
    // Every table is updated before the card is cleared: whatever the clearing sets off finds them settled.
    CallCard *card = _dictCalls.take(id);
    if (!card)
        return nullptr;
    // The call data is fetched while the card still holds it, since the caller gets it back after
    // the card was cleared.
    std::shared_ptr<CallData> call = card->data();
    _arrCalls.removeAll(card);
    if (_topCall == card)
        _topCall = nullptr;
    Tween::killTree(card);
    if (card->parentNode())
        card->parentNode()->removeChild(card);
    card->clear();
    // The card may be the sender of the event being handled now.
    card->deleteLater();
    return call;
}

void MobileWindow::callStatus(const QVariantMap &record)
{
    // A status for a reference number without a card is dropped.
    if (CallCard *card = _dictCalls.value(field(record, "messagingRefNum")))
        card->callStatus(record);
}

void MobileWindow::reactivateHiddenCalls()
{
    for (const auto &card : std::as_const(_arrCalls)) {
        if (card && !card->isShowing())
            card->setShowing(true);
    }
    for (ConfPanel *panel : std::as_const(_dictConfs)) {
        if (!panel->isShowing())
            panel->setShowing(true);
    }
}

QMap<QString, std::shared_ptr<CallData>> MobileWindow::calls() const
{
    // The caller gets a table of its own, yet the call data in it is shared with the cards.
    QMap<QString, std::shared_ptr<CallData>> table;
    for (auto it = _dictCalls.cbegin(); it != _dictCalls.cend(); ++it)
        table.insert(it.key(), it.value()->data());
    return table;
}

std::shared_ptr<CallData> MobileWindow::call(const QString &id) const
{
    const CallCard *card = _dictCalls.value(id);
    return card ? card->data() : nullptr;
}

// --- Meet-Me

void MobileWindow::conferenceStatus(const QVariantMap &record, const std::shared_ptr<AccountData> &account)
{
    if (!_containerConf)
        return;
    const QString key = field(record, "extra1");
    // A guarded pointer, because the panel may go away during the removal callback further down.
    QPointer<ConfPanel> panel = _dictConfs.value(key);
    if (!panel) {
        panel = ConfPanel::create();
        _containerConf->addChild(panel);
        panel->initialize(account ? account->nickname() : QString(), std::make_shared<ConferenceData>());
        panel->setCurX(roundHalfUp(winWidth() / 2 - panel->curWidth() / 2));
        panel->setCurY(roundHalfUp(winHeight() / 2 - panel->curHeight() / 2));
        makeFront(_topConf, panel.data());
        // Registered under the record's key at once, so the next record with this key finds the
        // panel even if it hasn't started.
        _dictConfs.insert(key, panel);
    }
    // Any other status concerns the panel as a whole and ends here; only this one can turn a call
    // into a member.
    if (field(record, "status") != ParseUtil::CALL_STATUS_MEETME_STATUS) {
        panel->confStatus(record);
        return;
    }
    const QString ref = field(record, "messagingRefNum");
    // The removal calls back into this surface; the panel is looked at again afterwards. A panel closed
    // meanwhile is still alive until its deferred deletion, but takes no member any more.
    if (_funcDeleteCall)
        _funcDeleteCall(ref);
    if (!panel || _dictConfs.value(key) != panel)
        return;
    const auto pending = _dictPendingConfMembers.constFind(ref);
    // Without a start record waiting under this reference number, no member is added.
    if (pending == _dictPendingConfMembers.cend())
        return;
    // The start record is copied before the entry is removed, as the removal invalidates the
    // iterator.
    const QVariantMap start = pending.value();
    _dictPendingConfMembers.remove(ref);
    // The first member starts the panel with the key it is registered under; later members find it
    // started.
    if (!panel->isStarted())
        panel->start(key);
    // The member is listed here as well as in its panel, so endConferenceItem() can find it by
    // reference number without knowing the panel.
    _arrAllConfMembers.append(panel->addStatus(record, start));
}

void MobileWindow::endConferenceItem(const QVariantMap &record)
{
    const QString ref = field(record, "messagingRefNum");
    const auto it = std::find_if(_arrAllConfMembers.begin(), _arrAllConfMembers.end(), [&](const auto &m) {
        // The match is on the start record kept with the member, whose reference number is that of
        // the original call.
        return m->objMeetMeStart.value(QStringLiteral("messagingRefNum")).toString() == ref;
    });
    if (it == _arrAllConfMembers.end())
        return;
    // The shared pointer is copied before the erase, which would otherwise leave nothing to remove
    // from the panel.
    const auto member = *it;
    _arrAllConfMembers.erase(it);
    ConfPanel *panel = _dictConfs.value(member->confID);
    // With the panel already closed, taking the member off the list above is all there is to do.
    if (!panel)
        return;
    panel->removeItem(member);
    // The last member to leave takes the panel with it.
    if (panel->members().isEmpty())
        deleteConfItem(panel);
}

void MobileWindow::deleteConfItem(ConfPanel *panel)
{
    if (!panel)
        return;
    if (_topConf == panel)
        _topConf = nullptr;
    // By the key it was registered with: a panel that never started has no conference id of its own.
    for (auto it = _dictConfs.begin(); it != _dictConfs.end();) {
        // erase() returns the next valid position, so the iterator advances by hand only when
        // nothing was erased.
        if (it.value() == panel)
            it = _dictConfs.erase(it);
        else
            ++it;
    }
    // As with call cards, the tables are settled first, then tweens stop, the node leaves its
    // layer, and the deletion is deferred.
    Tween::killTree(panel);
    if (panel->parentNode())
        panel->parentNode()->removeChild(panel);
    panel->clear();
    panel->deleteLater();
}

void MobileWindow::deleteConfItemID(const QString &confID)
{
    // An unknown id gives a null panel, which deleteConfItem() ignores.
    deleteConfItem(_dictConfs.value(confID));
}

void MobileWindow::resetConfData()
{
    // Only the member records are dropped; open panels stay, and a later endConferenceItem() finds
    // no member to remove.
    _arrAllConfMembers.clear();
    _dictPendingConfMembers.clear();
}

// --- message cards

MobileWindow::MessageCard *MobileWindow::messageCard(const std::shared_ptr<IMsgWindow> &window) const
{
    for (const auto &card : _arrMsgWindows) {
        // Cards are matched by the identity of the window object, not by the message it shows.
        if (card && card->window() == window)
            return card;
    }
    return nullptr;
}

void MobileWindow::addMessageWindow(const std::shared_ptr<IMsgWindow> &window)
{
    // A window that already has a card keeps it, without being raised.
    if (!window || !_containerPopup || messageCard(window))
        return;
    const MobileWindowStyle &st = mobileWindowStyle();
    const auto msg = window->msgData();
    const QString type = msg ? msg->type : QString();
    // A PDF takes the stage size less a margin, and audio gets the taller card only when it has
    // transcript text. Everything else, also a window without a message, keeps the standard size.
    qreal w = st.messageWidth, h = st.messageHeight;
    if (type == MessageData::TYPE_PDF && _stage) {
        w = _stage->stageWidth() - st.faxMargin;
        h = _stage->stageHeight() - st.faxMargin;
    } else if (type == MessageData::TYPE_AUDIO && msg && !msg->vtt.isEmpty()) {
        h = st.messageTranscriptHeight;
    }
    auto *card = new MessageCard(window, _containerPopup);
    card->setCurWidth(w);
    card->setCurHeight(h);
    _arrMsgWindows.append(card);
    card->setCurX(roundHalfUp(winWidth() / 2 - w / 2));
    card->setCurY(roundHalfUp(winHeight() / 2 - h / 2));
    makeFront(_topMsg, card);
}

void MobileWindow::removeMessageWindow(const std::shared_ptr<IMsgWindow> &window)
{
    MessageCard *card = messageCard(window);
    if (!card)
        return;
    _arrMsgWindows.removeAll(card);
    if (_topMsg == card)
        _topMsg = nullptr;
    if (card->parentNode())
        card->parentNode()->removeChild(card);
    // A drag still under way is ended now, because the card lives on until its deferred deletion.
    card->stopDrag();
    card->deleteLater();
}

// --- bus

void MobileWindow::_recieveDragWindowStart(const BasicEvent &event)
{
    auto *origin = qobject_cast<DisplayNode *>(event.origin());
    if (!origin)
        return;
    // Only an item on its own layer is raised; anything else that sends the event is not ours.
    auto raise = [origin](DisplayNode *layer, auto &front, auto *item) {
        // A failed cast arrives as a null item and is ignored, so an event whose flag doesn't fit
        // its sender raises nothing.
        if (!layer || !item || origin->parentNode() != layer)
            return;
        origin->raiseToTop();
        makeFront(front, item);
    };
    // The flags are tried in this order and the first one set decides, even if its raise is then
    // refused.
    if (event.detail(QStringLiteral("call")).toBool())
        raise(_containerAbove.data(), _topCall, qobject_cast<CallCard *>(origin));
    else if (event.detail(QStringLiteral("msg")).toBool())
        raise(_containerPopup.data(), _topMsg, qobject_cast<MessageCard *>(origin));
    else if (event.detail(QStringLiteral("conf")).toBool())
        raise(_containerConf.data(), _topConf, qobject_cast<ConfPanel *>(origin));
}

void MobileWindow::_recieveTabsEnable(const BasicEvent &)
{
    if (_content)
        _content->tabsEnable();
}

void MobileWindow::_recieveTabsDisable(const BasicEvent &)
{
    if (_content)
        _content->tabsDisable();
}
