/*
 * Paints and drives a table whose cells are drawn by renderer objects shared per column. Each
 * column can have two: one that the delegate re-lays for every cell it paints, and one that stands
 * for the cell under the pointer and receives over, out, double click and context menu. Both go
 * through layOut, which puts a row's record, index and size into the renderer before use. Mouse
 * moves, scrolling, column resizing and changes of the row model all lead to updateHover, which
 * compares the record under the pointer with the remembered one and sends out and over when they
 * differ.
 */
#include "view/widget/ZDDataGridTable.h"

#include "assets/style/ZDDataGridStyle.h"
#include "view/widget/CustomCellRenderer.h"
#include "view/widget/ZDDataGridModel.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>

#include <cmath>

// The table's own look over a neutral base: the header band of the touch grid, the themed scroll bar's
// tray, groove, thumb and chevrons in the grid's wider strip, and no focus frames. One for every table.
class ZDDataGridTable::Look : public QProxyStyle {
public:
    // The proxy style takes ownership of the Fusion base, which handles whatever the overrides
    // below pass on.
    Look() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    static Look *instance()
    {
        // A guarded pointer: when the application object deletes its child style, this turns null
        // instead of dangling, and a later call builds a new one.
        static QPointer<Look> look;
        if (!look) {
            look = new Look;
            look->setParent(QCoreApplication::instance()); // outlives every table
        }
        return look;
    }

    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        const ZDDataGridStyle &st = zdDataGridStyle();
        switch (metric) {
        case PM_ScrollBarExtent:
            return int(st.scrollBarWidth);
        case PM_ScrollBarSliderMin:
            return int(st.thumbMinLength);
        case PM_HeaderMargin:
            return int(st.headerPad);
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        switch (hint) {
        // Not transient, so the bar keeps its own strip instead of fading in over the rows.
        case SH_ScrollBar_Transient:
        case SH_ScrollBar_ContextMenu: // a right-click on the strip opens nothing
        case SH_ItemView_ActivateItemOnSingleClick:
            return 0;
        default:
            return QProxyStyle::styleHint(hint, option, widget, returnData);
        }
    }

    // Gives the scroll bar's geometry both for the drawing below and for Qt's hit testing, so what
    // is seen and what is clicked agree. Everything is measured along the bar's length first, and
    // turned into a vertical or horizontal rectangle only at the end.
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl sub,
                         const QWidget *widget) const override
    {
        const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
        if (control != CC_ScrollBar || !bar)
            return QProxyStyle::subControlRect(control, option, sub, widget);
        const bool vertical = bar->orientation == Qt::Vertical;
        const QRect r = bar->rect;
        const int length = vertical ? r.height() : r.width();
        const int thick = vertical ? r.width() : r.height();
        // On a very short bar the arrows share the length: with an arrow height of 20 and a bar of
        // 30, each gets 15 and the groove is 0.
        const int arrow = std::min(int(zdDataGridStyle().scrollArrowHeight), length / 2);
        const int groove = std::max(0, length - 2 * arrow);
        const int range = bar->maximum - bar->minimum;
        // With nothing to scroll the thumb counts as the full groove at position 0, which leaves
        // both page areas empty.
        int thumb = groove;
        int pos = 0;
        if (range > 0) {
            // At least 1, and 64 bits wide, so that groove times page cannot overflow on a long
            // table.
            const qint64 page = std::max(1, bar->pageStep);
            // The thumb takes the share of the groove that a page takes of the whole content. For
            // a groove of 260, a range of 900 and a page of 100 that is 260 * 100 / 1000 = 26.
            thumb = int(qint64(groove) * page / (range + page));
            // The lower bound is itself capped by the groove, because std::clamp requires low <=
            // high. With a minimum of 30 the 26 above becomes 30; in a groove of only 12 it would
            // be 12.
            thumb = std::clamp(thumb, std::min(groove, pixelMetric(PM_ScrollBarSliderMin, option, widget)),
                               groove);
            // The thumb's start moves over what the groove has left beside it, 260 - 30 = 230 in
            // the example, so at the maximum its end meets the groove's end.
            pos = sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition, groove - thumb,
                                          bar->upsideDown);
        }
        int start = 0, len = 0;
        switch (sub) {
        case SC_ScrollBarSubLine:
            len = arrow;
            break;
        case SC_ScrollBarAddLine:
            start = length - arrow;
            len = arrow;
            break;
        case SC_ScrollBarGroove:
            start = arrow;
            len = groove;
            break;
        case SC_ScrollBarSlider:
            start = arrow + pos;
            // No slider area without a range, so there is nothing to grab.
            len = range > 0 ? thumb : 0;
            break;
        case SC_ScrollBarSubPage:
            start = arrow;
            len = pos;
            break;
        case SC_ScrollBarAddPage:
            start = arrow + pos + thumb;
            len = std::max(0, groove - pos - thumb);
            break;
        default:
            return {};
        }
        const QRect local = vertical ? QRect(0, start, thick, len) : QRect(start, 0, len, thick);
        // Mirrors a horizontal bar in right-to-left layouts; a vertical part spans the full
        // thickness and stays put.
        return visualRect(bar->direction, r, local.translated(r.topLeft()));
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override
    {
        const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
        if (control != CC_ScrollBar || !bar) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        const ZDDataGridStyle &st = zdDataGridStyle();
        const bool vertical = bar->orientation == Qt::Vertical;
        // A disabled bar, or one with nothing to scroll, still shows tray and groove, but has no
        // thumb and its chevrons take the disabled colour.
        const bool live = bar->maximum > bar->minimum && (bar->state & State_Enabled);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRectF r = bar->rect;
        painter->fillRect(r, QColor::fromRgb(st.trayFill));
        painter->fillRect(vertical ? QRectF(r.left(), r.top(), 1, r.height())
                                   : QRectF(r.left(), r.top(), r.width(), 1),
                          QColor::fromRgb(st.trayEdge));

        // Narrows an area to a strip of the given thickness on its centre line, cut by inset at
        // both ends. In a vertical area 16 wide, a thickness of 6 covers x 5 to 11. The length
        // stops at 0, so an area shorter than its insets gives no negative rectangle.
        const auto centred = [&](const QRectF &area, qreal across, qreal inset) {
            return vertical ? QRectF(area.center().x() - across / 2, area.top() + inset, across,
                                     std::max<qreal>(0, area.height() - 2 * inset))
                            : QRectF(area.left() + inset, area.center().y() - across / 2,
                                     std::max<qreal>(0, area.width() - 2 * inset), across);
        };
        const QRectF groove =
            centred(subControlRect(control, option, SC_ScrollBarGroove, widget), st.grooveWidth, 4);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor::fromRgb(st.groove));
        painter->drawRoundedRect(groove, st.grooveWidth / 2, st.grooveWidth / 2);

        if (live) {
            // activeSubControls names the part concerned, the state says whether the bar is
            // hovered or pressed; both are needed, or the thumb would light up while an arrow is
            // pointed at.
            const bool hot = (bar->activeSubControls & SC_ScrollBarSlider) &&
                             (bar->state & (State_MouseOver | State_Sunken));
            const QRectF thumb =
                centred(subControlRect(control, option, SC_ScrollBarSlider, widget), st.thumbWidth, 1);
            painter->setBrush(QColor::fromRgb(hot ? st.thumbOver : st.thumb));
            painter->drawRoundedRect(thumb, st.thumbWidth / 2, st.thumbWidth / 2);
        }

        for (const SubControl sub : {SC_ScrollBarSubLine, SC_ScrollBarAddLine}) {
            const QRectF area = subControlRect(control, option, sub, widget);
            const bool hot =
                live && (bar->activeSubControls & sub) && (bar->state & (State_MouseOver | State_Sunken));
            const QPointF c = area.center();
            if (hot) {
                painter->setPen(Qt::NoPen);
                painter->setBrush(QColor::fromRgb(st.arrowHoverFill));
                painter->drawEllipse(c, st.arrowHover / 2, st.arrowHover / 2);
            }
            const qreal w = st.chevronWidth / 2, h = st.chevronHeight / 2;
            const bool back = sub == SC_ScrollBarSubLine; // up, or left
            QPainterPath chevron;
            if (vertical) {
                // The sign of tip turns the chevron. For the up arrow with h = 2, tip is -2: the
                // ends lie at y + 2 and the point at y - 2. The horizontal branch does the same
                // along x.
                const qreal tip = back ? -h : h;
                chevron.moveTo(c.x() - w, c.y() - tip);
                chevron.lineTo(c.x(), c.y() + tip);
                chevron.lineTo(c.x() + w, c.y() - tip);
            } else {
                const qreal tip = back ? -h : h;
                chevron.moveTo(c.x() - tip, c.y() - w);
                chevron.lineTo(c.x() + tip, c.y());
                chevron.lineTo(c.x() - tip, c.y() + w);
            }
            const QRgb ink = !live ? st.chevronDisabled : hot ? st.chevronOver : st.chevron;
            painter->setBrush(Qt::NoBrush);
            painter->setPen(
                QPen(QColor::fromRgb(ink), st.chevronStroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter->drawPath(chevron);
        }
        painter->restore();
    }

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        const ZDDataGridStyle &st = zdDataGridStyle();
        // The band beyond the last section gets the same fill, so the header reads as one strip.
        if (element == CE_HeaderEmptyArea) {
            painter->fillRect(option->rect, QColor::fromRgb(st.headerFill));
            return;
        }
        const auto *header = qstyleoption_cast<const QStyleOptionHeader *>(option);
        // A section is painted whole here, background, text and arrow, and the base style adds
        // nothing to it.
        if (element != CE_Header || !header) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        const QRectF r = header->rect;
        painter->save();
        painter->fillRect(r, QColor::fromRgb(st.headerFill));
        painter->fillRect(QRectF(r.left(), r.top(), 1, r.height()), QColor::fromRgb(st.headerEdgeLight));
        painter->fillRect(QRectF(r.right(), r.top(), 1, r.height()), QColor::fromRgb(st.headerEdgeDark));
        const bool sorted = header->sortIndicator != QStyleOptionHeader::None;
        // The text is centred, so the arrow's inset is taken off both sides to keep the text clear
        // of it. A section 120 wide with a pad of 6 and an inset of 10 leaves 120 - 12 - 20 = 88
        // when sorted, 108 when not.
        const qreal room = r.width() - 2 * st.headerPad - (sorted ? 2 * st.arrowInset : 0);
        const QFont font = widget ? widget->font() : st.headerFont();
        const QString text =
            QFontMetricsF(font).elidedText(header->text, Qt::ElideRight, std::max<qreal>(0, room));
        painter->setFont(font);
        painter->setPen(QColor::fromRgb(st.headerText));
        painter->drawText(r, Qt::AlignCenter | Qt::TextSingleLine, text);
        if (sorted) {
            // Ascending points down, as on the touch grid's headers.
            painter->setRenderHint(QPainter::Antialiasing);
            const bool down = header->sortIndicator == QStyleOptionHeader::SortDown;
            const QPointF c(r.right() + 1 - st.arrowInset, r.center().y());
            const qreal w = st.arrowWidth / 2, h = st.arrowHeight / 2;
            QPainterPath arrow;
            arrow.moveTo(c.x() - w, c.y() + (down ? -h : h));
            arrow.lineTo(c.x() + w, c.y() + (down ? -h : h));
            arrow.lineTo(c.x(), c.y() + (down ? h : -h));
            arrow.closeSubpath();
            painter->fillPath(arrow, QColor::fromRgb(st.headerArrow));
        }
        painter->restore();
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        if (element == PE_FrameFocusRect)
            return;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

// Every cell through its column's cell renderer, which the table lays out for the cell first.
class ZDDataGridTable::CellDelegate : public QAbstractItemDelegate {
public:
    explicit CellDelegate(ZDDataGridTable *table) : QAbstractItemDelegate(table), _table(table) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Null for a column without a renderer, as after setCells with empty lists; such cells
        // stay blank.
        CustomCellRenderer *cell = _table->drawnCell(index.column());
        if (!cell)
            return;
        // The same renderer has just drawn another row of this column, so record, size and
        // selection must be set anew before every draw.
        _table->layOut(cell, index);
        cell->setSelected(option.state & QStyle::State_Selected);
        painter->save();
        // Renderers draw from (0, 0) in cell coordinates. The clip is intersected, so the one the
        // view has set for the repaint still holds.
        painter->translate(option.rect.topLeft());
        painter->setClipRect(QRectF(0, 0, option.rect.width(), option.rect.height()), Qt::IntersectClip);
        cell->draw(painter);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        return QSize(_table->columnWidth(index.column()), int(zdDataGridStyle().rowHeight));
    }

private:
    ZDDataGridTable *_table;
};

ZDDataGridTable::ZDDataGridTable(ZDDataGridModel *rows, QWidget *parent)
    : QTableView(parent), _rows(rows), _look(Look::instance())
{
    const ZDDataGridStyle &st = zdDataGridStyle();
    // A widget's style does not pass to its children, so headers and scroll bars each get it as
    // well. None of them takes ownership.
    setStyle(_look);
    horizontalHeader()->setStyle(_look);
    verticalHeader()->setStyle(_look);
    verticalScrollBar()->setStyle(_look);
    horizontalScrollBar()->setStyle(_look);

    setFrameShape(QFrame::NoFrame);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setEditTriggers(NoEditTriggers);
    setSelectionBehavior(SelectRows);
    setSelectionMode(ExtendedSelection);
    setVerticalScrollMode(ScrollPerPixel);
    setHorizontalScrollMode(ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Always there, so that the strip the grid leaves out of its row picking is always the bar.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without tracking, moves arrive only while a button is held and hovering would go unnoticed.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, QColor::fromRgb(st.empty));
    pal.setColor(QPalette::Window, QColor::fromRgb(st.empty));
    setPalette(pal);

    QHeaderView *rowsHeader = verticalHeader();
    rowsHeader->hide();
    rowsHeader->setMinimumSectionSize(1);
    rowsHeader->setDefaultSectionSize(int(st.rowHeight));
    rowsHeader->setSectionResizeMode(QHeaderView::Fixed);

    QHeaderView *header = horizontalHeader();
    header->setFixedHeight(int(st.headerHeight));
    header->setFont(st.headerFont());
    // Matches the lower limit in setColumnWidths, so a narrow column is not held at a wider
    // minimum from the style.
    header->setMinimumSectionSize(1);
    // Fixed stops the user from dragging section borders; resizeSection still works from code.
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignCenter);

    // The header band runs on over the scroll bar's strip; the bar starts below it.
    auto *cap = new QWidget;
    cap->setObjectName(QStringLiteral("headerCap"));
    cap->setFixedHeight(int(st.headerHeight));
    cap->setAutoFillBackground(true);
    QPalette capPal = cap->palette();
    capPal.setColor(QPalette::Window, QColor::fromRgb(st.headerFill));
    cap->setPalette(capPal);
    // The scroll area takes ownership of the cap.
    addScrollBarWidget(cap, Qt::AlignTop);

    setItemDelegate(new CellDelegate(this));
    setModel(rows);
    // No sort until the user asks for one: the rows keep the order they were given.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    // Enabling sorts at once by the section the header shows, which is why the indicator is
    // cleared first.
    setSortingEnabled(true);
    // In pixels, since the vertical scroll mode is per pixel.
    verticalScrollBar()->setSingleStep(int(st.lineScroll));

    // These changes can put another record under a still pointer without any mouse event. The
    // connections come after setModel, so the view has handled each signal before the pointer's
    // cell is looked up again.
    const auto rehover = [this] { updateHover(); };
    connect(rows, &QAbstractItemModel::modelReset, this, rehover);
    connect(rows, &QAbstractItemModel::layoutChanged, this, rehover);
    connect(rows, &QAbstractItemModel::rowsInserted, this, rehover);
    connect(rows, &QAbstractItemModel::rowsRemoved, this, rehover);
    connect(rows, &QAbstractItemModel::dataChanged, this, rehover);
}

ZDDataGridTable::~ZDDataGridTable() = default;

void ZDDataGridTable::setCells(const QList<CustomCellRenderer *> &drawn,
                               const QList<CustomCellRenderer *> &pointed)
{
    // Comes before the lists change, so the old renderer gets its out while the caller still has
    // it alive.
    dropHover();
    _drawn = drawn;
    _pointed = pointed;
    viewport()->update();
}

// Binds a shared renderer to one cell. Whatever it held before is replaced, so nothing may rely on
// a renderer still standing for an earlier index.
void ZDDataGridTable::layOut(CustomCellRenderer *cell, const QModelIndex &index) const
{
    cell->setRowIndex(index.row());
    cell->setData(_rows->rowAt(index.row()));
    cell->setSize(columnWidth(index.column()), rowHeight(index.row()));
}

CustomCellRenderer *ZDDataGridTable::pointedCell(const QModelIndex &index)
{
    // An invalid index, or a column beyond the list, gives null rather than an error.
    CustomCellRenderer *cell = index.isValid() ? _pointed.value(index.column()) : nullptr;
    if (!cell)
        return nullptr;
    layOut(cell, index);
    cell->setSelected(selectionModel()->isSelected(index));
    return cell;
}

// Identity is the record and the column, not the row number. If a sort moves the hovered record
// from row 2 to row 5 and it is again under the pointer, it is only laid out anew. If another
// record comes to lie there, out and over are sent, even though both rows use the same renderer
// object.
void ZDDataGridTable::updateHover()
{
    const QModelIndex index = _pointerInside ? indexAt(_pointer) : QModelIndex();
    const GridRow row = index.isValid() ? _rows->rowAt(index.row()) : GridRow();
    if (index.isValid() && _hoverCell && row == _hoverRow && index.column() == _hoverColumn) {
        pointedCell(index); // the same cell, perhaps at another place after a sort
        return;
    }
    // Must precede pointedCell: neighbouring rows share the renderer, and laying it out first
    // would make out() run with the new row's record.
    dropHover();
    CustomCellRenderer *cell = pointedCell(index);
    if (!cell)
        return;
    // Stored before over() is called, so a call back into the table from there already finds the
    // new cell. A cell that is not listening is remembered too, just not told.
    _hoverCell = cell;
    _hoverRow = row;
    _hoverColumn = index.column();
    if (cell->isListening())
        cell->over();
}

void ZDDataGridTable::dropHover()
{
    // Cleared before out() is called, so a nested dropHover finds nothing and out is not sent
    // twice.
    CustomCellRenderer *cell = std::exchange(_hoverCell, nullptr);
    _hoverRow.reset();
    _hoverColumn = -1;
    if (cell && cell->isListening())
        cell->out();
}

void ZDDataGridTable::setColumnWidths(const QList<qreal> &widths)
{
    // Each width is rounded by itself and is at least 1, so the sum can differ from that of the
    // input: 33.5 and 33.5 become 34 and 34, 68 instead of 67.
    for (qsizetype i = 0; i < widths.size(); ++i)
        horizontalHeader()->resizeSection(int(i), std::max(1, int(std::lround(widths[i]))));
    // The columns may have moved under a still pointer.
    updateHover();
}

GridRow ZDDataGridTable::selectedItem() const
{
    const QModelIndex current = currentIndex();
    // The current row need not be selected: a Ctrl+click can deselect it and leave it current.
    // Then the topmost selected row is taken.
    if (current.isValid() && selectionModel()->isRowSelected(current.row(), {}))
        return _rows->rowAt(current.row());
    const GridRows selected = selectedItems();
    return selected.isEmpty() ? GridRow() : selected.first();
}

GridRows ZDDataGridTable::selectedItems() const
{
    QList<int> places;
    for (const QModelIndex &i : selectionModel()->selectedRows())
        places.append(i.row());
    // The selection model lists rows in no promised order; sorting the row numbers gives the order
    // shown. Rows picked as 7, then 2, come back as 2, 7.
    std::sort(places.begin(), places.end());
    GridRows rows;
    rows.reserve(places.size());
    for (int i : places)
        rows.append(_rows->rowAt(i));
    return rows;
}

void ZDDataGridTable::selectOnly(int row)
{
    const QModelIndex index = _rows->index(row, 0);
    // A row the model has no index for leaves the selection as it was.
    if (!index.isValid())
        return;
    // The row stays where it is, under the pointer that picked it, even when it is partly hidden.
    const bool scrolls = hasAutoScroll();
    // The view scrolls to a new current index while auto scroll is on, so it is off for this one
    // call and then returns to its former value.
    setAutoScroll(false);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    setAutoScroll(scrolls);
}

void ZDDataGridTable::mousePressEvent(QMouseEvent *event)
{
    // The grid picks the row of a right-button press on the window's notice; the table's own rule
    // (keep a selected row, clear on empty space) would undo that.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void ZDDataGridTable::mouseReleaseEvent(QMouseEvent *event)
{
    // Pairs with the press: the base class never saw that one, so it does not get the release
    // either.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTableView::mouseReleaseEvent(event);
}

void ZDDataGridTable::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt delivers the second of two quick presses as a double click instead of a press, so a fast
    // second right click lands here and has to be kept from the base class too.
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
    // Looked up after the base class has run, so the renderer gets the selection as it stands now.
    // On empty space there is no cell and nothing is called.
    if (CustomCellRenderer *cell = pointedCell(indexAt(event->position().toPoint())))
        cell->doubleClick();
}

void ZDDataGridTable::mouseMoveEvent(QMouseEvent *event)
{
    QTableView::mouseMoveEvent(event);
    // Kept in viewport coordinates, as indexAt expects, for later lookups that come without a
    // mouse event.
    _pointer = event->position().toPoint();
    _pointerInside = true;
    updateHover();
}

bool ZDDataGridTable::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Leave) {
        // Otherwise a later scroll or model change would bring the hover back from the stale
        // position.
        _pointerInside = false;
        dropHover();
    }
    return QTableView::viewportEvent(event);
}

void ZDDataGridTable::contextMenuEvent(QContextMenuEvent *event)
{
    CustomCellRenderer *cell = pointedCell(indexAt(event->pos()));
    QMenu *menu = cell ? cell->contextMenu() : nullptr;
    if (!menu) {
        // Ignored, the event goes on to the parent widget.
        event->ignore();
        return;
    }
    event->accept();
    // popup returns at once, so the menu has to live on after this handler; the table does not
    // delete it.
    menu->popup(event->globalPos());
}

void ZDDataGridTable::scrollContentsBy(int dx, int dy)
{
    // The base class goes first, so that indexAt already works with the new offsets.
    QTableView::scrollContentsBy(dx, dy);
    if (_pointerInside)
        updateHover(); // the rows moved under a still pointer
}
