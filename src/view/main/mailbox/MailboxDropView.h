#pragma once
// The mailbox's type filter: the shared selector drawn as "MailboxDropDown" with rows of the class
// "MailboxDropDownItem".

#include "view/widget/DropDownView.h"

class MailboxDropView : public DropDownView {
    Q_OBJECT
public:
    static inline const QString SYMBOL = QStringLiteral("MailboxDropDown");
    static inline const QString ITEM_CLASS = QStringLiteral("MailboxDropDownItem");

    explicit MailboxDropView(DisplayNode *parent = nullptr) : DropDownView(parent) {}
    // A new filter drawn as "MailboxDropDown".
    static MailboxDropView *create();
};
