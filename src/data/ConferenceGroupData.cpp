/*
 * Starts a role group with its label and no members.
 */
#include "data/ConferenceGroupData.h"

ConferenceGroupData::ConferenceGroupData(const QString &label) : label(label) {}
