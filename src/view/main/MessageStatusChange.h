#pragma once
// The content frame's mailbox status changes: one web request per MESSAGE_CHANGE_REQUEST, and on the
// service's confirmation the rows' items and icons changed, MESSAGE_UPDATE per row and
// MESSAGE_CHANGE_RESPONSE.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

class BasicEvent;
class SmartURLLoader;

class MessageStatusChange : public QObject {
    Q_OBJECT
public:
    // A request the service leaves unanswered this long is a failed change.
    static constexpr qint64 ANSWER_TIMEOUT_MS = 30000;

    // Subscribes MESSAGE_CHANGE_REQUEST at once. The events go out with frame as their origin; extraData
    // is the frame's (its `menus`, on the desktop, give the rows' context menus).
    explicit MessageStatusChange(QObject *frame, const QVariantMap &extraData = {});
    ~MessageStatusChange() override;

    // Drops the subscription and every request under way, unanswered.
    void clear();
    int pendingRequests() const { return int(_loaders.size()); }

    // The rows' domain ids, in row order, joined by ","; rows without a usable id are left out.
    static QString domainIds(const QVariantList &rows, bool history);
    // Whether an answer confirms the change; nothing when it is not an XML document.
    static std::optional<bool> confirmed(const QByteArray &answer);

private:
    void _recieveMessageChangeRequest(const BasicEvent &event);
    void answer(SmartURLLoader *loader, std::optional<QByteArray> body);
    void dispatch(const QString &type, const QVariantMap &details);

    QPointer<QObject> _frame;
    QVariantMap _menus;
    QList<SmartURLLoader *> _loaders;
};
