/*
 * Holds the logic of a call card apart from its drawing: status records become button states and a
 * label, and presses become CTI action events or open a panel. initialize() takes the call,
 * setupItem() binds the parts and starts the clock, and initializeComplete() shows the first
 * status, in that order. From then on callStatus(), buttonPress() and the clock drive the card.
 * Derived classes draw through the virtual hooks. clear() sets _bolCleared, after which new
 * statuses and presses are ignored.
 */
#include "view/call/CallBaseView.h"

#include "assets/Style.h"
#include "data/AccountData.h"
#include "data/CallData.h"
#include "data/MainData.h"
#include "data/ThemeData.h"
#include "dispatcher/MainDispatcher.h"
#include "event/CTIEvent.h"
#include "event/MainEvent.h"
#include "model/AssetModel.h"
#include "platform/time/Clock.h"
#include "util/FormatUtil.h"
#include "util/ParseUtil.h"
#include "util/StringUtil.h"
#include "view/call/CallItemButView.h"
#include "view/call/CallMeetMeView.h"
#include "view/call/CallReplyView.h"
#include "view/call/CallTransferView.h"
#include "view/widget/SmartSound.h"

#include <QUrl>

namespace {
// A missing key gives an empty string.
QString field(const QVariantMap &record, const char *name)
{
    return record.value(QLatin1String(name)).toString();
}

// Null is accepted here and in enableButton(), because a symbol need not have every button; the
// status methods rely on that.
void showButton(CallItemButView *b, bool on)
{
    if (b)
        b->setVisible(on);
}

void enableButton(CallItemButView *b, bool on)
{
    if (!b)
        return;
    if (on)
        b->buttonEnable();
    else
        b->buttonDisable();
}

// The audio server goes into the host part of the recorded-name address: anything that could end the host
// (a path, a query, a fragment, user information, an escape) or break the address is refused.
bool isPlainHost(const QString &host)
{
    // An empty host is refused too. "audio1" passes, while "audio1/x" and "me@audio1" do not.
    if (host.isEmpty())
        return false;
    for (const QChar c : host)
        if (c.isSpace() || c == QLatin1Char('/') || c == QLatin1Char('?') || c == QLatin1Char('#') ||
            c == QLatin1Char('@') || c == QLatin1Char('\\') || c == QLatin1Char('%'))
            return false;
    return true;
}
} // namespace

CallBaseView::CallBaseView(const QString &name, DisplayNode *parent)
    : MobileItemView(QStringLiteral("call"), name, parent), _clock(std::make_unique<ClockTimer>())
{
}

CallBaseView::~CallBaseView()
{
    // Covers a card destroyed without clear(); the qualified name says that only this class's part
    // can still run here.
    CallBaseView::clear();
}

void CallBaseView::initialize(const std::shared_ptr<CallData> &call,
                              const std::shared_ptr<AccountData> &account, bool solo, bool big)
{
    // One card serves one call. Ignoring a second one also keeps the count of active calls right.
    if (!call || _data)
        return;
    _data = call;
    _account = account;
    _bolSolo = solo;
    _bolBig = big;
    ++MainData::ACTIVE_CALLS;
    // Remembers that this card was counted, so that clear() takes back exactly what was added.
    _bolCounted = true;
}

// --- account values, with the defaults of an account that is not stored

QString CallBaseView::accountNickname() const
{
    return _account ? _account->nickname() : QString();
}

QString CallBaseView::accountRingtone() const
{
    // No account and an account without a ringtone both end at the default tone.
    const QString r = _account ? _account->ringtone() : QString();
    return r.isEmpty() ? AssetModel::DEFAULT : r;
}

bool CallBaseView::accountSilent() const
{
    return _account && _account->silent();
}

bool CallBaseView::accountAutoGetWC() const
{
    // Without a stored account both automatic settings count as on, whereas silence counts as off.
    return !_account || _account->autoGetWC();
}

bool CallBaseView::accountAutoPlayWC() const
{
    return !_account || _account->autoPlayWC();
}

// --- set-up

void CallBaseView::setupItem(DisplayNode *buttonsClip, DisplayNode *panelsClip)
{
    // Needs the call from initialize(), and must not start a clock again after clear().
    if (!_data || _bolCleared)
        return;
    _data->length = 1;
    // Shows the first value at once instead of after the first tick.
    updateTimer();
    _clock->startRepeating(this, TICK_MS, [this] { tick(); });

    // The caller label is shown as HTML, so the number and the contact are escaped; otherwise a
    // "<" in either would be read as markup.
    const QString number = _data->number().toHtmlEscaped();
    const QString contact = _data->contactInfo();
    _strLabelCaller = number;
    // Number 100 with the contact Front Desk reads "100 (Front Desk)", the bracketed part in its
    // own colour.
    if (!contact.isEmpty()) {
        QString hex = ThemeData::COLOR_TEXT_HEX;
        // Without a theme colour the muted style colour stands in, written as "#rrggbb".
        if (hex.isEmpty())
            hex = QColor::fromRgb(Style::TextMuted).name();
        _strLabelCaller += QStringLiteral(" <font color='") + hex + QStringLiteral("'>(") +
                           contact.toHtmlEscaped() + QStringLiteral(")</font>");
    }
    // Not escaped, unlike the caller label: it has to be shown as plain text.
    _strLabelAccount = accountNickname();
    if (_data->isOutbound)
        _strLabelAccount.prepend(QStringLiteral("(OUTBOUND) "));

    const auto press = [this](CallItemButView *b) { buttonPress(b); };
    // One row for each button. The strings are held by reference, so the rows must name constants
    // that outlive the table, not temporaries.
    struct Binding {
        QPointer<CallItemButView> *member;
        const char *name;
        const QString &label;
        const QString &colour;
        bool enabled;
    };
    // The last value is the starting state. Transfer and hold start disabled, as they make sense
    // only later: statusCalling() or statusConnect() enables transfer for an inbound call, and
    // statusConnect() enables hold.
    const Binding bindings[] = {
        {&mcMeetMe, "mcMeetMe", CallData::BUT_MEETME, CallData::GREEN, true},
        {&mcViewInfo, "mcViewInfo", CallData::BUT_VIEWINFO, CallData::GREEN, true},
        {&mcQuickReply, "mcQuickReply", CallData::BUT_QUICKREPLY, CallData::GREEN, true},
        {&mcRecordStart, "mcRecordStart", CallData::BUT_RECORD_START, CallData::RED, true},
        {&mcRecordStop, "mcRecordStop", CallData::BUT_RECORD_STOP, CallData::RED, true},
        {&mcExpedite, "mcExpedite", CallData::BUT_EXPEDITE, CallData::GREEN, true},
        {&mcTransfer, "mcTransfer", CallData::BUT_TRANSFER, CallData::GREEN, false},
        {&mcHangup, "mcHangup", CallData::BUT_HANGUP, CallData::RED, true},
        {&mcVoicemail, "mcVoicemail", CallData::BUT_VOICEMAIL, CallData::GREEN, true},
        {&mcDecline, "mcDecline", CallData::BUT_DECLINE, CallData::RED, true},
        {&mcHold, "mcHold", CallData::BUT_HOLD, CallData::GREEN, false},
        {&mcResume, "mcResume", CallData::BUT_RESUME, CallData::GREEN, true},
        {&mcWC, "mcWC", CallData::BUT_WC, CallData::GREEN, true},
    };
    for (const Binding &b : bindings) {
        // Without a clip, the member is set to null, which the status methods accept.
        CallItemButView *but =
            buttonsClip ? CallItemButView::adopt(buttonsClip->childByName(QLatin1String(b.name))) : nullptr;
        *b.member = but;
        if (but)
            but->initialize(b.label, b.colour, press, b.enabled);
    }

    // The waiting overlay has a hang-up button of its own, kept apart from the card's mcHangup
    // although both send the same command.
    mcWait = panelsClip ? panelsClip->childByName(QStringLiteral("mcWait")) : nullptr;
    if (mcWait) {
        // Taken over while the overlay shows: a part replaced under a hidden parent would stay hidden.
        mcWaitHangup = CallItemButView::adopt(mcWait->childByName(QStringLiteral("mcHangup")));
        mcWait->setVisible(false);
        // Both the visibility and the alpha are reset here, so callStatusMeetMe() has to set both
        // again.
        mcWait->setAlpha(0);
        if (mcWaitHangup)
            mcWaitHangup->initialize(CallData::BUT_HANGUP, CallData::RED, press, true);
    }

    // A symbol that places the panels has them taken over now; otherwise each is made the first time it
    // opens, as most calls never open one.
    _panelsClip = panelsClip;
    if (panelsClip) {
        mcTransferView = CallTransferView::adopt(panelsClip->childByName(QStringLiteral("mcTransferView")));
        mcReplyView = CallReplyView::adopt(panelsClip->childByName(QStringLiteral("mcReplyView")));
        mcMeetMeView = CallMeetMeView::adopt(panelsClip->childByName(QStringLiteral("mcMeetMeView")));
    }
    // Only panels found in the symbol are initialized here. One made later is initialized by its
    // accessor, so each gets its callbacks once.
    if (mcTransferView)
        initializeTransferView();
    if (mcReplyView)
        initializeReplyView();
    if (mcMeetMeView)
        initializeMeetMeView();
}

// The first callback sends the command and closes the panel, the second only closes it. The input
// 200 sends "XFER^200^P".
void CallBaseView::initializeTransferView()
{
    mcTransferView->initialize(
        [this](const QString &t) {
            sectionAction(mcTransferView, QStringLiteral("XFER^") + t + QStringLiteral("^P"));
        },
        [this] { closeSection(mcTransferView); });
}

// The text goes in brackets: the input "hello" sends "IMTTS^(hello)".
void CallBaseView::initializeReplyView()
{
    mcReplyView->initialize(
        [this](const QString &t) {
            sectionAction(mcReplyView, QStringLiteral("IMTTS^(") + t + QLatin1Char(')'));
        },
        [this] { closeSection(mcReplyView); });
}

// The input goes at the end of the command: 12 sends "MEETME^12".
void CallBaseView::initializeMeetMeView()
{
    mcMeetMeView->initialize(
        [this](const QString &t) { sectionAction(mcMeetMeView, QStringLiteral("MEETME^") + t); },
        [this] { closeSection(mcMeetMeView); });
}

// Puts a panel made now into the panels clip: over the waiting overlay and the panels already there, under
// whatever the card draws above them.
void CallBaseView::placePanel(CallSectionView *panel, const QString &name)
{
    // The clip must not be null here; the three accessors check that before they make a panel.
    DisplayNode *clip = _panelsClip;
    panel->setName(name);
    // Without the waiting overlay in this clip the panel goes on top of everything.
    int index = clip->numChildren();
    if (mcWait && mcWait->parentNode() == clip) {
        index = clip->childIndex(mcWait) + 1;
        // Takes the place after the highest panel. With the overlay at 3 and another panel at 4,
        // the new one goes to 5 and pushes up what was there. The member already points to the new
        // panel, which is therefore left out.
        for (DisplayNode *other : {static_cast<DisplayNode *>(mcTransferView.data()),
                                   static_cast<DisplayNode *>(mcReplyView.data()),
                                   static_cast<DisplayNode *>(mcMeetMeView.data())})
            if (other && other != panel && other->parentNode() == clip)
                index = std::max(index, clip->childIndex(other) + 1);
    }
    clip->addChildAt(panel, index);
}

// Gives the panel, made on first use. No panel is made before setupItem() has set a clip or after
// clear(), so callers must expect null.
CallTransferView *CallBaseView::transferView()
{
    if (!mcTransferView && _panelsClip && !_bolCleared) {
        if (CallTransferView *v = CallTransferView::create()) {
            // Stored before the set-up, because initializeTransferView() works on the member.
            mcTransferView = v;
            placePanel(v, QStringLiteral("mcTransferView"));
            initializeTransferView();
        }
    }
    return mcTransferView;
}

CallReplyView *CallBaseView::replyView()
{
    // The same rules as in transferView(): made once, and not after clear().
    if (!mcReplyView && _panelsClip && !_bolCleared) {
        if (CallReplyView *v = CallReplyView::create()) {
            mcReplyView = v;
            placePanel(v, QStringLiteral("mcReplyView"));
            initializeReplyView();
        }
    }
    return mcReplyView;
}

CallMeetMeView *CallBaseView::meetMeView()
{
    // A panel adopted from the symbol is found here and returned as it is.
    if (!mcMeetMeView && _panelsClip && !_bolCleared) {
        if (CallMeetMeView *v = CallMeetMeView::create()) {
            mcMeetMeView = v;
            placePanel(v, QStringLiteral("mcMeetMeView"));
            initializeMeetMeView();
        }
    }
    return mcMeetMeView;
}

void CallBaseView::initializeComplete()
{
    if (!_data || _bolCleared)
        return;
    // Meet-me wins over fax. Such a call shows only the waiting overlay, and a fax call gets its
    // status but no ringtone.
    if (_data->isMeetMe) {
        callStatusMeetMe();
    } else if (_data->isFax) {
        statusFax();
    } else {
        statusStart();
        ringtoneStart();
    }
}

QList<CallItemButView *> CallBaseView::buttons() const
{
    // clear() walks this list, so a new button has to be added here as well as to the bindings.
    // Entries may be null.
    return {mcMeetMe, mcViewInfo,  mcQuickReply, mcRecordStart, mcRecordStop, mcExpedite, mcTransfer,
            mcHangup, mcVoicemail, mcDecline,    mcHold,        mcResume,     mcWC,       mcWaitHangup};
}

// --- status

void CallBaseView::callStatus(const QVariantMap &record)
{
    if (!_data || _bolCleared)
        return;
    // Stored before the handlers run, since they read further fields such as extra1 from it. A
    // record with an unknown status is stored and changes nothing else.
    _data->curStatus = record;
    const QString status = field(record, "status");
    if (status == ParseUtil::CALL_STATUS_START)
        statusStart();
    else if (status == ParseUtil::CALL_STATUS_CALLING)
        statusCalling();
    else if (status == ParseUtil::CALL_STATUS_VM)
        statusVM();
    else if (status == ParseUtil::CALL_STATUS_FAX)
        statusFax();
    else if (status == ParseUtil::CALL_STATUS_CONNECT)
        statusConnect();
    else if (status == ParseUtil::CALL_STATUS_HOLD_ON)
        statusHoldOn();
    else if (status == ParseUtil::CALL_STATUS_HOLD_OFF)
        statusHoldOff();
    else if (status == ParseUtil::CALL_STATUS_RECSTART)
        statusRecStart();
    else if (status == ParseUtil::CALL_STATUS_RECSTOP)
        statusRecStop();
}

// Also called by initializeComplete(), before a record has arrived. Hold, resume and recording
// stay hidden until the call connects.
void CallBaseView::statusStart()
{
    statusIconUpdate(CallData::STATUS_CALL);
    for (CallItemButView *b : {mcHold, mcResume, mcRecordStart, mcRecordStop, mcWC})
        showButton(b, false);
    enableButton(mcExpedite, true);
    enableButton(mcTransfer, false);
    enableButton(mcViewInfo, false);
    if (_data->isOutbound)
        enableButton(mcMeetMe, false);
}

void CallBaseView::statusCalling()
{
    statusIconUpdate(CallData::STATUS_SEARCH);
    // In this status extra1 names the audio server.
    const QString ip = field(_data->curStatus, "extra1");
    // A refused host leaves the address as it was; if there was none, playWC() below does nothing.
    if (isPlainHost(ip)) {
        _strWCIP = ip;
        _data->wcIP = ip;
        // The id goes into the query: encoded, so it stays one value.
        const QString id = QString::fromLatin1(QUrl::toPercentEncoding(_data->domainID()));
        // The inner call fills in the id first. Being encoded, the id holds no "<", so it cannot
        // add a second "<systemip>" for the outer call to fill.
        _data->wcURL = StringUtil::searchAndReplace(
            StringUtil::searchAndReplace(MainData::URL_WC_AUDIO, QStringLiteral("<domainid>"), id),
            QStringLiteral("<systemip>"), ip);
    }
    // Automatic play on a silent account neither plays nor fetches. With automatic play off, the
    // sound may still be fetched in advance, so that a press on mcWC can play it without waiting.
    if (accountAutoPlayWC()) {
        if (!accountSilent())
            playWC(true);
    } else if (accountAutoGetWC()) {
        playWC(false);
    }
    enableButton(mcExpedite, false);
    // mcExpedite gives way to mcWC: from here on only the latter shows.
    showButton(mcExpedite, false);
    showButton(mcWC, true);
    enableButton(mcWC, true);
    if (!_data->isOutbound)
        enableButton(mcTransfer, true);
}

void CallBaseView::statusVM()
{
    statusIconUpdate(CallData::STATUS_VOICEMAIL);
    for (CallItemButView *b : {mcWC, mcDecline, mcVoicemail, mcQuickReply, mcExpedite, mcTransfer, mcMeetMe})
        enableButton(b, false);
    showButton(mcRecordStart, false);
    showButton(mcRecordStop, false);
    // Their buttons have just been disabled, so a panel still open must not stay behind. Panels
    // never made are null, which closeSection() accepts.
    closeSection(mcReplyView);
    closeSection(mcMeetMeView);
}

// Reached from a status record or straight from initializeComplete(). An incoming fax can still be
// hung up, an outbound one cannot.
void CallBaseView::statusFax()
{
    statusIconUpdate(CallData::STATUS_FAX);
    for (CallItemButView *b : {mcHold, mcResume, mcRecordStart, mcRecordStop})
        showButton(b, false);
    for (CallItemButView *b :
         {mcVoicemail, mcDecline, mcExpedite, mcQuickReply, mcWC, mcMeetMe, mcTransfer, mcViewInfo})
        enableButton(b, false);
    if (_data->isOutbound)
        enableButton(mcHangup, false);
}

void CallBaseView::statusConnect()
{
    statusIconUpdate(CallData::STATUS_CONNECTED);
    for (CallItemButView *b : {mcWC, mcDecline, mcExpedite})
        showButton(b, false);
    // Hidden since statusStart() and disabled since setupItem(), so hold needs both calls.
    showButton(mcHold, true);
    enableButton(mcHold, true);
    showButton(mcRecordStart, true);
    enableButton(mcVoicemail, false);
    enableButton(mcQuickReply, false);
    if (!_data->isOutbound)
        enableButton(mcTransfer, true);
    closeSection(mcReplyView);
    // The hook for derived cards comes after the common changes, so an override sees the connected
    // state.
    callStatusConnect();
}

void CallBaseView::statusHoldOn()
{
    // Kept for statusRecStop(), which needs to know what to fall back to.
    _bolHolding = true;
    statusIconUpdate(CallData::STATUS_HOLD);
    showButton(mcHold, false);
    showButton(mcResume, true);
    // Recording cannot be started while the call is held; statusHoldOff() allows it again.
    enableButton(mcRecordStart, false);
}

void CallBaseView::statusHoldOff()
{
    _bolHolding = false;
    // Holding and recording overlap: after record start, hold on and hold off the card reads
    // RECORDING again, not CONNECTED.
    statusIconUpdate(_bolRecording ? CallData::STATUS_RECORD : CallData::STATUS_CONNECTED);
    showButton(mcHold, true);
    showButton(mcResume, false);
    enableButton(mcRecordStart, true);
}

void CallBaseView::statusRecStart()
{
    _bolRecording = true;
    statusIconUpdate(CallData::STATUS_RECORD);
    showButton(mcRecordStart, false);
    showButton(mcRecordStop, true);
}

void CallBaseView::statusRecStop()
{
    _bolRecording = false;
    // The counterpart: after record start, hold on and record stop the card reads ON HOLD.
    statusIconUpdate(_bolHolding ? CallData::STATUS_HOLD : CallData::STATUS_CONNECTED);
    showButton(mcRecordStart, true);
    showButton(mcRecordStop, false);
}

void CallBaseView::statusIconUpdate(const QString &word)
{
    // An unknown word is stored but leaves the former label standing.
    _strStatus = word;
    if (word == CallData::STATUS_CALL)
        _strStatusLabel = QStringLiteral("CALLING");
    else if (word == CallData::STATUS_SEARCH)
        _strStatusLabel = QStringLiteral("LOCATING");
    else if (word == CallData::STATUS_VOICEMAIL)
        _strStatusLabel = QStringLiteral("VOICEMAIL");
    else if (word == CallData::STATUS_CONNECTED)
        _strStatusLabel = QStringLiteral("CONNECTED");
    else if (word == CallData::STATUS_HOLD)
        _strStatusLabel = QStringLiteral("ON HOLD");
    else if (word == CallData::STATUS_RECORD)
        _strStatusLabel = QStringLiteral("RECORDING");
    else if (word == CallData::STATUS_FAX)
        _strStatusLabel =
            _data && _data->isOutbound ? QStringLiteral("OUTBOUND FAX") : QStringLiteral("INCOMING FAX");
}

// Empty on purpose: derived cards show here whom the call was connected to.
void CallBaseView::callStatusConnect() {}

void CallBaseView::callStatusMeetMe()
{
    // A symbol without the overlay shows nothing for a meet-me call.
    if (!mcWait)
        return;
    mcWait->setAlpha(1);
    mcWait->setVisible(true);
}

// --- clock

void CallBaseView::tick()
{
    if (!_data)
        return;
    // Added before the display is updated, so the shown time includes this tick.
    ++_data->length;
    updateTimer();
    // The length starts at 1, so the beat keeps its own count.
    if (++_numBeat >= BEAT_TICKS) {
        // Starting over gives one beat for every BEAT_TICKS ticks. If that were 30, beats would
        // fall on ticks 30 and 60, when the length reads 31 and 61.
        _numBeat = 0;
        MainDispatcher::dispatchEvent(CTIEvent(CTIEvent::BEAT, this,
                                               {{QStringLiteral("action"), QStringLiteral("CTIBEAT")},
                                                {QStringLiteral("data"), QVariant::fromValue(_data)}}));
    }
}

// Derived cards draw formattedTime() here; it runs once from setupItem() and then on each tick.
void CallBaseView::updateTimer() {}

QString CallBaseView::formattedTime() const
{
    return FormatUtil::formatTimer(_data ? _data->length : 0);
}

bool CallBaseView::isClockRunning() const
{
    // clear() destroys the clock, hence the test for null.
    return _clock && _clock->isActive();
}

// --- presses and commands

void CallBaseView::buttonPress(CallItemButView *button)
{
    // With null ruled out, a press cannot match the member of a button that the symbol lacks.
    if (!button || !_data || _bolCleared)
        return;
    if (button == mcMeetMe)
        openSection(meetMeView());
    else if (button == mcQuickReply)
        openSection(replyView());
    else if (button == mcTransfer)
        openTransfer();
    else if (button == mcRecordStart)
        sendCTIAction(QStringLiteral("RECON"));
    else if (button == mcRecordStop)
        sendCTIAction(QStringLiteral("RECOFF"));
    else if (button == mcExpedite)
        sendCTIAction(QStringLiteral("VIP"));
    else if (button == mcHangup || button == mcWaitHangup)
        sendCTIAction(QStringLiteral("HANGUP"));
    else if (button == mcVoicemail)
        sendCTIAction(QStringLiteral("VOICEMAIL"));
    else if (button == mcDecline)
        sendCTIAction(QStringLiteral("REJECT"));
    else if (button == mcHold)
        sendCTIAction(QStringLiteral("HOLDON"));
    else if (button == mcResume)
        sendCTIAction(QStringLiteral("HOLDOFF"));
    else if (button == mcWC)
        playWC(true);
    // VIEW INFO has no action.
}

// Hands the command and the call to whoever listens. It changes no button itself: the card follows
// when callStatus() receives the matching record.
void CallBaseView::sendCTIAction(const QString &action)
{
    MainDispatcher::dispatchEvent(
        CTIEvent(CTIEvent::ACTION, this,
                 {{QStringLiteral("action"), action}, {QStringLiteral("data"), QVariant::fromValue(_data)}}));
}

// --- panels

void CallBaseView::openTransfer()
{
    // The panel is made before the options are asked for, because the answer opens mcTransferView
    // directly.
    if (!transferView())
        return;
    // Set before the dispatch, since the answer arrives inside it and is ignored while the flag is
    // off.
    _bolWaitingOptions = true;
    MainDispatcher::addEventListener(MainEvent::TRANSFER_OPTIONS_RESPONSE, this,
                                     &CallBaseView::_onTransferOptionsResponse);
    MainDispatcher::dispatchEvent(MainEvent(MainEvent::TRANSFER_OPTIONS_REQUEST, this));
    // The answer comes inside the dispatch; without one, stop waiting all the same.
    if (_bolWaitingOptions) {
        _bolWaitingOptions = false;
        MainDispatcher::removeEventListener(MainEvent::TRANSFER_OPTIONS_RESPONSE, this,
                                            &CallBaseView::_onTransferOptionsResponse);
    }
}

void CallBaseView::_onTransferOptionsResponse(const BasicEvent &event)
{
    // Ignores an answer this card is not waiting for, such as a second one to the same request.
    if (!_bolWaitingOptions)
        return;
    _bolWaitingOptions = false;
    MainDispatcher::removeEventListener(MainEvent::TRANSFER_OPTIONS_RESPONSE, this,
                                        &CallBaseView::_onTransferOptionsResponse);
    // An event without options gives an empty list, and the panel opens all the same.
    openSection(mcTransferView, event.detail(QStringLiteral("options")).toList());
}

void CallBaseView::openSection(CallSectionView *section, const QVariantList &list)
{
    // Tests for null because the accessors may have no panel to give.
    if (section && !_bolCleared)
        section->intro(list);
}

void CallBaseView::closeSection(CallSectionView *section)
{
    if (section)
        section->outro();
}

void CallBaseView::sectionAction(CallSectionView *section, const QString &command)
{
    // A panel that reports after the card was cleared sends no command.
    if (_bolCleared)
        return;
    sendCTIAction(command);
    closeSection(section);
}

bool CallBaseView::isAnySectionShowing() const
{
    // A panel not made yet counts as not showing.
    return (mcTransferView && mcTransferView->isShowing()) || (mcReplyView && mcReplyView->isShowing()) ||
           (mcMeetMeView && mcMeetMeView->isShowing());
}

// --- ringtone

void CallBaseView::ringtoneStart()
{
    // An outbound call does not ring, and neither does a silent account or the general silence.
    if (MainData::CALLS_SILENCE || accountSilent() || _data->isOutbound)
        return;
    // The sound may arrive after the card is gone; the guarded pointer then reads null and the
    // sound is dropped.
    QPointer<CallBaseView> self(this);
    const auto ready = [self](const SmartSoundPtr &sound) {
        if (self)
            self->takeRingtone(sound);
    };
    // A ringtone set for this call goes before the account's own.
    if (!_data->customRingtone.isEmpty())
        AssetModel::getInstance().getSound(_data->customRingtone, false, false, _data->wcID, ready);
    else
        AssetModel::getInstance().getSound(accountRingtone(), false, false, QString(), ready);
}

// The cached sound is shared by every card with that ringtone; each card plays its own copy of it, so one
// call's stop never silences another call that is still ringing. The copies share one player per tone.
void CallBaseView::takeRingtone(const std::shared_ptr<SmartSound> &shared)
{
    // The first sound taken wins; a later one, or one that arrives after clear(), is ignored.
    if (!shared || _bolCleared || _ringtone)
        return;
    const QUrl url(shared->url());
    // QUrl gives the scheme in lower case, so the spelling in the address does not matter.
    const bool web = url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
    if (!shared->rawData().isEmpty()) {
        // Its own playback, on the one player of that tone shared by every card ringing it.
        _ringtone = shared->sharedCopy();
    } else if (!shared->url().isEmpty() && !web) {
        // A file or resource: this card reads it itself.
        _ringtone = std::make_shared<SmartSound>(shared->url(), shared->path(), false, false);
        _ringtone->start();
    } else if (web && !shared->isFailed()) {
        // Still downloading: this card's copy starts once the bytes are there.
        std::weak_ptr<SmartSound> weak = shared;
        // Only a weak pointer is captured: a strong one in the sound's own connection would keep
        // the sound alive. With the card as context, the connection ends with the card.
        connect(shared.get(), &SmartSound::loaded, this, [this, weak] {
            if (auto s = weak.lock()) {
                // Disconnected first, so that a further signal does not run this again. The
                // repeated call then finds the bytes and takes the first branch.
                disconnect(s.get(), &SmartSound::loaded, this, nullptr);
                takeRingtone(s);
            }
        });
        return;
    } else {
        // A failed download or a sound without bytes and address leaves the card silent.
        return;
    }
    _ringtone->stop();
    _ringtone->play();
}

void CallBaseView::ringtoneStop()
{
    // The stopped sound stays in _ringtone, so takeRingtone() accepts no other after it.
    if (_ringtone)
        _ringtone->stop();
}

// --- who's calling

void CallBaseView::playWC(bool play)
{
    // Nothing can be fetched until statusCalling() has received a usable host.
    if (_strWCIP.isEmpty() || !_data)
        return;
    // Already fetched: a wish to play starts it over, a mere fetch has nothing left to do.
    if (_wcSound) {
        if (play) {
            _wcSound->stop();
            _wcSound->play();
        }
        return;
    }
    // Wishes add up while the sound is on its way: a fetch followed by a press makes one request,
    // and the sound plays on arrival.
    _bolWCPlayWanted = _bolWCPlayWanted || play;
    if (_bolWCRequested)
        return;
    // Set before the request, because an answer given inside the call would reset it in takeWC().
    _bolWCRequested = true;
    QPointer<CallBaseView> self(this);
    AssetModel::getInstance().getSound(_data->wcURL, false, false, _data->domainID(),
                                       [self](const SmartSoundPtr &sound) {
                                           if (self)
                                               self->takeWC(sound, self->_bolWCPlayWanted);
                                       });
}

void CallBaseView::takeWC(const std::shared_ptr<SmartSound> &shared, bool play)
{
    // Reset even when no sound came, so that a later press can ask again; the wish to play is then
    // kept for that attempt.
    _bolWCRequested = false;
    if (!shared)
        return;
    _wcSound = shared;
    _bolWCPlayWanted = false;
    // This sound is used as it came, without a copy, so one that is already playing is not started
    // again.
    if (play && !_wcSound->isPlaying())
        _wcSound->play();
}

// --- end

void CallBaseView::clear()
{
    // clear() can come from the host, from a derived class and from the destructors; only the
    // first call does the work.
    if (_bolCleared)
        return;
    _bolCleared = true;
    // A card the host has not taken off the stage yet neither follows nor raises on a new press.
    stopDrag();
    setDraggable(false);
    setRaiseOnPress(false);
    // Cleared in the middle of an options request: the listener must go, as the card may be
    // deleted next.
    if (_bolWaitingOptions) {
        _bolWaitingOptions = false;
        MainDispatcher::removeEventListener(MainEvent::TRANSFER_OPTIONS_RESPONSE, this,
                                            &CallBaseView::_onTransferOptionsResponse);
    }
    // The casts give the three panels one common type for the list; panels never made are null and
    // skipped.
    for (CallSectionView *s : {static_cast<CallSectionView *>(mcTransferView.data()),
                               static_cast<CallSectionView *>(mcReplyView.data()),
                               static_cast<CallSectionView *>(mcMeetMeView.data())})
        if (s)
            s->clear();
    for (CallItemButView *b : buttons())
        if (b)
            b->clear();
    ringtoneStop();
    // Ends the ticks, so neither the length nor the beat goes on for a cleared card.
    _clock.reset();
    // A card that never got a call was not counted and must not lower the number.
    if (_bolCounted) {
        _bolCounted = false;
        --MainData::ACTIVE_CALLS;
    }
}
