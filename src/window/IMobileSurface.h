#pragma once
// The operations through which the controller drives the mobile main surface. The core knows the surface
// only through it: the entry hands the controller a factory that makes the real one.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

class AccountData;
class CallData;
class ConferenceGroupItemData;
class IMsgWindow;

class IMobileSurface {
public:
    // The controller's call-removal function: a call ID in, the removed call (or null) out.
    using DeleteCallFn = std::function<std::shared_ptr<CallData>(const QString &)>;

    virtual ~IMobileSurface() = default;

    virtual void init(DeleteCallFn deleteCall) = 0;
    // activation: {isNew: true} on a first run, else empty.
    virtual void intro(const QVariantMap &activation) = 0;

    virtual void addCall(const std::shared_ptr<CallData> &call,
                         const std::shared_ptr<AccountData> &account) = 0;
    // Removes the card and hands its call back; null (and nothing changed) for an unknown ID.
    virtual std::shared_ptr<CallData> deleteCall(const QString &id) = 0;
    virtual void callStatus(const QVariantMap &record) = 0;

    virtual void conferenceStatus(const QVariantMap &record, const std::shared_ptr<AccountData> &account) = 0;
    virtual void endConferenceItem(const QVariantMap &record) = 0;
    virtual void deleteConfItemID(const QString &confID) = 0;
    virtual void resetConfData() = 0;

    virtual void reactivateHiddenCalls() = 0;

    virtual void addMessageWindow(const std::shared_ptr<IMsgWindow> &window) = 0;
    virtual void removeMessageWindow(const std::shared_ptr<IMsgWindow> &window) = 0;

    // The live call cards by call ID, as the calls they show.
    virtual QMap<QString, std::shared_ptr<CallData>> calls() const = 0;
    // The call of the live card with that ID, or null.
    virtual std::shared_ptr<CallData> call(const QString &id) const { return calls().value(id); }
    // The ids under which the open Meet-Me panels are registered.
    virtual QStringList confs() const = 0;
    // Parsed MEETMESTART records by reference number, of callers on their way into a conference.
    virtual QMap<QString, QVariantMap> &pendingConfMembers() = 0;
    // Every Meet-Me member of every open panel, in joining order.
    virtual QList<std::shared_ptr<ConferenceGroupItemData>> allConfMembers() const = 0;
};
