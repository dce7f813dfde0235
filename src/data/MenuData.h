/*
 * Keeps the menu texts in one place and assembles them into ready menus, chosen by the state of a
 * mailbox item or the kind of a call. Since a text is also the command, whoever handles a choice
 * should compare with these constants, and rewording one changes its command too.
 */
#pragma once
// Item texts of the desktop context menus of the mailbox and the call history; each is also its command name.

#include <QString>
#include <QStringList>

class MenuData {
public:
    MenuData() = delete;

    static inline const QString MB_SETCIDRING = QStringLiteral("Set CID Ring");
    static inline const QString MB_OPEN = QStringLiteral("Open");
    static inline const QString MB_FORWARD = QStringLiteral("Forward Item");
    static inline const QString MB_DELETE = QStringLiteral("Delete");
    static inline const QString MB_UNDELETE = QStringLiteral("UnDelete");
    static inline const QString MB_READ = QStringLiteral("Mark as READ");
    static inline const QString MB_UNREAD = QStringLiteral("Mark as UNREAD");
    static inline const QString MB_PURGE = QStringLiteral("Purge Mailbox");

    // The same text as MB_SETCIDRING. CH_FORWARD and CH_DELETE also match their mailbox
    // counterparts, so the text alone does not tell which menu it came from.
    static inline const QString CH_SETCIDRING = QStringLiteral("Set CID Ring");
    static inline const QString CH_SETWCASRING = QStringLiteral("Set WC as Ring");
    static inline const QString CH_CALLBACK = QStringLiteral("Callback");
    static inline const QString CH_PLAYWC = QStringLiteral("Play WC Audio");
    static inline const QString CH_PLAYMSG = QStringLiteral("Open Message");
    static inline const QString CH_PLAYREC = QStringLiteral("Open Call Rec");
    static inline const QString CH_PLAYFAX = QStringLiteral("Open Fax");
    static inline const QString CH_FORWARD = QStringLiteral("Forward Item");
    static inline const QString CH_DELETE = QStringLiteral("Delete");
    static inline const QString CH_DELETEFAX = QStringLiteral("Delete Fax from MB");
    static inline const QString CH_DELETEREC = QStringLiteral("Delete Call Rec from MB");
    static inline const QString CH_DELETEMSG = QStringLiteral("Delete Message from MB");

    // The menus of the desktop main window, in order; an empty text is a separator.
    static QStringList mailboxUnreadMenu();
    // The unread menu with MB_UNREAD in place of MB_READ.
    static QStringList mailboxReadMenu();
    static QStringList mailboxDeletedMenu();
    // Adds CH_SETWCASRING and CH_PLAYWC to the items of callHistoryMenu().
    static QStringList callHistoryWithWCMenu();
    static QStringList callHistoryMenu();
    static QStringList callHistoryFaxMenu();
};
