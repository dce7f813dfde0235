/*
 * Runs the conference panel: a table scene and a member list that share the width, a bar with
 * clock, member count and buttons, and a confirm overlay. Members enter through addStatus or
 * addItem, get a number within their group and are passed to both the list and the table; each
 * change ends in refreshCount, which may force the list layout. Tab presses and forced changes
 * meet in switchLayout, which slides mask, list and bar together. Recording and hanging up are
 * only requested, as events through MainDispatcher, and confStatus later brings the recording
 * state back. initialize has to come first, then start and end frame each conference.
 */
#include "view/conf/ConferenceView.h"

#include "assets/style/ConferenceStyle.h"
#include "data/ConferenceData.h"
#include "data/ConferenceGroupData.h"
#include "dispatcher/MainDispatcher.h"
#include "event/CTIEvent.h"
#include "platform/anim/Delay.h"
#include "platform/display/TextNode.h"
#include "util/ParseUtil.h"
#include "view/conf/ConferenceButView.h"
#include "view/conf/ConferenceListView.h"
#include "view/conf/ConferenceTableView.h"
#include "view/widget/ControlBinding.h"
#include "view/widget/SymbolView.h"

#include <cmath>

namespace {
// Rounds rather than truncates, so a duration divided by 1000 and passed on in seconds comes back
// as the same whole number: 0.35 gives 350.
qint64 msOf(qreal seconds)
{
    return qint64(std::lround(seconds * 1000));
}

// Two is the least width, not a limit: 7 gives "07" and 123 stays "123".
QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}
} // namespace

ConferenceView::ConferenceView(DisplayNode *parent) : DisplayNode({}, parent) {}

ConferenceView::~ConferenceView()
{
    Tween::killTree(this);
}

ConferenceView *ConferenceView::create()
{
    return SymbolView::create<ConferenceView>(SYMBOL);
}

ConferenceView *ConferenceView::adopt(DisplayNode *placed)
{
    return SymbolView::adopt<ConferenceView>(placed);
}

void ConferenceView::initialize(const QString &account, const std::shared_ptr<ConferenceData> &data)
{
    const ConferenceStyle &st = conferenceStyle();
    _strAccount = account;
    // Without data the view works on an empty set of its own, which the table and list then share.
    _data = data ? data : std::make_shared<ConferenceData>();

    // The parts have to be found before the defaults are applied to them, and both come before the
    // table, list and buttons are initialized.
    findParts();
    setDefaults();

    if (mcTabList) {
        _tabListControl = new ControlBinding(mcTabList);
        _tabListControl->setLookTarget(nullptr);
        _tabListControl->setAction([this] { pickList(); });
        _tabListControl->enable();
    }
    if (mcTabTable) {
        _tabTableControl = new ControlBinding(mcTabTable);
        _tabTableControl->setLookTarget(nullptr);
        _tabTableControl->setAction([this] { pickTable(); });
        _tabTableControl->enable();
    }
    if (_confirmBackdrop) {
        _backdropControl = new ControlBinding(_confirmBackdrop);
        _backdropControl->setLookTarget(nullptr);
        _backdropControl->setAction([this] { closeConfirm(); });
        _backdropControl->enable();
    }
    // Matches the control just enabled. enableTableTab compares against this flag and does nothing
    // when the state is unchanged.
    _bolTableEnabled = true;

    if (mcTable)
        mcTable->initialize(_data, [this](const ConferenceGroupItemDataPtr &member) { showPerson(member); });
    if (mcList)
        mcList->initialize(_data, st.width, st.height - st.tabHeight);

    if (mcRecord)
        mcRecord->initialize(QStringLiteral("START RECORDING"), QStringLiteral("record"),
                             [this] { record(); });
    if (mcEnd)
        mcEnd->initialize(QStringLiteral("END CONFERENCE"), QStringLiteral("hangup"),
                          [this] { openConfirm(); });
    if (mcConfirmBut)
        mcConfirmBut->initialize(QStringLiteral("END CONFERENCE"), QStringLiteral("hangup"),
                                 [this] { endConference(); });
}

// Looks up the placed parts once. Each may be absent from the symbol, which is why the other
// methods test a part before using it. The name mcInside occurs under three parents here: the view
// itself, mcMask and mcConfirm, each a different node.
void ConferenceView::findParts()
{
    mcTabList = part(QStringLiteral("mcTabList"));
    mcTabTable = part(QStringLiteral("mcTabTable"));
    mcMask = part(QStringLiteral("mcMask"));
    mcInside = part(QStringLiteral("mcInside"));
    mcOverlay = part(QStringLiteral("mcOverlay"));
    mcConfirm = part(QStringLiteral("mcConfirm"));
    if (mcMask) {
        _sceneMask = mcMask->part(QStringLiteral("mcInside"));
        _tabTableBG = mcMask->part(QStringLiteral("mcTabTableBG"));
    }
    if (mcInside) {
        mcLabel = mcInside->part(QStringLiteral("mcLabel"));
        mcTable = ConferenceTableView::adopt(mcInside->part(QStringLiteral("mcTable")));
        // The scene and the table tab's band show only within the scene mask.
        if (_sceneMask)
            mcInside->setMask(_sceneMask);
    }
    // The band shares the scene's mask, so one width tween opens or closes both.
    if (_tabTableBG && _sceneMask)
        _tabTableBG->setMask(_sceneMask);
    if (mcLabel) {
        _txtNum = mcLabel->partAs<TextNode>(QStringLiteral("txtNum"));
        _txtNumber = mcLabel->partAs<TextNode>(QStringLiteral("txtNumber"));
        _txtCaller = mcLabel->partAs<TextNode>(QStringLiteral("txtCaller"));
    }
    mcList = ConferenceListView::adopt(part(QStringLiteral("mcList")));
    if (mcOverlay) {
        mcRecord = ConferenceButView::adopt(mcOverlay->part(QStringLiteral("mcRecord")));
        mcEnd = ConferenceButView::adopt(mcOverlay->part(QStringLiteral("mcEnd")));
        txtTime = mcOverlay->partAs<TextNode>(QStringLiteral("txtTime"));
        txtMembers = mcOverlay->partAs<TextNode>(QStringLiteral("txtMembers"));
    }
    if (mcConfirm) {
        _confirmBackdrop = mcConfirm->part(QStringLiteral("mcBG"));
        _confirmInside = mcConfirm->part(QStringLiteral("mcInside"));
        if (_confirmInside)
            mcConfirmBut = ConferenceButView::adopt(_confirmInside->part(QStringLiteral("mcBut")));
    }
}

void ConferenceView::setDefaults()
{
    const ConferenceStyle &st = conferenceStyle();
    for (DisplayNode *tab : {mcTabList.data(), mcTabTable.data()})
        if (tab)
            if (auto *label = tab->partAs<TextNode>(QStringLiteral("txtLabel")))
                label->setMouseEnabled(false);
    setTabLabel(mcTabList, QStringLiteral("LIST VIEW"));
    setTabLabel(mcTabTable, QStringLiteral("TABLE VIEW"));
    // Set directly, since there is nothing to slide yet; the positions of the table layout follow
    // below.
    _bolListLayout = false;
    selectTab(false);
    if (mcTabTable)
        mcTabTable->setAlpha(1);
    for (TextNode *t : {txtTime.data(), txtMembers.data()}) {
        if (!t)
            continue;
        t->setAutoSize(TextNode::AutoSize::Center);
        t->setMouseEnabled(false);
    }
    _numSeconds = 0;
    showTime();
    if (mcLabel)
        mcLabel->setAutoAlpha(0);
    if (mcConfirm)
        mcConfirm->setAutoAlpha(0);
    if (mcInside) {
        mcInside->setX(0);
        mcInside->setVisible(true);
    }
    if (_sceneMask)
        _sceneMask->setWidth(st.width);
    // The list waits at its start position until start slides it in.
    if (mcList)
        mcList->setX(st.listStartX);
    if (mcOverlay)
        mcOverlay->setPos(barX(false), _numHeight - st.barOffset);
    setClipRect(QRectF(0, 0, _numWidth, _numHeight));
    refreshCount();
}

void ConferenceView::setTabLabel(DisplayNode *tab, const QString &text)
{
    if (!tab)
        return;
    if (auto *label = tab->partAs<TextNode>(QStringLiteral("txtLabel")))
        label->setText(text);
}

// The width left to the scene beside the list column, and also the list's x in the table layout:
// 900 wide with a column of 300 gives 600.
qreal ConferenceView::tableWidth() const
{
    return _numWidth - conferenceStyle().listColumnWidth;
}

// Centres the bar over the scene or over the full width. At 900 wide, with a 300 column and a 200
// bar, x is 200 beside the list column and 350 in the list layout.
qreal ConferenceView::barX(bool list) const
{
    const qreal area = list ? _numWidth : tableWidth();
    return std::round(area / 2 - conferenceStyle().barWidth / 2);
}

// --- life

void ConferenceView::start(const QString &confID)
{
    const ConferenceStyle &st = conferenceStyle();
    _strConfID = confID;
    _bolStarted = true;
    // The clock starts before the check for parts, so it runs even when nothing can slide. The
    // count is not reset here but in end, so a start without an end before it carries on counting.
    _timer.startRepeating(this, st.tickMs, [this] { tick(); });
    if (!mcInside || !mcList || !_sceneMask)
        return;
    if (_bolListLayout) {
        // Nothing of the scene shows in the list layout; the strip waits at the table for a switch back.
        Tween::killOf(mcInside, {"x"});
        mcInside->setX(st.sceneStartX);
        return;
    }
    // Earlier slides are dropped first, or they would go on pulling the same properties towards
    // their old goals.
    Tween::killOf(mcList, {"x"});
    Tween::killOf(mcInside, {"x"});
    Tween::killOf(_sceneMask, {"width"});
    mcList->setX(st.listStartX);
    mcInside->setX(0);
    // Mask, scene and list share one ease, delay and duration. The mask's right edge and the
    // list's left edge both arrive at tableWidth, so they meet there without a gap.
    const TweenOptions slide{.ease = st.moveEase, .delayMs = st.slideDelayMs};
    Tween::to(_sceneMask, st.slideMs, {{"width", tableWidth()}}, slide);
    Tween::to(mcInside, st.slideMs, {{"x", st.sceneStartX}}, slide);
    Tween::to(mcList, st.slideMs, {{"x", tableWidth()}}, slide);
}

// Returns the panel to its look before start, without animation. The member lists, the recording
// flag and the list lock are left alone.
void ConferenceView::end()
{
    const ConferenceStyle &st = conferenceStyle();
    _bolStarted = false;
    if (_sceneMask)
        Tween::killOf(_sceneMask, {"width"});
    if (mcInside)
        Tween::killOf(mcInside, {"x"});
    if (mcList)
        Tween::killOf(mcList, {"x"});
    _timer.stop();
    _numSeconds = 0;
    showTime();
    if (mcLabel) {
        Tween::killOf(mcLabel);
        mcLabel->setAutoAlpha(0);
    }
    selectTab(false);
    // Does nothing if the table layout is already chosen, so the positions are set explicitly
    // below. They come after this call because it sends the list and the mask to their places
    // during a conference, not to those before one.
    switchLayout(false, 0);
    // A switch to the table still on its way counts as showing: its bar move must end now as well.
    if (mcOverlay) {
        Tween::killOf(mcOverlay, {"x"});
        mcOverlay->setX(barX(false));
    }
    if (mcList)
        mcList->setX(st.listStartX);
    if (mcInside)
        mcInside->setX(0);
    if (_sceneMask)
        _sceneMask->setWidth(st.width);
    // The table is out of sight now: its figures land and its cups stop steaming.
    if (mcTable)
        mcTable->stop();
}

// Clearing the table and list comes before the tweens of the whole tree are killed. The table also
// drops its label callback here, which points back to this view.
void ConferenceView::clear()
{
    for (ConferenceButView *but : {mcRecord.data(), mcEnd.data(), mcConfirmBut.data()})
        if (but)
            but->clear();
    _timer.stop();
    if (mcTable)
        mcTable->clear();
    if (mcList)
        mcList->clear();
    for (ControlBinding *control : {_tabListControl.data(), _tabTableControl.data(), _backdropControl.data()})
        if (control)
            control->disable();
    Tween::killTree(this);
    Delay::cancelOf(this);
    _bolStarted = false;
}

void ConferenceView::setCurWidth(qreal width)
{
    // The width is stored first because the clip rectangle needs both current sizes; setCurHeight
    // does the same with the height.
    _numWidth = width;
    if (_confirmBackdrop)
        _confirmBackdrop->setWidth(width);
    // Centred: a panel of 900 with a box of 300 puts the box at x = 300.
    if (_confirmInside)
        _confirmInside->setX(std::round(width / 2 - _confirmInside->width() / 2));
    if (mcList)
        mcList->setCurWidth(width);
    setClipRect(QRectF(0, 0, _numWidth, _numHeight));
}

void ConferenceView::setCurHeight(qreal height)
{
    const ConferenceStyle &st = conferenceStyle();
    _numHeight = height;
    if (mcOverlay)
        mcOverlay->setY(height - st.barOffset);
    if (_confirmBackdrop)
        _confirmBackdrop->setHeight(height - st.tabHeight);
    if (_confirmInside)
        _confirmInside->setY(std::round(height / 2 - _confirmInside->height() / 2));
    if (mcList)
        mcList->setCurHeight(height);
    setClipRect(QRectF(0, 0, _numWidth, _numHeight));
}

// --- members

ConferenceGroupItemDataPtr ConferenceView::addStatus(const QVariantMap &status,
                                                     const QVariantMap &meetMeStart)
{
    auto member = std::make_shared<ConferenceGroupItemData>(status.value(QStringLiteral("extra2")).toString(),
                                                            status.value(QStringLiteral("extra1")).toString(),
                                                            meetMeStart);
    // The new member is returned even when addItem finds no group for it. The caller needs this
    // very pointer for removeItem, which does not compare contents.
    addItem(member);
    return member;
}

// Numbers are counted per group, so members of two groups can hold the same one. With 0, 1 and 3
// present the result is 2, which showPerson displays as 3.
int ConferenceView::freeID(const ConferenceGroupData &group)
{
    // The lowest number no present member holds: a late joiner never repeats the number of one still here.
    int id = 0;
    while (std::any_of(group.items.cbegin(), group.items.cend(), [id](const auto &m) { return m->ID == id; }))
        ++id;
    return id;
}

void ConferenceView::addItem(const ConferenceGroupItemDataPtr &member)
{
    const ConferenceGroupDataPtr group = member && _data ? _data->groupFor(member->type) : nullptr;
    // Twice the same leg would seat it twice and hang it up twice.
    if (group && !_arrMembers.contains(member)) {
        // The number must be set before the member joins the group, or its own old ID would count
        // as taken, and before the table gets it, because the figure passes the ID on to its seat.
        member->ID = freeID(*group);
        _arrMembers.append(member);
        group->items.append(member);
        if (mcList)
            mcList->addItem(member);
        if (mcTable)
            mcTable->addItem(member);
    }
    // Runs for a refused member too, which simply shows the same count again.
    refreshCount();
}

void ConferenceView::removeItem(const ConferenceGroupItemDataPtr &member)
{
    const ConferenceGroupDataPtr group = member && _data ? _data->groupFor(member->type) : nullptr;
    if (group && group->items.contains(member)) {
        if (mcList)
            mcList->removeItem(member);
        if (mcTable)
            mcTable->removeItem(member);
        group->items.removeOne(member);
    }
    // Outside the group check, so the member leaves the count even if its group no longer lists
    // it.
    _arrMembers.removeOne(member);
    refreshCount();
}

void ConferenceView::refreshCount()
{
    // With a limit of 10, the eleventh member brings up the list and disables the table tab.
    // Falling back to 10 only enables the tab again, unless the list is locked; the layout stays
    // until someone picks the table. Repeated calls over the limit start no new slide, because
    // switchLayout and enableTableTab ignore an unchanged state.
    if (_arrMembers.size() > conferenceStyle().maxTableMembers)
        listMode();
    else if (!_bolListLock)
        anyMode();
    if (txtMembers)
        txtMembers->setHtmlText(QStringLiteral("MEMBERS: <font color=\"%1\">%2</font>")
                                    .arg(conferenceStyle().memberCountHex)
                                    .arg(_arrMembers.size()));
}

void ConferenceView::confStatus(const QVariantMap &status)
{
    // Only the two recording codes are handled; any other status leaves flag and label as they
    // are.
    const QString code = status.value(QStringLiteral("status")).toString();
    if (code == ParseUtil::CALL_STATUS_RECSTART)
        _bolRecording = true;
    else if (code == ParseUtil::CALL_STATUS_RECSTOP)
        _bolRecording = false;
    else
        return;
    if (mcRecord)
        mcRecord->setLabel(recordLabel());
}

QString ConferenceView::recordLabel() const
{
    return _bolRecording ? QStringLiteral("STOP RECORDING") : QStringLiteral("START RECORDING");
}

// The event carries the shared member pointer, so the member stays alive for the receiver even if
// it is removed here meanwhile.
void ConferenceView::send(const QString &action, const ConferenceGroupItemDataPtr &member)
{
    MainDispatcher::dispatchEvent(CTIEvent(
        CTIEvent::CONF_ACTION, this,
        {{QStringLiteral("action"), action}, {QStringLiteral("data"), QVariant::fromValue(member)}}));
}

// The command is addressed to the first moderator, so nothing is sent while there is none. The
// flag is not flipped here: it changes when confStatus reports that recording has started or
// stopped. The data must contain the moderators' group.
void ConferenceView::record()
{
    if (!_data || _data->groups.value(ConferenceData::GROUP_MODERATORS)->items.isEmpty())
        return;
    send(_bolRecording ? QStringLiteral("RECOFF") : QStringLiteral("RECON"),
         _data->groups[ConferenceData::GROUP_MODERATORS]->items.first());
}

// --- layouts and tabs

void ConferenceView::listMode(bool lock)
{
    // While the lock is set, refreshCount no longer enables the table tab when the count is low
    // enough; only anyMode with unlock releases it.
    if (lock)
        _bolListLock = true;
    selectTab(true);
    switchLayout(true, conferenceStyle().switchMs / 1000.0);
    enableTableTab(false);
}

void ConferenceView::anyMode(bool unlock)
{
    if (unlock)
        _bolListLock = false;
    // Only makes the table available. The list stays up until pickTable is used.
    enableTableTab(true);
}

void ConferenceView::pickList()
{
    if (_bolListLayout)
        return;
    selectTab(true);
    switchLayout(true, conferenceStyle().switchMs / 1000.0);
}

void ConferenceView::pickTable()
{
    // Besides a disabled tab, this ignores a press on the layout already chosen.
    if (!_bolTableEnabled || !_bolListLayout)
        return;
    selectTab(false);
    switchLayout(false, conferenceStyle().switchMs / 1000.0);
}

// Changes looks only, so callers pair it with switchLayout to keep the tabs and the layout in
// step.
void ConferenceView::selectTab(bool list)
{
    const ConferenceStyle &st = conferenceStyle();
    auto look = [&st](DisplayNode *tab, bool selected) {
        if (!tab)
            return;
        if (DisplayNode *bg = tab->part(QStringLiteral("mcBG")))
            bg->setVisible(selected);
        if (DisplayNode *line = tab->part(QStringLiteral("mcLine")))
            line->setVisible(!selected);
        if (auto *label = tab->partAs<TextNode>(QStringLiteral("txtLabel")))
            label->setColor(QColor::fromRgb(selected ? st.tabText : st.tabTextMuted));
    };
    look(mcTabList, list);
    look(mcTabTable, !list);
    if (_tabTableBG)
        _tabTableBG->setVisible(!list);
}

void ConferenceView::switchLayout(bool list, qreal seconds)
{
    const ConferenceStyle &st = conferenceStyle();
    if (list == _bolListLayout)
        return;
    // The flag names the layout being moved to, not the one visible yet. A press in mid-slide
    // therefore counts as a real change and turns the parts round from where they are.
    _bolListLayout = list;
    const qint64 ms = msOf(seconds);
    const TweenOptions move{.ease = st.moveEase};
    if (_sceneMask) {
        // Only the mask's tween is replaced. A slide of mcInside from start may run on, since its
        // goal sceneStartX is the same in either layout.
        Tween::killOf(_sceneMask, {"width"});
        // A closed mask shows nothing of the strip: it is not drawn then.
        TweenOptions sceneMove = move;
        sceneMove.onUpdate = [this] {
            if (mcInside && _sceneMask)
                mcInside->setVisible(_sceneMask->width() > 0);
        };
        // The strip was hidden when the mask closed, so it has to be visible again before the mask
        // opens.
        if (mcInside && !list)
            mcInside->setVisible(true);
        Tween::to(_sceneMask, ms, {{"width", list ? 0 : tableWidth()}}, sceneMove);
    }
    if (mcList) {
        Tween::killOf(mcList, {"x"});
        Tween::to(mcList, ms, {{"x", list ? 0 : tableWidth()}}, move);
    }
    if (mcOverlay) {
        Tween::killOf(mcOverlay, {"x"});
        Tween::to(mcOverlay, ms, {{"x", barX(list)}}, move);
    }
    if (!mcList)
        return;
    if (list) {
        // The list gets the same duration as the slide, so its own change of layout keeps pace
        // with it.
        mcList->showList(seconds);
        mcList->showListMask(seconds);
    } else {
        mcList->showTable(seconds);
        mcList->showTableMask(seconds);
    }
}

void ConferenceView::enableTableTab(bool on)
{
    const ConferenceStyle &st = conferenceStyle();
    // Stops refreshCount, which comes here on each member change, from restarting the fade or
    // enabling the control again.
    if (on == _bolTableEnabled)
        return;
    _bolTableEnabled = on;
    if (_tabTableControl) {
        if (on)
            _tabTableControl->enable();
        else
            _tabTableControl->disable();
    }
    if (mcTabTable)
        Tween::to(mcTabTable, st.tabFadeMs, {{"alpha", on ? 1.0 : st.tabDisabledAlpha}},
                  {.ease = st.fadeEase});
}

// --- clock, person label, confirm

void ConferenceView::tick()
{
    // Each tick counts as one second; the time is not read from a clock.
    ++_numSeconds;
    showTime();
}

void ConferenceView::showTime()
{
    if (!txtTime)
        return;
    // 3725 seconds give 1 hour, 62 % 60 = 2 minutes and 5 seconds, shown as 01:02:05. Hours do not
    // wrap, so 100 hours show three digits.
    const int h = _numSeconds / 3600, m = (_numSeconds / 60) % 60, s = _numSeconds % 60;
    txtTime->setText(QStringLiteral("%1:%2:%3").arg(twoDigits(h), twoDigits(m), twoDigits(s)));
}

void ConferenceView::showPerson(const ConferenceGroupItemDataPtr &member)
{
    const ConferenceStyle &st = conferenceStyle();
    if (!member || !mcLabel)
        return;
    if (_txtNum)
        _txtNum->setText(QString::number(member->ID + 1));
    if (_txtNumber)
        _txtNumber->setText(member->number);
    if (_txtCaller)
        _txtCaller->setText(member->name);
    // The label stays up after this: another press replaces its texts in place, and end hides it.
    Tween::to(mcLabel, st.labelFadeMs, {{"autoAlpha", 1}}, {.ease = st.fadeEase});
}

void ConferenceView::openConfirm()
{
    if (!mcConfirm)
        return;
    _bolConfirming = true;
    Tween::to(mcConfirm, conferenceStyle().confirmFadeMs, {{"autoAlpha", 1}},
              {.ease = conferenceStyle().fadeEase});
}

void ConferenceView::closeConfirm()
{
    // Cleared before the fade starts, since the confirm button can still be pressed until the
    // overlay is gone.
    _bolConfirming = false;
    if (mcConfirm)
        Tween::to(mcConfirm, conferenceStyle().confirmFadeMs, {{"autoAlpha", 0}},
                  {.ease = conferenceStyle().fadeEase});
}

void ConferenceView::endConference()
{
    // A second press while the overlay fades out sends nothing more.
    if (!_bolConfirming)
        return;
    closeConfirm();
    // Loops over a copy because a receiver of the event may remove members during the loop. The
    // members are not removed here; they go when removeItem is called for them.
    const QList<ConferenceGroupItemDataPtr> all = _arrMembers;
    for (const ConferenceGroupItemDataPtr &member : all)
        send(QStringLiteral("HANGUP"), member);
}
