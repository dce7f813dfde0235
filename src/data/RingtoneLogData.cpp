/*
 * Lists the record's keys, copied from the header's already initialised texts.
 */
#include "data/RingtoneLogData.h"

const QStringList RingtoneLogData::FIELDS = {NUMBER, RINGTONE, WC_ID};
