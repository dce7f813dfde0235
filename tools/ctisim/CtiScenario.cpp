/*
 * Turns the JSON scenario into the plain structures that the simulated peers read their answers
 * from. load() reads the file and hands its bytes to fromJson(), which fills one account script
 * after another through readAccount() and then the call, log and conference settings. Keys that
 * are absent keep the defaults of the structures. The first value that is refused ends the
 * reading, and the caller gets no scenario but an error text that names the place.
 */
#include "ctisim/CtiScenario.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Overwrites in OUT just what the object names, so OUT must come in holding the defaults. On
// failure OUT may be partly filled, and the callers give up the whole scenario. WHERE goes before
// the message, as in "accounts/1001: delayMs must be 0..3600000".
bool readAccount(const QJsonObject &o, CtiAccountScript *out, const QString &where, QString *error)
{
    // Returns false so that a check can report and leave in one statement.
    auto fail = [&](const QString &what) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(where, what);
        return false;
    };
    // Checked before reading, because toString() with a default would quietly take that default
    // for a number or an object.
    for (const QString &key :
         {QStringLiteral("login"), QStringLiteral("connection"), QStringLiteral("web"),
          QStringLiteral("mailChange"), QStringLiteral("mailList"), QStringLiteral("mailExpunge")}) {
        if (o.contains(key) && !o.value(key).isString())
            return fail(QStringLiteral("%1 must be a text").arg(key));
    }
    if (o.contains(QStringLiteral("login")))
        out->login = o.value(QStringLiteral("login")).toString();
    // An absent login keeps "PASS"; an empty one is refused here. The bar separates the fields of
    // a server message, so it cannot be part of a value.
    if (out->login.isEmpty() || out->login.contains('|'))
        return fail(QStringLiteral("login must be a non-empty text without \"|\""));
    out->connection = o.value(QStringLiteral("connection")).toString(out->connection);
    if (out->connection.contains('|'))
        return fail(QStringLiteral("connection must not hold \"|\""));
    out->web = o.value(QStringLiteral("web")).toString(out->web);
    out->mailChange = o.value(QStringLiteral("mailChange")).toString(out->mailChange);
    out->mailList = o.value(QStringLiteral("mailList")).toString(out->mailList);
    out->mailExpunge = o.value(QStringLiteral("mailExpunge")).toString(out->mailExpunge);
    if (o.contains(QStringLiteral("mailboxGenerate"))) {
        // Anything that is not a number becomes -1 and fails the range check; the floor comparison
        // then refuses fractions such as 2.5.
        const double n = o.value(QStringLiteral("mailboxGenerate")).toDouble(-1);
        if (n < 0 || n > 100000 || n != std::floor(n))
            return fail(QStringLiteral("mailboxGenerate must be a whole number 0..100000"));
        out->mailboxGenerate = int(n);
    }
    for (const QJsonValue &m : o.value(QStringLiteral("mailbox")).toArray()) {
        if (!m.isObject())
            return fail(QStringLiteral("mailbox holds objects of text fields"));
        QMap<QString, QString> item;
        const QJsonObject fields = m.toObject();
        // Values that are not strings are turned into text, so a JSON 3 is stored as "3".
        for (auto f = fields.begin(); f != fields.end(); ++f)
            item.insert(f.key(),
                        f.value().isString() ? f.value().toString() : f.value().toVariant().toString());
        out->mailbox << item;
    }
    if (o.contains(QStringLiteral("delayMs"))) {
        // A wrong type becomes -1 and is refused like a negative delay. The upper limit is one
        // hour, and a fraction of a millisecond is cut off.
        const double d = o.value(QStringLiteral("delayMs")).toDouble(-1);
        if (d < 0 || d > 3600000)
            return fail(QStringLiteral("delayMs must be 0..3600000"));
        out->delayMs = qint64(d);
    }
    if (o.contains(QStringLiteral("webDelayMs"))) {
        const double d = o.value(QStringLiteral("webDelayMs")).toDouble(-1);
        if (d < 0 || d > 3600000)
            return fail(QStringLiteral("webDelayMs must be 0..3600000"));
        out->webDelayMs = qint64(d);
    }
    // The three mail delays share one check; each key is paired with a pointer to the member it
    // fills.
    for (const auto &[key, field] :
         {std::pair{QStringLiteral("mailChangeDelayMs"), &CtiAccountScript::mailChangeDelayMs},
          std::pair{QStringLiteral("mailListDelayMs"), &CtiAccountScript::mailListDelayMs},
          std::pair{QStringLiteral("mailExpungeDelayMs"), &CtiAccountScript::mailExpungeDelayMs}}) {
        if (!o.contains(key))
            continue;
        const double d = o.value(key).toDouble(-1);
        if (d < 0 || d > 3600000)
            return fail(QStringLiteral("%1 must be 0..3600000").arg(key));
        out->*field = qint64(d);
    }
    return true;
}

} // namespace

// Without a web entry the web service follows the login result, so an account with the login
// "BADPW" is refused there too, and a SILENT one gets no answer from either.
QString CtiAccountScript::webAnswer() const
{
    return web.isEmpty() ? login : web;
}

// The reference points into this scenario, so it must not be kept after the scenario is replaced
// or its accounts change.
const CtiAccountScript &CtiScenario::account(const QString &number) const
{
    const auto it = accounts.constFind(number);
    return it == accounts.constEnd() ? fallback : *it;
}

std::optional<CtiScenario> CtiScenario::fromJson(const QByteArray &json, QString *error)
{
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    // Valid JSON whose top level is an array is refused too, since every setting is looked up by
    // key.
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        if (error)
            *error = QStringLiteral("scenario is not a JSON object: %1").arg(parseError.errorString());
        return std::nullopt;
    }
    const QJsonObject root = doc.object();
    CtiScenario s;
    if (root.contains(QStringLiteral("default")) &&
        !readAccount(root.value(QStringLiteral("default")).toObject(), &s.fallback, QStringLiteral("default"),
                     error))
        return std::nullopt;
    const QJsonObject accounts = root.value(QStringLiteral("accounts")).toObject();
    for (auto it = accounts.begin(); it != accounts.end(); ++it) {
        // Each listed account starts from the built-in defaults and not from the "default" entry,
        // which serves unlisted numbers only. With a "default" delayMs of 500, a listed account
        // without delayMs still answers at once.
        CtiAccountScript a;
        if (!readAccount(it.value().toObject(), &a, QStringLiteral("accounts/%1").arg(it.key()), error))
            return std::nullopt;
        s.accounts.insert(it.key(), a);
    }
    s.closeOnLogout = root.value(QStringLiteral("closeOnLogout")).toBool(true);
    s.autoRespond = root.value(QStringLiteral("autoRespond")).toBool(false);
    const QJsonObject calls = root.value(QStringLiteral("calls")).toObject();
    const double every = calls.value(QStringLiteral("everyMs")).toDouble(0);
    const double duration = calls.value(QStringLiteral("durationMs")).toDouble(10000);
    // An everyMs of 0 is allowed and means no scripted calls; it is also the value when the key is
    // absent.
    if (every < 0 || duration < 0) {
        if (error)
            *error = QStringLiteral("calls: everyMs and durationMs must not be negative");
        return std::nullopt;
    }
    s.calls.everyMs = qint64(every);
    s.calls.durationMs = qint64(duration);
    for (const QJsonValue &v : calls.value(QStringLiteral("accounts")).toArray())
        s.calls.accounts << v.toString();
    s.logAnswer = root.value(QStringLiteral("logAnswer")).toString();
    // A negative log delay is raised to 0 instead of being refused.
    s.logDelayMs = std::max<qint64>(0, qint64(root.value(QStringLiteral("logDelayMs")).toDouble(0)));
    s.conferenceHangup = root.value(QStringLiteral("conferenceHangup")).toBool(false);
    for (const QJsonValue &v : root.value(QStringLiteral("conferences")).toArray()) {
        const QJsonObject o = v.toObject();
        CtiConferenceScript c;
        c.id = o.value(QStringLiteral("id")).toString();
        c.account = o.value(QStringLiteral("account")).toString();
        c.members = o.value(QStringLiteral("members")).toInt(0);
        for (const QJsonValue &r : o.value(QStringLiteral("roles")).toArray())
            c.roles << r.toString();
        c.startMs = qint64(o.value(QStringLiteral("startMs")).toDouble(0));
        c.joinEveryMs = qint64(o.value(QStringLiteral("joinEveryMs")).toDouble(500));
        c.stayMs = qint64(o.value(QStringLiteral("stayMs")).toDouble(-1));
        c.leaveEveryMs = qint64(o.value(QStringLiteral("leaveEveryMs")).toDouble(500));
        c.record = o.value(QStringLiteral("record")).toBool(false);
        // stayMs is left out of this check because a negative value there means that the members
        // never leave.
        if (c.id.isEmpty() || c.account.isEmpty() || c.members < 0 || c.startMs < 0 || c.joinEveryMs < 0 ||
            c.leaveEveryMs < 0) {
            if (error)
                *error = QStringLiteral("conferences: every conference needs an id, an account and no "
                                        "negative count or time but stayMs");
            return std::nullopt;
        }
        s.conferences << c;
    }
    return s;
}

// The index counts from 0 and must not be negative. With the roles MOD, MEM and LIS, index 4 gives
// 4 % 3 = 1 and so MEM.
QString CtiConferenceScript::role(int index) const
{
    if (roles.isEmpty())
        return index == 0 ? QStringLiteral("MOD") : QStringLiteral("MEM");
    return roles[index % roles.size()];
}

std::optional<CtiScenario> CtiScenario::load(const QString &file, QString *error)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("scenario file %1 cannot be read").arg(file);
        return std::nullopt;
    }
    return fromJson(f.readAll(), error);
}
