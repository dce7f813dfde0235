/*
 * Turns a member's start record and role code into a list item with a type, number and display
 * name.
 */
#include "data/ConferenceGroupItemData.h"

ConferenceGroupItemData::ConferenceGroupItemData(const QString &roleCode, const QString &confID,
                                                 const QVariantMap &objMeetMeStart)
    : type(typeForRole(roleCode)), number(objMeetMeStart.value(QStringLiteral("number")).toString()),
      confID(confID), objMeetMeStart(objMeetMeStart)
{
    const QString contact = objMeetMeStart.value(QStringLiteral("contactInfo")).toString();
    // Without contact information the number serves as the name.
    name = contact.isEmpty() ? number : contact;
}

QString ConferenceGroupItemData::typeForRole(const QString &roleCode)
{
    if (roleCode == QLatin1String("MOD"))
        return TYPE_MODERATOR;
    if (roleCode == QLatin1String("LIS"))
        return TYPE_LISTENER;
    // Any other code, including an empty one or lower-case "mod", makes a participant.
    return TYPE_PARTICIPANT;
}
