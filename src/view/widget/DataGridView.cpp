/*
 * Keeps the rows as light records in display order and lends reusable views to those near the
 * visible window. populate, the add and remove calls and header taps change _rows and then run
 * layoutRows, which hands out and places the views; scrolling reaches the same method through the
 * content's yChanged. The key in a Row ties record, view and selection together, so a selection
 * survives sorting and the reuse of its view. initialize must come before the other calls, and
 * clear is final: _bolCleared stays set, and calls that change rows or size then return at once.
 */
#include "view/widget/DataGridView.h"

#include "assets/style/DataGridStyle.h"
#include "view/widget/DataGridColumnView.h"
#include "view/widget/DataGridItemView.h"
#include "view/widget/GridRowRules.h"
#include "view/widget/SymbolView.h"
#include "view/widget/TouchScrollView.h"

#include <QPainterPath>
#include <QSet>

#include <algorithm>
#include <cmath>

// The height of all rows inside the scroller's content, so that the scroller measures every row while
// only the rows near its window have views. Draws nothing and takes no pointer.
class DataGridView::RowsExtent : public DisplayNode {
public:
    explicit RowsExtent(DisplayNode *parent = nullptr) : DisplayNode(QStringLiteral("mcRowsExtent"), parent)
    {
        setMouseEnabled(false);
    }
    void setExtent(qreal width, qreal height)
    {
        // layoutRows calls this on each scroll step, so an unchanged size must not make the scene
        // measure again.
        if (width == _w && height == _h)
            return;
        _w = width;
        _h = height;
        contentChanged();
    }
    QRectF contentRect() const override { return _h > 0 && _w > 0 ? QRectF(0, 0, _w, _h) : QRectF(); }
    bool hitContent(const QPointF &) const override { return false; }
    void paintContent(QPainter *) const override {}

private:
    qreal _w = 0, _h = 0;
};

namespace {
// Views retired beyond this number are deleted, which bounds how many hidden rows a grid keeps.
constexpr int MaxPooledViews = 256;

QString fieldText(const GridRow &row, const QString &alias)
{
    return row ? row->value(alias).toString() : QString();
}
} // namespace

DataGridView::DataGridView(DisplayNode *parent) : DisplayNode({}, parent) {}

DataGridView::~DataGridView()
{
    clear(); // nothing of the rows may call back while the children go
}

DataGridView *DataGridView::create()
{
    return SymbolView::create<DataGridView>(SYMBOL);
}

void DataGridView::initialize(const GridColumns &columns, qreal width, qreal height)
{
    const DataGridStyle &st = dataGridStyle();
    _columns = columns;
    _numWidth = width;
    _numHeight = height;

    _frame = part(QStringLiteral("mcFrame"));
    if (!_frame)
        _frame = new DisplayNode(QStringLiteral("mcFrame"), this);
    _frame->setMouseEnabled(false);
    _content = new DisplayNode(QStringLiteral("mcContentLayer"), this);
    _panel = new DisplayNode(QStringLiteral("mcPanel"), _content);
    _panel->setMouseEnabled(false);

    _scroller = TouchScrollView::create();
    _content->addChild(_scroller);
    _scroller->setY(st.headerHeight);
    // Connected before the scroller's own window, so rows coming into view have their views before the
    // window takes its still image of them.
    DisplayNode *rows = _scroller->part(QStringLiteral("mcContent"));
    if (rows)
        connect(rows, &QGraphicsObject::yChanged, this, [this] { layoutRows(false); });
    _scroller->initialize(width, std::max<qreal>(0, height - st.headerHeight));
    // Covers a scroller that has its content only after initialize. Just one of the two
    // connections is made, so a scroll step lays the rows out once.
    if (!rows && _scroller->mcContent)
        connect(_scroller->mcContent, &QGraphicsObject::yChanged, this, [this] { layoutRows(false); });
    _extent = new RowsExtent;
    _scroller->addContentChild(_extent);

    _headerLayer = new DisplayNode(QStringLiteral("mcHeaders"), _content);
    QList<qreal> shares;
    for (const GridColumnPtr &c : columns)
        shares.append(c ? c->perWidth : 0);
    const QList<qreal> widths = gridColumnWidths(width, shares);
    qreal x = 0;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (columns[i])
            columns[i]->width = widths[i];
        DataGridColumnView *header = DataGridColumnView::create();
        _headerLayer->addChild(header);
        header->initialize(
            int(i), columns[i], [this](DataGridColumnView *h) { headerTapped(h); },
            [](DataGridColumnView *) {}, // columns keep their widths
            i == columns.size() - 1);
        header->setX(x);
        x += header->curWidth();
        _headers.append(header);
    }
    drawFrame();
}

void DataGridView::drawFrame()
{
    const DataGridStyle &st = dataGridStyle();
    const qreal w = _numWidth, h = _numHeight, r = st.cornerRadius;
    if (_frame) {
        Graphics &g = _frame->graphics();
        g.clear();
        g.beginFill(st.frame);
        // The frame reaches one unit past the content at the left, right and bottom, which leaves
        // a thin visible edge. For a width of 300 it runs from -1 to 301, while the content is
        // clipped to 0 to 300.
        g.drawRoundRectComplex(-1, 0, w + 2, h + 1, r, r, r, r);
        g.endFill();
    }
    if (_content) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(0, 0, w, h), r, r);
        _content->setClipPath(clip);
    }
    if (_panel) {
        Graphics &g = _panel->graphics();
        g.clear();
        g.beginFill(st.panel);
        g.drawRect(0, 0, w, h);
        g.endFill();
    }
}

// The old rows go first: their views are retired and the scroller is reset before the new rows are
// placed. Sorting then works in the caller's own list, so the caller sees the new order too.
// Without a matching sort column the given order stays, and a null list counts as an empty one.
void DataGridView::populate(const GridRowList &rows)
{
    if (_bolCleared)
        return;
    _rows.clear();
    dropSelection();
    layoutRows(true);
    if (_scroller)
        _scroller->reset();

    _data = rows ? rows : std::make_shared<GridRows>();
    if (const GridColumnPtr sortBy = GridRowRules::sortColumn(_columns, _strSortColumn)) {
        GridRows &list = *_data;
        if (sortBy->sortData) {
            std::vector<GridRow> items(list.begin(), list.end());
            GridRowRules::stableSortBy(items, _bolSortDescending,
                         [&](const GridRow &a, const GridRow &b) { return sortBy->sortData(a, b); });
            std::copy(items.begin(), items.end(), list.begin());
        } else {
            // The texts once per row, not once per comparison.
            using Keyed = std::pair<QString, GridRow>;
            std::vector<Keyed> items;
            items.reserve(list.size());
            for (const GridRow &r : std::as_const(list))
                items.emplace_back(fieldText(r, sortBy->alias), r);
            GridRowRules::stableSortBy(items, _bolSortDescending,
                         [](const Keyed &a, const Keyed &b) { return GridRowRules::compareText(a.first, b.first); });
            for (size_t i = 0; i < items.size(); ++i)
                list[qsizetype(i)] = std::move(items[i].second);
        }
    }
    _rows.reserve(_data->size());
    for (const GridRow &r : std::as_const(*_data))
        appendRow(r);
    layoutRows(true);
    if (_scroller)
        _scroller->update();
}

void DataGridView::unpopulate()
{
    dropSelection();
    if (_scroller && !_bolCleared)
        _scroller->update();
}

MailboxCounts DataGridView::refresh()
{
    MailboxCounts counts;
    if (_bolCleared)
        return counts;
    // Rows without a view need no refresh, because setData reads the record when they get one. The
    // counts below still cover all rows.
    for (DataGridItemView *view : std::as_const(_shown))
        view->refresh();
    for (const Row &r : _rows)
        GridRowRules::count(counts, r.data);
    if (_scroller)
        _scroller->update();
    return counts;
}

// The row goes to the end whatever the current sort, and stays there until a header tap sorts
// again.
void DataGridView::addItem(const GridRow &row)
{
    if (_bolCleared)
        return;
    appendRow(row);
    layoutRows(true);
    if (_scroller)
        _scroller->update();
}

// Compares the handles, not the field values, and removes only the first match. The selection is
// dropped while the row's view is still in _shown, so that the view can be deselected.
void DataGridView::removeItem(const GridRow &row)
{
    if (_bolCleared)
        return;
    const auto it = std::find_if(_rows.begin(), _rows.end(), [&](const Row &r) { return r.data == row; });
    if (it == _rows.end())
        return;
    if (it->key == _selectedKey)
        dropSelection();
    _rows.erase(it);
    afterRowsChanged(true);
}

void DataGridView::removeAll()
{
    if (_bolCleared)
        return;
    dropSelection();
    _rows.clear();
    afterRowsChanged(true);
}

GridRows DataGridView::removeDeleted()
{
    if (_bolCleared)
        return {};
    const auto deleted = [](const Row &r) {
        return r.data && r.data->value(QStringLiteral("icon")).toString() == QLatin1String("delete");
    };
    // The selected row is judged before the erase; afterwards its record is no longer in _rows,
    // and a stale key would stay selected.
    const auto selected =
        std::find_if(_rows.begin(), _rows.end(), [this](const Row &r) { return r.key == _selectedKey; });
    if (selected != _rows.end() && deleted(*selected))
        dropSelection();
    std::erase_if(_rows, deleted);
    afterRowsChanged(true);
    return {};
}

// Layout comes first, so the extent has its new height when the scroller is reset and updated.
void DataGridView::afterRowsChanged(bool toTop)
{
    layoutRows(true);
    if (_scroller && toTop)
        _scroller->reset();
    if (_scroller)
        _scroller->update();
}

void DataGridView::clear()
{
    if (_bolCleared)
        return;
    // Set before anything is torn down: if the content moves meanwhile, yChanged still calls
    // layoutRows, which must not create views again.
    _bolCleared = true;
    dropSelection();
    _rows.clear();
    // The row views' handlers call into this grid and its scroller, so the views go before the
    // scroller does.
    destroyViews();
    for (DataGridColumnView *header : std::exchange(_headers, {})) {
        header->clear();
        delete header;
    }
    _tappedHeader = nullptr;
    if (_scroller) {
        _scroller->clear();
        delete _scroller.data();
    }
    _extent = nullptr;
    delete _content.data();
    delete _frame.data();
}

void DataGridView::lock()
{
    if (_scroller && !_bolCleared)
        _scroller->lock();
}

void DataGridView::unlock()
{
    if (_scroller && !_bolCleared)
        _scroller->unlock();
}

// Only stores the order, which the next populate applies. Rows already in the grid keep their
// places.
void DataGridView::sort(const QString &alias, bool descending)
{
    _strSortColumn = alias;
    _bolSortDescending = descending;
}

void DataGridView::setCurWidth(qreal width)
{
    if (_bolCleared)
        return;
    _numWidth = width;
    drawFrame();
    QList<qreal> shares;
    for (DataGridColumnView *h : std::as_const(_headers))
        shares.append(h->perWidth());
    const QList<qreal> widths = gridColumnWidths(width, shares);
    qreal x = 0;
    for (qsizetype i = 0; i < _headers.size(); ++i) {
        _headers[i]->setCurWidth(widths[i]);
        _headers[i]->setX(x);
        x += widths[i];
    }
    for (DataGridItemView *view : std::as_const(_shown))
        view->setCurWidth(width);
    for (DataGridItemView *view : std::as_const(_pool))
        view->setCurWidth(width);
    if (_extent)
        _extent->setExtent(width, _rows.size() * dataGridStyle().rowHeight);
    if (_scroller) {
        _scroller->update();
        _scroller->setCurWidth(width);
    }
}

void DataGridView::setCurHeight(qreal height)
{
    if (_bolCleared)
        return;
    _numHeight = height;
    if (_scroller)
        _scroller->setCurHeight(std::max<qreal>(0, height - dataGridStyle().headerHeight));
    drawFrame();
    layoutRows(false);
}

GridRows DataGridView::selectedItems() const
{
    return _selectedRow ? GridRows{_selectedRow} : GridRows{};
}

// Gives the list held since the last populate. Rows this grid adds or removes later change
// shownRows() and dataLen(), but not this list.
GridRows DataGridView::data() const
{
    return _data ? *_data : GridRows{};
}

GridRows DataGridView::shownRows() const
{
    GridRows rows;
    rows.reserve(qsizetype(_rows.size()));
    for (const Row &r : _rows)
        rows.append(r.data);
    return rows;
}

DataGridItemView *DataGridView::rowView(int index) const
{
    if (index < 0 || index >= int(_rows.size()))
        return nullptr;
    return _shown.value(_rows[size_t(index)].key);
}

QList<DataGridItemView *> DataGridView::rowViews() const
{
    return _shown.values();
}

int DataGridView::selectedIndex() const
{
    if (!_selectedKey)
        return -1;
    for (size_t i = 0; i < _rows.size(); ++i)
        if (_rows[i].key == _selectedKey)
            return int(i);
    return -1;
}

// A tap on another header takes the direction that header reports, while a repeated tap turns it
// round first. The direction is then read back from the header, where down means ascending: a
// header that is down sorts A to Z, and tapping it again calls sortUp for Z to A.
void DataGridView::headerTapped(DataGridColumnView *header)
{
    if (_bolCleared || !header)
        return;
    DataGridColumnView *before = _tappedHeader;
    if (before && before != header)
        before->columnDeselect();
    const bool repeat = before == header;
    _tappedHeader = header;
    header->columnSelect();
    if (repeat) {
        if (header->isSortDown())
            header->sortUp();
        else
            header->sortDown();
    }
    const GridColumnPtr column = header->data();
    _strSortColumn = column ? column->alias : QString();
    _bolSortDescending = !header->isSortDown();

    if (column && column->sort) {
        GridRowRules::stableSortBy(_rows, _bolSortDescending,
                     [&](const Row &a, const Row &b) { return column->sort(a.data, b.data); });
    } else {
        using Keyed = std::pair<QString, Row>;
        std::vector<Keyed> items;
        items.reserve(_rows.size());
        // Each row moves out and back whole, key included, so its view and the selection follow
        // the record. Lower-casing makes "Apple" and "apple" the same text for the comparison.
        for (Row &r : _rows)
            items.emplace_back(fieldText(r.data, _strSortColumn).toLower(), std::move(r));
        GridRowRules::stableSortBy(items, _bolSortDescending,
                     [](const Keyed &a, const Keyed &b) { return GridRowRules::compareText(a.first, b.first); });
        for (size_t i = 0; i < items.size(); ++i)
            _rows[i] = std::move(items[i].second);
    }
    layoutRows(true);
    if (_scroller)
        _scroller->update();
}

// A key of 0 marks a view that shows no row, and its tap is ignored. The row selected before may
// have no view now; then changing the key is enough, as layoutRows sets the look when the row
// returns.
void DataGridView::rowTapped(DataGridItemView *row)
{
    if (_bolCleared || !row || !row->key())
        return;
    if (DataGridItemView *before = _shown.value(_selectedKey))
        before->deselect();
    _selectedKey = row->key();
    _selectedRow = row->data();
    row->select();
    if (_scroller)
        _scroller->update();
}

void DataGridView::dropSelection()
{
    if (DataGridItemView *view = _shown.value(_selectedKey))
        view->deselect();
    _selectedKey = 0;
    _selectedRow.reset();
}

// Keys start at 1 and only count up, so 0 can mean no selection, two entries with the same record
// stay distinct, and a key from an earlier list matches nothing.
void DataGridView::appendRow(const GridRow &data)
{
    _rows.push_back({data, _nextKey++});
}

// Picks the rows that overlap the window widened by a band above and below. With a pitch of 50, a
// window of 400, a band of 400 and the content at y -1000, top is 1000: first is floor(600 / 50) =
// 12 and end is ceil(1800 / 50) = 36, so rows 12 to 35 get views.
void DataGridView::layoutRows(bool force)
{
    if (_bolCleared || !_scroller || !_scroller->mcContent)
        return;
    const DataGridStyle &st = dataGridStyle();
    const qreal pitch = st.rowHeight;
    const int n = int(_rows.size());
    if (_extent)
        _extent->setExtent(_numWidth, n * pitch);
    const qreal window = std::max<qreal>(0, _numHeight - st.headerHeight);
    const qreal band = window * st.rowBandWindows;
    const qreal top = -_scroller->mcContent->y();
    // At the top of the list top - band is negative and clamps to 0. Using first as the lower
    // bound of end keeps the range from turning negative when the content is pulled past its last
    // row.
    const int first = std::clamp(int(std::floor((top - band) / pitch)), 0, n);
    const int end = std::clamp(int(std::ceil((top + window + band) / pitch)), first, n);
    // Callers that changed the rows must pass force, because the same index range can then hold
    // other keys.
    if (!force && first == _shownFirst && end == _shownEnd)
        return;
    _shownFirst = first;
    _shownEnd = end;

    QSet<quint64> wanted;
    wanted.reserve(end - first);
    for (int i = first; i < end; ++i)
        wanted.insert(_rows[size_t(i)].key);
    // Views out of range are retired before new ones are taken, so the same pass can reuse them.
    for (auto it = _shown.begin(); it != _shown.end();) {
        if (wanted.contains(it.key())) {
            ++it;
            continue;
        }
        retireView(it.value());
        it = _shown.erase(it);
    }
    for (int i = first; i < end; ++i) {
        const Row &row = _rows[size_t(i)];
        DataGridItemView *view = _shown.value(row.key);
        if (!view) {
            view = takeView(row);
            _shown.insert(row.key, view);
        }
        if (view->y() != i * pitch)
            view->setY(i * pitch);
        // Retiring a view deselects it but keeps _selectedKey, so a selected row that scrolls back
        // in gets its look again here.
        const bool selected = row.key == _selectedKey;
        if (selected != view->isSelected()) {
            if (selected)
                view->select();
            else
                view->deselect();
        }
    }
}

// A pooled view already sits in the scroller with its handlers bound, so it only needs a key, a
// record and perhaps a width. It is made visible last, so its previous record does not show.
DataGridItemView *DataGridView::takeView(const Row &row)
{
    if (!_pool.isEmpty()) {
        DataGridItemView *view = _pool.takeLast();
        view->setKey(row.key);
        view->setData(row.data);
        if (view->curWidth() != _numWidth)
            view->setCurWidth(_numWidth);
        view->setVisible(true);
        return view;
    }
    DataGridItemView *view = DataGridItemView::create();
    _scroller->addContentChild(view);
    view->initialize(
        row.data, _columns, _numWidth, dataGridStyle().rowHeight,
        [this](DataGridItemView *v) { rowTapped(v); },
        [this] {
            if (_scroller)
                _scroller->down();
        });
    view->setKey(row.key);
    return view;
}

// The view stays in the scroller's content while pooled. Its press is dropped and its key set to
// 0, so a late release cannot select the row it used to show.
void DataGridView::retireView(DataGridItemView *view)
{
    if (view->isSelected())
        view->deselect();
    view->dropPress();
    view->setKey(0);
    if (_pool.size() >= MaxPooledViews) {
        view->clear();
        delete view;
        return;
    }
    view->setVisible(false);
    _pool.append(view);
}

// Both lists are emptied before the views are deleted, so a lookup made meanwhile cannot return
// one that is going away.
void DataGridView::destroyViews()
{
    QList<DataGridItemView *> views = _shown.values() + _pool;
    _shown.clear();
    _pool.clear();
    for (DataGridItemView *view : views) {
        view->clear();
        delete view;
    }
    _shownFirst = _shownEnd = 0;
}
