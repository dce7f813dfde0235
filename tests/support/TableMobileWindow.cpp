/*
 * Keeps calls, conference panels and message windows as table entries and updates them from the
 * records passed in. A call's card lives from addCall to deleteCall, and its own timer drives the
 * call's length and the beat event. A conference record finds or makes the panel for its key; a
 * member joins when its reference number is in the pending table, and the panel closes when its
 * last member ends. MainData::ACTIVE_CALLS is shared with the rest of the program, so adding and
 * removing cards must keep it in step.
 */
#include "support/TableMobileWindow.h"

#include "data/AccountData.h"
#include "data/CallData.h"
#include "data/ConferenceGroupItemData.h"
#include "data/MainData.h"
#include "dispatcher/MainDispatcher.h"
#include "event/CTIEvent.h"
#include "platform/time/Clock.h"
#include "util/ParseUtil.h"
#include "util/SmartURLLoader.h"

#include <algorithm>

namespace {
constexpr qint64 TICK_MS = 1000;
// Counted in ticks: 60 ticks of 1000 ms make one beat a minute for each card.
constexpr int BEAT_TICKS = 60;

QString field(const QVariantMap &record, const char *name)
{
    return record.value(QLatin1String(name)).toString();
}
} // namespace

// Defined here because the header merely declares ClockTimer, and destroying the unique_ptr needs
// the complete type.
TableMobileWindow::CallCard::~CallCard() = default;

TableMobileWindow::TableMobileWindow(QObject *parent) : QObject(parent) {}

TableMobileWindow::~TableMobileWindow()
{
    // The cards go with the surface; each takes itself out of the live-call count as a cleared card does.
    MainData::ACTIVE_CALLS -= static_cast<int>(_arrCalls.size());
    _arrCalls.clear();
}

void TableMobileWindow::init(DeleteCallFn deleteCall)
{
    _funcDeleteCall = std::move(deleteCall);
}

void TableMobileWindow::intro(const QVariantMap &activation)
{
    _objActivation = activation;
}

void TableMobileWindow::addCall(const std::shared_ptr<CallData> &call,
                                const std::shared_ptr<AccountData> &account)
{
    if (!call)
        return;
    auto card = std::make_unique<CallCard>();
    card->data = call;
    card->account = account;
    card->clock = std::make_unique<ClockTimer>();
    // The length starts at 1, so after three ticks it reads 4.
    call->length = 1;
    ++MainData::ACTIVE_CALLS;
    // The timer's callback holds this plain pointer. The card sits on the heap, so its address
    // stays the same when the unique_ptr moves into the vector or the vector grows.
    CallCard *raw = card.get();
    card->clock->startRepeating(TICK_MS, [this, raw] { _tick(raw); });
    _arrCalls.push_back(std::move(card));
}

void TableMobileWindow::_tick(CallCard *card)
{
    ++card->data->length;
    // The card's own beat: one every 60 ticks. The length starts at 1, so it cannot be the counter.
    if (++card->beatCount >= BEAT_TICKS) {
        // Starting again from zero spaces the beats evenly: the first goes out when the length
        // reaches 61, the next at 121.
        card->beatCount = 0;
        MainDispatcher::dispatchEvent(CTIEvent(CTIEvent::BEAT, this,
                                               {{QStringLiteral("action"), QStringLiteral("CTIBEAT")},
                                                {QStringLiteral("data"), QVariant::fromValue(card->data)}}));
    }
}

// Hands the call back to the caller after its card is gone. An unknown ID returns null and leaves
// the live-call count alone, so a repeated delete doesn't lower it twice.
std::shared_ptr<CallData> TableMobileWindow::deleteCall(const QString &id)
{
    const auto it = std::find_if(_arrCalls.begin(), _arrCalls.end(),
                                 [&](const auto &card) { return card->data->ID() == id; });
    if (it == _arrCalls.end())
        return nullptr;
    // Taken before the erase, which destroys the card and its reference to the call.
    std::shared_ptr<CallData> call = (*it)->data;
    (*it)->clock->stop();
    _arrCalls.erase(it);
    --MainData::ACTIVE_CALLS;
    return call;
}

// Gives the record to the first card whose call ID equals messagingRefNum; a record that matches
// no card is dropped.
void TableMobileWindow::callStatus(const QVariantMap &record)
{
    const QString id = field(record, "messagingRefNum");
    for (const auto &card : _arrCalls) {
        if (card->data->ID() != id)
            continue;
        card->data->curStatus = record;
        card->statuses.append(record);
        const QString audioServer = field(record, "extra1");
        // The audio address is set by a calling status that names a server in extra1; other
        // records leave wcIP and wcURL as they were.
        if (field(record, "status") == ParseUtil::CALL_STATUS_CALLING && !audioServer.isEmpty()) {
            card->data->wcIP = audioServer;
            card->data->wcURL = SmartURLLoader::fillTemplate(
                MainData::URL_WC_AUDIO, {{QStringLiteral("domainid"), card->data->domainID()},
                                         {QStringLiteral("systemip"), audioServer}});
        }
        return;
    }
}

// Two kinds of record arrive here. A Meet-Me status may turn a pending call into a panel member;
// any other status is logged on the panel and may change its record label. Either kind creates the
// panel if the key is new, and the nickname comes from the account given with that first record.
void TableMobileWindow::conferenceStatus(const QVariantMap &record,
                                         const std::shared_ptr<AccountData> &account)
{
    const QString key = field(record, "extra1");
    const QString status = field(record, "status");
    auto panel = _dictConfs.value(key);
    if (!panel) {
        panel = std::make_shared<ConfPanel>();
        panel->nickname = account ? account->nickname() : QString();
        _dictConfs.insert(key, panel);
    }
    if (status != ParseUtil::CALL_STATUS_MEETME_STATUS) {
        panel->statuses.append(record);
        // The label names the next action, so a started recording shows STOP.
        if (status == ParseUtil::CALL_STATUS_RECSTART)
            panel->recordLabel = QStringLiteral("STOP RECORDING");
        else if (status == ParseUtil::CALL_STATUS_RECSTOP)
            panel->recordLabel = QStringLiteral("START RECORDING");
        return;
    }
    const QString ref = field(record, "messagingRefNum");
    // The call's own card is given up through the callback before the pending check, so this
    // happens for a reference that isn't pending too.
    if (_funcDeleteCall)
        _funcDeleteCall(ref);
    // Nothing in this class fills the pending table; entries come in through the reference that
    // pendingConfMembers() returns.
    const auto pending = _dictPendingConfMembers.constFind(ref);
    if (pending == _dictPendingConfMembers.cend())
        return;
    if (!panel->isStarted) {
        panel->confID = key;
        panel->isStarted = true;
    }
    auto member = std::make_shared<ConferenceGroupItemData>(field(record, "extra2"), key, pending.value());
    // Counted before the append, so numbering starts at 0 within a type: with two members of that
    // type present, the new one gets 2.
    member->ID = static_cast<int>(std::count_if(panel->members.cbegin(), panel->members.cend(),
                                                [&](const auto &m) { return m->type == member->type; }));
    panel->members.append(member);
    // Both lists share the same object, which lets endConferenceItem find it here and remove it
    // from the panel by pointer.
    _arrAllConfMembers.append(member);
    // Removed last, because pending points into this table and its value is used to build the
    // member.
    _dictPendingConfMembers.remove(ref);
}

// Finds the member by the messagingRefNum kept in its start record, takes it out of both lists and
// closes a panel left empty. An unknown reference changes nothing.
void TableMobileWindow::endConferenceItem(const QVariantMap &record)
{
    const QString ref = field(record, "messagingRefNum");
    const auto it = std::find_if(_arrAllConfMembers.begin(), _arrAllConfMembers.end(), [&](const auto &m) {
        return m->objMeetMeStart.value(QStringLiteral("messagingRefNum")).toString() == ref;
    });
    if (it == _arrAllConfMembers.end())
        return;
    // A copy of the shared pointer, since the erase invalidates the iterator and confID is still
    // needed.
    const auto member = *it;
    _arrAllConfMembers.erase(it);
    const auto panel = _dictConfs.value(member->confID);
    if (!panel)
        return;
    panel->members.removeOne(member);
    if (panel->members.isEmpty())
        _closePanel(member->confID);
}

void TableMobileWindow::_closePanel(const QString &key)
{
    _dictConfs.remove(key);
}

void TableMobileWindow::deleteConfItemID(const QString &confID)
{
    _closePanel(confID);
}

// Panels stay in their table with their own member lists; just the overall list and the pending
// entries go.
void TableMobileWindow::resetConfData()
{
    _arrAllConfMembers.clear();
    _dictPendingConfMembers.clear();
}

void TableMobileWindow::reactivateHiddenCalls()
{
    for (const auto &card : _arrCalls)
        card->isShowing = true;
    // as_const keeps the loop from detaching the map; the flag still changes, as the panels are
    // reached through pointers.
    for (const auto &panel : std::as_const(_dictConfs))
        panel->isShowing = true;
}

// Changes the flag alone: the timer, the beats and the live-call count go on until deleteCall.
void TableMobileWindow::hideCall(const QString &id)
{
    for (const auto &card : _arrCalls) {
        if (card->data->ID() == id)
            card->isShowing = false;
    }
}

void TableMobileWindow::addMessageWindow(const std::shared_ptr<IMsgWindow> &window)
{
    // Null and already listed windows are ignored, so a single removeMessageWindow is enough for a
    // window added twice.
    if (!window || _arrMsgWindows.contains(window))
        return;
    _arrMsgWindows.append(window);
}

void TableMobileWindow::removeMessageWindow(const std::shared_ptr<IMsgWindow> &window)
{
    _arrMsgWindows.removeOne(window);
}

// The map sorts by call ID; callOrder() keeps the order of adding.
QMap<QString, std::shared_ptr<CallData>> TableMobileWindow::calls() const
{
    QMap<QString, std::shared_ptr<CallData>> table;
    for (const auto &card : _arrCalls)
        table.insert(card->data->ID(), card->data);
    return table;
}

std::shared_ptr<CallData> TableMobileWindow::call(const QString &id) const
{
    const CallCard *found = card(id);
    return found ? found->data : nullptr;
}

// Lists panels that haven't started as well, sorted by key.
QStringList TableMobileWindow::confs() const
{
    return _dictConfs.keys();
}

// The pointer is borrowed and holds until the card is deleted; null when no call has the ID.
const TableMobileWindow::CallCard *TableMobileWindow::card(const QString &id) const
{
    for (const auto &card : _arrCalls) {
        if (card->data->ID() == id)
            return card.get();
    }
    return nullptr;
}

const TableMobileWindow::ConfPanel *TableMobileWindow::panel(const QString &confID) const
{
    const auto it = _dictConfs.constFind(confID);
    return it == _dictConfs.cend() ? nullptr : it.value().get();
}

QStringList TableMobileWindow::callOrder() const
{
    QStringList ids;
    for (const auto &card : _arrCalls)
        ids.append(card->data->ID());
    return ids;
}
