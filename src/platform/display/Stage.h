#pragma once
// One drawing surface (a window or the mobile surface): a scene with a root node, its size, its
// frame rate, stage-wide pointer and key listeners, and rendering to images.

#include "platform/display/DisplayEvent.h"
#include "platform/display/ListenerList.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointer>

class DisplayNode;
class QGraphicsScene;
class QGraphicsView;

class Stage : public QObject {
    Q_OBJECT
    Q_PROPERTY(int frameRate READ frameRate WRITE setFrameRate NOTIFY frameRateChanged)
public:
    static constexpr int FrameRateActive = 60;
    static constexpr int FrameRateInactive = 1;

    explicit Stage(int width = 1024, int height = 768, QObject *parent = nullptr);
    ~Stage() override;

    // The stage of the scene a node sits in, or nullptr.
    static Stage *of(const QGraphicsScene *scene);

    DisplayNode *root() const { return _root; }
    QGraphicsScene *scene() const;
    // The window that shows the stage, made on first use; its size follows the stage and back.
    QGraphicsView *view();

    int stageWidth() const { return _width; }
    int stageHeight() const { return _height; }
    void setSize(int width, int height);
    QColor background() const { return _background; }
    void setBackground(const QColor &c);

    // Frames per second of the surface and of the frame ticker; follows the shell's rate.
    int frameRate() const { return _frameRate; }
    void setFrameRate(int fps);

    // --- pointer, as the scene feeds it (tests may call these directly)
    void pointerPress(const QPointF &pos, Qt::MouseButton button = Qt::LeftButton,
                      Qt::KeyboardModifiers mods = {});
    void pointerRelease(const QPointF &pos, Qt::MouseButton button = Qt::LeftButton,
                        Qt::KeyboardModifiers mods = {});
    void pointerMove(const QPointF &pos, Qt::KeyboardModifiers mods = {});
    void pointerDoubleClick(const QPointF &pos, Qt::KeyboardModifiers mods = {});
    void keyPress(int key, const QString &text = {}, Qt::KeyboardModifiers mods = {}, bool autoRepeat = false);
    void keyRelease(int key, const QString &text = {}, Qt::KeyboardModifiers mods = {}, bool autoRepeat = false);
    QPointF pointerPos() const { return _pointer; }
    bool isPointerDown() const { return !_pressTarget.isNull() || _down; }
    DisplayNode *hitTarget(const QPointF &pos) const;
    // The cursor the pointer shows now: a hand over a node (or inside one) that asks for it.
    Qt::CursorShape cursorShape() const { return _cursor; }

    // --- stage-wide listeners; each dies with its owner
    using PointerFn = std::function<void(PointerEvent &)>;
    // Press anywhere; release anywhere (runs before the pressed node's click); every pointer move.
    ListenerId onPress(const QObject *owner, PointerFn fn) { return _press.add(owner, std::move(fn)); }
    ListenerId onRelease(const QObject *owner, PointerFn fn) { return _release.add(owner, std::move(fn)); }
    ListenerId onMove(const QObject *owner, PointerFn fn) { return _move.add(owner, std::move(fn)); }
    ListenerId onResize(const QObject *owner, std::function<void()> fn)
    {
        return _resize.add(owner, std::move(fn));
    }
    ListenerId onKey(const QObject *owner, std::function<void(KeyEvent &)> fn)
    {
        return _key.add(owner, std::move(fn));
    }
    // Key releases anywhere (onKey hears the presses only).
    ListenerId onKeyRelease(const QObject *owner, std::function<void(KeyEvent &)> fn)
    {
        return _keyRelease.add(owner, std::move(fn));
    }
    void off(ListenerId id);
    bool hasStageListeners() const;

    // --- images
    QImage render() const;
    QImage renderNode(const DisplayNode *node) const;

signals:
    void resized(int width, int height);
    void frameRateChanged(int fps);

private:
    void bubble(PointerEvent &ev, DisplayNode *from);
    void updateOver(DisplayNode *target);
    void updateCursor(DisplayNode *target);
    static bool clicksTwice(const DisplayNode *pressed);

    class Scene;
    class View;
    Scene *_scene = nullptr;
    DisplayNode *_root = nullptr;
    QPointer<View> _view;
    int _width, _height;
    QColor _background = Qt::transparent;
    int _frameRate = FrameRateActive;
    QPointF _pointer;
    QPointer<DisplayNode> _pressTarget;
    bool _down = false;
    bool _doublePress = false;               // the press now down is the second of a double click
    QList<QPointer<DisplayNode>> _overChain; // deepest first
    Qt::CursorShape _cursor = Qt::ArrowCursor;
    ListenerList<PointerEvent &> _press, _release, _move;
    ListenerList<> _resize;
    ListenerList<KeyEvent &> _key, _keyRelease;
};
