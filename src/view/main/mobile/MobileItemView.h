#pragma once
// The shared body of the items floating on the mobile surface: IMobile's place and size bookkeeping, the
// raise on a press while not in front, and dragging by a handle (DRAG_WINDOW_START / DRAG_WINDOW_STOP with
// the item's kind flag set).

#include "platform/display/DisplayNode.h"
#include "view/main/IMobile.h"

#include <QList>
#include <QPointer>

class Stage;

class MobileItemView : public DisplayNode, public IMobile {
    Q_OBJECT
public:
    // kind: the details flag of its drag events, "call", "msg" or "conf".
    MobileItemView(const QString &kind, const QString &name = {}, DisplayNode *parent = nullptr);
    ~MobileItemView() override;

    bool isShowing() const override { return isVisible(); }
    void setShowing(bool on) { setVisible(on); }
    qreal curX() const override { return x(); }
    void setCurX(qreal x) override;
    qreal curXPer() const override { return _numXPer; }
    qreal curY() const override { return y(); }
    void setCurY(qreal y) override;
    qreal curYPer() const override { return _numYPer; }
    bool isTop() const override { return _bolTop; }
    void setIsTop(bool top) override { _bolTop = top; }
    qreal curWidth() const override { return _numWidth; }
    void setCurWidth(qreal w) override;
    qreal curHeight() const override { return _numHeight; }
    void setCurHeight(qreal h) override;

    // Whether a press on the handle drags the item (fax cards cannot be dragged).
    void setDraggable(bool on) { _bolDraggable = on; }
    bool isDraggable() const { return _bolDraggable; }
    // Whether a press off the handle while not in front raises the item (the call card only keeps the flag).
    void setRaiseOnPress(bool on) { _bolRaiseOnPress = on; }
    // Stops a drag in progress and drops the stage listeners, also once the item is off the stage; a drag
    // cut short this way still sends its DRAG_WINDOW_STOP, so whatever locked itself on the start unlocks.
    void stopDrag();

protected:
    // The node a press on which starts a drag; the item's whole body by default.
    void setHandle(DisplayNode *handle);
    // One more such node (a card dragged by its header and its footer).
    void addHandle(DisplayNode *handle);
    // Redraws the body at the current size.
    virtual void layout() {}

private:
    void onBodyPress(PointerEvent &ev);
    void dropDragListeners();
    void sendDrag(const QString &type);

    QString _strKind;
    qreal _numXPer = 0, _numYPer = 0;
    qreal _numWidth = 0, _numHeight = 0;
    bool _bolTop = false;
    bool _bolDraggable = true;
    bool _bolRaiseOnPress = true;
    QList<QPointer<DisplayNode>> _handles;
    bool _bolDragging = false;
    QPointer<Stage> _dragStage; // the stage the drag listens on
    QPointF _pressPoint;
    ListenerId _moveId = 0, _releaseId = 0;
};
