/*
 * Creates the filter by handing its drawing's name to SymbolView.
 */
#include "view/main/mailbox/MailboxDropView.h"

#include "view/widget/SymbolView.h"

MailboxDropView *MailboxDropView::create()
{
    return SymbolView::create<MailboxDropView>(SYMBOL);
}
