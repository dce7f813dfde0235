#pragma once
// What the conference panel and the card that holds it share: the conference's life and its member
// operations, passed on unchanged by the card.

#include "data/ConferenceGroupItemData.h"

#include <QList>
#include <QString>
#include <QVariantMap>

class IConference {
public:
    virtual ~IConference() = default;

    // Keeps the conference id, marks the conference started and starts its clock.
    virtual void start(const QString &confID) = 0;
    // Back to the look before start; the members stay.
    virtual void end() = 0;
    // Releases everything: clock, table, list, buttons, listeners.
    virtual void clear() = 0;
    // The list layout with the table tab disabled; lock also makes it stick.
    virtual void listMode(bool lock = false) = 0;
    // The table tab enabled again (the layout stays); unlock also drops the list lock.
    virtual void anyMode(bool unlock = false) = 0;

    virtual QString confID() const = 0;
    virtual QString account() const = 0;
    virtual bool isStarted() const = 0;
    virtual qreal curWidth() const = 0;
    virtual void setCurWidth(qreal width) = 0;
    virtual qreal curHeight() const = 0;
    virtual void setCurHeight(qreal height) = 0;

    // The member of a "MEETMESTATUS" status and its leg's start record, added and handed back.
    virtual ConferenceGroupItemDataPtr addStatus(const QVariantMap &status,
                                                 const QVariantMap &meetMeStart) = 0;
    virtual void addItem(const ConferenceGroupItemDataPtr &member) = 0;
    virtual void removeItem(const ConferenceGroupItemDataPtr &member) = 0;
    // A conference status other than "MEETMESTATUS" (recording start and stop).
    virtual void confStatus(const QVariantMap &status) = 0;
    // Every member in joining order.
    virtual const QList<ConferenceGroupItemDataPtr> &members() const = 0;
};
