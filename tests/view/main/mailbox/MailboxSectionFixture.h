#pragma once
// The mailbox section on the real mobile surface against the simulated web service in process: the steps a
// person takes on it (a tab, the filter, EMPTY) and what the service saw.

#include "view/main/SurfaceTestSupport.h"

#include "support/CtisimHarness.h"
#include "support/EventLoopWait.h"
#include "view/main/MainContentTabView.h"
#include "view/main/mailbox/MailboxDropView.h"
#include "view/main/mailbox/MailboxView.h"
#include "view/widget/ControlBinding.h"
#include "view/widget/DropDownItemView.h"
#include "view/widget/GenButView.h"

class MailboxSectionFixture : public SurfaceFixture {
protected:
    void clickTab(const QString &name)
    {
        // The part of the tab left of the panel.
        MainContentTabView *t = surface->contentFrame()->tab(name);
        click(t->mapToScene(t->control()->pressArea().center()));
        advance(600);
    }
    // The list's answer in on the event loop, then the indicator's finish and the fades on the clock.
    void arrive()
    {
        ASSERT_TRUE(waitUntil([this] { return !section->isListOut(); }));
        advance(3000);
    }
    // The front end's requests of ACTION (of the mailbox DNIS when given) that reached the service.
    QList<CtiWebRequest> actions(const QString &action, const QString &dnis = {})
    {
        QList<CtiWebRequest> out;
        for (const CtiWebRequest &r : sim.web().requests())
            if (r.path.endsWith("mail_frontend.php") && r.value("action") == action &&
                (dnis.isEmpty() || r.value("dnis") == dnis))
                out << r;
        return out;
    }
    int lists(const QString &dnis) { return int(actions(QStringLiteral("LIST"), dnis).size()); }
    void chooseFilter(int index)
    {
        MailboxDropView *f = section->filter();
        click(f->localToGlobal({100, 18}));
        advance(600);
        ASSERT_TRUE(f->isOpen());
        clickOn(f->rows().at(index));
        advance(600);
    }

    CtisimHarness sim;
    MailboxView *section = nullptr;
};
