#pragma once
// One member of a Meet-Me conference: its pending leg (the MEETMESTART record) joined to a conference id.

#include <QString>
#include <QVariantMap>

#include <memory>

class ConferenceGroupItemData {
public:
    // roleCode: "MOD", "MEM" or "LIS"; anything else makes a participant.
    ConferenceGroupItemData(const QString &roleCode, const QString &confID,
                            const QVariantMap &objMeetMeStart);

    static inline const QString TYPE_MODERATOR = QStringLiteral("moderator");
    static inline const QString TYPE_PARTICIPANT = QStringLiteral("participant");
    static inline const QString TYPE_LISTENER = QStringLiteral("listener");

    static QString typeForRole(const QString &roleCode);

    QString type;
    QString number;
    QString name;
    QString confID;
    QVariantMap objMeetMeStart;
    // Place within its role group, set by the conference panel that adds the member.
    int ID = 0;
};

using ConferenceGroupItemDataPtr = std::shared_ptr<ConferenceGroupItemData>;
