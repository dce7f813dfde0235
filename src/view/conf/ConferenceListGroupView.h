#pragma once
// One role group of the conference list (the drawing "ConferenceListGroup"): a header with its label and
// count that folds the group beside the table, and the group's rows in a masked container below it.

#include "data/ConferenceGroupItemData.h"
#include "platform/display/DisplayNode.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <memory>

class ConferenceGroupData;
class ConferenceListGroupItemView;
class ControlBinding;
class TextNode;

class ConferenceListGroupView : public DisplayNode {
    Q_OBJECT
public:
    static inline const QString SYMBOL = QStringLiteral("ConferenceListGroup");
    using AlignFn = std::function<void()>;

    explicit ConferenceListGroupView(DisplayNode *parent = nullptr);
    ~ConferenceListGroupView() override;
    static ConferenceListGroupView *create();

    // alignFunction re-aligns the groups of the list (after a fold).
    void initialize(const std::shared_ptr<ConferenceGroupData> &groupData, AlignFn alignFunction);
    void addItem(const ConferenceGroupItemDataPtr &member);
    void removeItem(const ConferenceGroupItemDataPtr &member);
    // Durations in seconds.
    void showList(qreal duration);
    void showTable(qreal duration);
    void open();
    void close();
    void toggle();
    bool isOpen() const { return _isOpen; }
    // The header stops responding; rows, their container and its mask go; every tween stops.
    void clear();

    // Where the group goes; moves there animated while moveAnimate holds.
    qreal curX() const { return _curX; }
    qreal curY() const { return _curY; }
    void setCurX(qreal x);
    void setCurY(qreal y);
    bool moveAnimate() const { return _moveAnimate; }
    void setMoveAnimate(bool on) { _moveAnimate = on; }
    // The group's extent for the alignment: beside the table its header and open rows, in the list layout
    // its columns.
    qreal curWidth() const;
    qreal curHeight() const;
    int columns() const;

    const QList<ConferenceListGroupItemView *> &rows() const { return _rows; }
    bool isListLayout() const { return _listLayout; }
    QString label() const;
    DisplayNode *rowsContainer() const { return _container; }
    DisplayNode *rowsMask() const { return _mask; }

    // Placed parts, found by initialize.
    QPointer<DisplayNode> mcHeader;
    QPointer<TextNode> txtLabel;
    QPointer<DisplayNode> mcArrow;
    QPointer<DisplayNode> mcBG;

private:
    void updateSize(qreal duration);
    void alignRows();
    void setLabel();
    void moveTo(const char *prop, qreal value);
    void sizeMask(qreal w, qreal h, bool animate);

    std::shared_ptr<ConferenceGroupData> _groupData;
    AlignFn _alignFunction;
    QList<ConferenceListGroupItemView *> _rows;
    QPointer<DisplayNode> _container;
    QPointer<DisplayNode> _mask;
    QPointer<ControlBinding> _headerControl;
    bool _isOpen = true;
    bool _listLayout = false;
    bool _moveAnimate = true;
    qreal _curX = 0;
    qreal _curY = 0;
};
