/*
 * Turns presses on a floating item into either a drag or a raise, and tells the rest of the
 * program through MainDispatcher. One press listener lives on the item for its whole life, while
 * the move and release listeners sit on the stage and exist only during a drag. Each move goes
 * through setCurX and setCurY, so the stage fractions stay in step with the position.
 */
#include "view/main/mobile/MobileItemView.h"

#include "dispatcher/MainDispatcher.h"
#include "event/MainEvent.h"
#include "platform/display/Stage.h"

#include <algorithm>

MobileItemView::MobileItemView(const QString &kind, const QString &name, DisplayNode *parent)
    : DisplayNode(name, parent), _strKind(kind)
{
    _handles = {this};
    on(PointerType::Press, this, [this](PointerEvent &ev) { onBodyPress(ev); });
}

// Drops the listeners directly rather than through stopDrag, so a drag cut off here sends no
// DRAG_WINDOW_STOP.
MobileItemView::~MobileItemView()
{
    // Half destroyed: no events any more.
    dropDragListeners();
}

void MobileItemView::setCurX(qreal x)
{
    setX(x);
    // Off the stage, or on a stage of no width, the last fraction stands.
    const Stage *s = stage();
    // An x of 200 on a stage 800 wide is kept as 0.25.
    if (s && s->stageWidth() > 0)
        _numXPer = x / s->stageWidth();
}

void MobileItemView::setCurY(qreal y)
{
    setY(y);
    const Stage *s = stage();
    if (s && s->stageHeight() > 0)
        _numYPer = y / s->stageHeight();
}

void MobileItemView::setCurWidth(qreal w)
{
    _numWidth = w;
    layout();
}

void MobileItemView::setCurHeight(qreal h)
{
    _numHeight = h;
    layout();
}

// Replaces the whole list, so it must come before addHandle; null makes the item its own handle
// again.
void MobileItemView::setHandle(DisplayNode *handle)
{
    _handles = {handle ? handle : this};
}

void MobileItemView::addHandle(DisplayNode *handle)
{
    if (handle)
        _handles.append(handle);
}

void MobileItemView::onBodyPress(PointerEvent &ev)
{
    if (_bolDragging)
        return;
    Stage *s = stage();
    // Handles are weak pointers, so one deleted since is skipped, and a press on a child of a
    // handle counts too.
    const bool onHandle = ev.target && std::any_of(_handles.cbegin(), _handles.cend(), [&](const auto &h) {
                              return h && h->containsNode(ev.target);
                          });
    if (!s || !_bolDraggable || !onHandle) {
        // An item behind others comes to the front on any press on it.
        if (!_bolTop && _bolRaiseOnPress) {
            sendDrag(MainEvent::DRAG_WINDOW_START);
            sendDrag(MainEvent::DRAG_WINDOW_STOP);
        }
        return;
    }
    _bolDragging = true;
    _dragStage = s;
    // Keeps the grip in the item's own coordinates. An unscaled item at x 100 pressed at layer x
    // 130 stores 30, so a move to 150 puts it at 120.
    _pressPoint = globalToLocal(ev.stagePos);
    _moveId = s->onMove(this, [this](PointerEvent &move) {
        const DisplayNode *layer = parentNode();
        const QPointF p = layer ? layer->globalToLocal(move.stagePos) : move.stagePos;
        setCurX(p.x() - _pressPoint.x());
        setCurY(p.y() - _pressPoint.y());
    });
    _releaseId = s->onRelease(this, [this](PointerEvent &) { stopDrag(); });
    sendDrag(MainEvent::DRAG_WINDOW_START);
}

void MobileItemView::stopDrag()
{
    // Read before the listeners go, because dropping them resets the flag. A second call therefore
    // sends nothing.
    const bool wasDragging = _bolDragging;
    dropDragListeners();
    if (wasDragging)
        sendDrag(MainEvent::DRAG_WINDOW_STOP);
}

void MobileItemView::dropDragListeners()
{
    _bolDragging = false;
    // Uses the stage remembered at the press, since stage() may be null or different by now.
    if (_dragStage) {
        if (_moveId)
            _dragStage->off(_moveId);
        if (_releaseId)
            _dragStage->off(_releaseId);
    }
    _dragStage = nullptr;
    _moveId = _releaseId = 0;
}

void MobileItemView::sendDrag(const QString &type)
{
    MainDispatcher::dispatchEvent(BasicEvent(type, this, {{_strKind, true}}));
}
