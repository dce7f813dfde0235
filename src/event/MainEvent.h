/*
 * Defines the type texts by which MainDispatcher routes application events, and a thin event class
 * that carries one of them with an optional sender and a payload map. A sender builds a MainEvent
 * from a constant and passes it to dispatchEvent(), which runs the handlers registered under the
 * same text before it returns. The text alone ties sender to listener: neither the constructor nor
 * the bus checks that it is known, and an event nobody registered for is dropped without an error.
 */
#pragma once
// Application events: logins, calls, the call log, the link, requests and their answers. The origin may be
// left out.

#include "event/BasicEvent.h"

// Adds no fields to BasicEvent, so a handler, which receives a const BasicEvent &, reads
// everything through type(), origin() and details() without a cast.
class MainEvent : public BasicEvent {
public:
    static inline const QString ACCOUNT_ADD = QStringLiteral("MainEvent.onAccountAdd");
    static inline const QString ACCOUNT_CHANGED = QStringLiteral("MainEvent.onAccountChanged");
    static inline const QString ACCOUNT_PREUNSELECTED = QStringLiteral("MainEvent.onAccountPreunselected");
    static inline const QString ACCOUNT_PRESELECTED = QStringLiteral("MainEvent.onAccountPreselected");
    static inline const QString ACCOUNT_LOGINS_UPDATE = QStringLiteral("MainEvent.onAccountLoginsUpdate");
    static inline const QString ACCOUNT_LOGINS_COMPLETE = QStringLiteral("MainEvent.onAccountLoginsComplete");
    static inline const QString APP_ACTIVE = QStringLiteral("MainEvent.onAppActive");
    static inline const QString APP_DEACTIVE = QStringLiteral("MainEvent.onAppDeactive");
    static inline const QString APP_CHECK_DEACTIVE = QStringLiteral("MainEvent.onAppCheckDeactive");
    static inline const QString CALL_SUB_VIEW_SHOW = QStringLiteral("MainEvent.onCallSubViewShow");
    static inline const QString CALL_SUB_VIEW_HIDE = QStringLiteral("MainEvent.onCallSubViewHide");
    // The bus does not store events: a handler registered after this one was dispatched is not
    // told of it later, so a late listener has to get the current state some other way.
    static inline const QString CALLS_STARTED = QStringLiteral("MainEvent.onCallsStarted");
    static inline const QString CALLS_ENDED = QStringLiteral("MainEvent.onCallsEnded");
    static inline const QString CHANGE_ACCOUNT = QStringLiteral("MainEvent.onChangeAccount");
    static inline const QString CHANGE_STARTUP = QStringLiteral("MainEvent.onChangeStartup");
    // Texts are compared whole, so a handler for CHANGE_STARTUP does not hear this event although
    // its text begins with the same characters.
    static inline const QString CHANGE_STARTUP_VISUAL = QStringLiteral("MainEvent.onChangeStartupVisual");
    static inline const QString DRAG_WINDOW_START = QStringLiteral("MainEvent.onDragWindowStart");
    static inline const QString DRAG_WINDOW_STOP = QStringLiteral("MainEvent.onDragWindowStop");
    static inline const QString IMPORT_ALL_SETTINGS = QStringLiteral("MainEvent.onImportAllSettings");
    static inline const QString INTERNET_RESTORED = QStringLiteral("MainEvent.onInternetRestored");
    static inline const QString INTERNET_FAILURE = QStringLiteral("MainEvent.onInternetFailure");
    static inline const QString EXPORT_ALL_SETTINGS = QStringLiteral("MainEvent.onExportAllSettings");
    static inline const QString EXPORT_TO_CLIPBOARD = QStringLiteral("MainEvent.onExportToClipboard");
    static inline const QString GET_FILE_MP3_REQUEST = QStringLiteral("MainEvent.onGetFileMp3Request");
    // The bus does not pair an answer with its request. Each handler registered for this text gets
    // every such answer, so a requester can tell its own only by the origin or the details.
    static inline const QString GET_FILE_MP3_RESPONSE = QStringLiteral("MainEvent.onGetFileMp3Response");
    static inline const QString GET_FILE_XML_REQUEST = QStringLiteral("MainEvent.onGetFileXmlRequest");
    static inline const QString GET_FILE_XML_RESPONSE = QStringLiteral("MainEvent.onGetFileXmlResponse");
    // CTIEvent has a constant of the same name with the text "CTIEvent.onMakeACall". The two are
    // separate routes, and since both are plain strings, the compiler accepts one in place of the
    // other.
    static inline const QString MAKE_A_CALL = QStringLiteral("MainEvent.onMakeACall");
    static inline const QString MAKE_A_CALL_RESULT = QStringLiteral("MainEvent.onMakeACallResult");
    static inline const QString MAILBOX_LOAD_COMPLETE = QStringLiteral("MainEvent.onMailboxLoadComplete");
    static inline const QString MAILBOX_RECOUNT = QStringLiteral("MainEvent.onMailboxRecount");
    static inline const QString MENU_SELECT_CALLHISTORY = QStringLiteral("MainEvent.onMenuSelectCallhistory");
    static inline const QString MENU_SELECT_MAILBOX = QStringLiteral("MainEvent.onMenuSelectMailbox");
    static inline const QString MESSAGE_SHOW = QStringLiteral("MainEvent.onMessageShow");
    static inline const QString MESSAGE_UPDATE = QStringLiteral("MainEvent.onMessageUpdate");
    static inline const QString MESSAGE_CHANGE_REQUEST = QStringLiteral("MainEvent.onMessageChangeRequest");
    static inline const QString MESSAGE_CHANGE_RESPONSE = QStringLiteral("MainEvent.onMessageChangeResponse");
    static inline const QString MESSAGE_FORWARD_REQUEST = QStringLiteral("MainEvent.onMessageForwardRequest");
    static inline const QString MESSAGE_FORWARD_RESPONSE =
        QStringLiteral("MainEvent.onMessageForwardResponse");
    static inline const QString MESSAGE_REMOVE_DELETED = QStringLiteral("MainEvent.onMessageRemoveDeleted");
    static inline const QString NOTIFICATIONS_HIDE = QStringLiteral("MainEvent.onNotificationsHide");
    // The text does not follow the constant's name: a handler registered for
    // "MainEvent.onNotifyMsg" would hear nothing. Use the constant, and give no other event the
    // text "MainEvent.onAccountStatus", or the two would share their handlers.
    static inline const QString NOTIFY_MSG = QStringLiteral("MainEvent.onAccountStatus");
    static inline const QString RECONNECT_SHOW = QStringLiteral("MainEvent.onReconnectShow");
    static inline const QString RECONNECT_HIDE = QStringLiteral("MainEvent.onReconnectHide");
    static inline const QString RECONNECT_UPDATE = QStringLiteral("MainEvent.onReconnectUpdate");
    static inline const QString RECEIVE_CALL_LOG = QStringLiteral("MainEvent.onReceiveCallLog");
    static inline const QString RECEIVE_CALL_LOG_UPDATE = QStringLiteral("MainEvent.onReceiveCallLogUpdate");
    static inline const QString REACTIVATE_HIDDEN_CALLS = QStringLiteral("MainEvent.onReactivateHiddenCalls");
    static inline const QString RESTORE_CALLS_SHOW = QStringLiteral("MainEvent.onRestoreCallsShow");
    static inline const QString RESTORE_CALLS_HIDE = QStringLiteral("MainEvent.onRestoreCallsHide");
    static inline const QString RIGHT_CLICK = QStringLiteral("MainEvent.onRightClick");
    static inline const QString GET_SOUND_REQUEST = QStringLiteral("MainEvent.onGetSoundRequest");
    static inline const QString GET_SOUND_RESPONSE = QStringLiteral("MainEvent.onGetSoundResponse");
    static inline const QString SAVE_FILE = QStringLiteral("MainEvent.onSaveFile");
    // Saves asked for in quick succession need no merging by the sender, as
    // SettingsFile::saveSoon() folds those of one event loop turn into one write.
    static inline const QString SAVE = QStringLiteral("MainEvent.onSave");
    static inline const QString SETCID_RINGTONE = QStringLiteral("MainEvent.onSetcidRingtone");
    static inline const QString SETUP_COMPLETE = QStringLiteral("MainEvent.onSetupComplete");
    static inline const QString TAB_CLICKED = QStringLiteral("MainEvent.onTabClicked");
    static inline const QString TRANSFER_OPTIONS_REQUEST =
        QStringLiteral("MainEvent.onTransferOptionsRequest");
    static inline const QString TRANSFER_OPTIONS_RESPONSE =
        QStringLiteral("MainEvent.onTransferOptionsResponse");
    static inline const QString UPDATE_APP = QStringLiteral("MainEvent.onUpdateApp");
    static inline const QString UPDATE_FORCE_APP = QStringLiteral("MainEvent.onUpdateForceApp");

    // Kinds of notification (the `type` of the details of NOTIFY_MSG and of the desktop toasts).
    static inline const QString TYPE_MSG = QStringLiteral("msg");
    // Belongs in the payload, not in the constructor's type argument, where the bus would look for
    // handlers registered under "call".
    static inline const QString TYPE_CALL = QStringLiteral("call");
    static inline const QString TYPE_FAX = QStringLiteral("fax");

    // The two flags of BasicEvent are not offered here and stay false. The origin is held as a
    // QPointer, so a handler must expect null both when none was given and when the sender has
    // since been destroyed.
    explicit MainEvent(const QString &type, QObject *origin = nullptr, const QVariantMap &details = {})
        : BasicEvent(type, origin, details)
    {
    }

    // Every type text of this kind, in declaration order.
    static const QStringList &types();
};
