/*
 * Gives call-card tests two ways to get a TestCallCard: CallCardFixture puts one directly on its
 * own stage, while CardSurface creates, feeds and deletes cards as a controller asks. Status
 * records enter through callStatus; the card's hook overrides run the base logic and then note
 * words, times and counts for the test to read. SoundDesk listens on the shared MainDispatcher and
 * answers sound requests with in-memory sounds, by callback and by event. Since the dispatcher,
 * the asset model and MainData are shared by the whole process, the fixture resets the model
 * around each test and the desk removes its listener when destroyed.
 */
#pragma once
// A plain card on the card logic for the tests: the standard body (CallCardSymbols) in one clip, and a
// record of the hooks the logic runs. CardSurface puts these cards on a stage for the controller, so a
// test runs a call from the server's packets to the card and the card's commands back to the server.

#include "assets/style/CallCardStyle.h"
#include "assets/symbols/CallCardSymbols.h"
#include "data/AccountData.h"
#include "data/CallData.h"
#include "data/MainData.h"
#include "dispatcher/MainDispatcher.h"
#include "event/MainEvent.h"
#include "model/AssetModel.h"
#include "platform/display/Stage.h"
#include "support/DisplayFixture.h"
#include "support/FakeAudioPlayer.h"
#include "view/call/CallBaseView.h"
#include "view/call/CallItemButView.h"
#include "view/widget/ItemClasses.h"
#include "view/widget/MP3Sound.h"
#include "view/widget/SmartSound.h"
#include "window/IMobileSurface.h"

#include <QMap>
#include <QStringList>

class TestCallCard : public CallBaseView {
public:
    // The parts are placed here and not in initialize, so button() can find them as soon as the
    // card exists.
    TestCallCard() : CallBaseView(QStringLiteral("TestCallCard"))
    {
        const CallCardStyle &st = callCardStyle();
        inside = new DisplayNode(QStringLiteral("mcInside"), this);
        Graphics &g = inside->graphics();
        g.beginFill(Style::Slate800);
        g.drawRoundRect(0, 0, st.width, st.height, 2 * Style::RadiusCard);
        g.endFill();
        CallCardSymbols::placeCardParts(inside);
        setCurWidth(st.width);
        setCurHeight(st.height);
        setDraggable(false);
    }

    void initialize(const std::shared_ptr<CallData> &call, const std::shared_ptr<AccountData> &account,
                    bool solo, bool big = true) override
    {
        // The base gets the call and account before the parts are set up, and initializeComplete
        // comes last. The one clip is passed twice because this card has no separate inner clip.
        CallBaseView::initialize(call, account, solo, big);
        setupItem(inside, inside);
        initializeComplete();
    }

    // The button of that part name.
    CallItemButView *button(const QString &name) const
    {
        // Null both when no child has that name and when the child is not a CallItemButView, so a
        // test should check the result before using it.
        return qobject_cast<CallItemButView *>(inside->childByName(name));
    }

    DisplayNode *inside = nullptr;
    QStringList words; // every statusIconUpdate
    QStringList times; // every updateTimer, as shown
    int connects = 0;  // callStatusConnect
    int meetMeWaits = 0;

protected:
    void updateTimer() override
    {
        CallBaseView::updateTimer();
        // Read after the base has run, so the list holds the text of the tick just handled and not
        // the one before.
        times.append(formattedTime());
    }
    void callStatusConnect() override
    {
        CallBaseView::callStatusConnect();
        ++connects;
    }
    void callStatusMeetMe() override
    {
        CallBaseView::callStatusMeetMe();
        ++meetMeWaits;
    }
    void statusIconUpdate(const QString &word) override
    {
        CallBaseView::statusIconUpdate(word);
        words.append(word);
    }
};

// The thirteen part names in binding order.
inline const QStringList &cardButtonNames()
{
    static const QStringList names = {"mcMeetMe",     "mcViewInfo", "mcQuickReply", "mcRecordStart",
                                      "mcRecordStop", "mcExpedite", "mcTransfer",   "mcHangup",
                                      "mcVoicemail",  "mcDecline",  "mcHold",       "mcResume",
                                      "mcWC"};
    return names;
}

// Answers the sound requests of the asset model as the core does, with sounds from memory (tests without
// the controller): every request is recorded; a failing address gets a failed sound.
class SoundDesk {
public:
    struct Request {
        QString url;
        QString wcID;
        bool playOnLoad;
        bool playOnLoadComp;
    };

    // The listener captures this and is registered under _owner, which lets the destructor remove
    // it without keeping a handle. A desk that died with it still registered would be called
    // through a dangling pointer.
    SoundDesk()
    {
        MainDispatcher::addEventListener(MainEvent::GET_SOUND_REQUEST, &_owner, [this](const BasicEvent &e) {
            Request r{e.detail("url").toString(), e.detail("wcID").toString(),
                      e.detail("playOnLoad").toBool(), e.detail("playOnLoadComp").toBool()};
            requests.append(r);
            // A held request is still recorded in requests; only its answer waits, so a test can
            // look at the state between request and sound.
            if (holdAnswers) {
                held.append(e.details());
                return;
            }
            answer(e.details());
        });
    }
    ~SoundDesk() { MainDispatcher::removeEventListeners(&_owner); }

    // Makes a new sound on every call, even for an address answered before, and sounds keeps the
    // latest one. It is stored before anyone is told, so code run by the callback or the event
    // already finds it there.
    void answer(const QVariantMap &details)
    {
        const QString url = details.value("url").toString();
        auto sound =
            std::make_shared<SmartSound>(QString(), QString(), false, false,
                                         std::make_shared<MP3Sound>(QByteArray("ID3-") + url.toUtf8()));
        sounds.insert(url, sound);
        // A request without a callback yields an empty function, which is skipped; the response
        // event below goes out either way.
        if (auto complete = details.value("complete").value<SoundReady>())
            complete(sound);
        MainDispatcher::dispatchEvent(
            MainEvent(MainEvent::GET_SOUND_RESPONSE, nullptr,
                      {{"url", url}, {"sound", QVariant::fromValue(SmartSoundPtr(sound))}}));
    }
    void answerHeld()
    {
        // The list is copied and emptied first because an answer can set off new requests. With
        // holdAnswers still true these join held and wait for the next call, instead of changing
        // the list during the loop or being wiped by a later clear.
        const auto pending = held;
        held.clear();
        for (const auto &d : pending)
            answer(d);
    }

    QList<Request> requests;
    QMap<QString, SmartSoundPtr> sounds;
    // Setting this back to false affects new requests only; those already in held stay there until
    // answerHeld runs.
    bool holdAnswers = false;
    QList<QVariantMap> held;

private:
    QObject _owner;
};

// The mobile surface reduced to the call cards: what the controller needs to run calls onto TestCallCards.
class CardSurface : public IMobileSurface {
public:
    explicit CardSurface(Stage *stage) : _stage(stage) {}

    void init(DeleteCallFn) override {}
    void intro(const QVariantMap &) override {}
    // Cards are staggered by the number present: the first stands at 20,20 and the third at
    // 100,100. The id must not be in use, since the map keeps one card per id and an insert would
    // replace the pointer to the earlier one.
    void addCall(const std::shared_ptr<CallData> &call, const std::shared_ptr<AccountData> &account) override
    {
        auto *card = new TestCallCard;
        _stage->root()->addChild(card);
        card->setPos(20 + 40 * _cards.size(), 20 + 40 * _cards.size());
        card->initialize(call, account, true);
        _cards.insert(call->ID(), card);
    }
    std::shared_ptr<CallData> deleteCall(const QString &id) override
    {
        // Taking the card out of the map first means a status record sent during its teardown no
        // longer finds it. An unknown id gives null.
        TestCallCard *card = _cards.take(id);
        if (!card)
            return nullptr;
        // The shared pointer is fetched before the delete, so the call outlives its card and can
        // be handed back.
        auto call = card->data();
        card->clear();
        delete card;
        return call;
    }
    void callStatus(const QVariantMap &record) override
    {
        // A record for an id without a card is dropped, as the map then returns a null pointer.
        if (TestCallCard *card = _cards.value(record.value("messagingRefNum").toString()))
            card->callStatus(record);
    }
    void conferenceStatus(const QVariantMap &, const std::shared_ptr<AccountData> &) override {}
    void endConferenceItem(const QVariantMap &) override {}
    void deleteConfItemID(const QString &) override {}
    void resetConfData() override {}
    void reactivateHiddenCalls() override {}
    void addMessageWindow(const std::shared_ptr<IMsgWindow> &) override {}
    void removeMessageWindow(const std::shared_ptr<IMsgWindow> &) override {}
    // Builds a new map on each call, so a caller may delete calls while walking through the
    // result.
    QMap<QString, std::shared_ptr<CallData>> calls() const override
    {
        QMap<QString, std::shared_ptr<CallData>> out;
        for (auto it = _cards.cbegin(); it != _cards.cend(); ++it)
            out.insert(it.key(), it.value()->data());
        return out;
    }
    QStringList confs() const override { return {}; }
    // Returned by reference, so what the caller writes has to persist in a member between calls.
    QMap<QString, QVariantMap> &pendingConfMembers() override { return _pending; }
    QList<std::shared_ptr<ConferenceGroupItemData>> allConfMembers() const override { return {}; }

    TestCallCard *card(const QString &id) const { return _cards.value(id); }

private:
    Stage *_stage;
    QMap<QString, TestCallCard *> _cards;
    QMap<QString, QVariantMap> _pending;
};

// A card on the fixture's stage with a fake audio channel and a sound desk answering the sound requests.
class CallCardFixture : public DisplayFixture {
public:
    enum class Kind { Inbound, Outbound, OutboundFax, MeetMe };

protected:
    // The desk comes last and hears only requests made from then on; anything asked for during the
    // model's initialize is not in its record.
    void SetUp() override
    {
        DisplayFixture::SetUp();
        ItemClasses::registerAll();
        AssetModel::getInstance().reset();
        AssetModel::getInstance().initialize();
        MainData::URL_WC_AUDIO =
            QStringLiteral("http://audio.test/ctigetremoterec2.phtml?GetFile=<domainid>&ip="
                           "<systemip>&outrate=11025&outbits=w&outtype=mp3");
        desk = std::make_unique<SoundDesk>();
    }
    // Undone in reverse order: the desk stops listening before the model is reset.
    void TearDown() override
    {
        desk.reset();
        AssetModel::getInstance().reset();
        DisplayFixture::TearDown();
    }

    // The reference also feeds the domain and person fields: "7002" gives "dom7002" and "p7002".
    // Two calls in one test need different references, or they share an id. OutboundFax sets the
    // first two flags, MeetMe only the third and Inbound none.
    static std::shared_ptr<CallData> makeCall(Kind kind, const QString &ref = QStringLiteral("7001"))
    {
        return std::make_shared<CallData>(QVariantMap{{"messagingRefNum", ref},
                                                      {"number", "5551234"},
                                                      {"contactInfo", "Ada"},
                                                      {"domainID", "dom" + ref},
                                                      {"system", "3"},
                                                      {"pID", "p" + ref}},
                                          kind == Kind::Outbound || kind == Kind::OutboundFax,
                                          kind == Kind::OutboundFax, kind == Kind::MeetMe);
    }
    // Given fields replace defaults of the same key and the rest stay: passing only a nickname
    // keeps username "1001".
    static std::shared_ptr<AccountData> makeAccount(QVariantMap fields = {})
    {
        QVariantMap record{{"nickname", "Office"}, {"username", "1001"}, {"ringtone", "DEFAULT"}};
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            record.insert(it.key(), it.value());
        return std::make_shared<AccountData>(std::make_shared<QVariantMap>(record), 0, [] {});
    }
    // Each card is shifted by 30 from the one before, so the second stands at 70,70. The card
    // joins the stage before initialize and is listed in cards in order of creation.
    TestCallCard *addCard(const std::shared_ptr<CallData> &call, const std::shared_ptr<AccountData> &account)
    {
        auto *card = new TestCallCard;
        root()->addChild(card);
        card->setPos(40 + 30 * cards.size(), 40 + 30 * cards.size());
        card->initialize(call, account, true);
        cards.append(card);
        return card;
    }
    TestCallCard *addCard(Kind kind = Kind::Inbound) { return addCard(makeCall(kind), makeAccount()); }

    // An empty extra1 is left out altogether, so the card sees a record without that key and not
    // one with an empty value.
    static QVariantMap status(const std::shared_ptr<CallData> &call, const QString &word,
                              const QString &extra1 = {})
    {
        QVariantMap r{{"type", "STATUS"}, {"messagingRefNum", call->ID()}, {"status", word}};
        if (!extra1.isEmpty())
            r.insert("extra1", extra1);
        return r;
    }
    // Goes straight to the card without the dispatcher, always with the id of the card's own call.
    static void give(TestCallCard *card, const QString &word, const QString &extra1 = {})
    {
        card->callStatus(status(card->data(), word, extra1));
    }

    // As a member it is constructed before SetUp and destroyed after TearDown, so it is in place
    // for the whole test.
    FakeAudioPlayer::Install fakeAudio;
    std::unique_ptr<SoundDesk> desk;
    QList<TestCallCard *> cards;
};
