/*
 * Builds each context menu as a fresh list of the header's texts, so a caller can change its copy
 * freely. The read and unread mailbox menus differ in one item, the one that switches to the
 * opposite state.
 */
#include "data/MenuData.h"

QStringList MenuData::mailboxUnreadMenu()
{
    return {MB_SETCIDRING, QString(), MB_OPEN,   QString(), MB_FORWARD,
            MB_DELETE,     MB_READ,   QString(), MB_PURGE};
}

QStringList MenuData::mailboxReadMenu()
{
    return {MB_SETCIDRING, QString(), MB_OPEN,   QString(), MB_FORWARD,
            MB_DELETE,     MB_UNREAD, QString(), MB_PURGE};
}

QStringList MenuData::mailboxDeletedMenu()
{
    // UnDelete takes the place of Delete, and no read mark is offered.
    return {MB_SETCIDRING, QString(), MB_OPEN, QString(), MB_FORWARD, MB_UNDELETE, QString(), MB_PURGE};
}

QStringList MenuData::callHistoryWithWCMenu()
{
    return {CH_SETCIDRING, CH_SETWCASRING, QString(), CH_CALLBACK, QString(), CH_PLAYWC};
}

QStringList MenuData::callHistoryMenu()
{
    return {CH_SETCIDRING, QString(), CH_CALLBACK};
}

QStringList MenuData::callHistoryFaxMenu()
{
    return {CH_SETCIDRING, QString()};
}
