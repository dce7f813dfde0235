#pragma once
// The logic of one live call's card, shared by the mobile and the desktop card: the thirteen buttons kept in
// step with the call's status, the commands they send, the one-second call clock with its beat, the
// ringtone, the caller's recorded name ("Who's Calling") and the three action panels.
//
// A subclass supplies the artwork: its initialize() calls the base part first, finds its parts, calls
// setupItem() with the clip holding the buttons and the clip holding the panels, shows the labels and
// calls initializeComplete() last. Parts found by name in the buttons clip: mcMeetMe, mcViewInfo,
// mcQuickReply, mcRecordStart, mcRecordStop, mcExpedite, mcTransfer, mcHangup, mcVoicemail, mcDecline,
// mcHold, mcResume, mcWC (each a placed "CallItemBut"); in the panels clip: mcWait (the Meet-Me waiting
// overlay with its own placed "CallItemBut" mcHangup) and optionally mcTransferView, mcReplyView and
// mcMeetMeView (placed "CallTransferView", "CallReplyView", "CallMeetMeView"). A panel the clip does not hold
// is made from its symbol and put there the first time it opens (until then its member is null).
// CallCardSymbols::placeCardParts() draws the buttons and mcWait into a clip in the card's standard layout.
//
// The card floats on the mobile surface, so it carries MobileItemView's place bookkeeping and drag (kind
// "call"); a desktop card simply never moves. A card without an account (its number matches no stored
// account) reads the account defaults: no nickname, the built-in ringtone, silent off, the recorded name
// fetched and played.

#include "view/main/mobile/MobileItemView.h"

#include <QList>
#include <QPointer>
#include <QVariantMap>

#include <memory>

class AccountData;
class CallData;
class CallItemButView;
class CallMeetMeView;
class CallReplyView;
class CallSectionView;
class CallTransferView;
class ClockTimer;
class SmartSound;
class BasicEvent;

class CallBaseView : public MobileItemView {
    Q_OBJECT
public:
    static constexpr qint64 TICK_MS = 1000;
    static constexpr int BEAT_TICKS = 60;

    explicit CallBaseView(const QString &name = {}, DisplayNode *parent = nullptr);
    ~CallBaseView() override;

    // Stores the four values and counts the card into ACTIVE_CALLS. Subclasses call this first (see above).
    virtual void initialize(const std::shared_ptr<CallData> &call,
                            const std::shared_ptr<AccountData> &account, bool solo, bool big = true);
    // One status record of this call: stored as the call's curStatus, then handled by its status word.
    void callStatus(const QVariantMap &record);
    // Stops this card's ringtone; other cards' ringing goes on.
    void ringtoneStop();
    // Plays the recorded name (play false: only fetches it); nothing while no audio server is known.
    void playWC(bool play = true);
    bool isAnySectionShowing() const;
    bool isBig() const { return _bolBig; }
    virtual void setIsBig(bool big) { _bolBig = big; }
    // The call ended: buttons disabled, panels cleared, ringtone and clock stopped, ACTIVE_CALLS lowered;
    // once. The recorded name plays to its end.
    virtual void clear();

    const std::shared_ptr<CallData> &data() const { return _data; }
    const std::shared_ptr<AccountData> &account() const { return _account; }
    bool isSolo() const { return _bolSolo; }
    QString formattedTime() const;
    // The current status word (CallData::STATUS_*), empty before the first state.
    const QString &statusWord() const { return _strStatus; }
    const QString &statusLabel() const { return _strStatusLabel; }
    const QString &displayLabelCaller() const { return _strLabelCaller; }
    const QString &displayLabelAccount() const { return _strLabelAccount; }
    bool isHolding() const { return _bolHolding; }
    bool isRecording() const { return _bolRecording; }
    const QString &wcIP() const { return _strWCIP; }
    // This card's own playback of its ringtone and of the recorded name (null until handed over).
    SmartSound *ringtone() const { return _ringtone.get(); }
    SmartSound *wcSound() const { return _wcSound.get(); }
    bool isClockRunning() const;

    // The thirteen buttons in binding order (the table order), then the overlay's HANGUP.
    QList<CallItemButView *> buttons() const;

    // Parts, found by setupItem().
    QPointer<CallItemButView> mcMeetMe, mcViewInfo, mcQuickReply, mcRecordStart, mcRecordStop, mcExpedite,
        mcTransfer, mcHangup, mcVoicemail, mcDecline, mcHold, mcResume, mcWC;
    QPointer<DisplayNode> mcWait;
    QPointer<CallItemButView> mcWaitHangup; // the overlay's mcHangup
    QPointer<CallTransferView> mcTransferView;
    QPointer<CallReplyView> mcReplyView;
    QPointer<CallMeetMeView> mcMeetMeView;

protected:
    void setupItem(DisplayNode *buttonsClip, DisplayNode *panelsClip);
    // The first state: the waiting overlay (Meet-Me), the FAX handling (outbound fax) or START and the ring.
    void initializeComplete();

    // Hooks; overrides call the base part first.
    virtual void updateTimer();
    virtual void callStatusConnect();
    virtual void callStatusMeetMe();
    virtual void statusIconUpdate(const QString &word);

    // The one press handler of every button.
    void buttonPress(CallItemButView *button);
    void sendCTIAction(const QString &action);

private:
    void tick();
    void statusStart();
    void statusCalling();
    void statusVM();
    void statusFax();
    void statusConnect();
    void statusHoldOn();
    void statusHoldOff();
    void statusRecStart();
    void statusRecStop();
    void ringtoneStart();
    void takeRingtone(const std::shared_ptr<SmartSound> &shared);
    void takeWC(const std::shared_ptr<SmartSound> &shared, bool play);
    void initializeTransferView();
    void initializeReplyView();
    void initializeMeetMeView();
    void placePanel(CallSectionView *panel, const QString &name);
    // The panel, made on first use.
    CallTransferView *transferView();
    CallReplyView *replyView();
    CallMeetMeView *meetMeView();
    void openTransfer();
    void _onTransferOptionsResponse(const BasicEvent &event);
    void openSection(CallSectionView *section, const QVariantList &list = {});
    void closeSection(CallSectionView *section);
    void sectionAction(CallSectionView *section, const QString &command);
    QString accountNickname() const;
    QString accountRingtone() const;
    bool accountSilent() const;
    bool accountAutoGetWC() const;
    bool accountAutoPlayWC() const;

    std::shared_ptr<CallData> _data;
    std::shared_ptr<AccountData> _account;
    bool _bolSolo = false;
    bool _bolBig = true;
    bool _bolCounted = false;
    bool _bolCleared = false;
    bool _bolHolding = false;
    bool _bolRecording = false;
    bool _bolWaitingOptions = false;
    QPointer<DisplayNode> _panelsClip;
    std::unique_ptr<ClockTimer> _clock;
    int _numBeat = 0;
    QString _strStatus;
    QString _strStatusLabel;
    QString _strLabelCaller;
    QString _strLabelAccount;
    QString _strWCIP;
    std::shared_ptr<SmartSound> _ringtone;
    std::shared_ptr<SmartSound> _wcSound;
    bool _bolWCRequested = false;
    bool _bolWCPlayWanted = false;
};
