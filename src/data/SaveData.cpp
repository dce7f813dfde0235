/*
 * Owns the data to be stored and keeps a live account object for each stored account record.
 * Changes follow one path: a method alters the stored data, then calls save(), which announces a
 * SAVE event and, if asked, runs the registered save actions. Login answers take a separate path:
 * they are matched to an account by username, applied to it, and followed by the login actions.
 * Loading through updateBaseData rebuilds the account objects and does not itself save.
 */
#include "data/SaveData.h"

#include "data/CallData.h"
#include "data/MainData.h"
#include "dispatcher/MainDispatcher.h"
#include "event/MainEvent.h"
#include "util/AppConfig.h"

#include <algorithm>

QString SaveData::LOCK_KEY()
{
    return AppConfig::current().lockKey;
}

SaveData::SaveData(const BaseData &data, QObject *parent) : QObject(parent)
{
    updateBaseData(data);
}

SaveData::~SaveData() = default;

// Creates the object and uses up one ID, but adds it to no list; the callers do that. The save
// callback holds a QPointer because an account is shared and may outlive this object, in which
// case the callback does nothing.
SaveData::Account SaveData::makeAccount(const AccountData::Record &record)
{
    QPointer<SaveData> self(this);
    auto account = std::make_shared<AccountData>(record, _accountCount++, [self] {
        if (self)
            self->save();
    });
    return account;
}

void SaveData::updateBaseData(const BaseData &data)
{
    // IDs start again from 0, so an ID kept from before this call may now mean a different
    // account.
    _accountCount = 0;
    // Old accounts may still be held elsewhere, so they are cleared before the list lets go of
    // them.
    for (const auto &account : _accounts)
        account->clear();
    _accounts.clear();
    _selected.reset();
    _data = data;
    for (auto &record : _data.accounts) {
        // The loop variable is a reference, so the replacement for a null record also lands in
        // _data and is the same map that the account gets.
        if (!record)
            record = std::make_shared<QVariantMap>();
        auto account = makeAccount(record);
        _accounts.append(account);
        // With several records marked "true", the last one becomes the selection.
        if (account->isSelected() == QLatin1String("true"))
            _selected = account;
    }
    // True when no record is marked as selected, which includes an empty account list.
    _isNew = !_selected;
}

void SaveData::save(bool runActionsToo)
{
    // The event goes out before the save actions run, and it goes out even when they are skipped.
    MainDispatcher::dispatchEvent(MainEvent(MainEvent::SAVE, this));
    if (runActionsToo)
        _saveActions.run(this);
}

SaveData::ActionId SaveData::addSaveAction(const QObject *owner, Action action)
{
    return _saveActions.add(owner, std::move(action));
}

void SaveData::removeSaveAction(ActionId id)
{
    _saveActions.remove(id);
}

SaveData::ActionId SaveData::addLoginAction(const QObject *owner, Action action)
{
    return _loginActions.add(owner, std::move(action));
}

void SaveData::removeLoginAction(ActionId id)
{
    _loginActions.remove(id);
}

void SaveData::loginDataSet(const QVariantMap &answer)
{
    const auto account = getAccountFromUsername(answer.value(QStringLiteral("account")).toString());
    if (!account)
        return;
    // Applied before the login actions run, so that they find the account already updated. An
    // answer for an unknown username is dropped above and runs no actions.
    account->setLoginData(answer);
    _loginActions.run(this);
}

void SaveData::loginDataUnset(const QVariantMap &answer)
{
    const auto account = getAccountFromUsername(answer.value(QStringLiteral("account")).toString());
    if (!account)
        return;
    account->unsetLoginData(answer);
    _loginActions.run(this);
}

AccountData::Record SaveData::defaultAccountRecord(const QString &number, const QString &password)
{
    // The number serves as both nickname and username. The selected mark is the text "true", which
    // is what updateBaseData compares with, whereas the other switches are booleans.
    return std::make_shared<QVariantMap>(QVariantMap{
        {AccountData::F_NICKNAME, number},
        {AccountData::F_USERNAME, number},
        {AccountData::F_PASSWORD, password},
        {AccountData::F_RINGTONE, RINGTONE_DEFAULT},
        {AccountData::F_IS_SELECTED, QStringLiteral("true")},
        {AccountData::F_AUTO_PLAY_WC, true},
        {AccountData::F_AUTO_GET_WC, true},
        {AccountData::F_SHOW_ACCOUNT_STATUS, true},
        {AccountData::F_SHOW_CALL_STATUS, true},
    });
}

void SaveData::addDefaultAccount(const QString &number, const QString &password)
{
    addAccount(defaultAccountRecord(number, password));
}

SaveData::Account SaveData::addAccount(AccountData::Record record)
{
    // A null record starts a blank account that has only the default ringtone.
    if (!record)
        record = std::make_shared<QVariantMap>(QVariantMap{{AccountData::F_RINGTONE, RINGTONE_DEFAULT}});
    auto account = makeAccount(record);
    _accounts.append(account);
    // The same record pointer goes to the account and to _data, which is what lets deleteAccount
    // find it again later.
    _data.accounts.append(record);
    save(false);
    return account;
}

void SaveData::deleteAccount(AccountData *account)
{
    auto it = std::find_if(_accounts.begin(), _accounts.end(),
                           [account](const Account &a) { return a.get() == account; });
    // A pointer that is not in the list, null included, becomes an empty account; the other
    // overload then removes nothing but still saves.
    deleteAccount(it == _accounts.end() ? Account() : *it);
}

void SaveData::deleteAccount(const Account &passed)
{
    // Held here: the caller may pass the very element of the list that is removed below.
    const Account account = passed;
    // Read before clear() runs, because the answer decides at the end whether the save actions
    // run.
    const bool wasLoggedIn = account && account->loggedIn();
    if (account) {
        // Shared pointers compare by address, so another account's record with equal contents is
        // left alone.
        _data.accounts.removeOne(account->baseData());
        // The wrapper lives on while something (such as the selection) holds it.
        _accounts.removeOne(account);
        account->clear();
    }
    save(wasLoggedIn);
}

// An ID is not a list index. After accounts 0, 1 and 2, deleting 1 leaves 0 and 2, and the next
// one added gets 3.
SaveData::Account SaveData::getAccount(int id) const
{
    for (const auto &account : _accounts) {
        if (account->ID() == id)
            return account;
    }
    return nullptr;
}

SaveData::Account SaveData::getAccountFromUsername(const QString &number) const
{
    for (const auto &account : _accounts) {
        if (account->username() == number)
            return account;
    }
    return nullptr;
}

// Pass the account being edited as except so that its own number does not count as taken; null
// checks against all accounts.
bool SaveData::isUniqueAccount(const QString &number, const AccountData *except) const
{
    return std::none_of(_accounts.begin(), _accounts.end(),
                        [&](const Account &a) { return a.get() != except && a->username() == number; });
}

void SaveData::addCallToLog(const CallLogData::Entry &entry)
{
    // A null entry is not logged, though the save still takes place.
    if (entry)
        _data.callLog.append(entry);
    save(false);
}

// The argument is not read: the entry must already have been changed, and this call only saves.
void SaveData::updateCallToLog(const CallLogData::Entry &)
{
    save(false);
}

void SaveData::deleteCallFromLog(const CallLogData::Entry &entry)
{
    _data.callLog.removeOne(entry);
    save(false);
}

void SaveData::clearCallLog()
{
    _data.callLog.clear();
    save(false);
}

void SaveData::addMACLog(const QString &to, const QString &my)
{
    // Each list takes a value once, and one save covers both. When both values are already known,
    // nothing is saved.
    bool changed = false;
    if (!_data.macToLog.contains(to)) {
        _data.macToLog.append(to);
        changed = true;
    }
    if (!_data.macMyLog.contains(my)) {
        _data.macMyLog.append(my);
        changed = true;
    }
    if (changed)
        save(false);
}

void SaveData::clearMACtoLog()
{
    _data.macToLog.clear();
    save(false);
}

void SaveData::clearMACmyLog()
{
    _data.macMyLog.clear();
    save(false);
}

void SaveData::setCIDRingtone(const QString &number, const QString &ringtone, const QString &wcID)
{
    auto it = std::find_if(_data.ringtoneLog.begin(), _data.ringtoneLog.end(), [&](const QVariant &entry) {
        return entry.toMap().value(RingtoneLogData::NUMBER).toString() == number;
    });
    if (it != _data.ringtoneLog.end()) {
        // The list holds maps by value inside QVariants, so the entry is edited as a copy and has
        // to be written back.
        QVariantMap entry = it->toMap();
        entry.insert(RingtoneLogData::RINGTONE, ringtone);
        entry.insert(RingtoneLogData::WC_ID, wcID);
        *it = entry;
    } else {
        _data.ringtoneLog.append(QVariantMap{{RingtoneLogData::NUMBER, number},
                                             {RingtoneLogData::RINGTONE, ringtone},
                                             {RingtoneLogData::WC_ID, wcID}});
    }
    save(false);
}

void SaveData::applyPossibleRingtone(CallData &call) const
{
    // There is no early exit, so if a number occurs twice the later entry wins. Without a match
    // the call keeps its ringtone fields.
    for (const QVariant &value : _data.ringtoneLog) {
        const QVariantMap entry = value.toMap();
        if (entry.value(RingtoneLogData::NUMBER).toString() == call.number()) {
            call.wcID = entry.value(RingtoneLogData::WC_ID).toString();
            call.customRingtone = entry.value(RingtoneLogData::RINGTONE).toString();
        }
    }
}

void SaveData::setCallPos()
{
    // Takes the position from MainData, so the caller must set it there first.
    _data.settings.insert(S_CALL_POS_X, MainData::CALL_POS_X);
    _data.settings.insert(S_CALL_POS_Y, MainData::CALL_POS_Y);
    save(false);
}

void SaveData::setDataAccounts(const QList<AccountData::Record> &records)
{
    _data.accounts = records;
    // Runs the save actions as well, unlike the setters below.
    save(true);
}

void SaveData::setDataSettings(const QVariantMap &settings)
{
    // Replaces the whole map: keys absent from the new one are lost, including the position stored
    // by setCallPos.
    _data.settings = settings;
    save(false);
}

void SaveData::setDataCallLog(const QList<CallLogData::Entry> &log)
{
    _data.callLog = log;
    save(false);
}

void SaveData::setDataRingtoneLog(const QVariantList &log)
{
    _data.ringtoneLog = log;
    save(false);
}

void SaveData::setDataMAC_toLog(const QStringList &log)
{
    // Takes the list as given, without the duplicate check of addMACLog.
    _data.macToLog = log;
    save(false);
}

void SaveData::setDataMAC_myLog(const QStringList &log)
{
    _data.macMyLog = log;
    save(false);
}

void SaveData::setStartSection(const QString &section)
{
    _data.startSection = section;
    save(false);
}
