/*
 * Runs the phone client's core: it keeps one server connection, logs the saved accounts in on it,
 * and turns server records and bus events into calls, call-log entries and message windows.
 * initialize() has to run first, since it supplies the stage, the socket and the bus listeners
 * that the rest relies on. Server records enter through _socketData, which picks a handler by
 * type; bus requests arrive as events and mostly go on to the socket, the save data or the
 * surface. Closing, error and login paths share the flags _bolLoggingOut, _bolReconnecting and
 * _bolAwaitingInternetForReconnect, which decide whether a dropped link restarts at once, after a
 * delay, or once the internet is back.
 */
#include "controller/MainController.h"

#include "controller/socket/MainSocket.h"
#include "controller/stage/IStageController.h"
#include "data/AccountData.h"
#include "data/CallData.h"
#include "data/CallLogData.h"
#include "data/ConferenceGroupItemData.h"
#include "data/MailboxMessageData.h"
#include "data/MainData.h"
#include "data/MessageData.h"
#include "data/SaveData.h"
#include "data/ThemeData.h"
#include "dispatcher/MainDispatcher.h"
#include "event/CTIEvent.h"
#include "event/MainEvent.h"
#include "model/AssetModel.h"
#include "model/ThemeModel.h"
#include "platform/shell/AppShell.h"
#include "platform/time/Clock.h"
#include "util/PackageInfo.h"
#include "util/ParseUtil.h"
#include "window/IMobileSurface.h"
#include "window/IMsgWindow.h"

#include <optional>

namespace {
// The slot owns the controller and is itself created on first use, so it does not depend on the
// order in which static objects are set up.
std::unique_ptr<MainController> &instanceSlot()
{
    static std::unique_ptr<MainController> instance;
    return instance;
}
// Held outside the controller, so a factory can be set before the first getInstance() and stays in
// place after destroyInstance().
MainController::SurfaceFactory &surfaceFactory()
{
    static MainController::SurfaceFactory factory;
    return factory;
}

const QString MSG_ERROR_RECONNECTING = QStringLiteral("Error Reconnecting");
const QString MSG_NO_INTERNET = QStringLiteral("No Internet Connection");
const QString MSG_CONNECTING = QStringLiteral("Connecting to Server...");
constexpr qint64 RECONNECT_DELAY_MS = 3000;
constexpr qint64 INTERNET_BACK_DELAY_MS = 1000;

// Statuses after which the mailbox may hold something new.
const QStringList MAILBOX_STATUSES = {ParseUtil::CALL_STATUS_VM,       ParseUtil::CALL_STATUS_FAX,
                                      ParseUtil::CALL_STATUS_HOLD_OFF, ParseUtil::CALL_STATUS_HOLD_ON,
                                      ParseUtil::CALL_STATUS_RECSTART, ParseUtil::CALL_STATUS_RECSTOP};

// A server notice is opened only when it is one plain web address and nothing else.
std::optional<QUrl> webAddressOf(const QString &text)
{
    // Empty text and anything over 2048 characters is refused before any parsing.
    if (text.isEmpty() || text.size() > 2048)
        return std::nullopt;
    for (const QChar c : text) {
        if (c.isSpace() || c.unicode() < 0x21 || c.unicode() > 0x7e)
            return std::nullopt;
    }
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return std::nullopt;
    if (!text.startsWith(scheme + QLatin1String("://"), Qt::CaseInsensitive))
        return std::nullopt;
    return url;
}
} // namespace

MainController::MainController(MainControllerEnforcer)
    : _reconnectTimer(std::make_unique<ClockTimer>()), _internetTimer(std::make_unique<ClockTimer>())
{
}

MainController::~MainController()
{
    // The adapter outlives the controller: its close hook must not call back into a destroyed one.
    if (_objStage && _objStageObject)
        _objStage->addTryClose({});
    // Both timers run callbacks that capture this, so they are stopped before the socket and
    // windows those callbacks reach are released.
    _reconnectTimer->stop();
    _internetTimer->stop();
    MainDispatcher::removeEventListeners(this);
    _dictMsgWindows.clear();
    _objMobileWindow.reset();
    // The socket goes after the listeners are removed, because the bus handlers for CTI events use
    // it without a null test.
    _objSocket.reset();
}

// Creates the controller on the first call. After destroyInstance() the next call makes a fresh
// one, which does nothing useful until initialize() is run on it.
MainController *MainController::getInstance()
{
    auto &slot = instanceSlot();
    if (!slot)
        slot = std::make_unique<MainController>(MainControllerEnforcer());
    return slot.get();
}

void MainController::destroyInstance()
{
    instanceSlot().reset();
}

// Has to be called before initialize(), which reads the factory once; a factory set later does not
// change the surface of a running controller.
void MainController::setSurfaceFactory(SurfaceFactory factory)
{
    surfaceFactory() = std::move(factory);
}

// Null until initialize() has stored a stage. The login, call and account handlers use the result
// untested, which holds because they are reached through listeners and callbacks set up after that
// point.
SaveData *MainController::saveData() const
{
    return _objStage ? _objStage->saveData() : nullptr;
}

// ---------------------------------------------------------------------------------------------------------
// Start-up

void MainController::initialize(IStageController *stageControl)
{
    // A second call or a null stage changes nothing, so listeners and the socket are set up once
    // per controller.
    if (_objStage || !stageControl)
        return;
    _objStage = stageControl;
    // Kept beside the interface pointer so the destructor can tell whether there is still a stage
    // object to unhook from. For a stage that is not a QObject it is null, and the destructor
    // leaves the close hook alone.
    _objStageObject = dynamic_cast<QObject *>(stageControl);
    _objStage->addTryClose([this] { _tryClose(); });
    MainData::BUILD_DATE = PackageInfo(_objStage->loaderInfo()).compDate();
    AssetModel::getInstance().initialize();
    ThemeModel::getInstance().initialize();
    ParseUtil::initialize();

    _registerHandlers();

    _objSocket = std::make_unique<MainSocket>();
    // The socket is started before a surface exists, and on some runs none is made at all, so
    // handlers reached from these callbacks test _objMobileWindow before using it.
    _objSocket->initialize(
        MainData::URL_SOCKET_IP, MainData::URL_SOCKET_PORT, [this] { _socketConnected(); },
        [this] { _socketClosed(); }, [this](const QVariantMap &record) { _socketData(record); },
        [this] { _socketError(); });

    if (MainData::MOBILE) {
        // The core draws nothing itself: without a surface it still runs and skips every call on one.
        if (auto &factory = surfaceFactory())
            _objMobileWindow = factory(_objStage->stage());
        if (!_objMobileWindow) {
            qWarning("MainController: no mobile surface was made; calls are not shown");
            return;
        }
        // The surface gets _deleteCall as its way to remove a card, the same path that a server
        // end takes.
        _objMobileWindow->init([this](const QString &id) { return _deleteCall(id); });
        // The key "isNew" is present only for new save data; otherwise the surface receives an
        // empty map.
        QVariantMap activation;
        if (saveData()->isNew())
            activation.insert(QStringLiteral("isNew"), true);
        _objMobileWindow->intro(activation);
    }
}

void MainController::_registerHandlers()
{
    // Each handler is registered under this, the same key the destructor passes to
    // removeEventListeners, so a listener added here needs no clean-up of its own.
    const auto on = [this](const QString &type, void (MainController::*handler)(const BasicEvent &)) {
        MainDispatcher::addEventListener(type, this, handler);
    };
    on(CTIEvent::ACTION, &MainController::_onCTIAction);
    on(CTIEvent::BEAT, &MainController::_onCTIBeat);
    on(CTIEvent::CONF_ACTION, &MainController::_onCTIConfAction);
    on(CTIEvent::MAKE_A_CALL, &MainController::_onMakeACall);
    on(MainEvent::APP_CHECK_DEACTIVE, &MainController::_onCheckAppDeactive);
    on(MainEvent::ACCOUNT_ADD, &MainController::_onAccountAdd);
    on(MainEvent::ACCOUNT_LOGINS_UPDATE, &MainController::_onAccountLoginsUpdate);
    on(MainEvent::CHANGE_ACCOUNT, &MainController::_onChangeAccount);
    on(MainEvent::IMPORT_ALL_SETTINGS, &MainController::_onImportSettings);
    on(MainEvent::INTERNET_FAILURE, &MainController::_onInternetFailure);
    on(MainEvent::INTERNET_RESTORED, &MainController::_onInternetRestored);
    on(MainEvent::MESSAGE_REMOVE_DELETED, &MainController::_onMessageRemoveDeleted);
    on(MainEvent::MESSAGE_SHOW, &MainController::_onMessageShow);
    on(MainEvent::MESSAGE_UPDATE, &MainController::_onMessageUpdate);
    on(MainEvent::NOTIFY_MSG, &MainController::_onNotifyMsg);
    on(MainEvent::NOTIFICATIONS_HIDE, &MainController::_onNotificationsHide);
    on(MainEvent::REACTIVATE_HIDDEN_CALLS, &MainController::_onReactivateHiddenCalls);
    on(MainEvent::TRANSFER_OPTIONS_REQUEST, &MainController::_onTransferOptionsRequest);
    // The window requests belong to the desktop windows, which this build does not make.
}

void MainController::_dispatch(const QString &type, const QVariantMap &details)
{
    MainDispatcher::dispatchEvent(MainEvent(type, this, details));
}

// ---------------------------------------------------------------------------------------------------------
// Connection events and the reconnect

void MainController::_socketConnected()
{
    // The new link ends any wanted logout. If the flag stayed set, a later loss of this link would
    // be taken for a logout and restarted without the reconnect notice or the delay.
    _bolLoggingOut = false;
    _loginPrimaryAccount();
}

void MainController::_resetAllAccounts()
{
    if (auto *store = saveData()) {
        for (const auto &account : store->classAccounts())
            account->reset();
    }
}

// Handles two kinds of close. After a logout or a refused login the socket restarts at once and
// live calls are left alone; an unexpected close goes through _reconnect, which ends the calls and
// waits.
void MainController::_socketClosed()
{
    _resetAllAccounts();
    if (_bolLoggingOut)
        _objSocket->restart();
    else
        _reconnect();
}

void MainController::_socketError()
{
    // An error ends the connection as surely as a close: nobody is logged in on it any more.
    _resetAllAccounts();
    // The first error begins a reconnect. An error that arrives while one is running means the
    // attempt failed, and is handled below according to whether there is internet access.
    if (!_bolReconnecting) {
        _reconnect();
        return;
    }
    // Cleared for both branches: _reconnect sets it again at once, while the wait for the internet
    // leaves it clear until _internetRestored starts over.
    _bolReconnecting = false;
    if (MainData::INTERNET_ACCESS) {
        _dispatch(MainEvent::RECONNECT_UPDATE, {{QStringLiteral("msg"), MSG_ERROR_RECONNECTING},
                                                {QStringLiteral("loader"), true},
                                                {QStringLiteral("notify"), false}});
        // Schedules the next attempt, so with internet access a server that stays down is tried
        // again after each failure, with no limit on the number of tries.
        _reconnect();
    } else {
        // Without internet no timer runs. The next attempt depends on INTERNET_RESTORED, which
        // _onInternetRestored acts on only while this waiting flag is set.
        _reconnectTimer->stop();
        _bolAwaitingInternetForReconnect = true;
        _dispatch(MainEvent::RECONNECT_UPDATE, {{QStringLiteral("msg"), MSG_NO_INTERNET},
                                                {QStringLiteral("loader"), false},
                                                {QStringLiteral("notify"), true}});
    }
}

// Ends everything live, shows the notice and restarts the socket after 3000 ms. The flag set here
// stays until _allLoginsComplete hides the notice or _socketError sees the attempt fail.
void MainController::_reconnect()
{
    _closeAllWindows();
    _bolReconnecting = true;
    _dispatch(MainEvent::RECONNECT_SHOW);
    _reconnectTimer->start(RECONNECT_DELAY_MS, [this] { _reconnectSocket(); });
}

void MainController::_reconnectSocket()
{
    // The chosen account belongs to the lost link. It is dropped here, and _loginPrimaryAccount
    // chooses again once the new link reports that it is connected.
    _objPrimaryAccount.reset();
    _objSocket->restart();
}

void MainController::_onInternetRestored(const BasicEvent &)
{
    if (!_bolAwaitingInternetForReconnect)
        return;
    // Cleared first, so a repeated INTERNET_RESTORED does not schedule a second reconnect. The
    // socket restarts about 4 seconds after the event: 1000 ms here, then 3000 ms in _reconnect.
    _bolAwaitingInternetForReconnect = false;
    _internetTimer->start(INTERNET_BACK_DELAY_MS, [this] { _internetRestored(); });
}

void MainController::_internetRestored()
{
    _dispatch(MainEvent::RECONNECT_UPDATE, {{QStringLiteral("msg"), MSG_CONNECTING},
                                            {QStringLiteral("loader"), true},
                                            {QStringLiteral("notify"), true}});
    _reconnect();
}

// The failure event alone starts nothing. The reaction comes from the socket's own close or error,
// where _socketError reads MainData::INTERNET_ACCESS.
void MainController::_onInternetFailure(const BasicEvent &) {}

// Ends live calls by building end records like the server's and passing them to _recieveCallEnd,
// so calls cut off by a lost link are logged under their account as usual.
void MainController::_closeAllWindows()
{
    if (!_objMobileWindow)
        return;
    // Records and conference ids are gathered before the first end is handled, because each end
    // removes a card from the surface that the loop would otherwise be walking.
    QList<QVariantMap> ends;
    const auto live = _objMobileWindow->calls();
    for (auto it = live.cbegin(); it != live.cend(); ++it) {
        ends.append({{QStringLiteral("messagingRefNum"), it.key()},
                     {QStringLiteral("jnxNum"), it.value() ? it.value()->jnxNum() : QString()}});
    }
    const QStringList confIDs = _objMobileWindow->confs();
    for (const auto &record : ends)
        _recieveCallEnd(record);
    for (const auto &id : confIDs)
        _objMobileWindow->deleteConfItemID(id);
    _objMobileWindow->resetConfData();
    // These are the controller's own conference records, separate from the ones the surface has
    // just reset.
    _arrAllConfMembers.clear();
    _dictPendingConfMembers.clear();
    // Asked once more at the end: while conference members were still listed, the checks made
    // after the single call ends could not announce that everything was over.
    _checkCallsEnded();
}

void MainController::_tryClose()
{
    // Call positions are stored before the stage exits; without save data the exit still goes
    // ahead.
    if (auto *store = saveData())
        store->setCallPos();
    _objStage->exit();
}

// ---------------------------------------------------------------------------------------------------------
// Logins

void MainController::_loginPrimaryAccount()
{
    // Chooses afresh each time: the first account in list order that is new or valid and has both
    // a username and a password becomes the primary.
    _objPrimaryAccount.reset();
    const auto accounts = saveData()->classAccounts();
    for (int i = 0; i < accounts.size(); ++i) {
        const auto &account = accounts.at(i);
        // _bolFirstFail lets one account through that is neither new nor valid. With account 0
        // invalid and account 1 valid, a set flag makes 0 the primary, provided it has
        // credentials; with the flag clear it is 1.
        if (!(account->isNewLogin() || account->isValid() || _bolFirstFail))
            continue;
        // Used up by the first account that passes the test, even if that account then turns out
        // to have no credentials.
        _bolFirstFail = false;
        if (!account->username().isEmpty() && !account->password().isEmpty()) {
            _objPrimaryAccount = account;
            // The index is kept because _loginSubAccounts starts its own pass from here.
            _numPrimaryID = i;
            break;
        }
    }
    // With nobody to log in no answer will ever arrive, so the round is completed here; otherwise
    // a reconnect notice would stay up.
    if (!_objPrimaryAccount) {
        _allLoginsComplete();
        return;
    }
    // Already in on this link (an account added while others are logged in): no LOGI1 would go out and no
    // answer would come, so the following logins run at once.
    if (_objPrimaryAccount->loggedIn() && _objSocket->isConnected()) {
        _loginSubAccounts();
        return;
    }
    // The answer comes back through _recieveLogin, which goes on to the remaining accounts.
    _objSocket->login(*_objPrimaryAccount);
}

// Handles the primary's answer. A pass leads on to the other accounts; any other result marks the
// login as failed and restarts the link, so that the choice of a primary begins again.
void MainController::_recieveLogin(const QVariantMap &record)
{
    auto *store = saveData();
    const auto account = store->getAccountFromUsername(record.value(QStringLiteral("account")).toString());
    if (!account)
        return;
    const QString result = record.value(QStringLiteral("result")).toString();
    if (result == ParseUtil::LOGIN_RESULT_PASS) {
        _bolAllowFirstFail = false;
        store->loginDataSet(record);
        _loginSubAccounts();
        return;
    }
    if (result == ParseUtil::LOGIN_RESULT_BADPW) {
        _bolAllowFirstFail = false;
    } else if (_bolAllowFirstFail) {
        // A failure other than a bad password earns one more try: _bolFirstFail makes the next
        // choice accept an account that is no longer new or valid. Clearing _bolAllowFirstFail
        // keeps this from repeating on every failure.
        _bolAllowFirstFail = false;
        _bolFirstFail = true;
    }
    store->loginDataUnset(record);
    // Set before the restart so that a close of the old link counts as wanted; otherwise it would
    // end live calls and start the delayed reconnect.
    _bolLoggingOut = true;
    _objSocket->restart();
}

void MainController::_loginSubAccounts()
{
    const auto accounts = saveData()->classAccounts();
    if (accounts.size() <= 1) {
        _allLoginsComplete();
        return;
    }
    _numSubLoginsCur = 0;
    int sent = 0;
    // Begins at the primary's own index. Accounts before it were already passed over when the
    // primary was chosen, so they are not tried here.
    for (int i = _numPrimaryID; i < accounts.size(); ++i) {
        const auto &account = accounts.at(i);
        if (account->username().isEmpty() || account->password().isEmpty())
            continue;
        // A new login is sent in any case, a valid one only if it is not in yet, so adding an
        // account does not log the others in twice.
        if (account->isNewLogin() || (account->isValid() && !account->loggedIn())) {
            _objSocket->login2(*account);
            ++sent;
        }
    }
    // The number of answers to wait for. With none sent, _recieveLogin2 would never run, so the
    // round is completed directly.
    _numSubLoginsMax = sent;
    if (sent == 0)
        _allLoginsComplete();
}

void MainController::_recieveLogin2(const QVariantMap &record)
{
    auto *store = saveData();
    const auto account = store->getAccountFromUsername(record.value(QStringLiteral("account")).toString());
    if (!account)
        return;
    // Passed and failed logins both count, since either one settles its account. With two sent,
    // the first answer gives 1 of 2 and the second completes the round.
    ++_numSubLoginsCur;
    if (record.value(QStringLiteral("result")).toString() == ParseUtil::LOGIN_RESULT_PASS)
        store->loginDataSet(record);
    else
        store->loginDataUnset(record);
    if (_numSubLoginsCur == _numSubLoginsMax)
        _allLoginsComplete();
}

void MainController::_allLoginsComplete()
{
    _dispatch(MainEvent::ACCOUNT_LOGINS_COMPLETE);
    // RECONNECT_HIDE goes out only if a reconnect was under way, so an ordinary login round does
    // not send it.
    if (_bolReconnecting) {
        _bolReconnecting = false;
        _dispatch(MainEvent::RECONNECT_HIDE);
    }
}

// Logs out in order to log in again: the close that follows makes _socketClosed restart the link,
// and _socketConnected then runs the whole login round. Without a connection nothing is done and
// the flag stays clear.
void MainController::_logoutPrimaryAccount()
{
    if (!_objSocket->isConnected())
        return;
    _bolLoggingOut = true;
    if (_objPrimaryAccount && _objPrimaryAccount->loggedIn()) {
        _objSocket->logout(*_objPrimaryAccount);
        return;
    }
    // No LOGO1 goes out, so no close will follow: start the new connection now.
    _objSocket->restart();
}

void MainController::_recieveExit(const QVariantMap &)
{
    // An exit ordered by the server goes through the stage's saveClose, not through _tryClose, so
    // setCallPos is not called from here.
    _objStage->saveClose();
}

// ---------------------------------------------------------------------------------------------------------
// Server messages

void MainController::_socketData(const QVariantMap &record)
{
    const QString type = record.value(QStringLiteral("type")).toString();
    if (type.isEmpty())
        return;
    using Handler = void (MainController::*)(const QVariantMap &);
    // Built once and shared, as the entries are member pointers called on this. CALLEND and FAXEND
    // share one handler; a type that is not listed is dropped silently, so a new packet type needs
    // an entry here.
    static const QMap<QString, Handler> handlers = {
        {ParseUtil::PACKET_CALLSTART, &MainController::_recieveCallStart},
        {ParseUtil::PACKET_OUTBOUNDSTART, &MainController::_recieveOutboundStart},
        {ParseUtil::PACKET_FAXOUTSTART, &MainController::_recieveFaxOutStart},
        {ParseUtil::PACKET_MEETMESTART, &MainController::_recieveMeetMeStart},
        {ParseUtil::PACKET_FAXSTART, &MainController::_recieveFaxStart},
        {ParseUtil::PACKET_STATUS, &MainController::_recieveCallStatus},
        {ParseUtil::PACKET_CALLEND, &MainController::_recieveCallEnd},
        {ParseUtil::PACKET_FAXEND, &MainController::_recieveCallEnd},
        {ParseUtil::PACKET_SEND, &MainController::_recieveSend},
        {ParseUtil::PACKET_CALLENDSTATUS, &MainController::_recieveCallEndStatus},
        {ParseUtil::PACKET_MAKECALLRESULT, &MainController::_recieveMakeACallResult},
        {ParseUtil::PACKET_MESSAGE, &MainController::_recieveMessage},
        {ParseUtil::PACKET_LOGIN, &MainController::_recieveLogin},
        {ParseUtil::PACKET_LOGIN1, &MainController::_recieveLogin2},
        {ParseUtil::PACKET_EXIT, &MainController::_recieveExit},
        {ParseUtil::PACKET_UPDATE, &MainController::_recieveUpdate},
        {ParseUtil::PACKET_FORCE_UPDATE, &MainController::_recieveForceUpdate},
    };
    const auto it = handlers.constFind(type);
    if (it != handlers.cend())
        (this->*it.value())(record);
}

void MainController::_recieveCallStart(const QVariantMap &record)
{
    // The four start handlers differ only in the flags they give CallData; _callStart treats the
    // resulting calls alike.
    _callStart(std::make_shared<CallData>(record));
}

void MainController::_recieveOutboundStart(const QVariantMap &record)
{
    _callStart(std::make_shared<CallData>(record, true));
}

void MainController::_recieveFaxOutStart(const QVariantMap &record)
{
    _callStart(std::make_shared<CallData>(record, true, true));
}

void MainController::_recieveMeetMeStart(const QVariantMap &record)
{
    // The start record is put aside under the reference number before the card is made. It goes to
    // the surface's map if there is one, otherwise to the controller's, and _recieveCallEnd clears
    // both.
    const QString id = record.value(QStringLiteral("messagingRefNum")).toString();
    if (_objMobileWindow)
        _objMobileWindow->pendingConfMembers().insert(id, record);
    else
        _dictPendingConfMembers.insert(id, record);
    _callStart(std::make_shared<CallData>(record, false, false, true));
}

std::shared_ptr<AccountData> MainController::_accountForCall(const QString &jnxNum) const
{
    if (auto account = saveData()->getAccountFromUsername(jnxNum))
        return account;
    // Shown under its number with the defaults of a new account; never stored, never logged.
    QVariantMap record{{QStringLiteral("nickname"), jnxNum},
                       {QStringLiteral("username"), jnxNum},
                       {QStringLiteral("ringtone"), SaveData::RINGTONE_DEFAULT}};
    auto placeholder = std::make_shared<AccountData>(std::make_shared<QVariantMap>(record), -1, [] {});
    placeholder->disableAutoSave();
    return placeholder;
}

void MainController::_callStart(const std::shared_ptr<CallData> &call)
{
    auto *store = saveData();
    // One card per reference number: a repeated start brings the live card's record up to date. A second
    // card would outlive every end for that number (a lost link ends each number once). It is announced like
    // any other start.
    if (const auto live = _objMobileWindow ? _objMobileWindow->call(call->ID()) : nullptr) {
        // Only the start record and ringtone are renewed; the live CallData object stays, with its
        // status, its length and the account it was shown with.
        live->startData = call->startData;
        store->applyPossibleRingtone(*live);
        _dispatch(MainEvent::CALLS_STARTED);
        return;
    }
    store->applyPossibleRingtone(*call);
    const auto account = _accountForCall(call->jnxNum());
    // Arms _checkCallsEnded, which announces the end of calls only while this is set.
    _bolCallsLive = true;
    _dispatch(MainEvent::CALLS_STARTED);
    if (_objMobileWindow)
        _objMobileWindow->addCall(call, account);
}

void MainController::_recieveFaxStart(const QVariantMap &record)
{
    QVariantMap status = record;
    // A fax start is shown as a status change on an existing card: the record is copied, its
    // status replaced by the fax status, and no new call is made.
    status.insert(QStringLiteral("status"), ParseUtil::CALL_STATUS_FAX);
    if (_objMobileWindow)
        _objMobileWindow->callStatus(status);
}

void MainController::_recieveCallStatus(const QVariantMap &record)
{
    if (!_objMobileWindow)
        return;
    const QString confID = record.value(QStringLiteral("extra1")).toString();
    // Two things make a record a conference matter: the Meet-Me status itself, or an extra1 that
    // names a conference the surface already shows. An extra1 with an unknown id leaves it an
    // ordinary call status.
    const bool joins =
        record.value(QStringLiteral("status")).toString() == ParseUtil::CALL_STATUS_MEETME_STATUS;
    const bool isConf = joins || (!confID.isEmpty() && _objMobileWindow->confs().contains(confID));
    if (!isConf) {
        _objMobileWindow->callStatus(record);
        return;
    }
    _objMobileWindow->conferenceStatus(record,
                                       _accountForCall(record.value(QStringLiteral("jnxNum")).toString()));
    // A waiting card that left for a conference may have been the last thing live.
    if (joins)
        _checkCallsEnded();
}

// Used both by the surface, as the callback given to init, and by _recieveCallEnd, which needs the
// returned call for the log. Null means there was no card to remove.
std::shared_ptr<CallData> MainController::_deleteCall(const QString &id)
{
    return _objMobileWindow ? _objMobileWindow->deleteCall(id) : nullptr;
}

void MainController::_recieveCallEnd(const QVariantMap &record)
{
    // Looks only among stored accounts, not through _accountForCall, so a call that was shown
    // under a placeholder ends without a log entry.
    const auto account =
        saveData()->getAccountFromUsername(record.value(QStringLiteral("jnxNum")).toString());
    const auto call = _deleteCall(record.value(QStringLiteral("messagingRefNum")).toString());
    // No card under this number: the end may belong to someone already moved into a conference.
    if (!call) {
        _endConferenceItem(record);
        return;
    }
    // A Meet-Me caller who ends before joining is on no way into a conference: nothing is kept for it.
    if (call->isMeetMe) {
        if (_objMobileWindow)
            _objMobileWindow->pendingConfMembers().remove(call->ID());
        _dictPendingConfMembers.remove(call->ID());
    }
    // Runs before the log entry is made, so after the last call CALLS_ENDED goes out ahead of
    // RECEIVE_CALL_LOG.
    _checkCallsEnded();
    if (account)
        _createCallLog(call, account);
}

void MainController::_endConferenceItem(const QVariantMap &record)
{
    if (!_objMobileWindow)
        return;
    // The size of the member list shows whether the record matched anyone. From 3 to 2 a member
    // left and the check runs; 3 and still 3 means the record concerned nobody here.
    const int before = _objMobileWindow->allConfMembers().size();
    _objMobileWindow->endConferenceItem(record);
    if (_objMobileWindow->allConfMembers().size() != before)
        _checkCallsEnded();
}

// Announces the end of all calls once per busy period. It holds back while MainData::ACTIVE_CALLS
// is above zero or the surface still has a card or a conference member.
void MainController::_checkCallsEnded()
{
    if (!_bolCallsLive || MainData::ACTIVE_CALLS > 0)
        return;
    if (_objMobileWindow &&
        (!_objMobileWindow->calls().isEmpty() || !_objMobileWindow->allConfMembers().isEmpty()))
        return;
    // Cleared before the events go out, so a listener that leads back here does not announce the
    // same end twice.
    _bolCallsLive = false;
    _dispatch(MainEvent::CALLS_ENDED);
    _dispatch(MainEvent::RESTORE_CALLS_HIDE);
}

void MainController::_createCallLog(const std::shared_ptr<CallData> &call,
                                    const std::shared_ptr<AccountData> &account)
{
    const QString contact = call->contactInfo();
    // The log takes the last status the call had; a call that never received one is logged as
    // "call".
    QString status = call->curStatus.value(QStringLiteral("status")).toString();
    if (status.isEmpty())
        status = QStringLiteral("call");
    const auto entry = CallLogData::create(
        account->nickname(), account->username(), call->ID(), call->number(),
        contact.isEmpty() ? QStringLiteral("Unavailable") : contact, call->length, call->date(), status,
        QString(), call->wcIP, call->wcURL, call->domainID(), call->isOutbound);

    // The call ended in a status that may have left something in the mailbox, so the mailbox data
    // is marked as out of date.
    if (MAILBOX_STATUSES.contains(status))
        MainData::MAILBOX_OLD = true;
    saveData()->addCallToLog(entry);
    _dispatch(MainEvent::RECEIVE_CALL_LOG, *entry);
    // The entry stays attached to the ended call because the end status arrives in a later record,
    // and _recieveCallEndStatus then changes this same entry.
    call->callLog = entry;
    _arrEndedCalls.append(call);
}

// Adds late information to a logged call, found by its reference number among the ended calls. A
// number that is not there, such as a call that was never logged, is ignored.
void MainController::_recieveCallEndStatus(const QVariantMap &record)
{
    const QString id = record.value(QStringLiteral("messagingRefNum")).toString();
    for (const auto &call : std::as_const(_arrEndedCalls)) {
        if (call->ID() != id)
            continue;
        const auto entry = call->callLog;
        if (!entry)
            return;
        const QString info = record.value(QStringLiteral("extra1")).toString();
        // An empty extra1 keeps whatever info the entry has, but the update is still stored and
        // announced.
        if (!info.isEmpty())
            entry->insert(QStringLiteral("info"), info);
        saveData()->updateCallToLog(entry);
        _dispatch(MainEvent::RECEIVE_CALL_LOG_UPDATE,
                  {{QStringLiteral("callLog"), *entry}, {QStringLiteral("ID"), id}});
        return;
    }
}

void MainController::_recieveMakeACallResult(const QVariantMap &record)
{
    const QStringList pieces = record.value(QStringLiteral("result")).toString().split(QLatin1Char('&'));
    if (pieces.size() < 2)
        return;
    const QString key = QStringLiteral("result=");
    // Only the second '&' part is read. For "id=7&result=Error 5" that is "result=Error 5", and
    // the answer becomes "Error 5".
    const QString piece = pieces.at(1);
    const int at = piece.indexOf(key);
    if (at < 0)
        return;
    QString answer = piece.mid(at + key.size());
    // A second "result=" inside the same part ends the answer: "result=Busyresult=x" gives "Busy".
    const int further = answer.indexOf(key);
    if (further >= 0)
        answer = answer.left(further);

    // The lower-case copy is for matching only; the error text shown keeps the server's own
    // letters.
    const QString lower = answer.toLower();
    QString result1;
    QString result2;
    bool error = false;
    if (lower.contains(QLatin1String("accepted"))) {
        result1 = QStringLiteral("<font color='") + ThemeData::COLOR_SUCCESS_HEX +
                  QStringLiteral("'>Request Accepted!</font>");
        result2 = QStringLiteral("please stand by...");
    }
    // Tested after "accepted" and not as an alternative, so an answer containing both words is
    // reported as an error. One with neither is still dispatched, with empty texts and error
    // false.
    if (lower.contains(QLatin1String("error"))) {
        result1 =
            QStringLiteral("<font color='") + ThemeData::COLOR_FAIL_HEX + QStringLiteral("'>Error</font>");
        result2 = answer;
        error = true;
    }
    _dispatch(MainEvent::MAKE_A_CALL_RESULT, {{QStringLiteral("result1"), result1},
                                              {QStringLiteral("result2"), result2},
                                              {QStringLiteral("error"), error}});
}

void MainController::_recieveMessage(const QVariantMap &record)
{
    const QString text = record.value(QStringLiteral("data")).toString();
    if (text.isEmpty())
        return;
    // A lone web address is opened in place of a notice; any other text goes out as NOTIFY_MSG.
    if (const auto url = webAddressOf(text)) {
        AppShell::instance().openUrl(*url);
        return;
    }
    _dispatch(MainEvent::NOTIFY_MSG,
              {{QStringLiteral("type"), QStringLiteral("msg")}, {QStringLiteral("msg"), text}});
}

// A refused send is turned into the end of the call it names. Records without "NAK" are left
// alone.
void MainController::_recieveSend(const QVariantMap &record)
{
    if (record.value(QStringLiteral("nak")).toString() != QLatin1String("NAK"))
        return;
    QString result = record.value(QStringLiteral("result")).toString();
    // Everything from the first dash on is cut, then ten characters are taken from position 15.
    // "ABCDEFGHIJKLMNO1234567890-5" gives "1234567890"; with a dash at position 12 nothing is left
    // to take and the record is ignored.
    const int dash = result.indexOf(QLatin1Char('-'));
    if (dash >= 0)
        result = result.left(dash);
    // A refusal too short to name a call names none, even where a start left a call without a number.
    const QString ref = result.mid(15, 10);
    if (ref.isEmpty())
        return;
    QVariantMap end = record;
    // Only the reference number is replaced. The rest of the record goes along, as _recieveCallEnd
    // reads jnxNum from it to find the account.
    end.insert(QStringLiteral("messagingRefNum"), ref);
    _recieveCallEnd(end);
}

void MainController::_recieveUpdate(const QVariantMap &)
{
    _dispatch(MainEvent::UPDATE_APP);
}

void MainController::_recieveForceUpdate(const QVariantMap &)
{
    _dispatch(MainEvent::UPDATE_FORCE_APP);
}

// ---------------------------------------------------------------------------------------------------------
// Bus requests

void MainController::_onCTIAction(const BasicEvent &event)
{
    _objSocket->action(event.details());
}

void MainController::_onCTIBeat(const BasicEvent &event)
{
    _objSocket->beat(event.details());
}

void MainController::_onCTIConfAction(const BasicEvent &event)
{
    _objSocket->confAction(event.details());
}

void MainController::_onMakeACall(const BasicEvent &event)
{
    _objSocket->makeACall(event.details());
}

void MainController::_onCheckAppDeactive(const BasicEvent &)
{
    // Only desktop windows ask; the mobile surface follows the application's focus instead.
}

void MainController::_onAccountAdd(const BasicEvent &event)
{
    const QVariantMap details = event.details();
    saveData()->addDefaultAccount(details.value(QStringLiteral("username")).toString(),
                                  details.value(QStringLiteral("password")).toString());
    // Runs the whole choice again. If the primary is already in on this link, the new account goes
    // out with the following logins and the connection is kept.
    _loginPrimaryAccount();
}

void MainController::_onAccountLoginsUpdate(const BasicEvent &)
{
    // With a primary the link is logged out and comes back with a full login round; without one
    // there is nothing to log out, so the login starts directly.
    if (_objPrimaryAccount)
        _logoutPrimaryAccount();
    else
        _loginPrimaryAccount();
}

void MainController::_onImportSettings(const BasicEvent &)
{
    _loginPrimaryAccount();
}

void MainController::_onChangeAccount(const BasicEvent &event)
{
    auto *store = saveData();
    // A missing or non-numeric id names no account (it must not read as account 0).
    bool isNumber = false;
    const int id = event.details().value(QStringLiteral("accountID")).toInt(&isNumber);
    const auto found = isNumber ? store->getAccount(id) : nullptr;
    const auto current = store->selectedAccount();
    // An unknown account, or the one already selected, ends here with nothing saved and no
    // ACCOUNT_CHANGED sent.
    if (!found || found == current)
        return;
    if (current) {
        if (current->isSelected() == QLatin1String("true")) {
            // Automatic saving is off while the selection flags change, so the old and the new
            // account are stored together by the one save further down, not halfway through the
            // switch.
            current->disableAutoSave();
            current->setIsSelected(QStringLiteral("false"));
            current->enableAutoSave();
        }
        current->setIsMailboxLoaded(false);
    }
    store->setSelectedAccount(found);
    found->disableAutoSave();
    found->setIsSelected(QStringLiteral("true"));
    found->enableAutoSave();
    store->save(false);
    _dispatch(MainEvent::ACCOUNT_CHANGED);
}

void MainController::_onTransferOptionsRequest(const BasicEvent &)
{
    // The answer is an event of its own; whoever asked must be listening for
    // TRANSFER_OPTIONS_RESPONSE.
    _dispatch(
        MainEvent::TRANSFER_OPTIONS_RESPONSE,
        {{QStringLiteral("options"), saveData()->dataSettings().value(QStringLiteral("transferLocations"))}});
}

void MainController::_onReactivateHiddenCalls(const BasicEvent &)
{
    if (_objMobileWindow)
        _objMobileWindow->reactivateHiddenCalls();
}

void MainController::_onNotifyMsg(const BasicEvent &)
{
    // Notices are toasts of the desktop presentation; the mobile surface shows none.
}

void MainController::_onNotificationsHide(const BasicEvent &) {}

void MainController::_onMessageShow(const BasicEvent &event)
{
    const QVariantMap details = event.details();
    const bool history = details.value(QStringLiteral("history")).toBool();
    const bool forward = details.value(QStringLiteral("forward")).toBool();
    auto message = std::make_shared<MessageData>(details.value(QStringLiteral("data")).toMap(), history);
    // One window per domainID. If a window for the key is already open it is activated again, and
    // the message built here has served only to find it.
    const QString key = message->domainID;
    std::shared_ptr<IMsgWindow> window = _dictMsgWindows.value(key);
    if (!window) {
        window = _objStage->generateMsgWindow(message);
        if (!window)
            return;
        // The window is handed to the surface before its init(), and is listed under its key only
        // after that.
        if (_objMobileWindow)
            _objMobileWindow->addMessageWindow(window);
        window->init();
        _dictMsgWindows.insert(key, window);
    }
    // Filled in on every activation, so a window that is opened again gets the account selected
    // now, not the one from when it was made.
    IMsgWindow::ActivateOptions options;
    options.remove = [this](IMsgWindow *w) { _deleteMsgWindow(w); };
    options.account = saveData()->selectedAccount();
    options.forward = forward;
    window->windowActivate(options);
}

void MainController::_deleteMsgWindow(IMsgWindow *window)
{
    if (!window || !window->msgData())
        return;
    const auto it = _dictMsgWindows.find(window->msgData()->domainID);
    // The pointer is compared as well as the key, so a window that is no longer listed cannot take
    // out another one under the same domainID.
    if (it == _dictMsgWindows.end() || it.value().get() != window)
        return;
    // Keeps the window alive through its own close.
    const std::shared_ptr<IMsgWindow> held = it.value();
    // Unlisted here and removed from the surface before windowClose(), so if the close asks for
    // removal again the lookup finds nothing and it ends there.
    _dictMsgWindows.erase(it);
    if (_objMobileWindow)
        _objMobileWindow->removeMessageWindow(held);
    held->windowClose();
}

void MainController::_onMessageUpdate(const BasicEvent &event)
{
    // The changed mailbox item: its record, or the item wrapped under "data".
    const QVariantMap details = event.details();
    QString key = details.value(QStringLiteral("domainid")).toString();
    if (key.isEmpty()) {
        if (const auto item =
                details.value(QStringLiteral("data")).value<std::shared_ptr<MailboxMessageData>>())
            key = item->domainid();
    }
    if (key.isEmpty())
        return;
    // Only an open window is refreshed; a change to a message that is not on show needs nothing
    // here.
    if (const auto window = _dictMsgWindows.value(key))
        window->update();
}

void MainController::_onMessageRemoveDeleted(const BasicEvent &)
{
    // Collected first, because _deleteMsgWindow erases from _dictMsgWindows and would upset a loop
    // running over it. The list also keeps each window alive between windowPreClose and its
    // removal.
    QList<std::shared_ptr<IMsgWindow>> deleted;
    for (const auto &window : std::as_const(_dictMsgWindows)) {
        if (window->msgData() && window->msgData()->isDeleted)
            deleted.append(window);
    }
    for (const auto &window : deleted) {
        window->windowPreClose();
        _deleteMsgWindow(window.get());
    }
}
