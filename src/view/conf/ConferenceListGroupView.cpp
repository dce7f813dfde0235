/*
 * Shows one group of member rows under a header and clips them with a mask, so that the rows seem
 * to fold away while they stay in place. Joins, leaves and layout switches end in updateSize,
 * which remeasures the group from _listLayout, _isOpen and the number of rows, then places and
 * renumbers the rows and rewrites the label. Folding changes only the arrow and the mask and calls
 * the alignment callback, so the owner can move the other groups. initialize has to come first,
 * because it builds the container the rows need.
 */
#include "view/conf/ConferenceListGroupView.h"

#include "assets/style/ConferenceListStyle.h"
#include "data/ConferenceGroupData.h"
#include "platform/anim/Tween.h"
#include "platform/display/TextNode.h"
#include "view/conf/ConferenceListGroupItemView.h"
#include "view/widget/ControlBinding.h"
#include "view/widget/SymbolView.h"

#include <cmath>

namespace {
// Tweens take milliseconds while the layout calls pass seconds: 0.25 becomes 250, and a negative
// duration counts as 0.
qint64 msOf(qreal seconds)
{
    return std::llround(std::max<qreal>(0, seconds) * 1000);
}
} // namespace

ConferenceListGroupView::ConferenceListGroupView(DisplayNode *parent) : DisplayNode({}, parent) {}

ConferenceListGroupView::~ConferenceListGroupView()
{
    Tween::killTree(this);
}

ConferenceListGroupView *ConferenceListGroupView::create()
{
    return SymbolView::create<ConferenceListGroupView>(SYMBOL);
}

// The members already in the group data become rows here, without animation. The fold state is set
// to open before the mask is measured, because curHeight reads it.
void ConferenceListGroupView::initialize(const std::shared_ptr<ConferenceGroupData> &groupData,
                                         AlignFn alignFunction)
{
    const ConferenceListStyle &st = conferenceListStyle();
    _groupData = groupData;
    _alignFunction = std::move(alignFunction);
    _isOpen = true;
    mcHeader = part(QStringLiteral("mcHeader"));
    txtLabel = partAs<TextNode>(QStringLiteral("mcHeader.txtLabel"));
    mcArrow = part(QStringLiteral("mcHeader.mcArrow"));
    mcBG = part(QStringLiteral("mcHeader.mcBG"));

    // Rows and mask both start at the header's lower edge, so a row at y 0 lies directly below the
    // header and the mask covers the same area.
    _container = new DisplayNode(QStringLiteral("mcRows"), this);
    _container->setY(st.headerHeight);
    _mask = new DisplayNode(QStringLiteral("mcRowsMask"), this);
    _mask->setY(st.headerHeight);
    // The 100 by 100 rectangle only gives the mask a shape to stretch; setWidth and sizeMask scale
    // it to the real size.
    Graphics &g = _mask->graphics();
    g.beginFill(0x000000);
    g.drawRect(0, 0, 100, 100);
    g.endFill();
    _mask->setWidth(st.groupWidth);
    _container->setMask(_mask);

    if (txtLabel)
        txtLabel->setMouseEnabled(false);
    if (mcHeader) {
        mcHeader->setCacheAsBitmap(true);
        _headerControl = new ControlBinding(mcHeader);
        _headerControl->setLookTarget(nullptr);
        // Folding belongs to the column beside the table, so a press in the list layout does
        // nothing.
        _headerControl->setAction([this] {
            if (!_listLayout)
                toggle();
        });
        _headerControl->enable();
    }
    if (_groupData) {
        for (const ConferenceGroupItemDataPtr &member : _groupData->items) {
            auto *row = ConferenceListGroupItemView::create();
            row->initialize(int(_rows.size()), member, !_listLayout);
            _container->addChild(row);
            _rows.append(row);
        }
    }
    // Has to follow the loop, since the height comes from the number of rows: three open rows give
    // three times rowHeight.
    sizeMask(st.groupWidth, curHeight() - st.headerHeight, false);
    alignRows();
    setLabel();
}

QString ConferenceListGroupView::label() const
{
    return txtLabel ? txtLabel->text() : QString();
}

// The count appears from two rows on: a group labelled "Guests" reads "GUESTS" with one row and
// "GUESTS  (3)" with three.
void ConferenceListGroupView::setLabel()
{
    if (!txtLabel || !_groupData)
        return;
    QString text = _groupData->label.toUpper();
    if (_rows.size() >= 2)
        text += QStringLiteral("  (%1)").arg(_rows.size());
    txtLabel->setText(text);
}

// Ignored while there is no container, that is before initialize and after clear. The style holds
// the join time in milliseconds and updateSize expects seconds, hence the division.
void ConferenceListGroupView::addItem(const ConferenceGroupItemDataPtr &member)
{
    if (!_container)
        return;
    auto *row = ConferenceListGroupItemView::create();
    row->initialize(int(_rows.size()), member, !_listLayout);
    _container->addChild(row);
    _rows.append(row);
    updateSize(conferenceListStyle().joinMs / 1000.0);
}

// The row is found by comparing the member pointers, so the caller has to pass the same object
// that was added. At most one row goes, and the loop ends there because the list has just changed
// under it.
void ConferenceListGroupView::removeItem(const ConferenceGroupItemDataPtr &member)
{
    for (int i = 0; i < _rows.size(); ++i) {
        ConferenceListGroupItemView *row = _rows[i];
        if (row->data() != member)
            continue;
        _rows.removeAt(i);
        row->clear();
        if (row->parentNode())
            row->parentNode()->removeChild(row);
        // Deletion waits for the event loop, so a removal that starts inside one of the row's own
        // handlers does not destroy the row while that handler still runs.
        row->deleteLater();
        break;
    }
    updateSize(conferenceListStyle().joinMs / 1000.0);
}

// Division rounded up: with 6 rows per column, 13 rows give (13 + 5) / 6 = 3 columns. An empty
// group still takes one column, which keeps room for its header.
int ConferenceListGroupView::columns() const
{
    const int per = conferenceListStyle().rowsPerColumn;
    return std::max(1, int((_rows.size() + per - 1) / per));
}

qreal ConferenceListGroupView::curWidth() const
{
    const ConferenceListStyle &st = conferenceListStyle();
    return _listLayout ? st.listColumnWidth * columns() : st.groupWidth;
}

// The fold counts only beside the table, where a closed group is as high as its header. In the
// list layout the height is fixed, however many rows there are.
qreal ConferenceListGroupView::curHeight() const
{
    const ConferenceListStyle &st = conferenceListStyle();
    if (_listLayout)
        return st.headerHeight + st.listRowsHeight;
    return st.headerHeight + (_isOpen ? st.rowHeight * _rows.size() : 0);
}

void ConferenceListGroupView::sizeMask(qreal w, qreal h, bool animate)
{
    if (!_mask)
        return;
    const ConferenceListStyle &st = conferenceListStyle();
    // Scaling a mask to nothing would lose its shape: it keeps a hair's height and shows nothing of it.
    Tween::to(_mask, animate ? st.moveMs : 0,
              {{"width", std::max<qreal>(w, 0.001)}, {"height", std::max<qreal>(h, 0.001)}},
              {.ease = st.moveEase});
}

// Reads the layout and the row list as they are now, so both have to be changed before the call.
// The duration times the background; for the mask it only decides between a jump and a tween of
// moveMs.
void ConferenceListGroupView::updateSize(qreal duration)
{
    const ConferenceListStyle &st = conferenceListStyle();
    const qreal w = curWidth();
    if (mcBG)
        Tween::to(mcBG, msOf(duration), {{"width", w}}, {.ease = st.moveEase});
    const qreal h = _listLayout ? st.listRowsHeight : curHeight() - st.headerHeight;
    sizeMask(w, h, duration > 0);
    alignRows();
    setLabel();
}

// Renumbering by list position closes the gap a removed row leaves. In the list layout rows fill a
// column downwards before the next one starts: with 6 per column, index 7 lands in column 1 at
// slot 1.
void ConferenceListGroupView::alignRows()
{
    const ConferenceListStyle &st = conferenceListStyle();
    for (int i = 0; i < _rows.size(); ++i) {
        ConferenceListGroupItemView *row = _rows[i];
        row->setID(i);
        const qreal h = row->curHeight();
        if (_listLayout) {
            row->setCurX(std::floor(i / st.rowsPerColumn) * row->curWidth());
            row->setCurY(std::round((i % st.rowsPerColumn) * h));
        } else {
            row->setCurX(0);
            row->setCurY(i * h);
        }
    }
}

// The flag and the rows switch before updateSize, which measures with both. _isOpen is left alone,
// so a folded group shows its rows here and is folded again after showTable.
void ConferenceListGroupView::showList(qreal duration)
{
    _listLayout = true;
    for (ConferenceListGroupItemView *row : std::as_const(_rows))
        row->showList();
    if (mcArrow)
        Tween::to(mcArrow, msOf(duration), {{"alpha", 0}}, {.ease = conferenceListStyle().moveEase});
    updateSize(duration);
    if (_headerControl)
        _headerControl->disable();
}

void ConferenceListGroupView::showTable(qreal duration)
{
    _listLayout = false;
    for (ConferenceListGroupItemView *row : std::as_const(_rows))
        row->showTable();
    if (mcArrow)
        Tween::to(mcArrow, msOf(duration), {{"alpha", 1}}, {.ease = conferenceListStyle().moveEase});
    updateSize(duration);
    if (_headerControl)
        _headerControl->enable();
}

// _isOpen changes before the callback runs, because the owner's alignment reads curHeight and
// needs the new height.
void ConferenceListGroupView::open()
{
    if (_isOpen)
        return;
    _isOpen = true;
    const ConferenceListStyle &st = conferenceListStyle();
    if (mcArrow)
        Tween::to(mcArrow, st.moveMs, {{"rotation", 0}}, {.ease = st.moveEase});
    if (!_listLayout)
        sizeMask(curWidth(), st.rowHeight * _rows.size(), true);
    if (_alignFunction)
        _alignFunction();
}

void ConferenceListGroupView::close()
{
    if (!_isOpen)
        return;
    _isOpen = false;
    const ConferenceListStyle &st = conferenceListStyle();
    if (mcArrow)
        Tween::to(mcArrow, st.moveMs, {{"rotation", st.foldedArrow}}, {.ease = st.moveEase});
    if (!_listLayout)
        sizeMask(curWidth(), 0, true);
    if (_alignFunction)
        _alignFunction();
}

void ConferenceListGroupView::toggle()
{
    if (_isOpen)
        close();
    else
        open();
}

// Without animation, a tween still running on the same property is stopped first, or it would
// overwrite the value just set. Only that property's tween is stopped, so a move along the other
// axis goes on.
void ConferenceListGroupView::moveTo(const char *prop, qreal value)
{
    const ConferenceListStyle &st = conferenceListStyle();
    if (_moveAnimate) {
        Tween::to(this, st.moveMs, {{prop, value}}, {.ease = st.moveEase});
        return;
    }
    Tween::killOf(this, {QByteArray(prop)});
    setProperty(prop, value);
}

// _curX holds the destination at once, while the node's own x may still be on its way there.
void ConferenceListGroupView::setCurX(qreal x)
{
    _curX = x;
    moveTo("x", x);
}

void ConferenceListGroupView::setCurY(qreal y)
{
    _curY = y;
    moveTo("y", y);
}

// Empties the group for good: with the container gone addItem returns early, and with the callback
// dropped a later fold no longer reaches the owner.
void ConferenceListGroupView::clear()
{
    if (_headerControl)
        _headerControl->disable();
    Tween::killTree(this);
    for (ConferenceListGroupItemView *row : std::as_const(_rows)) {
        row->clear();
        if (row->parentNode())
            row->parentNode()->removeChild(row);
        row->deleteLater();
    }
    _rows.clear();
    for (DisplayNode *node : {_container.data(), _mask.data()}) {
        if (!node)
            continue;
        removeChild(node);
        node->deleteLater();
    }
    _container = nullptr;
    _mask = nullptr;
    _alignFunction = {};
}
