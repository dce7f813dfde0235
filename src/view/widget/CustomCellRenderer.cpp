/*
 * Paints a grid cell from the row, size and flags last set on it. setData works the label out from
 * the column, so the column has to be set before the row. over and out pair a tooltip's show and
 * hide through the main dispatcher, and draw layers background, selection, label and subclass
 * content in that order.
 */
#include "view/widget/CustomCellRenderer.h"

#include "assets/style/ZDDataGridStyle.h"
#include "dispatcher/MainDispatcher.h"
#include "event/WindowEvent.h"

#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>

CustomCellRenderer::CustomCellRenderer() : _labelFont(zdDataGridStyle().cellFont()) {}

CustomCellRenderer::~CustomCellRenderer() = default;

void CustomCellRenderer::setData(const GridRow &row)
{
    _data = row;
    // A null row or a missing column gives an empty label, which draw skips.
    _strLabel = row && _column ? row->value(_column->alias).toString() : QString();
    if (row && row->contains(QStringLiteral("menu")))
        _menu = row->value(QStringLiteral("menu")).value<QMenu *>();
}

void CustomCellRenderer::setSize(qreal width, qreal height)
{
    _numWidth = width;
    _numHeight = height;
}

QRectF CustomCellRenderer::textField() const
{
    const qreal pad = zdDataGridStyle().cellPad;
    // A cell narrower than both pads gets a field of width 0, not a negative one; a label with any
    // width then counts as cut.
    return QRectF(pad, 0, std::max<qreal>(0, _numWidth - 2 * pad), _numHeight);
}

bool CustomCellRenderer::isTextCut() const
{
    return QFontMetricsF(_labelFont).horizontalAdvance(_strLabel) > textField().width();
}

void CustomCellRenderer::added()
{
    _bolListening = true;
}

void CustomCellRenderer::removed()
{
    _bolListening = false;
}

void CustomCellRenderer::over()
{
    if (!isTextCut())
        return;
    _bolToolTip = true;
    // The label goes out as it stands: the tooltip shows it as plain text.
    MainDispatcher::dispatchEvent(
        WindowEvent(WindowEvent::TOOL_TIP_SHOW, this, {{QStringLiteral("msg"), _strLabel}}));
}

void CustomCellRenderer::out()
{
    // The hide goes out just when this cell asked for the tooltip, so leaving an uncut cell sends
    // nothing.
    if (!_bolToolTip)
        return;
    _bolToolTip = false;
    MainDispatcher::dispatchEvent(WindowEvent(WindowEvent::TOOL_TIP_HIDE, this));
}

void CustomCellRenderer::draw(QPainter *painter) const
{
    const ZDDataGridStyle &st = zdDataGridStyle();
    // Font and pen changes, a subclass's included, must not reach what is painted next with the
    // same painter.
    painter->save();
    drawBackground(painter);
    if (_bolSelected)
        painter->fillRect(QRectF(0, 0, _numWidth, _numHeight), QColor::fromRgb(st.rowSelected));
    if (_bolLabelVisible && !_strLabel.isEmpty()) {
        const QRectF field = textField();
        painter->setFont(_labelFont);
        painter->setPen(QColor::fromRgb(st.cellText));
        // Callers' and the server's texts: plain text, cut with an ellipsis where the field ends.
        const QString shown = QFontMetricsF(_labelFont).elidedText(_strLabel, Qt::ElideRight, field.width());
        painter->drawText(field, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    }
    drawContent(painter);
    painter->restore();
}

void CustomCellRenderer::drawBackground(QPainter *painter) const
{
    const ZDDataGridStyle &st = zdDataGridStyle();
    // Even rows are light. The initial index -1 gives -1 % 2 = -1, so a cell without a row index
    // is dark.
    painter->fillRect(QRectF(0, 0, _numWidth, _numHeight),
                      QColor::fromRgb(_numRowIndex % 2 == 0 ? st.rowLight : st.rowDark));
}
