/*
 * Places the role groups on one strip behind a mask, stacked in a column or side by side, and
 * slides the strip sideways when the groups are wider than the list. Each change first goes to the
 * groups, then align adds up their new extents to position them, and in the list layout
 * refreshScroll matches the bar to the result. The bar reports back through scrollTo, which moves
 * the strip. _listLayout steers all of this and is set before the groups are switched; the visible
 * area is resized separately by showListMask and showTableMask.
 */
#include "view/conf/ConferenceListView.h"

#include "assets/style/ConferenceListStyle.h"
#include "assets/style/ScrollBarStyle.h"
#include "data/ConferenceData.h"
#include "data/ConferenceGroupData.h"
#include "platform/anim/Tween.h"
#include "quobits/scroll/QBScrollbar.h"
#include "view/conf/ConferenceListGroupView.h"
#include "view/widget/CTIScrollBarView.h"
#include "view/widget/SymbolView.h"

#include <cmath>

namespace {
qint64 msOf(qreal seconds)
{
    return std::llround(std::max<qreal>(0, seconds) * 1000);
}
} // namespace

ConferenceListView::ConferenceListView(DisplayNode *parent) : DisplayNode({}, parent) {}

ConferenceListView::~ConferenceListView()
{
    Tween::killTree(this);
}

ConferenceListView *ConferenceListView::create()
{
    return SymbolView::create<ConferenceListView>(SYMBOL);
}

ConferenceListView *ConferenceListView::adopt(DisplayNode *placed)
{
    return SymbolView::adopt<ConferenceListView>(placed);
}

// If either placed part is missing, setup stops before any group exists, and addItem and
// removeItem then find no valid index and do nothing.
void ConferenceListView::initialize(const std::shared_ptr<ConferenceData> &data, qreal width, qreal height)
{
    const ConferenceListStyle &st = conferenceListStyle();
    _data = data;
    _curWidth = width;
    _curHeight = height;
    _listLayout = false;
    mcContainer = part(QStringLiteral("mcContainer"));
    mcContent = part(QStringLiteral("mcContent"));
    if (!mcContainer || !mcContent)
        return;
    _panel = mcContainer->part(QStringLiteral("mcBG"));

    // Strip and mask are siblings in mcContainer, so moving the strip slides the groups under a
    // clip that stays put.
    _strip = new DisplayNode(QStringLiteral("mcStrip"), mcContainer);
    _mask = new DisplayNode(QStringLiteral("mcStripMask"), mcContainer);
    Graphics &g = _mask->graphics();
    g.beginFill(0x000000);
    g.drawRect(0, 0, 100, 100);
    g.endFill();
    _mask->setWidth(st.columnWidth);
    _mask->setHeight(st.columnHeight);
    _strip->setMask(_mask);

    _scroll = CTIScrollBarView::create();
    if (_scroll) {
        mcContent->addChild(_scroll);
        // Turned by -90 degrees the bar's length runs to the right and its width upward: it stands on
        // the scroll area's top edge pushed down by its width.
        _scroll->setRotation(-90);
        _scroll->setY(scrollBarStyle().width);
        _scroll->initialize([this](qreal fraction) { scrollTo(fraction); }, st.scrollLength);
    }
    mcContent->setY(st.scrollYTable);

    // Views are appended in the order of the data's groups, because addItem and removeItem use
    // ConferenceData::groupIndex directly as a position in _groups.
    if (_data) {
        for (const auto &group : _data->groups) {
            auto *view = ConferenceListGroupView::create();
            if (!view)
                continue;
            // A fold in one group shifts the ones after it; the 1 only asks for an animated move.
            view->initialize(group, [this] { align(1); });
            _strip->addChild(view);
            _groups.append(view);
        }
    }
    align(0);
}

// The group takes the member before align runs, since the positions of later groups depend on its
// new size. The bar matters only in the list layout, where the strip can scroll.
void ConferenceListView::addItem(const ConferenceGroupItemDataPtr &member)
{
    if (!member)
        return;
    const int index = ConferenceData::groupIndex(member->type);
    if (index < 0 || index >= _groups.size())
        return;
    _groups[index]->addItem(member);
    align(1);
    if (_listLayout)
        refreshScroll();
}

// The group is looked up from the member's current type, so the type has to be the same as when
// the member was added; otherwise another group is searched.
void ConferenceListView::removeItem(const ConferenceGroupItemDataPtr &member)
{
    if (!member)
        return;
    const int index = ConferenceData::groupIndex(member->type);
    if (index < 0 || index >= _groups.size())
        return;
    _groups[index]->removeItem(member);
    align(1);
    if (_listLayout)
        refreshScroll();
}

// The duration works as a switch: above 0 the groups glide with their own style timing, at 0 they
// jump. Both coordinates are set in either layout, so nothing remains of the other one. In the
// list layout, widths of 200 and 400 with a gap of 10 put the groups at x 0, 210 and 620.
void ConferenceListView::align(qreal duration)
{
    const ConferenceListStyle &st = conferenceListStyle();
    qreal at = 0;
    for (ConferenceListGroupView *group : std::as_const(_groups)) {
        group->setMoveAnimate(duration > 0);
        if (_listLayout) {
            group->setCurY(0);
            group->setCurX(at);
            at += group->curWidth() + st.groupGap;
        } else {
            group->setCurX(0);
            group->setCurY(at);
            at += group->curHeight();
        }
    }
}

// Counts gaps only between groups, so three groups have two. The running position in align also
// adds one after the last group, which would make the strip look too wide here.
qreal ConferenceListView::stripWidth() const
{
    const ConferenceListStyle &st = conferenceListStyle();
    qreal w = 0;
    for (const ConferenceListGroupView *group : _groups)
        w += group->curWidth();
    if (_groups.size() > 1)
        w += st.groupGap * (_groups.size() - 1);
    return w;
}

// Positive when there is something to scroll: a strip of 950 in a list width of 800 gives 150.
// Zero or less means that everything fits.
qreal ConferenceListView::overflow() const
{
    return stripWidth() - conferenceListStyle().listWidth;
}

// Scrolling moves the strip from x 0 to minus the overflow, so the distance scrolled is the
// absolute x. With an overflow of 150 and x at -60, the bar goes to 60 / 150 = 0.4; a strip beyond
// its end is clamped to 1. When everything fits, the bar is switched off and the strip returns to
// 0.
void ConferenceListView::refreshScroll()
{
    if (!_scroll || !_strip)
        return;
    const ConferenceListStyle &st = conferenceListStyle();
    const qreal over = overflow();
    if (over > 0) {
        const qreal at = std::abs(_strip->x());
        // A leave can shorten the strip under a scrolled view, which would show empty space past its end:
        // the end comes back into view.
        if (at > over)
            Tween::to(_strip, st.stripBackMs, {{"x", -std::round(over)}}, {.ease = st.scrollEase});
        if (QBScrollbar *engine = _scroll->qbscroll())
            engine->setSpecificXYFromPer(std::clamp(at / over, 0.0, 1.0));
        _scroll->scrollEnable();
        return;
    }
    _scroll->scrollDisable();
    Tween::to(_strip, st.stripBackMs, {{"x", 0}}, {.ease = st.scrollEase});
}

void ConferenceListView::scrollTo(qreal fraction)
{
    if (!_strip || !_listLayout)
        return;
    const ConferenceListStyle &st = conferenceListStyle();
    const qreal over = std::max<qreal>(0, overflow());
    Tween::to(_strip, st.scrollMs, {{"x", -std::round(over * fraction)}}, {.ease = st.scrollEase});
}

void ConferenceListView::showList(qreal duration)
{
    _listLayout = true;
    for (ConferenceListGroupView *group : std::as_const(_groups))
        group->showList(duration);
    align(duration);
    // At once, not only after the next join or leave: the switch itself can make the strip overflow.
    refreshScroll();
}

// The flag is cleared before the bar is sent back to its start, so scrollTo ignores what the bar
// reports on the way and the strip's own tween to 0 stands.
void ConferenceListView::showTable(qreal duration)
{
    const ConferenceListStyle &st = conferenceListStyle();
    _listLayout = false;
    for (ConferenceListGroupView *group : std::as_const(_groups))
        group->showTable(duration);
    align(duration);
    if (_strip)
        Tween::to(_strip, msOf(duration), {{"x", 0}}, {.ease = st.scrollEase});
    if (_scroll && _scroll->qbscroll())
        _scroll->qbscroll()->setSpecificXYFromPer(0, std::max<qreal>(0, duration));
}

// Mask and white panel get the same target and timing, so the background keeps pace with the
// visible area while it changes.
void ConferenceListView::sizeArea(qreal w, qreal h, qreal scrollY, qreal duration)
{
    const ConferenceListStyle &st = conferenceListStyle();
    const qint64 ms = msOf(duration);
    if (mcContent)
        Tween::to(mcContent, ms, {{"y", scrollY}}, {.ease = st.moveEase});
    for (DisplayNode *area : {_mask.data(), _panel.data()})
        if (area)
            Tween::to(area, ms, {{"width", w}, {"height", h}}, {.ease = st.moveEase});
}

void ConferenceListView::showListMask(qreal duration)
{
    const ConferenceListStyle &st = conferenceListStyle();
    sizeArea(st.listWidth, st.listHeight, st.scrollYList, duration);
}

void ConferenceListView::showTableMask(qreal duration)
{
    const ConferenceListStyle &st = conferenceListStyle();
    sizeArea(st.columnWidth, st.columnHeight, st.scrollYTable, duration);
}

// Each group stops its own tweens and rows before it leaves the strip.
void ConferenceListView::clear()
{
    for (ConferenceListGroupView *group : std::as_const(_groups)) {
        group->clear();
        if (group->parentNode())
            group->parentNode()->removeChild(group);
        group->deleteLater();
    }
    _groups.clear();
    if (CTIScrollBarView *bar = _scroll.data()) {
        // The pointer is emptied before the teardown, so refreshScroll and showTable already treat
        // the bar as gone.
        _scroll = nullptr;
        if (bar->parentNode())
            bar->parentNode()->removeChild(bar);
        bar->clear();
        // Once detached, the bar is no longer in this node's tree, so the killTree call on the
        // list would miss its tweens.
        Tween::killTree(bar);
        bar->deleteLater();
    }
    Tween::killTree(this);
    _data.reset();
}
