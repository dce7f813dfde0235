#pragma once
// The model of one Meet-Me conference: its three role groups, in the order the member list shows them.

#include "data/ConferenceGroupData.h"

#include <QList>

#include <memory>

class ConferenceData {
public:
    static constexpr int GROUP_MODERATORS = 0;
    static constexpr int GROUP_PARTICIPANTS = 1;
    static constexpr int GROUP_LISTENERS = 2;

    ConferenceData();

    // Index of the group that holds members of the type; -1 for an unknown type.
    static int groupIndex(const QString &type);
    // The group of the member's type; null for an unknown type.
    ConferenceGroupDataPtr groupFor(const QString &type) const;

    // Always three: "Moderators", "Participants", "Listeners".
    QList<ConferenceGroupDataPtr> groups;
};

using ConferenceDataPtr = std::shared_ptr<ConferenceData>;
