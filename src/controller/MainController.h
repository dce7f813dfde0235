#pragma once
// The spine of the running system: owns the server link and the presentation, logs the accounts in, keeps
// them logged in across losses, routes every server message and serves the core requests of the bus.

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>

class AccountData;
class BasicEvent;
class CallData;
class ClockTimer;
class ConferenceGroupItemData;
class IMobileSurface;
class IMsgWindow;
class IStageController;
class MainSocket;
class SaveData;
class Stage;

class MainController : public QObject {
    Q_OBJECT
    struct MainControllerEnforcer {
        explicit MainControllerEnforcer() = default;
    };

public:
    explicit MainController(MainControllerEnforcer);
    ~MainController() override;

    static MainController *getInstance();
    // Drops the instance with everything it owns (tests start each case afresh).
    static void destroyInstance();

    // Makes the mobile surface on the adapter's stage (the entry hands the real one in). Set before
    // initialize; without one the mobile path runs with no surface and shows nothing.
    using SurfaceFactory = std::function<std::unique_ptr<IMobileSurface>(Stage *stage)>;
    static void setSurfaceFactory(SurfaceFactory factory);

    void initialize(IStageController *stageControl);

    SaveData *saveData() const;
    IMobileSurface *surface() const { return _objMobileWindow.get(); }
    MainSocket *socket() const { return _objSocket.get(); }
    // Every call that ended with a call-log entry, in order of ending.
    const QList<std::shared_ptr<CallData>> &endedCalls() const { return _arrEndedCalls; }
    bool isReconnecting() const { return _bolReconnecting; }
    bool isAwaitingInternet() const { return _bolAwaitingInternetForReconnect; }
    std::shared_ptr<AccountData> primaryAccount() const { return _objPrimaryAccount; }
    int openMessageWindows() const { return _dictMsgWindows.size(); }

private:
    // Server link callbacks.
    void _socketConnected();
    void _socketClosed();
    void _socketError();
    void _socketData(const QVariantMap &record);

    // Logins and the link.
    void _loginPrimaryAccount();
    void _loginSubAccounts();
    void _allLoginsComplete();
    void _logoutPrimaryAccount();
    void _reconnect();
    void _reconnectSocket();
    void _internetRestored();
    void _closeAllWindows();
    void _resetAllAccounts();
    void _tryClose();

    // Server messages.
    void _recieveLogin(const QVariantMap &record);
    void _recieveLogin2(const QVariantMap &record);
    void _recieveExit(const QVariantMap &record);
    void _recieveCallStart(const QVariantMap &record);
    void _recieveOutboundStart(const QVariantMap &record);
    void _recieveFaxOutStart(const QVariantMap &record);
    void _recieveMeetMeStart(const QVariantMap &record);
    void _recieveFaxStart(const QVariantMap &record);
    void _recieveCallStatus(const QVariantMap &record);
    void _recieveCallEnd(const QVariantMap &record);
    void _recieveCallEndStatus(const QVariantMap &record);
    void _recieveMakeACallResult(const QVariantMap &record);
    void _recieveMessage(const QVariantMap &record);
    void _recieveSend(const QVariantMap &record);
    void _recieveUpdate(const QVariantMap &record);
    void _recieveForceUpdate(const QVariantMap &record);

    void _callStart(const std::shared_ptr<CallData> &call);
    std::shared_ptr<CallData> _deleteCall(const QString &id);
    void _endConferenceItem(const QVariantMap &record);
    void _createCallLog(const std::shared_ptr<CallData> &call, const std::shared_ptr<AccountData> &account);
    void _checkCallsEnded();
    // The stored account of a call, or a stand-in that shows the call without being stored.
    std::shared_ptr<AccountData> _accountForCall(const QString &jnxNum) const;

    // Bus requests.
    void _registerHandlers();
    void _onCTIAction(const BasicEvent &event);
    void _onCTIBeat(const BasicEvent &event);
    void _onCTIConfAction(const BasicEvent &event);
    void _onMakeACall(const BasicEvent &event);
    void _onCheckAppDeactive(const BasicEvent &event);
    void _onAccountAdd(const BasicEvent &event);
    void _onAccountLoginsUpdate(const BasicEvent &event);
    void _onChangeAccount(const BasicEvent &event);
    void _onImportSettings(const BasicEvent &event);
    void _onInternetFailure(const BasicEvent &event);
    void _onInternetRestored(const BasicEvent &event);
    void _onMessageRemoveDeleted(const BasicEvent &event);
    void _onMessageShow(const BasicEvent &event);
    void _onMessageUpdate(const BasicEvent &event);
    void _onNotifyMsg(const BasicEvent &event);
    void _onNotificationsHide(const BasicEvent &event);
    void _onReactivateHiddenCalls(const BasicEvent &event);
    void _onTransferOptionsRequest(const BasicEvent &event);
    void _deleteMsgWindow(IMsgWindow *window);

    void _dispatch(const QString &type, const QVariantMap &details = {});

    IStageController *_objStage = nullptr;
    // Tells whether the adapter still lives when the controller goes.
    QPointer<QObject> _objStageObject;
    std::unique_ptr<MainSocket> _objSocket;
    std::unique_ptr<IMobileSurface> _objMobileWindow;
    QMap<QString, std::shared_ptr<IMsgWindow>> _dictMsgWindows;
    QList<std::shared_ptr<CallData>> _arrEndedCalls;
    // Desktop path: the controller keeps the Meet-Me bookkeeping itself.
    QList<std::shared_ptr<ConferenceGroupItemData>> _arrAllConfMembers;
    QMap<QString, QVariantMap> _dictPendingConfMembers;

    std::shared_ptr<AccountData> _objPrimaryAccount;
    int _numPrimaryID = 0;
    int _numSubLoginsMax = 0;
    int _numSubLoginsCur = 0;
    bool _bolAllowFirstFail = true;
    bool _bolFirstFail = false;
    bool _bolLoggingOut = false;
    bool _bolReconnecting = false;
    bool _bolAwaitingInternetForReconnect = false;
    // Calls were announced as started and not yet as ended.
    bool _bolCallsLive = false;

    // One attempt at a time: a close and an error of the same loss re-arm the same timer.
    std::unique_ptr<ClockTimer> _reconnectTimer;
    std::unique_ptr<ClockTimer> _internetTimer;
};
