#pragma once
// The settings store: accounts with the selected one, global settings, transfer locations, the call log,
// ringtones per caller number, the make-a-call number histories and the start section. Every change raises
// SAVE, on which the settings file is written.

#include "data/AccountData.h"
#include "data/CallLogData.h"
#include "data/RingtoneLogData.h"
#include "util/OwnedActions.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

class CallData;

class SaveData : public QObject {
    Q_OBJECT
public:
    static inline const QString RINGTONE_DEFAULT = QStringLiteral("DEFAULT");
    // The settings key text (6 Base64 characters) from the configuration.
    static QString LOCK_KEY();

    // Names of the settings record (`dataSettings`).
    static inline const QString S_TRANSFER_LOCATIONS = QStringLiteral("transferLocations");
    static inline const QString S_ANIMATED = QStringLiteral("bolAnimated");
    static inline const QString S_SHRINK = QStringLiteral("bolShrink");
    static inline const QString S_SILENCE_RINGTONES = QStringLiteral("bolSilenceRingtones");
    static inline const QString S_GROUP_CALLS = QStringLiteral("bolGroupCalls");
    static inline const QString S_ADD_STARTUP = QStringLiteral("bolAddStartup");
    static inline const QString S_CALL_TRANSPARENCY = QStringLiteral("numCallTransparency");
    static inline const QString S_CALL_POS_X = QStringLiteral("numCallPosX");
    static inline const QString S_CALL_POS_Y = QStringLiteral("numCallPosY");

    using Account = std::shared_ptr<AccountData>;
    using Action = OwnedActions<>::Fn;
    using ActionId = OwnedActions<>::Id;

    // The typed content of a settings document.
    struct BaseData {
        QVariantMap settings;                // transferLocations: list of {ID, name, number}; options
        QList<CallLogData::Entry> callLog;   // oldest first
        QVariantList ringtoneLog;            // records {number, ringtone, wcID}
        QStringList macToLog;                // numbers dialled, first use first
        QStringList macMyLog;                // numbers where the user was
        QList<AccountData::Record> accounts; // the records the account wrappers work on
        QString startSection;
    };

    explicit SaveData(const BaseData &data, QObject *parent = nullptr);
    ~SaveData() override;

    // Takes new data: new wrappers (IDs from 0), no selected account but the last one marked selected.
    void updateBaseData(const BaseData &data);
    const BaseData &baseData() const { return _data; }

    // Raises SAVE (origin: the store), then with runActions runs the save actions in order.
    // The store's own changes below ("Saves.") only write the file; account changes also run the actions.
    void save(bool runActions = true);
    // Actions tied to an owner are dropped when it is destroyed. The same function may be added twice.
    ActionId addSaveAction(const QObject *owner, Action action);
    void removeSaveAction(ActionId id);
    ActionId addLoginAction(const QObject *owner, Action action);
    void removeLoginAction(ActionId id);

    // A server login answer for the account its `account` names; nothing happens for an unknown number.
    void loginDataSet(const QVariantMap &answer);
    void loginDataUnset(const QVariantMap &answer);

    // The first-run wizard's account: selected in its record, but the store's selection is left alone.
    void addDefaultAccount(const QString &number, const QString &password);
    // Without a record, one holding only the default ringtone. Saves.
    Account addAccount(AccountData::Record record = nullptr);
    // Saves, with actions exactly when the account was logged in.
    void deleteAccount(const Account &account);
    void deleteAccount(AccountData *account);
    Account getAccount(int id) const;
    Account getAccountFromUsername(const QString &number) const;
    bool isUniqueAccount(const QString &number, const AccountData *except = nullptr) const;

    void addCallToLog(const CallLogData::Entry &entry);
    // The caller changed the entry in place.
    void updateCallToLog(const CallLogData::Entry &entry);
    void deleteCallFromLog(const CallLogData::Entry &entry);
    void clearCallLog();
    // Appends what is not yet listed; saves only when something was appended.
    void addMACLog(const QString &to, const QString &my);
    void clearMACtoLog();
    void clearMACmyLog();
    void setCIDRingtone(const QString &number, const QString &ringtone, const QString &wcID = {});
    // The last ringtone entry for the call's number gives its wcID and custom ringtone. Does not save.
    void applyPossibleRingtone(CallData &call) const;
    // Copies CALL_POS_X/Y of MainData into the settings record. Saves.
    void setCallPos();

    const QList<Account> &classAccounts() const { return _accounts; }
    // Writing neither saves nor changes any account's isSelected.
    const Account &selectedAccount() const { return _selected; }
    void setSelectedAccount(const Account &account) { _selected = account; }
    const QList<AccountData::Record> &dataAccounts() const { return _data.accounts; }
    // Replaces the records (the wrappers are kept) and saves with actions.
    void setDataAccounts(const QList<AccountData::Record> &records);
    const QVariantMap &dataSettings() const { return _data.settings; }
    void setDataSettings(const QVariantMap &settings);
    const QList<CallLogData::Entry> &dataCallLog() const { return _data.callLog; }
    void setDataCallLog(const QList<CallLogData::Entry> &log);
    const QVariantList &dataRingtoneLog() const { return _data.ringtoneLog; }
    void setDataRingtoneLog(const QVariantList &log);
    const QStringList &dataMAC_toLog() const { return _data.macToLog; }
    void setDataMAC_toLog(const QStringList &log);
    const QStringList &dataMAC_myLog() const { return _data.macMyLog; }
    void setDataMAC_myLog(const QStringList &log);
    const QString &startSection() const { return _data.startSection; }
    void setStartSection(const QString &section);
    bool isNew() const { return _isNew; }

    // The record of the first-run wizard's account.
    static AccountData::Record defaultAccountRecord(const QString &number, const QString &password);

private:
    Account makeAccount(const AccountData::Record &record);

    BaseData _data;
    QList<Account> _accounts;
    Account _selected;
    int _accountCount = 0;
    bool _isNew = true;
    OwnedActions<> _saveActions;
    OwnedActions<> _loginActions;
};
