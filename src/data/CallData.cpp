/*
 * Creates a call in the "call" state and stamps it with the application clock's current time.
 */
#include "data/CallData.h"

#include "platform/time/Clock.h"

CallData::CallData(const QVariantMap &startData, bool isOutbound, bool isFax, bool isMeetMe)
    : startData(startData), isOutbound(isOutbound), isFax(isFax),
      isMeetMe(isMeetMe), curStatus{{QStringLiteral("status"), STATUS_CALL}},
      _date(Clock::instance().currentDateTime())
{
}
