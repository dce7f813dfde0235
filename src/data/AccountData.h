#pragma once
// One account of the user: its stored record with saving setters, its login state and its web password check.

#include "platform/time/Clock.h"
#include "util/OwnedActions.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

class SmartURLLoader;

class AccountData : public QObject {
    Q_OBJECT
public:
    // Names of the three states of the account's status icon.
    static inline const QString STATUS_NONE = QStringLiteral("none");
    static inline const QString STATUS_CONNECTED = QStringLiteral("connected");
    static inline const QString STATUS_ISSUE = QStringLiteral("issue");

    // Field names of the stored record (the attributes of an `account` element of the settings file).
    static inline const QString F_NICKNAME = QStringLiteral("nickname");
    static inline const QString F_USERNAME = QStringLiteral("username");
    static inline const QString F_PASSWORD = QStringLiteral("password");
    static inline const QString F_RINGTONE = QStringLiteral("ringtone");
    static inline const QString F_IS_SELECTED = QStringLiteral("isSelected");
    static inline const QString F_SILENT = QStringLiteral("silent");
    static inline const QString F_POP_OUTLOOK_CONTACT = QStringLiteral("popOutlookContact");
    static inline const QString F_AUTO_GET_WC = QStringLiteral("autoGetWC");
    static inline const QString F_AUTO_PLAY_WC = QStringLiteral("autoPlayWC");
    static inline const QString F_SHOW_ACCOUNT_STATUS = QStringLiteral("showAccountStatus");
    static inline const QString F_SHOW_CALL_STATUS = QStringLiteral("showCallStatus");
    // The Boolean fields, typed as Booleans when a settings file is read.
    static const QStringList BOOLEAN_FIELDS;

    // A check that has had no answer by then ends as a failed check.
    static constexpr qint64 CHECK_TIMEOUT_MS = 30000;

    using Record = std::shared_ptr<QVariantMap>;
    using SaveFunction = std::function<void()>;
    using StatusAction = OwnedActions<AccountData &>::Fn;
    using ActionId = OwnedActions<AccountData &>::Id;

    // Keeps the record (shared with the store, so changes are saved), the ID and the save function. With a
    // number and a password set, the account counts as a new login and its password check starts at once.
    AccountData(Record record, int id, SaveFunction save, QObject *parent = nullptr);
    ~AccountData() override;

    // Stored fields.
    QString nickname() const { return text(F_NICKNAME); }
    void setNickname(const QString &value);
    QString username() const { return text(F_USERNAME); }
    void setUsername(const QString &value);
    QString password() const { return text(F_PASSWORD); }
    void setPassword(const QString &value);
    QString ringtone() const { return text(F_RINGTONE); }
    void setRingtone(const QString &value);
    // "true" or "false".
    QString isSelected() const;
    void setIsSelected(const QString &value);
    bool silent() const { return flag(F_SILENT, false); }
    void setSilent(bool value);
    bool popOutlookContact() const { return flag(F_POP_OUTLOOK_CONTACT, false); }
    void setPopOutlookContact(bool value);
    bool autoGetWC() const { return flag(F_AUTO_GET_WC, true); }
    void setAutoGetWC(bool value);
    bool autoPlayWC() const { return flag(F_AUTO_PLAY_WC, true); }
    void setAutoPlayWC(bool value);
    bool showAccountStatus() const { return flag(F_SHOW_ACCOUNT_STATUS, true); }
    void setShowAccountStatus(bool value);
    bool showCallStatus() const { return flag(F_SHOW_CALL_STATUS, true); }
    void setShowCallStatus(bool value);

    // Run-time state, not saved.
    int ID() const { return _ID; }
    void setID(int value) { _ID = value; }
    bool loggedIn() const { return _loggedIn; }
    // Runs the status actions, also when the value is unchanged.
    void setLoggedIn(bool value);
    bool hasIssue() const { return _hasIssue; }
    void setHasIssue(bool value) { _hasIssue = value; }
    bool hasBadPW() const { return _hasBadPW; }
    void setHasBadPW(bool value) { _hasBadPW = value; }
    bool isNewLogin() const { return _isNewLogin; }
    void setIsNewLogin(bool value) { _isNewLogin = value; }
    bool isValid() const { return _isValid; }
    void setIsValid(bool value) { _isValid = value; }
    bool isValidated() const { return _isValidated; }
    bool isValidating() const { return _loader != nullptr; }
    bool isMailboxLoaded() const { return _isMailboxLoaded; }
    void setIsMailboxLoaded(bool value) { _isMailboxLoaded = value; }
    bool doesAutoSave() const { return _doesAutoSave; }
    void setDoesAutoSave(bool value) { _doesAutoSave = value; }
    // The last accepted server login answer; its `connection` goes with make-a-call requests.
    const QVariantMap &loginData() const { return _loginData; }
    // The stored record itself.
    const Record &baseData() const { return _record; }
    // STATUS_CONNECTED while logged in, else STATUS_ISSUE after a failure, else STATUS_NONE.
    QString status() const;

    // Starts the web password check. A check already running is replaced by this one (it is aborted; its
    // completion runs when this one ends). Without a number or a password nothing starts and complete is
    // not called.
    void validate(std::function<void()> complete = {});

    // Status actions run in registration order after every assignment of loggedIn and every check answer.
    // An action tied to an owner is dropped when the owner is destroyed.
    ActionId addStatusAction(const QObject *owner, StatusAction action);
    ActionId addStatusAction(StatusAction action) { return addStatusAction(nullptr, std::move(action)); }
    void removeStatusAction(ActionId id);

    void setLoginData(const QVariantMap &answer);
    void unsetLoginData(const QVariantMap &answer);
    // Clears both failure flags, then logs out (the status actions run once).
    void reset();
    void save();
    void enableAutoSave() { _doesAutoSave = true; }
    void disableAutoSave() { _doesAutoSave = false; }
    void clear() {}

private:
    QString text(const QString &field) const;
    bool flag(const QString &field, bool missing) const;
    void setField(const QString &field, const QVariant &value);
    void setCredential(const QString &field, const QString &value);
    void runStatusActions();
    void notify(const QString &color, const QString &ending);
    void endCheck(const QByteArray &answer, bool answered);

    Record _record;
    int _ID = 0;
    SaveFunction _save;
    bool _loggedIn = false;
    bool _hasIssue = false;
    bool _hasBadPW = false;
    bool _isNewLogin = false;
    bool _isValid = false;
    bool _isValidated = false;
    bool _isMailboxLoaded = false;
    bool _doesAutoSave = true;
    QVariantMap _loginData;

    OwnedActions<AccountData &> _statusActions;

    SmartURLLoader *_loader = nullptr;
    std::vector<std::function<void()>> _completions;
};
