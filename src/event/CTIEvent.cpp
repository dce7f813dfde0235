/*
 * Builds the list of CTIEvent type texts once, on first use.
 */
#include "event/CTIEvent.h"

const QStringList &CTIEvent::types()
{
    static const QStringList all = {
        CTIEvent::ACTION,
        CTIEvent::BEAT,
        CTIEvent::CONF_ACTION,
        CTIEvent::MAKE_A_CALL,
    };
    return all;
}
