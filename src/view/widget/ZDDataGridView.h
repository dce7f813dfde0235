#pragma once
// The desktop data grid: the platform's table (ZDDataGridTable) inside the scene, masked by a rounded clip
// under a 1-px border. The table holds the rows, their order and the selection; the grid sets it up, sorts
// the lists it is given, counts mailbox rows and, on the window's right-button notice, selects the row
// under the pointer. Works on both presentations.

#include "platform/display/DisplayNode.h"
#include "platform/display/WidgetNode.h"
#include "view/widget/IDataGrid.h"

#include <QPointer>

class BasicEvent;
class CustomCellRenderer;
class ZDDataGridModel;
class ZDDataGridTable;

class ZDDataGridView : public DisplayNode, public IDataGrid {
    Q_OBJECT
public:
    explicit ZDDataGridView(DisplayNode *parent = nullptr);
    ~ZDDataGridView() override;

    // IDataGrid
    DisplayNode *gridNode() override { return this; }
    void initialize(const GridColumns &columns, qreal width, qreal height) override;
    void intro() override;
    void outro() override;
    void populate(const GridRowList &rows) override;
    void unpopulate() override {}
    void refreshSize() override;
    MailboxCounts refresh() override;
    void addItem(const GridRow &row) override;
    void removeItem(const GridRow &row) override;
    void removeAll() override;
    void clear() override;
    void lock() override {}
    void unlock() override {}
    void sort(const QString &alias, bool descending = false) override;
    GridRows removeDeleted() override;
    qreal curWidth() const override { return _numWidth; }
    void setCurWidth(qreal width) override;
    qreal curHeight() const override { return _numHeight; }
    void setCurHeight(qreal height) override;
    GridRow selectedItem() const override;
    GridRows selectedItems() const override;
    GridRows data() const override;
    int dataLen() const override;
    qreal x() const override { return DisplayNode::x(); }
    void setX(qreal x) override { DisplayNode::setX(x); }
    qreal y() const override { return DisplayNode::y(); }
    void setY(qreal y) override { DisplayNode::setY(y); }

    // Insert or remove one row at a place of the table's rows (clamped; a place outside removes nothing).
    void addItemAt(const GridRow &row, int index);
    void removeItemAt(int index);
    // The table itself, and its rows in the order shown.
    ZDDataGridTable *grid() const { return _grid; }
    const GridRows &dataProvider() const;

    QString curColumn() const { return _strSortColumn; }
    bool curDescending() const { return _bolSortDescending; }
    qreal curWidthHalf() const { return _numWidthHalf; }
    qreal curHeightHalf() const { return _numHeightHalf; }
    qreal rowHeight() const;
    qreal scrollBarWidth() const;
    qreal scrollArrowHeight() const;
    // The list handed to the last populate.
    GridRowList dataList() const { return _data; }
    bool isListening() const { return _bolListening; }
    // The table's node in the scene and the clip over it.
    WidgetNode *control() const { return _control; }
    DisplayNode *clip() const { return _clip; }
    DisplayNode *border() const { return _border; }
    CustomCellRenderer *cell(int column) const { return _drawn.value(column); }

private:
    void _onRightClick(const BasicEvent &event);
    void headerReleased(int section);
    void drawFrame();
    void layOutColumns();
    // The table shows the remembered sort on its header (without sorting again).
    void showSortOnHeader();

    GridColumns _columns;
    GridRowList _data;
    QString _strSortColumn;
    bool _bolSortDescending = false;
    qreal _numWidth = 0;
    qreal _numHeight = 0;
    qreal _numWidthHalf = 0;
    qreal _numHeightHalf = 0;
    bool _bolListening = false;
    bool _bolCleared = false;

    QPointer<DisplayNode> _clip;
    QPointer<DisplayNode> _border;
    QPointer<WidgetNode> _control;
    ZDDataGridTable *_grid = nullptr;
    ZDDataGridModel *_model = nullptr;
    QList<CustomCellRenderer *> _drawn;
    QList<CustomCellRenderer *> _pointed;
};
