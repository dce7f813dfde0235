#pragma once
// The shared drop-down selector: a field that shows the choice, a transparent hit area that opens and
// closes the panel, and a panel of rows (made by registry name) that slides down from behind the field.
// While open it watches releases on the stage: one outside the hit area closes the panel.

#include "platform/display/DisplayEvent.h"
#include "platform/display/DisplayNode.h"
#include "view/widget/DropDownItemData.h"

#include <QPointer>
#include <QRectF>

class ControlBinding;
class DropDownItemView;
class Stage;

class DropDownView : public DisplayNode {
    Q_OBJECT
public:
    using SelectAction = std::function<void(const DropDownItemData &)>;
    static inline const QString SYMBOL = QStringLiteral("DropDown");

    explicit DropDownView(DisplayNode *parent = nullptr);
    ~DropDownView() override;
    // A new selector drawn as "DropDown".
    static DropDownView *create();
    // The selector in the place of a drawing placed in another one (its mcSelected with txtSelected).
    static DropDownView *adopt(DisplayNode *placed);

    // Builds the panel and the hit area (hitRect in the selector's coordinates) and shows the default
    // label. Subclasses call the base first.
    virtual void initialize(SelectAction onSelect, qreal width, qreal itemHeight, qreal maskStartY,
                            const QString &itemClass, const QRectF &hitRect,
                            const QString &defaultLabel = {});
    // Rebuilds the rows from the list, which the selector keeps (not a copy). An index of the list picks
    // that row; any other shows the default label. The panel ends closed.
    void populate(DropDownItemList items, int selectedIndex = -1);
    // Appends a row (and the record to the kept list) unless a record with the same alias and label is
    // listed. The panel ends closed.
    void addItem(const DropDownItemData &item);
    void open();
    void close();
    // The hit area stops reacting, the rows are cleared and gone, the watching and the slide end.
    // Subclasses call the base first.
    virtual void clear();

    // The field's text (a text box, or an editable field in a subclass's drawing).
    DisplayNode *selectedText() const { return _txtSelected; }
    // The text the field shows now.
    QString selectedLabel() const;
    QString defaultLabel() const { return _strDefault; }
    // Does not change the shown text.
    void setDefaultLabel(const QString &label) { _strDefault = label; }

    bool isOpen() const { return _bolOpen; }
    bool isWatchingReleases() const { return _releaseWatch != 0; }
    DropDownItemList items() const { return _arrData; }
    const QList<DropDownItemView *> &rows() const { return _arrItems; }
    // The panel's height for n rows: n × item height + mask start y + 2 × padding.
    qreal panelHeight(int rows) const;
    DisplayNode *hitArea() const { return _sprHit; }
    DisplayNode *dropContainer() const { return _sprDrop; }
    DisplayNode *dropBackground() const { return _sprDropBG; }
    DisplayNode *dropMask() const { return _sprDropMask; }

    // Placed part, found by initialize.
    QPointer<DisplayNode> mcSelected;

protected:
    void showLabel(const QString &text);
    void drawPanel();
    DropDownItemView *addRow(int index);
    void removeRows();
    void placeClosed();
    void slideTo(qreal y);
    void startWatching();
    void stopWatching();
    void releasedOnStage(PointerEvent &ev);
    void toggle();
    void rowAction(DropDownItemView *row);
    // item is a copy: the owner's handler may change the list.
    void select(DropDownItemData item);

    QPointer<DisplayNode> _txtSelected;
    DisplayNode *_sprHit = nullptr;
    DisplayNode *_sprDrop = nullptr;
    DisplayNode *_sprDropBG = nullptr;
    DisplayNode *_sprDropMask = nullptr;
    ControlBinding *_hitControl = nullptr;
    DropDownItemList _arrData;
    QList<DropDownItemView *> _arrItems;
    QRectF _rectHit;
    qreal _numWidth = 0;
    qreal _numItemHeight = 0;
    qreal _numMaskStartY = 0;
    qreal _numPadding;
    qreal _numSpeed; // seconds
    SelectAction _funcSelectAction;
    QString _strItemClass;
    QString _strDefault;
    bool _bolOpen = false;

private:
    QPointer<Stage> _watchStage;
    ListenerId _releaseWatch = 0;
};
