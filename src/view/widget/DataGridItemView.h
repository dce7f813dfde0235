#pragma once
// One row of the touch grid: a cell per column under a transparent hit rectangle. A tap (a release on
// the row within the tap window after the press) hands the row to the grid; every press also goes to the
// press handler (the scroller's down).

#include "platform/display/DisplayNode.h"
#include "platform/time/Clock.h"
#include "view/widget/ControlBinding.h"
#include "view/widget/IDataGrid.h"

#include <QPointer>

#include <functional>

class DataGridItemCellBaseView;

class DataGridItemView : public DisplayNode {
    Q_OBJECT
public:
    static inline const QString SYMBOL = QStringLiteral("DataGridItem");
    using TapHandler = std::function<void(DataGridItemView *)>;
    using PressHandler = std::function<void()>;

    explicit DataGridItemView(DisplayNode *parent = nullptr);
    ~DataGridItemView() override;
    // A new row drawn as "DataGridItem".
    static DataGridItemView *create();

    void initialize(const GridRow &row, const GridColumns &columns, qreal width, qreal height, TapHandler tap,
                    PressHandler press);
    void select();
    void deselect();
    // Every cell reads the row's record again.
    void refresh();
    // Shows another record in the same cells (the grid reuses row views as rows scroll by); a press in
    // progress is dropped.
    void setData(const GridRow &row);
    // Drops a press in progress and its tap window: its release taps nothing.
    void dropPress();
    // Drops its press listener and tap window, its hit rectangle and its cells.
    void clear();

    qreal curWidth() const { return _numWidth; }
    void setCurWidth(qreal width);
    qreal curHeight() const { return _numHeight; }

    bool isSelected() const { return _isSelected; }
    bool maySelect() const { return _maySelect; }
    const GridRow &data() const { return _data; }
    const QList<DataGridItemCellBaseView *> &cells() const { return _cells; }
    DisplayNode *hitArea() const { return mcHit; }
    ControlBinding *control() const { return _control; }

    // The grid's handle of the row this view shows.
    quint64 key() const { return _key; }
    void setKey(quint64 key) { _key = key; }

    QPointer<DisplayNode> mcHit;

private:
    void placeCells();

    GridRow _data;
    GridColumns _columns;
    QList<DataGridItemCellBaseView *> _cells;
    QPointer<ControlBinding> _control;
    TapHandler _tap;
    PressHandler _press;
    ClockTimer _tapWindow;
    qreal _numWidth = 0;
    qreal _numHeight = 0;
    bool _isSelected = false;
    bool _maySelect = false;
    quint64 _key = 0;
};
