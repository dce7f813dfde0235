/*
 * Sets up a conference's three groups and finds the one for a member type.
 */
#include "data/ConferenceData.h"

ConferenceData::ConferenceData()
{
    // The order must match the GROUP_ constants, since groupFor() uses them as positions: a
    // listener gives index 2, the third group appended.
    groups.append(std::make_shared<ConferenceGroupData>(QStringLiteral("Moderators")));
    groups.append(std::make_shared<ConferenceGroupData>(QStringLiteral("Participants")));
    groups.append(std::make_shared<ConferenceGroupData>(QStringLiteral("Listeners")));
}

int ConferenceData::groupIndex(const QString &type)
{
    if (type == ConferenceGroupItemData::TYPE_MODERATOR)
        return GROUP_MODERATORS;
    if (type == ConferenceGroupItemData::TYPE_PARTICIPANT)
        return GROUP_PARTICIPANTS;
    if (type == ConferenceGroupItemData::TYPE_LISTENER)
        return GROUP_LISTENERS;
    return -1;
}

ConferenceGroupDataPtr ConferenceData::groupFor(const QString &type) const
{
    const int index = groupIndex(type);
    // An unknown type must not reach at(), which requires a valid index.
    return index < 0 ? nullptr : groups.at(index);
}
