#pragma once
// One header of the touch grid: its column's label (cut with "..." when the header is too narrow), the
// sort arrow of the column's direction, a brighter background under the pointer and, except on the last
// column, an edge grip that takes presses so that they do not sort.

#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/DisplayNode.h"
#include "view/widget/ControlBinding.h"
#include "view/widget/IDataGrid.h"

#include <QPointer>

#include <functional>

class TextNode;

class DataGridColumnView : public DisplayNode {
    Q_OBJECT
public:
    static inline const QString SYMBOL = QStringLiteral("DataGridColumnX");
    using TapHandler = std::function<void(DataGridColumnView *)>;
    using GripHandler = std::function<void(DataGridColumnView *)>;

    explicit DataGridColumnView(DisplayNode *parent = nullptr);
    ~DataGridColumnView() override;
    // A new header drawn as "DataGridColumnX".
    static DataGridColumnView *create();

    void initialize(int id, const GridColumnPtr &data, TapHandler tap, GripHandler grip, bool last = false);
    void columnSelect();
    void columnDeselect();
    void sortDown();
    void sortUp();
    // Drops its listeners and the hover look.
    void clear();

    qreal curWidth() const { return _numWidth; }
    void setCurWidth(qreal width);

    bool selected() const { return _bolSelected; }
    bool isSortDown() const { return _bolSortDown; }
    qreal minWidth() const;
    qreal perWidth() const { return _data ? _data->perWidth : 0; }
    int ID() const { return _numID; }
    const GridColumnPtr &data() const { return _data; }
    DisplayNode *edge() const { return _edge; }
    // The full label's width as measured at initialize.
    qreal labelWidth() const { return _numLabelWidth; }
    // The hover look's filter on mcBG while it shows or fades, else nullptr.
    ColorMatrixFilter *hoverFilter() const { return _hover; }

    QPointer<DisplayNode> mcBG;
    QPointer<DisplayNode> mcLeft;
    QPointer<DisplayNode> mcRight;
    QPointer<DisplayNode> mcArrow;
    QPointer<TextNode> txtLabel;

private:
    void hover(bool on);

    GridColumnPtr _data;
    TapHandler _tap;
    GripHandler _grip;
    QPointer<ControlBinding> _control;
    QPointer<DisplayNode> _edge;
    QPointer<ColorMatrixFilter> _hover;
    QString _strLabel;
    int _numID = -1;
    qreal _numWidth = 0;
    qreal _numLabelWidth = 0;
    bool _bolSelected = false;
    bool _bolSortDown = true;
};
