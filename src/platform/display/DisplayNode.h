#pragma once
// A node of the retained display tree: named, ordered children, position/scale/alpha properties
// that tweens drive by name, drawing, pointer flags and listeners, masks, filters and frames.

#include "platform/display/DisplayEvent.h"
#include "platform/display/DisplayFilter.h"
#include "platform/display/Graphics.h"
#include "platform/display/ListenerList.h"

#include <QGraphicsObject>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QStringList>

#include <map>
#include <memory>

class FilterEffect;
class Stage;

class DisplayNode : public QGraphicsObject {
    Q_OBJECT
    // x, y, rotation (degrees, about the origin) and visible come from QGraphicsObject.
    Q_PROPERTY(qreal alpha READ alpha WRITE setAlpha)
    Q_PROPERTY(qreal autoAlpha READ alpha WRITE setAutoAlpha)
    Q_PROPERTY(qreal scaleX READ scaleX WRITE setScaleX)
    Q_PROPERTY(qreal scaleY READ scaleY WRITE setScaleY)
    Q_PROPERTY(qreal width READ width WRITE setWidth)
    Q_PROPERTY(qreal height READ height WRITE setHeight)
public:
    explicit DisplayNode(const QString &name = {}, DisplayNode *parent = nullptr);
    ~DisplayNode() override;

    QString name() const { return objectName(); }
    void setName(const QString &name) { setObjectName(name); }

    // --- children, in drawing order (index 0 at the bottom)
    DisplayNode *parentNode() const { return _parentNode; }
    DisplayNode *addChild(DisplayNode *child);
    DisplayNode *addChildAt(DisplayNode *child, int index);
    // Takes the child out of the tree; the caller owns it afterwards.
    DisplayNode *removeChild(DisplayNode *child);
    DisplayNode *removeChildAt(int index);
    void removeChildren();
    int numChildren() const { return int(_children.size()); }
    DisplayNode *childAt(int index) const;
    int childIndex(const DisplayNode *child) const { return int(_children.indexOf(child)); }
    void setChildIndex(DisplayNode *child, int index);
    // Brings this node to the top of its parent's children.
    void raiseToTop();
    bool containsNode(const DisplayNode *node) const; // itself or a descendant
    const QList<DisplayNode *> &children() const { return _children; }
    DisplayNode *childByName(const QString &name) const;
    // A placed part by dotted path of child names, e.g. "mcInside.txtLabel"; nullptr when absent.
    DisplayNode *part(const QString &path) const;
    template <typename T> T *partAs(const QString &path) const { return qobject_cast<T *>(part(path)); }

    // --- properties
    qreal alpha() const { return opacity(); }
    void setAlpha(qreal a) { setOpacity(std::clamp(a, 0.0, 1.0)); }
    // Alpha that also hides the node at 0 (and shows it above 0).
    void setAutoAlpha(qreal a);
    qreal scaleX() const { return _scaleX; }
    qreal scaleY() const { return _scaleY; }
    void setScaleX(qreal s);
    void setScaleY(qreal s);
    // Displayed size in the parent's units; setting it scales the node (text boxes resize instead).
    virtual qreal width() const;
    virtual qreal height() const;
    virtual void setWidth(qreal w);
    virtual void setHeight(qreal h);
    // Own drawing and visible children, in local coordinates (clipped by a mask).
    QRectF contentBounds() const;
    // What the subtree paints: contentBounds() widened by the reach of the descendants' filters (not
    // of this node's own).
    QRectF paintedBounds() const;

    // --- coordinates
    QPointF localToGlobal(const QPointF &p) const { return mapToScene(p); }
    QPointF globalToLocal(const QPointF &p) const { return mapFromScene(p); }
    // The pointer's last position on the stage, in this node's coordinates.
    QPointF pointerPos() const;
    Stage *stage() const;

    // --- pointer
    bool mouseEnabled() const { return _mouseEnabled; }
    void setMouseEnabled(bool on) { _mouseEnabled = on; }
    bool mouseChildren() const { return _mouseChildren; }
    void setMouseChildren(bool on) { _mouseChildren = on; }
    bool handCursor() const { return _handCursor; }
    void setHandCursor(bool on) { _handCursor = on; }
    // A double click clicks once; keys that are tapped quickly ask for a click on each of its presses.
    bool doubleClickClicksTwice() const { return _clickTwice; }
    void setDoubleClickClicksTwice(bool on) { _clickTwice = on; }
    // Own content under a local point: fills (also transparent ones), lines, text boxes, bitmaps.
    virtual bool hitContent(const QPointF &local) const;
    // The node that takes the pointer at a stage point in this subtree, honouring the pointer flags.
    DisplayNode *hitTarget(const QPointF &stagePos);
    // Anything of this subtree drawn under the stage point, ignoring the pointer flags.
    bool hitTestPoint(const QPointF &stagePos) const;

    using PointerFn = std::function<void(PointerEvent &)>;
    // The listener is dropped when owner (if given) or this node is destroyed.
    ListenerId on(PointerType type, const QObject *owner, PointerFn fn);
    Subscription subscribe(PointerType type, const QObject *owner, PointerFn fn);
    void off(ListenerId id);
    void offAll(const QObject *owner);
    bool hasListeners(PointerType type) const;
    // Runs this node's listeners for ev; returns false when the node died meanwhile.
    bool dispatchPointer(PointerEvent &ev);

    // --- masks
    // Clips this node and its children to the filled areas of maskNode (which is then not drawn).
    void setMask(DisplayNode *maskNode);
    DisplayNode *mask() const { return _maskNode; }
    void setClipPath(const QPainterPath &path);
    void setClipRect(const QRectF &rect);
    void clearMask();
    bool hasClip() const { return _maskNode || _hasClipPath; }
    QPainterPath clipPath() const; // local coordinates; empty without a clip
    // Filled areas of this subtree, in local coordinates.
    QPainterPath subtreeFillPath() const;

    // --- filters and caching
    // The node owns its filters; they apply in list order.
    void setFilters(const QList<DisplayFilter *> &filters);
    void addFilter(DisplayFilter *filter);
    void removeFilter(DisplayFilter *filter);
    QList<DisplayFilter *> filters() const;
    template <typename T> T *filterOf() const
    {
        for (DisplayFilter *f : filters())
            if (auto *t = qobject_cast<T *>(f))
                return t;
        return nullptr;
    }
    // Draws the subtree once into a bitmap and reuses it until something inside changes.
    void setCacheAsBitmap(bool on);
    bool cacheAsBitmap() const { return _cacheAsBitmap; }
    // Something this node shows changed: the cached and filtered images of it and of its ancestors are
    // made again at their next drawing. Nodes call it for their own changes (contentChanged() does).
    void redrawCaches();

    // A still image of this subtree in its own coordinates (without its own position and alpha),
    // covering contentBounds(); origin (optional) receives the image's top-left in local units.
    QImage snapshot(qreal scale = 1.0, QPointF *origin = nullptr) const;
    QImage renderArea(const QRectF &localRect, qreal scale = 1.0) const;

    // --- drawing
    Graphics &graphics();
    bool hasGraphics() const { return _graphics && !_graphics->isEmpty(); }
    // Draws the node's own content at whole device pixels, so that the pieces of a skin meet without a
    // seam wherever the skin stands.
    bool pixelSnapping() const { return _pixelSnapping; }
    void setPixelSnapping(bool on);

    // --- frames (symbols): labels[i] names frame i + 1 ("" for an unlabelled frame)
    using FrameFn = std::function<void(DisplayNode &, int frame)>;
    void setFrames(const QStringList &labels, FrameFn apply);
    int totalFrames() const { return int(_frameLabels.size()); }
    int currentFrame() const { return _frame; }
    QString currentFrameLabel() const;
    const QStringList &frameLabels() const { return _frameLabels; }
    bool hasFrame(const QString &label) const { return _frameLabels.contains(label); }
    bool gotoFrame(int frame);
    bool gotoFrame(const QString &label);
    // Steps through the frames once per displayed frame, from the last back to the first, until stop().
    void play();
    void stop();
    bool isPlaying() const { return _playId != 0; }

    // QGraphicsItem
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // Subclasses with own content (text, bitmaps) override these; call contentChanged() on change.
    virtual QRectF contentRect() const;
    virtual void paintContent(QPainter *painter) const;
    static void renderSubtree(QPainter *painter, const DisplayNode *node, bool withOwnFilters);

protected:
    void contentChanged();
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    void restack();
    void applyScale();
    void updateEffect();
    void maskMoved();
    // This node or a descendant of it changed shape: repaints whatever this node or an ancestor masks.
    void maskShapeChanged();
    void detachMaskTargets();
    void snapPainter(QPainter *painter) const;

    DisplayNode *_parentNode = nullptr;
    QList<DisplayNode *> _children;
    qreal _scaleX = 1, _scaleY = 1;
    bool _mouseEnabled = true, _mouseChildren = true, _handCursor = false, _clickTwice = false;
    bool _pixelSnapping = false;
    std::map<PointerType, std::unique_ptr<ListenerList<PointerEvent &>>> _listeners;
    std::unique_ptr<Graphics> _graphics;
    QPointer<DisplayNode> _maskNode;
    QList<QPointer<DisplayNode>> _maskTargets; // nodes this one masks
    QPainterPath _clipPath;
    bool _hasClipPath = false;
    QList<QPointer<DisplayFilter>> _filters;
    bool _cacheAsBitmap = false;
    FilterEffect *_effect = nullptr; // owned by QGraphicsItem
    QStringList _frameLabels;
    FrameFn _frameFn;
    int _frame = 0;
    quint64 _playId = 0;
};
