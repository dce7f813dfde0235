#pragma once
// The desktop data grid: the rounded clip and border around the table, its header band, the zebra rows
// and the selection, the scroll bar's strip, and the cell renderers' text field.

#include "assets/Style.h"
#include "assets/style/DataGridStyle.h"
#include "assets/style/ScrollBarStyle.h"

#include <QFont>
#include <QRgb>

struct ZDDataGridStyle {
    // Sizes the table takes from the grid.
    qreal rowHeight = 32;
    qreal lineScroll = 20; // one arrow click
    qreal scrollBarWidth = 30;
    qreal scrollArrowHeight = 32;
    qreal cornerRadius = 10;
    QRgb border = Style::PanelFrame; // 1 px, above everything, takes no pointer
    qreal borderWidth = 1;

    // Header band: the touch grid's look.
    qreal headerHeight = 32;
    QRgb headerFill = dataGridStyle().headerFill;
    QRgb headerEdgeLight = dataGridStyle().headerEdgeLight;
    QRgb headerEdgeDark = dataGridStyle().headerEdgeDark;
    QRgb headerText = dataGridStyle().headerText;
    QRgb headerArrow = dataGridStyle().headerArrow;
    QFont headerFont() const { return dataGridStyle().headerFont(); }
    qreal headerPad = 4;
    qreal arrowWidth = dataGridStyle().arrowWidth;
    qreal arrowHeight = dataGridStyle().arrowHeight;
    qreal arrowInset = dataGridStyle().arrowInset;

    // Rows.
    QRgb rowLight = Style::PanelWhite; // even rows (0, 2, 4 ...)
    QRgb rowDark = Style::PanelAlt;    // odd rows
    QRgb rowSelected = dataGridStyle().cellSelectedFill;
    QRgb empty = Style::PanelWhite; // below the last row
    QRgb cellText = Style::TextOnPanel;
    int cellTextSize = Style::TextBody;
    QFont cellFont() const { return Style::font(cellTextSize); }
    qreal cellPad = 5; // the label's text field: this far in from either side

    // The scroll bar: the themed bar's look in a wider strip.
    QRgb trayFill = scrollBarStyle().trayFill;
    QRgb trayEdge = scrollBarStyle().trayEdge;
    QRgb groove = scrollBarStyle().groove;
    qreal grooveWidth = scrollBarStyle().grooveWidth;
    QRgb thumb = scrollBarStyle().thumb;
    QRgb thumbOver = scrollBarStyle().thumbOver;
    qreal thumbWidth = scrollBarStyle().thumbWidth;
    qreal thumbMinLength = scrollBarStyle().thumbLength;
    QRgb chevron = scrollBarStyle().chevron;
    QRgb chevronOver = scrollBarStyle().chevronOver;
    QRgb chevronDisabled = Style::PanelFrame;
    qreal chevronWidth = scrollBarStyle().chevronWidth;
    qreal chevronHeight = scrollBarStyle().chevronHeight;
    qreal chevronStroke = scrollBarStyle().chevronStroke;
    QRgb arrowHoverFill = scrollBarStyle().arrowHoverFill;
    qreal arrowHover = scrollBarStyle().arrowHover;
};

inline const ZDDataGridStyle &zdDataGridStyle()
{
    static const ZDDataGridStyle s;
    return s;
}
