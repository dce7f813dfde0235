#pragma once
// The cell of the desktop data grid and the base of the sections' desktop cells: shows its column's field
// of its row as a label over a zebra background, asks for a tooltip when the label is cut, takes the row's
// `menu` as its context menu, and offers the hooks over, out and doubleClick. The grid reuses one cell for
// many rows: every row set on it (setData) and every size change (setSize) lays it out afresh.

#include "view/widget/IDataGrid.h"

#include <QFont>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QRectF>

class QPainter;

class CustomCellRenderer : public QObject {
    Q_OBJECT
public:
    CustomCellRenderer();
    ~CustomCellRenderer() override;

    // Set once by the grid: the column this cell shows.
    void setColumn(const GridColumnPtr &column) { _column = column; }
    GridColumnPtr column() const { return _column; }

    // --- what the grid sets before it draws the cell or hands it the pointer
    int rowIndex() const { return _numRowIndex; }
    void setRowIndex(int index) { _numRowIndex = index; }
    bool isSelected() const { return _bolSelected; }
    void setSelected(bool on) { _bolSelected = on; }
    // The row record (`data`): the label takes the column's field; a record with `menu` (a QMenu) gives
    // the cell that context menu, one without leaves it as it was.
    GridRow data() const { return _data; }
    virtual void setData(const GridRow &row);
    qreal width() const { return _numWidth; }
    qreal height() const { return _numHeight; }
    virtual void setSize(qreal width, qreal height);

    // --- the label
    QString label() const { return _strLabel; }
    // Where the label stands, in the cell.
    QRectF textField() const;
    QFont labelFont() const { return _labelFont; }
    void setLabelFont(const QFont &font) { _labelFont = font; }
    bool isLabelVisible() const { return _bolLabelVisible; }
    void setLabelVisible(bool on) { _bolLabelVisible = on; }
    // The whole label is wider than its text field.
    bool isTextCut() const;

    QMenu *contextMenu() const { return _menu; }
    // The cell has asked for a tooltip that it has not yet hidden.
    bool hasToolTip() const { return _bolToolTip; }
    bool isListening() const { return _bolListening; }

    // --- hooks
    // On and off the display: listening for pointer over and out starts and stops.
    virtual void added();
    virtual void removed();
    // Pointer over the cell: a cut label asks for a tooltip of its whole text.
    virtual void over();
    // Pointer out of the cell: the tooltip it asked for is hidden.
    virtual void out();
    // A double click on the cell: nothing here.
    virtual void doubleClick() {}

    // Draws the cell at the painter's origin: its background, the selection, the label, then drawContent.
    void draw(QPainter *painter) const;

protected:
    virtual void drawBackground(QPainter *painter) const;
    // What a subclass draws above the label.
    virtual void drawContent(QPainter *painter) const { Q_UNUSED(painter); }

private:
    GridColumnPtr _column;
    GridRow _data;
    int _numRowIndex = -1;
    bool _bolSelected = false;
    qreal _numWidth = 0;
    qreal _numHeight = 0;
    QString _strLabel;
    QFont _labelFont;
    bool _bolLabelVisible = true;
    QPointer<QMenu> _menu;
    bool _bolToolTip = false;
    bool _bolListening = false;
};
