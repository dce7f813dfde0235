#pragma once
// A vertical viewport for touch screens: the owner's views sit in mcContent, which the finger drags,
// flicks into an inertial throw and pulls past either end on a rubber band that settles back.
// While the content moves (or between lock and unlock) the window shows a still image of it.

#include "platform/anim/Tween.h"
#include "platform/display/DisplayNode.h"

#include <QPointer>

class ScrollWindow;
class Stage;

class TouchScrollView : public DisplayNode {
    Q_OBJECT
public:
    static inline const QString SYMBOL = QStringLiteral("TouchScroll");

    enum class State {
        Idle,     // live, no press listening
        Pressed,  // down() came, no move yet
        Dragging, // still image, a press on the window catches the content
        Settling, // an animation back, a throw or a height change runs
        Still,    // locked: still image, no drags until unlock
    };

    explicit TouchScrollView(DisplayNode *parent = nullptr);
    ~TouchScrollView() override;
    // A new scroller drawn as "TouchScroll".
    static TouchScrollView *create();
    // The scroller in the place of a "TouchScroll" placed in another drawing.
    static TouchScrollView *adopt(DisplayNode *placed);

    // Keeps the size and makes the scroll window, live.
    void initialize(qreal width, qreal height);
    // Starts a drag at the pointer; the owner calls it on every press on its content. Nothing happens
    // when the content is not taller than the viewport (or while locked).
    void down();
    void addContentChild(DisplayNode *view);
    void removeContentChild(DisplayNode *view);
    // Stops any motion or drag and puts the content at the top; the owner calls update() afterwards.
    void reset();
    // Takes the still image again; the owner calls it after every change of the content.
    // Shadows QGraphicsItem::update on purpose: owners ask the scroller, not the item.
    void update();
    // Still image and no drags until unlock; a motion that ends meanwhile shows the content live again.
    void lock();
    void unlock();
    // Stops any motion and drag and gives the content back; the scroller is not used afterwards.
    void clear();

    qreal curWidth() const { return _numWidth; }
    void setCurWidth(qreal w);
    qreal curHeight() const { return _numHeight; }
    // Growing taller than the content brings the content back to the top.
    void setCurHeight(qreal h);

    State state() const { return _state; }
    // The content's height as the scroller measures it: mcContent's displayed height, unclipped.
    qreal contentHeight() const;
    ScrollWindow *scrollWindow() const { return _window; }

    // The content view: the drawing's part, found by initialize (made there when absent).
    QPointer<DisplayNode> mcContent;

private:
    void onMove();
    void onRelease();
    void stopMotion();
    void dropDrag();
    void animateTo(qreal y, int ms);
    void startThrow(qreal speed);
    void scrollEnd();
    void setContentY(qreal y);

    ScrollWindow *_window = nullptr;
    QPointer<Stage> _dragStage;
    quint64 _moveWatch = 0;
    quint64 _releaseWatch = 0;
    TweenHandle _motion;
    State _state = State::Idle;
    qreal _numWidth = 0;
    qreal _numHeight = 0;
    qreal _numGrab = 0;
    qreal _numOverlap = 0;
    qreal _y1 = 0, _y2 = 0;
    qint64 _t1 = 0, _t2 = 0;
    bool _bolCleared = false;
};
