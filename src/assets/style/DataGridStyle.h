#pragma once
// The touch data grid and its cells: frame, header band, rows, the tap window, the header hover and the
// marquee of the scrolling text cell.

#include "assets/Style.h"

#include <QFont>
#include <QRgb>

struct DataGridStyle {
    // Frame and clip.
    QRgb frame = Style::PanelFrame; // #D9D9D9
    qreal cornerRadius = 10;
    QRgb panel = Style::PanelWhite; // below the rows where none is

    // Header band and headers.
    qreal headerHeight = 35;
    QRgb headerFill = Style::Slate700;
    QRgb headerEdgeLight = 0x34404E;       // mcLeft
    QRgb headerEdgeDark = Style::Slate900; // mcRight
    QRgb headerText = Style::TextPrimary;
    QRgb headerArrow = Style::TextMuted;
    int headerTextSize = 12;
    QFont headerFont() const { return Style::font(headerTextSize, true); }
    qreal headerMinWidth = 50;
    qreal gripWidth = 5;
    qreal gripHeight = 25;
    qreal arrowInset = 8; // the arrow's centre stands this far left of the header's right edge
    qreal arrowWidth = 8; // the sort arrow's base
    qreal arrowHeight = 5;
    qreal labelCutCharWidth = 3; // a cut label loses one character per this many missing pixels
    qreal hoverBrightness = 1.1;
    int hoverMs = 200;

    // Rows.
    qreal rowHeight = 34; // pitch and height: rows touch
    int tapWindowMs = 200;
    // Rows are kept as views this many window heights above and below the scroller's window.
    qreal rowBandWindows = 1.5;

    // Cells.
    QRgb cellFill = Style::PanelWhite; // "up"
    QRgb cellSelectedFill = 0xDCEAFE;  // "selected_over"
    QRgb cellLine = Style::PanelFrame; // the line below every row
    QRgb cellSelectedLine = 0xA9C9F7;
    QRgb cellText = Style::TextOnPanel;
    int cellTextSize = Style::TextBody;
    QFont cellFont() const { return Style::font(cellTextSize); }
    qreal cellPad = 6; // hPad: left and right of a cell's text
    int marqueeDelayMs = 300;
    qreal marqueeSpeed = 100; // px/s
    qreal marqueeGap = 30;    // after a text longer than its cell, before it comes round again
};

inline const DataGridStyle &dataGridStyle()
{
    static const DataGridStyle s;
    return s;
}
