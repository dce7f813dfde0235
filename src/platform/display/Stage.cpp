#include "platform/display/Stage.h"

#include "platform/anim/Ticker.h"
#include "platform/display/DisplayNode.h"
#include "platform/display/InputTextNode.h"
#include "platform/display/WidgetNode.h"
#include "platform/shell/AppShell.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QPainter>
#include <QResizeEvent>

// The scene hands every pointer and key event to the stage first, then to Qt, so that the input
// fields (proxied widgets, the only items that accept buttons) still get theirs. Touch reaches us
// as the primary pointer through the mouse events Qt makes from unhandled touches.
class Stage::Scene : public QGraphicsScene {
public:
    explicit Scene(Stage *stage) : _stage(stage) {}
    Stage *stage() const { return _stage; }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *e) override
    {
        relay([&] { _stage->pointerPress(e->scenePos(), e->button(), e->modifiers()); },
              [&] { pressWidgets(e, [&] { QGraphicsScene::mousePressEvent(e); }); });
    }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *e) override
    {
        relay([&] { _stage->pointerRelease(e->scenePos(), e->button(), e->modifiers()); },
              [&] { QGraphicsScene::mouseReleaseEvent(e); });
    }
    void mouseMoveEvent(QGraphicsSceneMouseEvent *e) override
    {
        relay([&] { _stage->pointerMove(e->scenePos(), e->modifiers()); },
              [&] { QGraphicsScene::mouseMoveEvent(e); });
    }
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *e) override
    {
        relay(
            [&] {
                if (e->button() == Qt::LeftButton)
                    _stage->pointerDoubleClick(e->scenePos(), e->modifiers());
                else
                    _stage->pointerPress(e->scenePos(), e->button(), e->modifiers());
            },
            [&] { pressWidgets(e, [&] { QGraphicsScene::mouseDoubleClickEvent(e); }); });
    }
    void keyPressEvent(QKeyEvent *e) override
    {
        relay([&] { _stage->keyPress(e->key(), e->text(), e->modifiers(), e->isAutoRepeat()); },
              [&] { QGraphicsScene::keyPressEvent(e); });
    }
    void keyReleaseEvent(QKeyEvent *e) override
    {
        relay([&] { _stage->keyRelease(e->key(), e->text(), e->modifiers(), e->isAutoRepeat()); },
              [&] { QGraphicsScene::keyReleaseEvent(e); });
    }

private:
    // Qt would hand a press to the topmost field under the pointer whatever covers it; a field takes
    // the press only where the stage's own hit test (pointer flags, covering nodes) finds it. A press
    // that no field takes drops the focus, as a press on empty space does.
    template <typename Base> void pressWidgets(QGraphicsSceneMouseEvent *e, Base base)
    {
        DisplayNode *hit = _stage->hitTarget(e->scenePos());
        if (mouseGrabberItem() || qobject_cast<InputTextNode *>(hit) || qobject_cast<WidgetNode *>(hit)) {
            base();
            return;
        }
        e->accept();
        if (!stickyFocus())
            setFocusItem(nullptr, Qt::MouseFocusReason);
    }
    // Our listeners may delete the stage (and this scene); Qt then gets nothing more.
    template <typename Ours, typename Base> void relay(Ours ours, Base base)
    {
        QPointer<Scene> self(this);
        ours();
        if (self)
            base();
    }
    Stage *_stage;
};

class Stage::View : public QGraphicsView {
public:
    View(Stage *stage) : QGraphicsView(stage->scene()), _stage(stage)
    {
        setFrameStyle(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setTransformationAnchor(QGraphicsView::NoAnchor);
        setResizeAnchor(QGraphicsView::NoAnchor);
        setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
        viewport()->setMouseTracking(true);
        resize(stage->stageWidth(), stage->stageHeight());
    }

protected:
    void resizeEvent(QResizeEvent *e) override
    {
        QGraphicsView::resizeEvent(e);
        if (_stage)
            _stage->setSize(e->size().width(), e->size().height());
    }

private:
    QPointer<Stage> _stage;
};

Stage::Stage(int width, int height, QObject *parent)
    : QObject(parent), _scene(new Scene(this)), _width(std::max(1, width)), _height(std::max(1, height))
{
    _scene->setParent(this);
    _scene->setItemIndexMethod(QGraphicsScene::NoIndex); // nodes move all the time
    _scene->setSceneRect(0, 0, _width, _height);
    _root = new DisplayNode(QStringLiteral("root"));
    _scene->addItem(_root);
    // The shell's rate (60 active, 1 inactive) drives every stage and the frame ticker.
    AppShell &shell = AppShell::instance();
    connect(&shell, &AppShell::frameRateChanged, this, &Stage::setFrameRate);
    _frameRate = std::clamp(shell.frameRate(), 1, 240);
    Ticker::getInstance().setFrameRate(_frameRate);
}

Stage::~Stage()
{
    delete _view.data();
    _root = nullptr;
    delete _scene; // deletes the tree while the stage is still whole
    _scene = nullptr;
}

Stage *Stage::of(const QGraphicsScene *scene)
{
    auto *s = dynamic_cast<const Scene *>(scene);
    return s ? s->stage() : nullptr;
}

QGraphicsScene *Stage::scene() const
{
    return _scene;
}

QGraphicsView *Stage::view()
{
    if (!_view)
        _view = new View(this);
    return _view;
}

void Stage::setSize(int width, int height)
{
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == _width && height == _height)
        return;
    _width = width;
    _height = height;
    _scene->setSceneRect(0, 0, width, height);
    if (_view && _view->size() != QSize(width, height))
        _view->resize(width, height);
    emit resized(width, height);
    _resize.dispatch();
}

void Stage::setBackground(const QColor &c)
{
    _background = c;
    _scene->setBackgroundBrush(c.alpha() ? QBrush(c) : QBrush());
}

void Stage::setFrameRate(int fps)
{
    fps = std::clamp(fps, 1, 240);
    Ticker::getInstance().setFrameRate(fps);
    if (fps == _frameRate)
        return;
    _frameRate = fps;
    emit frameRateChanged(fps);
}

DisplayNode *Stage::hitTarget(const QPointF &pos) const
{
    DisplayNode *t = _root->hitTarget(pos);
    return t == _root ? nullptr : t;
}

void Stage::bubble(PointerEvent &ev, DisplayNode *from)
{
    QList<QPointer<DisplayNode>> chain;
    for (DisplayNode *n = from; n; n = n->parentNode())
        chain.append(n);
    for (const QPointer<DisplayNode> &n : chain) {
        if (!n)
            continue; // died while an inner listener ran
        n->dispatchPointer(ev);
        if (ev.isStopped() || !ev.bubbles)
            break;
    }
    ev.currentTarget = nullptr;
}

void Stage::pointerPress(const QPointF &pos, Qt::MouseButton button, Qt::KeyboardModifiers mods)
{
    QPointer<Stage> self(this);
    _pointer = pos;
    DisplayNode *target = hitTarget(pos);
    updateOver(target);
    PointerEvent ev;
    ev.stagePos = pos;
    ev.target = target;
    ev.button = button;
    ev.modifiers = mods;
    if (button == Qt::RightButton) {
        ev.type = PointerType::RightPress;
        bubble(ev, target);
        return;
    }
    if (button != Qt::LeftButton)
        return;
    _down = true;
    _pressTarget = target;
    _doublePress = false;
    ev.type = PointerType::Press;
    bubble(ev, target);
    if (!self)
        return;
    PointerEvent sev = ev;
    _press.dispatch(sev);
}

void Stage::pointerRelease(const QPointF &pos, Qt::MouseButton button, Qt::KeyboardModifiers mods)
{
    if (button != Qt::LeftButton)
        return;
    QPointer<Stage> self(this);
    _pointer = pos;
    _down = false;
    QPointer<DisplayNode> target = hitTarget(pos);
    QPointer<DisplayNode> pressed = std::exchange(_pressTarget, {});
    const bool doublePress = std::exchange(_doublePress, false);
    PointerEvent ev;
    ev.type = PointerType::Release;
    ev.stagePos = pos;
    ev.target = target;
    ev.button = button;
    ev.modifiers = mods;
    bubble(ev, target);
    if (!self)
        return;
    // Release anywhere comes before the click, so a control that watches the stage has settled
    // its look before its action runs.
    PointerEvent sev = ev;
    if (!_release.dispatch(sev) || !self)
        return;
    if (pressed && target && pressed->containsNode(target) && (!doublePress || clicksTwice(pressed))) {
        PointerEvent cev = ev;
        cev.type = PointerType::Click;
        cev.target = pressed;
        bubble(cev, pressed);
    }
    if (self)
        updateOver(hitTarget(pos));
}

void Stage::pointerMove(const QPointF &pos, Qt::KeyboardModifiers mods)
{
    QPointer<Stage> self(this);
    _pointer = pos;
    DisplayNode *target = hitTarget(pos);
    updateOver(target);
    if (!self)
        return;
    target = hitTarget(pos); // over/out listeners may have changed the tree
    PointerEvent ev;
    ev.type = PointerType::Move;
    ev.stagePos = pos;
    ev.target = target;
    ev.modifiers = mods;
    bubble(ev, target);
    if (!self)
        return;
    PointerEvent sev = ev;
    _move.dispatch(sev);
}

void Stage::pointerDoubleClick(const QPointF &pos, Qt::KeyboardModifiers mods)
{
    // Qt sends a double click in place of the second press: it is a press as well.
    QPointer<Stage> self(this);
    pointerPress(pos, Qt::LeftButton, mods);
    if (!self)
        return;
    _doublePress = true; // its release clicks only a node that asks for a click on every press
    DisplayNode *target = hitTarget(pos);
    PointerEvent ev;
    ev.type = PointerType::DoubleClick;
    ev.stagePos = pos;
    ev.target = target;
    ev.button = Qt::LeftButton;
    ev.modifiers = mods;
    bubble(ev, target);
}

bool Stage::clicksTwice(const DisplayNode *pressed)
{
    for (const DisplayNode *n = pressed; n; n = n->parentNode())
        if (n->doubleClickClicksTwice())
            return true;
    return false;
}

void Stage::keyPress(int key, const QString &text, Qt::KeyboardModifiers mods, bool autoRepeat)
{
    KeyEvent ev{key, text, mods, autoRepeat};
    _key.dispatch(ev);
}

void Stage::keyRelease(int key, const QString &text, Qt::KeyboardModifiers mods, bool autoRepeat)
{
    KeyEvent ev{key, text, mods, autoRepeat};
    _keyRelease.dispatch(ev);
}

void Stage::updateOver(DisplayNode *target)
{
    QList<QPointer<DisplayNode>> chain;
    for (DisplayNode *n = target; n && n != _root; n = n->parentNode())
        chain.append(n);
    const QList<QPointer<DisplayNode>> old = std::exchange(_overChain, chain);
    // Roll-over semantics: each node hears once when the pointer enters or leaves it (or its
    // children); moving between its own parts is not an out.
    for (const QPointer<DisplayNode> &n : old) {
        if (!n || chain.contains(n))
            continue;
        PointerEvent ev;
        ev.type = PointerType::Out;
        ev.stagePos = _pointer;
        ev.target = n;
        ev.bubbles = false;
        n->dispatchPointer(ev);
    }
    for (int i = int(chain.size()) - 1; i >= 0; --i) {
        const QPointer<DisplayNode> &n = chain[i];
        if (!n || old.contains(n))
            continue;
        PointerEvent ev;
        ev.type = PointerType::Over;
        ev.stagePos = _pointer;
        ev.target = n;
        ev.bubbles = false;
        n->dispatchPointer(ev);
    }
    updateCursor(target);
}

void Stage::updateCursor(DisplayNode *)
{
    Qt::CursorShape shape = Qt::ArrowCursor;
    for (const QPointer<DisplayNode> &n : _overChain)
        if (n && n->handCursor()) {
            shape = Qt::PointingHandCursor;
            break;
        }
    if (shape == _cursor)
        return;
    _cursor = shape;
    if (_view)
        _view->viewport()->setCursor(shape);
}

void Stage::off(ListenerId id)
{
    _press.remove(id);
    _release.remove(id);
    _move.remove(id);
    _resize.remove(id);
    _key.remove(id);
    _keyRelease.remove(id);
}

bool Stage::hasStageListeners() const
{
    return !_press.isEmpty() || !_release.isEmpty() || !_move.isEmpty() || !_resize.isEmpty() ||
           !_key.isEmpty() || !_keyRelease.isEmpty();
}

QImage Stage::render() const
{
    QImage img(_width, _height, QImage::Format_ARGB32_Premultiplied);
    img.fill(_background);
    QPainter p(&img);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    _scene->render(&p, QRectF(0, 0, _width, _height), QRectF(0, 0, _width, _height));
    return img;
}

QImage Stage::renderNode(const DisplayNode *node) const
{
    return node ? node->snapshot() : QImage();
}
