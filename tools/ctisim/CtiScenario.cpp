#include "ctisim/CtiScenario.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

bool readAccount(const QJsonObject &o, CtiAccountScript *out, const QString &where, QString *error)
{
    auto fail = [&](const QString &what) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(where, what);
        return false;
    };
    for (const QString &key : {QStringLiteral("login"), QStringLiteral("connection"), QStringLiteral("web"),
                               QStringLiteral("mailChange")}) {
        if (o.contains(key) && !o.value(key).isString())
            return fail(QStringLiteral("%1 must be a text").arg(key));
    }
    if (o.contains(QStringLiteral("login")))
        out->login = o.value(QStringLiteral("login")).toString();
    if (out->login.isEmpty() || out->login.contains('|'))
        return fail(QStringLiteral("login must be a non-empty text without \"|\""));
    out->connection = o.value(QStringLiteral("connection")).toString(out->connection);
    if (out->connection.contains('|'))
        return fail(QStringLiteral("connection must not hold \"|\""));
    out->web = o.value(QStringLiteral("web")).toString(out->web);
    out->mailChange = o.value(QStringLiteral("mailChange")).toString(out->mailChange);
    for (const QJsonValue &m : o.value(QStringLiteral("mailbox")).toArray()) {
        if (!m.isObject())
            return fail(QStringLiteral("mailbox holds objects of text fields"));
        QMap<QString, QString> item;
        const QJsonObject fields = m.toObject();
        for (auto f = fields.begin(); f != fields.end(); ++f)
            item.insert(f.key(),
                        f.value().isString() ? f.value().toString() : f.value().toVariant().toString());
        out->mailbox << item;
    }
    if (o.contains(QStringLiteral("delayMs"))) {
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
    if (o.contains(QStringLiteral("mailChangeDelayMs"))) {
        const double d = o.value(QStringLiteral("mailChangeDelayMs")).toDouble(-1);
        if (d < 0 || d > 3600000)
            return fail(QStringLiteral("mailChangeDelayMs must be 0..3600000"));
        out->mailChangeDelayMs = qint64(d);
    }
    return true;
}

} // namespace

QString CtiAccountScript::webAnswer() const
{
    return web.isEmpty() ? login : web;
}

const CtiAccountScript &CtiScenario::account(const QString &number) const
{
    const auto it = accounts.constFind(number);
    return it == accounts.constEnd() ? fallback : *it;
}

std::optional<CtiScenario> CtiScenario::fromJson(const QByteArray &json, QString *error)
{
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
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
    if (every < 0 || duration < 0) {
        if (error)
            *error = QStringLiteral("calls: everyMs and durationMs must not be negative");
        return std::nullopt;
    }
    s.calls.everyMs = qint64(every);
    s.calls.durationMs = qint64(duration);
    for (const QJsonValue &v : calls.value(QStringLiteral("accounts")).toArray())
        s.calls.accounts << v.toString();
    return s;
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
