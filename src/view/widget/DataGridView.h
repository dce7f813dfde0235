#pragma once
// The touch data grid: a header band of one header per column and, below it, the rows in a touch
// scroller that the finger drags and throws, inside a rounded grey frame. A tap selects one row; a tap
// on a header sorts the rows by that column and a second tap reverses the order. Only the rows near the
// scroller's window have views; the others are records in their place in the order.

#include "platform/display/DisplayNode.h"
#include "view/widget/DataGridColumnView.h"
#include "view/widget/IDataGrid.h"
#include "view/widget/TouchScrollView.h"

#include <QHash>
#include <QPointer>

#include <vector>

class DataGridItemView;

class DataGridView : public DisplayNode, public IDataGrid {
    Q_OBJECT
public:
    static inline const QString SYMBOL = QStringLiteral("DataGridX");

    explicit DataGridView(DisplayNode *parent = nullptr);
    ~DataGridView() override;
    // A new grid drawn as "DataGridX".
    static DataGridView *create();

    // IDataGrid
    DisplayNode *gridNode() override { return this; }
    void initialize(const GridColumns &columns, qreal width, qreal height) override;
    void intro() override {}
    void outro() override {}
    void populate(const GridRowList &rows) override;
    void unpopulate() override;
    void refreshSize() override {}
    MailboxCounts refresh() override;
    void addItem(const GridRow &row) override;
    void removeItem(const GridRow &row) override;
    void removeAll() override;
    void clear() override;
    void lock() override;
    void unlock() override;
    void sort(const QString &alias, bool descending = false) override;
    GridRows removeDeleted() override;
    qreal curWidth() const override { return _numWidth; }
    void setCurWidth(qreal width) override;
    qreal curHeight() const override { return _numHeight; }
    void setCurHeight(qreal height) override;
    GridRow selectedItem() const override { return _selectedRow; }
    GridRows selectedItems() const override;
    GridRows data() const override;
    int dataLen() const override { return int(_rows.size()); }
    qreal x() const override { return DisplayNode::x(); }
    void setX(qreal x) override { DisplayNode::setX(x); }
    qreal y() const override { return DisplayNode::y(); }
    void setY(qreal y) override { DisplayNode::setY(y); }

    // The rows in the order shown.
    GridRows shownRows() const;
    // The view of shown row i, or nullptr while that row is far from the scroller's window.
    DataGridItemView *rowView(int index) const;
    // The row views that exist now (near the scroller's window).
    QList<DataGridItemView *> rowViews() const;
    const QList<DataGridColumnView *> &headers() const { return _headers; }
    DataGridColumnView *tappedHeader() const { return _tappedHeader; }
    TouchScrollView *scroller() const { return _scroller; }
    QString sortColumn() const { return _strSortColumn; }
    bool sortDescending() const { return _bolSortDescending; }
    // The selected row's place in the order shown, or -1.
    int selectedIndex() const;

private:
    struct Row {
        GridRow data;
        quint64 key = 0;
    };
    class RowsExtent;

    void drawFrame();
    void headerTapped(DataGridColumnView *header);
    void rowTapped(DataGridItemView *row);
    void dropSelection();
    void appendRow(const GridRow &data);
    // Gives the rows near the window their views, at y = pitch x index; force re-places every view.
    void layoutRows(bool force = true);
    DataGridItemView *takeView(const Row &row);
    void retireView(DataGridItemView *view);
    void destroyViews();
    void afterRowsChanged(bool toTop);

    GridColumns _columns;
    QList<DataGridColumnView *> _headers;
    QPointer<DataGridColumnView> _tappedHeader;
    QPointer<TouchScrollView> _scroller;
    QPointer<DisplayNode> _frame;
    QPointer<DisplayNode> _content; // the rounded clip: panel, scroller and headers
    QPointer<DisplayNode> _panel;
    QPointer<DisplayNode> _headerLayer;
    RowsExtent *_extent = nullptr;

    std::vector<Row> _rows; // in the order shown
    quint64 _nextKey = 1;
    quint64 _selectedKey = 0;
    GridRow _selectedRow;
    QHash<quint64, DataGridItemView *> _shown;
    QList<DataGridItemView *> _pool;
    int _shownFirst = 0;
    int _shownEnd = 0;

    GridRowList _data;
    QString _strSortColumn;
    bool _bolSortDescending = false;
    qreal _numWidth = 0;
    qreal _numHeight = 0;
    bool _bolCleared = false;
};
