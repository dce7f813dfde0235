// The mailbox section in the content frame on a 1024 by 768 surface under a 120 header, on the manual
// clock: loading (the globe and the plain spinner), a list, the covers of an empty mailbox and of an empty
// filter, the filter open, the EMPTY overlay asking and emptying, and the new-messages notice. The list's
// answer is handed to the section's own request as the web service would send it.

#include "GalleryStates.h"
#include "HeaderBandStage.h"

#include "assets/Style.h"
#include "data/AccountData.h"
#include "data/MainData.h"
#include "data/SaveData.h"
#include "data/ThemeData.h"
#include "dispatcher/MainDispatcher.h"
#include "event/MainEvent.h"
#include "model/ThemeModel.h"
#include "platform/display/Stage.h"
#include "platform/time/Clock.h"
#include "view/main/MainContentView.h"
#include "view/main/mailbox/MailboxDropView.h"
#include "view/main/mailbox/MailboxRequest.h"
#include "view/main/mailbox/MailboxView.h"
#include "view/widget/DropDownItemView.h"
#include "view/widget/GenButView.h"
#include "view/widget/ItemClasses.h"

namespace {
// Loading and LoadingGlobe leave the list request unanswered. The other looks first get an answer,
// and those from FilterCover on, apart from FilterOpen's shared first step, add their own input
// after it.
enum class Look {
    Loading,
    LoadingGlobe,
    Error,
    List,
    Empty,
    FilterCover,
    FilterOpen,
    Confirm,
    Emptying,
    Notice
};

// Builds one message element as the service writes it. Flags are text: new is "1" or empty,
// deleted is "D" or empty. Values go in unescaped, so they must not hold XML markup, and their
// spaces are written as plus signs. All nine are filled in by one arg() call, so a percent sign
// inside a value is not taken for another placeholder.
QByteArray message(const QString &id, const QString &kind, const QString &date, const QString &cnam,
                   const QString &source, const QString &size, bool isNew, bool deleted = false,
                   const QString &context = {})
{
    return QStringLiteral(
               "<message><domainid>%1</domainid><msgtype>%2</msgtype><msgdate>%3</msgdate>"
               "<cnam>%4</cnam><msgsource>%5</msgsource><called_dnis>5550100</called_dnis>"
               "<msgsize>%6</msgsize><new>%7</new><deleted>%8</deleted><context>%9</context></message>")
        .arg(id, kind, date, cnam, source, size, isNew ? "1" : "", deleted ? "D" : "", context)
        .toUtf8();
}

// The whole response, with seven messages or none. The info block is the same either way: 1048576
// of 10485760 bytes is 10 percent of the quota, and the two new voicemails are messages 17 and 18.
QByteArray answer(bool empty)
{
    QByteArray messages;
    if (!empty)
        messages = message("17", "VOICEMAIL", "12/18/26+09:12:40AM", "Front+Desk", "5551234", "00:42", true) +
                   message("18", "VOICEMAIL", "12/17/26+04:05:11PM", "", "5550199", "01:37", true) +
                   message("19", "FAX", "12/17/26+11:20:00AM", "Print+Shop", "5550143", "3+pages", false) +
                   message("20", "CALLREC", "12/16/26+02:44:09PM", "Ann+Miller", "5550111", "05:12", false,
                           false, "VMCB") +
                   message("21", "SMS", "12/15/26+08:01:30PM", "Sam", "5550177", "1", false) +
                   message("22", "CALLREC", "12/14/26+10:30:00AM", "Team+bridge", "5550100", "31:05", false,
                           true, "MEETME") +
                   message("23", "VOICEMAIL", "12/12/26+07:15:55AM", "Dr.+Lee", "5550162", "00:18", false);
    return "<?xml version=\"1.0\"?><response><messages>" + messages +
           "</messages><msg_info><quota_usage>1048576</quota_usage><quota_limit>10485760</quota_limit>"
           "<new_voicemails>2</new_voicemails></msg_info></response>";
}

// Draws one look from scratch: a frame with the mailbox tab brought in, an answer handed over by
// hand unless the look is a loading one, then the clicks or events that lead to the state.
QImage mailboxState(Look look)
{
    Clock &clock = Clock::useManual();
    MainData::reset();
    ItemClasses::registerAll();
    MainData::MOBILE = true;
    // This flag lives outside MainData, so the resets of MainData are not relied on for it. The
    // old value is kept and written back at the end; otherwise pictures drawn later would inherit
    // the one set here.
    const bool keepTheme = ThemeData::ZDRV_THEME;
    ThemeData::ZDRV_THEME = look == Look::LoadingGlobe || look == Look::Error; // the globe has the caption
    QImage img;
    {
        const int w = 1024, h = 768, header = 120;
        Stage stage(w, h);
        DisplayNode *holder = holderBelowHeaderBand(stage, w, header);

        SaveData::BaseData data;
        data.accounts << std::make_shared<QVariantMap>(QVariantMap{{AccountData::F_NICKNAME, "Office"},
                                                                   {AccountData::F_USERNAME, "5550100"},
                                                                   {AccountData::F_PASSWORD, "pw"},
                                                                   {AccountData::F_IS_SELECTED, "true"}});
        SaveData store(data);
        auto *frame = new MainContentView(holder);
        // The frame's white area is what remains after its paddings: from 1024 in width, and from
        // 768 - 120 = 648 in height.
        frame->setWhiteWidth(w - frame->paddingLeft() - frame->paddingRight());
        frame->setWhiteHeight(h - header - frame->paddingTop() - frame->paddingBottom());
        frame->initialize(&store);
        // Gives null if the frame has no such section or it is of another type. The steps below
        // check for that, and the frame is then drawn as it stands.
        auto *section = qobject_cast<MailboxView *>(frame->sections().value(MainData::MAIN_MAILBOX));
        frame->intro({{QStringLiteral("tab"), MainData::MAIN_MAILBOX}});

        // The request is found as a QObject child of the section, at any depth, so it has to stay
        // parented beneath it.
        auto *request = section ? section->findChild<MailboxRequest *>() : nullptr;
        // The two loading looks take the other branch: nothing answers the request, and 900 ms
        // later the section is drawn still waiting.
        if (request && look != Look::Loading && look != Look::LoadingGlobe) {
            // The service's answer, delivered as the request reports it.
            MailboxRequest::ListAnswer a = MailboxRequest::readList(
                look == Look::Error ? QByteArray("<html>busy</html>") : answer(look == Look::Empty));
            // The answer carries the request's current serial and the selected account, so that it
            // matches the request the section is waiting for. The serial is read before the
            // cancel.
            a.serial = request->serial();
            a.account = store.selectedAccount();
            a.dnis = QStringLiteral("5550100");
            request->cancel();
            emit request->listed(a);
            clock.advance(3000);
        } else {
            clock.advance(900);
        }
        if (section) {
            // Both filter looks click the field open. FilterOpen stops there, with the list
            // showing.
            if (look == Look::FilterCover || look == Look::FilterOpen) {
                MailboxDropView *f = section->filter();
                const QPointF field = f->localToGlobal({100, 18});
                stage.pointerMove(field);
                stage.pointerPress(field);
                stage.pointerRelease(field);
                clock.advance(700);
                // Picks the eighth row, so the list must have at least eight; with fewer, the
                // picture shows it still open. The row's place is read after the 700 ms wait, when
                // the list has had time to open.
                if (look == Look::FilterCover && f->rows().size() > 7) {
                    const QPointF row = f->rows()[7]->localToGlobal(f->rows()[7]->contentBounds().center());
                    stage.pointerMove(row);
                    stage.pointerPress(row);
                    stage.pointerRelease(row);
                    clock.advance(700);
                }
            }
            // The overlay is reached by the menu's event, told apart by its label. Emptying goes
            // through the same steps as Confirm and then clicks the overlay's button, drawing 450
            // ms after the click.
            if (look == Look::Confirm || look == Look::Emptying) {
                MainDispatcher::dispatchEvent(
                    MainEvent(MainEvent::MENU_SELECT_MAILBOX, nullptr,
                              {{QStringLiteral("label"), QStringLiteral("Purge Mailbox")}}));
                clock.advance(400);
                if (look == Look::Emptying) {
                    GenButView *b = section->confirmEmptyButton();
                    const QPointF at = b->localToGlobal(b->contentBounds().center());
                    stage.pointerMove(at);
                    stage.pointerPress(at);
                    stage.pointerRelease(at);
                    clock.advance(450);
                }
            }
            // Leaves for another tab, sets the flag while the mailbox is out of view and comes
            // back. The flag has to be set between the two intros, so that the return is what
            // finds it.
            if (look == Look::Notice) {
                frame->intro({{QStringLiteral("tab"), MainData::MAIN_ABOUT}});
                MainData::MAILBOX_OLD = true;
                frame->intro({{QStringLiteral("tab"), MainData::MAIN_MAILBOX}});
                clock.advance(2200);
            }
        }
        img = stage.render();
        // The frame goes before the block ends, while the store and the stage it uses are still
        // there.
        delete frame;
    }
    ThemeData::ZDRV_THEME = keepTheme;
    MainDispatcher::reset();
    MainData::reset();
    Clock::useReal();
    return img;
}
} // namespace

void addMailboxStates(std::vector<GalleryState> &states)
{
    ThemeModel::getInstance().initialize();
    const QString m = QStringLiteral("Mailbox-");
    states.push_back({m + "loading-spinner", [] { return mailboxState(Look::Loading); }});
    states.push_back({m + "loading-globe", [] { return mailboxState(Look::LoadingGlobe); }});
    states.push_back({m + "error-loading", [] { return mailboxState(Look::Error); }});
    states.push_back({m + "list", [] { return mailboxState(Look::List); }});
    states.push_back({m + "cover-empty", [] { return mailboxState(Look::Empty); }});
    states.push_back({m + "filter-open", [] { return mailboxState(Look::FilterOpen); }});
    states.push_back({m + "cover-filter", [] { return mailboxState(Look::FilterCover); }});
    states.push_back({m + "confirm", [] { return mailboxState(Look::Confirm); }});
    states.push_back({m + "confirm-emptying", [] { return mailboxState(Look::Emptying); }});
    states.push_back({m + "notice", [] { return mailboxState(Look::Notice); }});
}
