/*
 * Keeps one account's stored fields, login state and web password check in step. Setters write
 * into the shared record and, with auto-save on, call the save function. Login results and check
 * answers change the failure flags, from which status() derives the icon state, and then the
 * status actions run. A check lives as long as _loader is set; endCheck() clears it before any
 * callback, so callbacks may start another check.
 */
#include "data/AccountData.h"

#include "data/MainData.h"
#include "data/ThemeData.h"
#include "dispatcher/MainDispatcher.h"
#include "event/MainEvent.h"
#include "util/ParseUtil.h"
#include "util/SmartURLLoader.h"

#include <QLoggingCategory>

// Password-check notes: for whoever runs the application, not the link log that the about section sends.
namespace {
Q_LOGGING_CATEGORY(lcAccount, "zdrvx.account")
} // namespace

// These are the same six fields that are read through flag().
const QStringList AccountData::BOOLEAN_FIELDS = {F_AUTO_GET_WC,         F_AUTO_PLAY_WC,
                                                 F_POP_OUTLOOK_CONTACT, F_SHOW_ACCOUNT_STATUS,
                                                 F_SHOW_CALL_STATUS,    F_SILENT};

// A null record is replaced by an empty map, because the field accessors dereference it without a
// check.
AccountData::AccountData(Record record, int id, SaveFunction save, QObject *parent)
    : QObject(parent), _record(record ? std::move(record) : std::make_shared<QVariantMap>()), _ID(id),
      _save(std::move(save))
{
    if (!username().isEmpty() && !password().isEmpty()) {
        _isNewLogin = true;
        validate();
    }
}

AccountData::~AccountData()
{
    // The loader is a child, deleted only in the QObject base destructor when this class's members
    // are already gone, so it is closed here while they still exist.
    if (_loader)
        _loader->close();
}

QString AccountData::text(const QString &field) const
{
    return _record->value(field).toString();
}

// The default in missing applies only when the key is absent. Text counts as true only if it is
// exactly "true": a stored "1" or "TRUE" gives false even where the default is true.
bool AccountData::flag(const QString &field, bool missing) const
{
    auto it = _record->constFind(field);
    if (it == _record->constEnd())
        return missing;
    if (it->typeId() == QMetaType::Bool)
        return it->toBool();
    return it->toString() == QLatin1String("true");
}

QString AccountData::isSelected() const
{
    const QString value = text(F_IS_SELECTED);
    return value.isEmpty() ? QStringLiteral("false") : value;
}

void AccountData::setField(const QString &field, const QVariant &value)
{
    // The record is shared, so its other holders see the change at once; with auto-save off it is
    // not saved until save() is called.
    _record->insert(field, value);
    if (_doesAutoSave)
        save();
}

void AccountData::setCredential(const QString &field, const QString &value)
{
    auto it = _record->constFind(field);
    // An empty stored value never counts as the same: "100" over "100" leaves the flag alone,
    // while "" over "" marks a new login.
    const bool same = it != _record->constEnd() && !it->toString().isEmpty() && it->toString() == value;
    if (!same)
        _isNewLogin = true;
    // Stored even when unchanged, so a save still follows; no password check is started here.
    setField(field, value);
}

void AccountData::setNickname(const QString &value)
{
    setField(F_NICKNAME, value);
}
void AccountData::setUsername(const QString &value)
{
    setCredential(F_USERNAME, value);
}
void AccountData::setPassword(const QString &value)
{
    setCredential(F_PASSWORD, value);
}
void AccountData::setRingtone(const QString &value)
{
    setField(F_RINGTONE, value);
}
void AccountData::setIsSelected(const QString &value)
{
    setField(F_IS_SELECTED, value);
}
void AccountData::setSilent(bool value)
{
    setField(F_SILENT, value);
}
void AccountData::setPopOutlookContact(bool value)
{
    setField(F_POP_OUTLOOK_CONTACT, value);
}
void AccountData::setAutoGetWC(bool value)
{
    setField(F_AUTO_GET_WC, value);
}
void AccountData::setAutoPlayWC(bool value)
{
    setField(F_AUTO_PLAY_WC, value);
}
void AccountData::setShowAccountStatus(bool value)
{
    setField(F_SHOW_ACCOUNT_STATUS, value);
}
void AccountData::setShowCallStatus(bool value)
{
    setField(F_SHOW_CALL_STATUS, value);
}

void AccountData::setLoggedIn(bool value)
{
    _loggedIn = value;
    runStatusActions();
}

QString AccountData::status() const
{
    // A live login outranks an earlier failure, so hasIssue() may be true while the status is
    // connected.
    if (_loggedIn)
        return STATUS_CONNECTED;
    return _hasIssue ? STATUS_ISSUE : STATUS_NONE;
}

AccountData::ActionId AccountData::addStatusAction(const QObject *owner, StatusAction action)
{
    return _statusActions.add(owner, std::move(action));
}

void AccountData::removeStatusAction(ActionId id)
{
    _statusActions.remove(id);
}

void AccountData::runStatusActions()
{
    // An action may drop this account's last holder: the run stops there.
    _statusActions.run(this, *this);
}

void AccountData::save()
{
    if (_save)
        _save();
}

void AccountData::validate(std::function<void()> complete)
{
    if (username().isEmpty() || password().isEmpty())
        return;
    if (complete)
        _completions.push_back(std::move(complete));
    // The signals are connected only when the loader is created. A repeated call during a check
    // reuses that loader, so endCheck() is not connected twice.
    if (!_loader) {
        _loader = new SmartURLLoader(this);
        _loader->setTimeout(CHECK_TIMEOUT_MS);
        connect(_loader, &SmartURLLoader::complete, this,
                [this](SmartURLLoader *loader) { endCheck(loader->data(), true); });
        connect(_loader, &SmartURLLoader::ioError, this, [this](SmartURLLoader *, const QString &reason) {
            qCWarning(lcAccount, "Password check of %s got no answer (%s)", qPrintable(username()),
                      qPrintable(reason));
            endCheck({}, false);
        });
    }
    // A check still running is replaced: its answer could belong to credentials that have changed since.
    _loader->load(
        SmartURLLoader::formPost(QUrl(MainData::URL_VALID_PASSWORD),
                                 {{QStringLiteral("dnis"), username()}, {QStringLiteral("pw"), password()}}));
}

namespace {

// The `result` of a check answer, or nothing for an answer that is not an XML document.
std::optional<QString> checkResult(const QByteArray &answer)
{
    const auto record = ParseUtil::parseXMLDocument(answer);
    if (!record)
        return std::nullopt;
    // A document without a result gives an empty string, which endCheck() treats like an
    // unreadable answer.
    return record->value(QStringLiteral("result")).toString();
}

} // namespace

// Ends the check in a fixed order: release the loader, take the completions, update the flags, run
// the status actions, then run the completions. Without an answer only the validated flag is
// cleared; the failure flags stay and no status action runs.
void AccountData::endCheck(const QByteArray &answer, bool answered)
{
    SmartURLLoader *loader = _loader;
    _loader = nullptr;
    // This runs inside a signal of the loader, so deleting it directly would destroy the sender
    // during its own emission.
    if (loader)
        loader->deleteLater();
    // The completions are moved to a local list, because one that calls validate() may add
    // another; that one then waits for the next check instead of disturbing the loop below.
    auto completions = std::move(_completions);
    _completions.clear();
    // A status action or a completion may destroy this account; the pointer then turns null and
    // the remaining completions are skipped.
    QPointer<AccountData> self(this);
    if (answered) {
        const QString result = checkResult(answer).value_or(QString());
        if (result == QLatin1String("PASS")) {
            _hasIssue = false;
            _hasBadPW = false;
            _isValidated = true;
        } else {
            // Any result other than "PASS" is an issue, but only "BADPW" blames the password: an
            // empty result sets hasIssue and leaves hasBadPW false.
            _hasIssue = true;
            _hasBadPW = result == QLatin1String("BADPW");
            _isValidated = false;
        }
        qCInfo(lcAccount, "Password check of %s: %s", qPrintable(username()),
               qPrintable(result.isEmpty() ? QStringLiteral("no result") : result.left(40)));
        runStatusActions();
    } else {
        _isValidated = false;
    }
    for (auto &complete : completions) {
        if (!self)
            return;
        complete();
    }
}

void AccountData::setLoginData(const QVariantMap &answer)
{
    // Stored before setLoggedIn(), so the status actions it runs can already read the new answer.
    _loginData = answer;
    setLoggedIn(true);
    _hasBadPW = false;
    _hasIssue = false;
    _isValid = true;
    _isNewLogin = false;
    if (showAccountStatus())
        notify(ThemeData::COLOR_SUCCESS_HEX, QStringLiteral("'>Success!</font>"));
}

void AccountData::unsetLoginData(const QVariantMap &answer)
{
    // The flags are set before setLoggedIn(false), whose status actions then see the issue state.
    // The login data of the last accepted answer is kept.
    _isNewLogin = false;
    _hasIssue = true;
    _isValid = false;
    QString ending;
    if (answer.value(QStringLiteral("result")).toString() == QLatin1String("BADPW")) {
        _hasBadPW = true;
        ending = QStringLiteral("'>Fail - Incorrect Password</font>");
    } else {
        _hasBadPW = false;
        ending = QStringLiteral("'>Fail</font>");
    }
    setLoggedIn(false);
    if (showAccountStatus())
        notify(ThemeData::COLOR_FAIL_HEX, ending);
}

// The ending must begin with the quote and bracket that close the font tag opened here, as the
// callers' texts do.
void AccountData::notify(const QString &color, const QString &ending)
{
    // The notice is rich text; the nickname is the user's own and shows as typed.
    const QString msg = nickname().toHtmlEscaped() + QStringLiteral("<br>Login <font color='") + color + ending;
    MainDispatcher::dispatchEvent(
        MainEvent(MainEvent::NOTIFY_MSG, this,
                  {{QStringLiteral("type"), MainEvent::TYPE_MSG}, {QStringLiteral("msg"), msg}}));
}

void AccountData::reset()
{
    // Cleared first so that the status actions find the state "none" rather than "issue". The
    // new-login and validity flags and the login data are left as they are.
    _hasBadPW = false;
    _hasIssue = false;
    setLoggedIn(false);
}
