/*
 * Shows one record as a strip of cells and turns presses on the strip into calls to its owner.
 * initialize must run first, as it builds the cells and the binding whose callbacks report presses
 * and taps. Afterwards setData swaps the record in the same cells, so one view can serve many
 * records in turn, and setCurWidth shares a new width among them. _maySelect carries the tap state
 * between press, timer and release, and clear takes the view apart.
 */
#include "view/widget/DataGridItemView.h"

#include "assets/style/DataGridStyle.h"
#include "view/widget/ControlBinding.h"
#include "view/widget/DataGridItemCellBaseView.h"
#include "view/widget/SymbolView.h"

DataGridItemView::DataGridItemView(DisplayNode *parent) : DisplayNode({}, parent) {}

DataGridItemView::~DataGridItemView() = default;

DataGridItemView *DataGridItemView::create()
{
    return SymbolView::create<DataGridItemView>(SYMBOL);
}

void DataGridItemView::initialize(const GridRow &row, const GridColumns &columns, qreal width, qreal height,
                                  TapHandler tap, PressHandler press)
{
    _data = row;
    _columns = columns;
    _numWidth = width;
    _numHeight = height;
    _tap = std::move(tap);
    _press = std::move(press);

    mcHit = part(QStringLiteral("mcHit"));
    if (!mcHit) {
        mcHit = new DisplayNode(QStringLiteral("mcHit"), this);
        mcHit->graphics().beginFill(0xFFFFFF, 0);
        mcHit->graphics().drawRect(0, 0, std::max<qreal>(1, width), height);
        mcHit->graphics().endFill();
    }
    mcHit->setWidth(width);
    mcHit->setHeight(height);

    // One share per column, with 0 for a null column, keeps widths[i] lined up with columns[i].
    const QList<qreal> widths = gridColumnWidths(width, [&] {
        QList<qreal> shares;
        for (const GridColumnPtr &c : columns)
            shares.append(c ? c->perWidth : 0);
        return shares;
    }());
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const GridColumnPtr &column = columns[i];
        DataGridItemCellBaseView *cell =
            column ? DataGridItemCellBaseView::create(column->renderer) : nullptr;
        if (!cell) {
            // A renderer the registry does not hold: the cell stays empty (a background only).
            cell = new DataGridItemCellBaseView;
            SymbolView::build(cell, QStringLiteral("DataGridItemCellIcon"));
        }
        // Inserted at the hit rectangle's index, a cell lands beneath it, so the rectangle stays
        // on top and takes the pointer.
        addChildAt(cell, childIndex(mcHit));
        cell->initialize(row, column, widths[i], height);
        _cells.append(cell);
    }
    placeCells();

    _control = new ControlBinding(mcHit);
    _control->setRule(ControlBinding::Rule::Mobile);
    _control->setLookTarget(nullptr);
    // During a drag the scroller shows a still image of the rows; a release on this row still taps it.
    _control->setActsWhileHidden(true);
    _control->setPressArea([this] { return QRectF(0, 0, _numWidth, _numHeight); });
    // If the timer fires before the release, _maySelect is already false and the action taps
    // nothing, so a hold longer than tapWindowMs does not select.
    _control->onPressStart = [this] {
        _maySelect = true;
        _tapWindow.start(dataGridStyle().tapWindowMs, [this] { _maySelect = false; });
        if (_press) {
            auto press = _press; // may start a drag that outlives nothing of this row
            press();
        }
    };
    _control->onPressEnd = [this](bool) { _tapWindow.stop(); };
    // The exchange uses up the flag, so one press gives at most one tap. The local copy keeps the
    // handler alive if the tap leads to clear(), which empties _tap.
    _control->setAction([this] {
        if (!std::exchange(_maySelect, false) || !_tap)
            return;
        auto tap = _tap; // the grid may drop this row
        tap(this);
    });
    _control->enable();
}

void DataGridItemView::select()
{
    _isSelected = true;
    for (DataGridItemCellBaseView *cell : std::as_const(_cells))
        cell->select();
}

void DataGridItemView::deselect()
{
    _isSelected = false;
    for (DataGridItemCellBaseView *cell : std::as_const(_cells))
        cell->deselect();
}

void DataGridItemView::refresh()
{
    for (DataGridItemCellBaseView *cell : std::as_const(_cells))
        cell->refresh(_data);
}

void DataGridItemView::dropPress()
{
    if (_control && _control->isPressed()) {
        _control->disable();
        _control->enable();
    }
    _tapWindow.stop();
    _maySelect = false;
}

// The press is dropped before the record changes, so a finger that went down on the old record
// cannot select the new one.
void DataGridItemView::setData(const GridRow &row)
{
    dropPress();
    _data = row;
    refresh();
}

void DataGridItemView::clear()
{
    _tapWindow.stop();
    _maySelect = false;
    if (_control) {
        _control->disable();
        delete _control;
    }
    // The member list is emptied first, so nothing reached from a cell's clear() finds deleted
    // cells in it.
    for (DataGridItemCellBaseView *cell : std::exchange(_cells, {})) {
        cell->clear();
        removeChild(cell);
        delete cell;
    }
    if (mcHit) {
        removeChild(mcHit);
        delete mcHit;
    }
    _tap = {};
    _press = {};
}

void DataGridItemView::setCurWidth(qreal width)
{
    _numWidth = width;
    if (mcHit)
        mcHit->setWidth(width);
    QList<qreal> shares;
    for (DataGridItemCellBaseView *cell : std::as_const(_cells))
        shares.append(cell->perWidth());
    const QList<qreal> widths = gridColumnWidths(width, shares);
    for (qsizetype i = 0; i < _cells.size(); ++i)
        _cells[i]->setCurWidth(widths[i]);
    placeCells();
}

// Cells are packed by the width each one reports, so they must be sized before this runs. Widths
// of 60 and 40 put two cells at x 0 and 60.
void DataGridItemView::placeCells()
{
    qreal x = 0;
    for (DataGridItemCellBaseView *cell : std::as_const(_cells)) {
        cell->setX(x);
        x += cell->curWidth();
    }
}
