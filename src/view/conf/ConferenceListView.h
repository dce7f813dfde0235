#pragma once
// The conference's member list (the drawing "ConferenceList"): one group per role, either stacked in a
// foldable column beside the table or side by side across the panel with a horizontal scroll bar.

#include "data/ConferenceGroupItemData.h"
#include "platform/display/DisplayNode.h"
#include "view/widget/CTIScrollBarView.h"

#include <QList>
#include <QPointer>

#include <memory>

class ConferenceData;
class ConferenceListGroupView;

class ConferenceListView : public DisplayNode {
    Q_OBJECT
public:
    static inline const QString SYMBOL = QStringLiteral("ConferenceList");

    explicit ConferenceListView(DisplayNode *parent = nullptr);
    ~ConferenceListView() override;
    static ConferenceListView *create();
    // The list in the place of a "ConferenceList" placed in another drawing (the panel's mcList).
    static ConferenceListView *adopt(DisplayNode *placed);

    // width and height are the nominal size, kept but not used for the layout.
    void initialize(const std::shared_ptr<ConferenceData> &data, qreal width, qreal height);
    // The member goes to the group of its type; a member of no known type is ignored.
    void addItem(const ConferenceGroupItemDataPtr &member);
    void removeItem(const ConferenceGroupItemDataPtr &member);
    // Durations in seconds; 0 places everything at once.
    void showList(qreal duration);
    void showListMask(qreal duration);
    void showTable(qreal duration);
    void showTableMask(qreal duration);
    // Stops every tween and listener of the list, its groups and rows; removes the groups and the bar.
    void clear();

    qreal curWidth() const { return _curWidth; }
    void setCurWidth(qreal width) { _curWidth = width; }
    qreal curHeight() const { return _curHeight; }
    void setCurHeight(qreal height) { _curHeight = height; }

    bool isListLayout() const { return _listLayout; }
    const QList<ConferenceListGroupView *> &groups() const { return _groups; }
    CTIScrollBarView *scrollBar() const { return _scroll; }
    // The strip that holds the groups (moved sideways when scrolling).
    DisplayNode *strip() const { return _strip; }
    // The visible area's clip (217 x 488 beside the table, 800 x 390 in the list layout).
    DisplayNode *stripMask() const { return _mask; }

    // Placed parts.
    QPointer<DisplayNode> mcContainer;
    QPointer<DisplayNode> mcContent;

private:
    void align(qreal duration);
    void refreshScroll();
    void scrollTo(qreal fraction);
    qreal stripWidth() const;
    qreal overflow() const;
    void sizeArea(qreal w, qreal h, qreal scrollY, qreal duration);

    std::shared_ptr<ConferenceData> _data;
    QList<ConferenceListGroupView *> _groups;
    QPointer<DisplayNode> _strip;
    QPointer<DisplayNode> _mask;
    QPointer<DisplayNode> _panel; // the white panel behind the visible area
    QPointer<CTIScrollBarView> _scroll;
    bool _listLayout = false;
    qreal _curWidth = 0;
    qreal _curHeight = 0;
};
