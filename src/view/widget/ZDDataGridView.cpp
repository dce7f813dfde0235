#include "view/widget/ZDDataGridView.h"

#include "assets/style/ZDDataGridStyle.h"
#include "dispatcher/MainDispatcher.h"
#include "event/MainEvent.h"
#include "platform/display/OriginStage.h"
#include "platform/display/WidgetNode.h"
#include "view/widget/CustomCellRenderer.h"
#include "view/widget/GridRowRules.h"
#include "view/widget/ZDDataGridModel.h"
#include "view/widget/ZDDataGridTable.h"

#include <QHeaderView>
#include <QPainterPath>
#include <QSignalBlocker>

#include <cmath>

namespace {
qreal roundPx(qreal v)
{
    return std::floor(v + 0.5);
}

std::unique_ptr<CustomCellRenderer> makeCell(const GridColumnPtr &column)
{
    std::unique_ptr<CustomCellRenderer> cell;
    if (column && column->rendererClass)
        cell = column->rendererClass();
    if (!cell)
        cell = std::make_unique<CustomCellRenderer>();
    cell->setColumn(column);
    return cell;
}
} // namespace

ZDDataGridView::ZDDataGridView(DisplayNode *parent) : DisplayNode({}, parent) {}

ZDDataGridView::~ZDDataGridView()
{
    clear(); // no cell may ask for a tooltip while the table goes
}

void ZDDataGridView::initialize(const GridColumns &columns, qreal width, qreal height)
{
    if (_grid || _bolCleared)
        return;
    _columns = columns;
    _numWidth = width;
    _numHeight = height;
    _numWidthHalf = roundPx(width / 2);
    _numHeightHalf = roundPx(height / 2);

    _model = new ZDDataGridModel;
    _model->setColumns(columns);
    _grid = new ZDDataGridTable(_model);
    _model->setParent(_grid);
    _clip = new DisplayNode(QStringLiteral("mcClip"), this);
    _control = new WidgetNode(_grid, QStringLiteral("mcGrid"), _clip);
    _border = new DisplayNode(QStringLiteral("mcBorder"), this);
    _border->setMouseEnabled(false);

    for (const GridColumnPtr &c : columns) {
        for (QList<CustomCellRenderer *> *cells : {&_drawn, &_pointed}) {
            CustomCellRenderer *cell = makeCell(c).release();
            cell->setParent(this); // a tooltip request from it names this grid's window
            cells->append(cell);
        }
    }
    _grid->setCells(_drawn, _pointed);
    for (CustomCellRenderer *cell : std::as_const(_pointed))
        cell->added();
    for (CustomCellRenderer *cell : std::as_const(_drawn))
        cell->added();
    connect(_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &ZDDataGridView::headerReleased);

    _control->resizeWidget(width, height);
    layOutColumns();
    drawFrame();
}

void ZDDataGridView::drawFrame()
{
    const ZDDataGridStyle &st = zdDataGridStyle();
    const qreal w = _numWidth, h = _numHeight, r = st.cornerRadius;
    if (_clip) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(0, 0, w, h), r, r);
        _clip->setClipPath(clip);
    }
    if (_border) {
        // Inside the edge, so that the line is one whole pixel wide over the clipped table.
        const qreal in = st.borderWidth / 2;
        Graphics &g = _border->graphics();
        g.clear();
        g.lineStyle(st.borderWidth, st.border);
        g.drawRoundRectComplex(in, in, std::max<qreal>(0, w - 2 * in), std::max<qreal>(0, h - 2 * in), r - in,
                               r - in, r - in, r - in);
    }
}

// Columns with a width of their own (explicitWidth, else width) keep it; the others share the rest of the
// table's width left of the scroll bar by their perWidth, by the width rule; columns that give neither
// share what the others leave equally. No column is narrower than its minWidth.
void ZDDataGridView::layOutColumns()
{
    if (!_grid)
        return;
    const qreal total = std::max<qreal>(0, _numWidth - scrollBarWidth());
    QList<qreal> widths(_columns.size(), 0);
    QList<qsizetype> shared;
    qreal fixed = 0, given = 0;
    int unshared = 0;
    for (qsizetype i = 0; i < _columns.size(); ++i) {
        const GridColumnPtr &c = _columns[i];
        const std::optional<qreal> own = c ? (c->explicitWidth ? c->explicitWidth : c->width) : std::nullopt;
        if (own) {
            widths[i] = std::max(*own, c->minWidth.value_or(0));
            fixed += widths[i];
        } else {
            shared.append(i);
            if (c && c->perWidth > 0)
                given += c->perWidth;
            else
                ++unshared;
        }
    }
    QList<qreal> shares;
    for (qsizetype i : std::as_const(shared)) {
        const GridColumnPtr &c = _columns[i];
        shares.append(c && c->perWidth > 0 ? c->perWidth : std::max<qreal>(0, 1 - given) / unshared);
    }
    const QList<qreal> rest = gridColumnWidths(std::max<qreal>(0, total - fixed), shares);
    for (qsizetype k = 0; k < shared.size(); ++k) {
        const GridColumnPtr &c = _columns[shared[k]];
        widths[shared[k]] = std::max(rest[k], c ? c->minWidth.value_or(0) : 0);
    }
    _grid->setColumnWidths(widths);
}

void ZDDataGridView::intro()
{
    if (_bolListening || _bolCleared)
        return;
    _bolListening = true;
    MainDispatcher::addEventListener(MainEvent::RIGHT_CLICK, this, &ZDDataGridView::_onRightClick);
}

void ZDDataGridView::outro()
{
    _bolListening = false;
    MainDispatcher::removeEventListener(MainEvent::RIGHT_CLICK, this, &ZDDataGridView::_onRightClick);
    removeAll();
}

void ZDDataGridView::populate(const GridRowList &rows)
{
    if (!_grid)
        return;
    _model->removeAll();
    _data = rows ? rows : std::make_shared<GridRows>();
    if (const GridColumnPtr by = GridRowRules::sortColumn(_columns, _strSortColumn))
        GridRowRules::sort(*_data, by->alias, by->sort, _bolSortDescending);
    _model->setRows(*_data);
    _grid->scrollToTop();
    showSortOnHeader();
}

void ZDDataGridView::showSortOnHeader()
{
    QHeaderView *header = _grid->horizontalHeader();
    int section = -1;
    for (qsizetype i = 0; i < _columns.size(); ++i)
        if (_columns[i] && !_strSortColumn.isEmpty() && _columns[i]->alias == _strSortColumn) {
            section = int(i);
            break;
        }
    // The rows are in that order already: the header only shows it.
    const QSignalBlocker quiet(header);
    header->setSortIndicator(section, _bolSortDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
    header->viewport()->update();
}

void ZDDataGridView::headerReleased(int section)
{
    const GridColumnPtr column = _columns.value(section);
    if (!column || !_grid)
        return;
    // The table has sorted by the click already: its direction now is the order the user sees.
    _strSortColumn = column->alias;
    _bolSortDescending = _grid->horizontalHeader()->sortIndicatorOrder() == Qt::DescendingOrder;
}

void ZDDataGridView::refreshSize()
{
    const qreal w = _numWidth;
    setCurWidth(w - 1);
    setCurWidth(w);
}

MailboxCounts ZDDataGridView::refresh()
{
    MailboxCounts counts;
    if (!_grid)
        return counts;
    // Every cell takes its record afresh; the selection and the scroll position stay as they are.
    _model->touchAll();
    for (const GridRow &r : _model->rows())
        GridRowRules::count(counts, r);
    return counts;
}

void ZDDataGridView::addItem(const GridRow &row)
{
    if (_model)
        _model->insertItem(_model->rowCount(), row);
}

void ZDDataGridView::addItemAt(const GridRow &row, int index)
{
    if (_model)
        _model->insertItem(index, row);
}

void ZDDataGridView::removeItem(const GridRow &row)
{
    if (_model)
        _model->removeItem(row);
}

void ZDDataGridView::removeItemAt(int index)
{
    if (_model)
        _model->removeItemAt(index);
}

void ZDDataGridView::removeAll()
{
    if (_model)
        _model->removeAll();
}

void ZDDataGridView::clear()
{
    if (_bolCleared)
        return;
    _bolCleared = true;
    _bolListening = false;
    MainDispatcher::removeEventListeners(this);
    if (_grid) {
        _grid->dropHover(); // hides a tooltip a cell asked for
        _model->removeAll();
        _grid->setCells({}, {});
    }
    for (CustomCellRenderer *cell : std::as_const(_pointed))
        cell->removed();
    for (CustomCellRenderer *cell : std::as_const(_drawn))
        cell->removed();
    delete _border.data();
    delete _clip.data(); // and the table with its rows
    _grid = nullptr;
    _model = nullptr;
    qDeleteAll(std::exchange(_pointed, {}));
    qDeleteAll(std::exchange(_drawn, {}));
}

void ZDDataGridView::sort(const QString &alias, bool descending)
{
    _strSortColumn = alias;
    _bolSortDescending = descending;
}

GridRows ZDDataGridView::removeDeleted()
{
    if (!_model || !_data)
        return {};
    for (const GridRow &r : std::as_const(*_data))
        if (r && r->value(QStringLiteral("icon")).toString() == QLatin1String("delete"))
            _model->removeItem(r);
    return {};
}

void ZDDataGridView::setCurWidth(qreal width)
{
    if (!_grid)
        return;
    _numWidth = width;
    _numWidthHalf = roundPx(width / 2);
    drawFrame();
    _control->resizeWidget(_numWidth, _numHeight);
    layOutColumns();
}

void ZDDataGridView::setCurHeight(qreal height)
{
    if (!_grid)
        return;
    _numHeight = height;
    _numHeightHalf = roundPx(height / 2);
    drawFrame();
    _control->resizeWidget(_numWidth, _numHeight);
}

GridRow ZDDataGridView::selectedItem() const
{
    return _grid ? _grid->selectedItem() : GridRow();
}

GridRows ZDDataGridView::selectedItems() const
{
    return _grid ? _grid->selectedItems() : GridRows();
}

GridRows ZDDataGridView::data() const
{
    return dataProvider();
}

const GridRows &ZDDataGridView::dataProvider() const
{
    static const GridRows none;
    return _model ? _model->rows() : none;
}

int ZDDataGridView::dataLen() const
{
    return _model ? _model->rowCount() : 0;
}

qreal ZDDataGridView::rowHeight() const
{
    return zdDataGridStyle().rowHeight;
}

qreal ZDDataGridView::scrollBarWidth() const
{
    return zdDataGridStyle().scrollBarWidth;
}

qreal ZDDataGridView::scrollArrowHeight() const
{
    return zdDataGridStyle().scrollArrowHeight;
}

// The window's notice of a right-button press, during the press: the row under the pointer becomes the only
// selected row, before the cell's context menu opens. The table's own row lookup finds the row drawn there.
void ZDDataGridView::_onRightClick(const BasicEvent &event)
{
    if (!_bolListening || !_grid || !_control)
        return;
    // Every window sends the notice on the one bus; a press in another window says nothing of this one.
    const Stage *window = stage();
    if (!window || stageOfOrigin(event.origin()) != window)
        return;
    const int n = _model->rowCount();
    if (n == 0)
        return;
    const QPointF p = _control->pointerPos();
    const qreal headerHeight = _grid->horizontalHeader()->height();
    if (p.x() < 0 || p.x() > _grid->width() - scrollBarWidth() - 1)
        return; // the scroll bar's strip
    if (p.y() < headerHeight || p.y() > _grid->height())
        return;
    const QPoint at =
        _grid->viewport()->mapFrom(_grid, QPoint(int(std::floor(p.x())), int(std::floor(p.y()))));
    int row = _grid->rowAt(at.y());
    if (row < 0)
        row = n - 1; // below the last row
    _grid->selectOnly(row);
}
