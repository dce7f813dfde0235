/*
 * Keeps a tree of named nodes in step with Qt's item tree, and draws, clips, hit-tests and
 * animates it. The node's own child list is the authority on order, and restack() copies it into Z
 * values. Changes to content, geometry or stacking travel up the parent chain: redrawCaches()
 * renews the filtered images of ancestors, and maskShapeChanged() repaints nodes clipped by this
 * one or an ancestor. Painting runs either live through paint() or into an image through
 * renderSubtree(), and both end in paintContent().
 */
#include "platform/display/DisplayNode.h"

#include "platform/anim/Ticker.h"
#include "platform/display/FilterEffect.h"
#include "platform/display/Stage.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

QPointF PointerEvent::localPos() const
{
    // Outside a dispatch there is no current node, and the stage position is returned as it is.
    return currentTarget ? currentTarget->mapFromScene(stagePos) : stagePos;
}

DisplayNode::DisplayNode(const QString &name, DisplayNode *parent)
{
    setObjectName(name);
    // Qt sends no mouse presses to an item that accepts no buttons; listeners run through
    // dispatchPointer() instead.
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    // Moves and transforms reach itemChange, so that what a node masks follows it.
    setFlag(ItemSendsGeometryChanges);
    if (parent)
        parent->addChild(this);
}

DisplayNode::~DisplayNode()
{
    // Ends the frame stepping first, so the ticker holds no callback into a dying node.
    stop();
    // Children go first, while this node is still whole, so none of them reaches a half-destroyed parent.
    const QList<DisplayNode *> kids = std::exchange(_children, {});
    // The child's parent pointer is cleared before the delete, so its destructor doesn't reach
    // back into this node's list.
    for (DisplayNode *k : kids) {
        k->_parentNode = nullptr;
        delete k;
    }
    if (_maskNode)
        _maskNode->_maskTargets.removeAll(QPointer<DisplayNode>(this));
    // Nodes clipped by this one must drop their clip flags, not just lose the pointer, or they
    // would go on clipping to a shape that is gone.
    detachMaskTargets();
    if (_parentNode)
        _parentNode->_children.removeOne(this);
    _listeners.clear();
}

// ---------------------------------------------------------------- children

DisplayNode *DisplayNode::addChild(DisplayNode *child)
{
    return addChildAt(child, numChildren());
}

DisplayNode *DisplayNode::addChildAt(DisplayNode *child, int index)
{
    // Refuses a child that is this node or one of its ancestors, which would close the tree into a
    // loop. The child is returned unchanged, so the result does not tell whether it was added.
    if (!child || child == this || child->containsNode(this))
        return child;
    if (child->_parentNode == this) {
        _children.removeOne(child);
    } else if (child->_parentNode) {
        // Moved between parents: the scene keeps it when both are on the same one, so a view taking over the
        // parts of a drawing on a crowded stage does not remove and re-add every item of the scene's index.
        DisplayNode *old = child->_parentNode;
        old->_children.removeOne(child);
        child->_parentNode = nullptr;
        if (child->scene() && child->scene() != scene()) {
            child->setParentItem(nullptr);
            child->scene()->removeItem(child);
        }
        old->restack();
    } else if (child->scene() && child->scene() != scene())
        child->scene()->removeItem(child);
    // The index is clamped after the removal above, so it counts positions without the child: in
    // a, b, c, adding a at 2 gives b, c, a.
    index = std::clamp(index, 0, numChildren());
    _children.insert(index, child);
    // Set before setParentItem(), so the notifications Qt sends from there already find the new
    // parent.
    child->_parentNode = this;
    if (child->parentItem() != this)
        child->setParentItem(this);
    restack();
    return child;
}

DisplayNode *DisplayNode::removeChild(DisplayNode *child)
{
    if (!child || child->_parentNode != this)
        return nullptr;
    _children.removeOne(child);
    // Cleared before setParentItem(nullptr), otherwise itemChange() would take this for a
    // reparenting by Qt and edit the list itself.
    child->_parentNode = nullptr;
    child->setParentItem(nullptr);
    // An item without a parent stays in its scene as a top-level item, and the scene would still
    // own it.
    if (child->scene())
        child->scene()->removeItem(child);
    restack();
    return child;
}

DisplayNode *DisplayNode::removeChildAt(int index)
{
    return removeChild(childAt(index));
}

void DisplayNode::removeChildren()
{
    while (!_children.isEmpty())
        removeChild(_children.last());
}

DisplayNode *DisplayNode::childAt(int index) const
{
    return index >= 0 && index < numChildren() ? _children.at(index) : nullptr;
}

void DisplayNode::setChildIndex(DisplayNode *child, int index)
{
    if (!child || child->_parentNode != this)
        return;
    // The child leaves the list first, so the largest valid index is the size of the shortened
    // list.
    _children.removeOne(child);
    _children.insert(std::clamp(index, 0, int(_children.size())), child);
    restack();
}

void DisplayNode::raiseToTop()
{
    if (_parentNode)
        _parentNode->setChildIndex(this, _parentNode->numChildren() - 1);
}

bool DisplayNode::containsNode(const DisplayNode *node) const
{
    // Walks up from the candidate, so the cost depends on its depth and not on the size of this
    // subtree. A null node gives false.
    for (const DisplayNode *n = node; n; n = n->_parentNode)
        if (n == this)
            return true;
    return false;
}

DisplayNode *DisplayNode::childByName(const QString &name) const
{
    // With duplicate names the lowest child in drawing order wins.
    for (DisplayNode *c : _children)
        if (c->objectName() == name)
            return c;
    return nullptr;
}

DisplayNode *DisplayNode::part(const QString &path) const
{
    if (path.isEmpty())
        return nullptr;
    const DisplayNode *n = this;
    for (const QString &seg : path.split(u'.')) {
        n = n->childByName(seg);
        if (!n)
            return nullptr;
    }
    return const_cast<DisplayNode *>(n);
}

void DisplayNode::restack()
{
    // Qt stacks siblings by Z value, so each child's Z is its list index. This must run after
    // every change of order.
    for (int i = 0; i < _children.size(); ++i)
        _children[i]->setZValue(i);
}

// ---------------------------------------------------------------- properties

void DisplayNode::setAutoAlpha(qreal a)
{
    setAlpha(a);
    // Hiding at 0 also takes the node out of hit testing and out of its parent's bounds, which
    // alpha 0 alone does not.
    setVisible(a > 0);
}

void DisplayNode::setScaleX(qreal s)
{
    if (s == _scaleX)
        return;
    _scaleX = s;
    applyScale();
}

void DisplayNode::setScaleY(qreal s)
{
    if (s == _scaleY)
        return;
    _scaleY = s;
    applyScale();
}

void DisplayNode::applyScale()
{
    // Qt's own item scale is a single factor for both axes, so separate ones go into the
    // transform. That also brings the change to itemChange().
    setTransform(QTransform::fromScale(_scaleX, _scaleY));
}

QRectF DisplayNode::contentBounds() const
{
    QRectF r = contentRect();
    for (const DisplayNode *c : _children) {
        // Hidden children add nothing, which also leaves out child nodes that serve as masks.
        if (!c->isVisible())
            continue;
        const QRectF cb = c->contentBounds();
        if (cb.isNull())
            continue;
        const QRectF m = c->mapRectToParent(cb);
        r = r.isNull() ? m : r.united(m);
    }
    if (hasClip())
        r = r.intersected(clipPath().boundingRect());
    return r;
}

QRectF DisplayNode::paintedBounds() const
{
    QRectF r = contentRect();
    for (const DisplayNode *c : _children) {
        if (!c->isVisible())
            continue;
        QRectF cb = c->paintedBounds();
        if (cb.isNull())
            continue;
        if (c->_effect) {
            // The padding is added in the child's own units, before mapping: reach 3 on a child
            // scaled by 2 widens the result by 6.
            const int pad = c->_effect->padding();
            cb.adjust(-pad, -pad, pad, pad);
        }
        const QRectF m = c->mapRectToParent(cb);
        r = r.isNull() ? m : r.united(m);
    }
    if (hasClip())
        r = r.intersected(clipPath().boundingRect());
    return r;
}

qreal DisplayNode::width() const
{
    // The bounds are local and so exclude this node's own scale; the absolute value keeps a
    // mirrored node's width positive.
    return contentBounds().width() * std::abs(_scaleX);
}
qreal DisplayNode::height() const
{
    return contentBounds().height() * std::abs(_scaleY);
}

void DisplayNode::setWidth(qreal w)
{
    // Scales from the unscaled width and keeps mirroring: content 50 wide set to 100 gets scale 2,
    // or -2 if it was negative. Empty content can't be scaled to a size, so the call then does
    // nothing.
    const qreal b = contentBounds().width();
    if (b > 0)
        setScaleX((_scaleX < 0 ? -1 : 1) * w / b);
}

void DisplayNode::setHeight(qreal h)
{
    const qreal b = contentBounds().height();
    if (b > 0)
        setScaleY((_scaleY < 0 ? -1 : 1) * h / b);
}

Stage *DisplayNode::stage() const
{
    return Stage::of(scene());
}

QPointF DisplayNode::pointerPos() const
{
    const Stage *s = stage();
    return s ? mapFromScene(s->pointerPos()) : QPointF();
}

// ---------------------------------------------------------------- pointer

bool DisplayNode::hitContent(const QPointF &local) const
{
    return _graphics && _graphics->contains(local);
}

DisplayNode *DisplayNode::hitTarget(const QPointF &stagePos)
{
    if (!isVisible())
        return nullptr;
    const QPointF local = mapFromScene(stagePos);
    if (hasClip() && !clipPath().contains(local))
        return nullptr;
    if (!_mouseChildren) {
        // The subtree counts as one: its content anywhere makes this node the target.
        return _mouseEnabled && hitTestPoint(stagePos) ? this : nullptr;
    }
    // Goes from the top child down, so the node drawn last wins. A node with its own mouse
    // switched off can still yield a child as target.
    for (int i = int(_children.size()) - 1; i >= 0; --i)
        if (DisplayNode *t = _children[i]->hitTarget(stagePos))
            return t;
    return _mouseEnabled && hitContent(local) ? this : nullptr;
}

bool DisplayNode::hitTestPoint(const QPointF &stagePos) const
{
    if (!isVisible())
        return false;
    const QPointF local = mapFromScene(stagePos);
    if (hasClip() && !clipPath().contains(local))
        return false;
    if (hitContent(local))
        return true;
    for (const DisplayNode *c : _children)
        if (c->hitTestPoint(stagePos))
            return true;
    return false;
}

ListenerId DisplayNode::on(PointerType type, const QObject *owner, PointerFn fn)
{
    // The list for an event type is made with its first listener, so a node without listeners
    // carries none.
    auto &list = _listeners[type];
    if (!list)
        list = std::make_unique<ListenerList<PointerEvent &>>();
    return list->add(owner, std::move(fn));
}

Subscription DisplayNode::subscribe(PointerType type, const QObject *owner, PointerFn fn)
{
    auto &list = _listeners[type];
    if (!list)
        list = std::make_unique<ListenerList<PointerEvent &>>();
    return list->subscribe(owner, std::move(fn));
}

void DisplayNode::off(ListenerId id)
{
    // The id does not tell which event type it belongs to, so the removal is tried on each list.
    for (auto &[type, list] : _listeners)
        list->remove(id);
}

void DisplayNode::offAll(const QObject *owner)
{
    for (auto &[type, list] : _listeners)
        list->removeOwner(owner);
}

bool DisplayNode::hasListeners(PointerType type) const
{
    auto it = _listeners.find(type);
    return it != _listeners.end() && !it->second->isEmpty();
}

bool DisplayNode::dispatchPointer(PointerEvent &ev)
{
    auto it = _listeners.find(ev.type);
    if (it == _listeners.end())
        return true;
    // A listener may delete this node, so members must not be touched after the dispatch; the
    // guard is a local that survives the node.
    QPointer<DisplayNode> self(this);
    ev.currentTarget = this;
    const bool alive = it->second->dispatch(ev);
    return alive && self;
}

// ---------------------------------------------------------------- masks

void DisplayNode::setMask(DisplayNode *maskNode)
{
    if (maskNode == _maskNode)
        return;
    // The previous mask becomes an ordinary, visible node again before the new one is taken.
    if (_maskNode) {
        _maskNode->_maskTargets.removeAll(QPointer<DisplayNode>(this));
        _maskNode->setVisible(true);
    }
    _maskNode = maskNode;
    if (maskNode) {
        maskNode->_maskTargets.append(this);
        maskNode->setVisible(false); // a mask shapes, it is not drawn
    }
    // The flags follow hasClip() and not the mask alone, since a clip path set on its own stays in
    // force when the mask goes.
    setFlag(ItemClipsToShape, hasClip());
    setFlag(ItemClipsChildrenToShape, hasClip());
    maskMoved();
}

void DisplayNode::setClipPath(const QPainterPath &path)
{
    // boundingRect() includes the clip, so Qt has to be told before the path changes.
    prepareGeometryChange();
    _clipPath = path;
    _hasClipPath = true;
    setFlag(ItemClipsToShape, true);
    setFlag(ItemClipsChildrenToShape, true);
    update();
}

void DisplayNode::setClipRect(const QRectF &rect)
{
    QPainterPath p;
    p.addRect(rect);
    setClipPath(p);
}

void DisplayNode::clearMask()
{
    // Only the mask goes here; an explicit clip path survives setMask() and is dropped next.
    setMask(nullptr);
    if (_hasClipPath) {
        prepareGeometryChange();
        _hasClipPath = false;
        _clipPath = QPainterPath();
    }
    setFlag(ItemClipsToShape, false);
    setFlag(ItemClipsChildrenToShape, false);
    update();
}

QPainterPath DisplayNode::clipPath() const
{
    QPainterPath p;
    // The mask may sit anywhere in the tree, so its outline is mapped into this node's coordinates
    // on each call. With a clip path as well, only the overlap of both remains.
    if (_maskNode)
        p = _maskNode->mapToItem(this, _maskNode->subtreeFillPath());
    if (_hasClipPath)
        p = _maskNode ? p.intersected(_clipPath) : _clipPath;
    return p;
}

QPainterPath DisplayNode::subtreeFillPath() const
{
    QPainterPath all;
    // Winding fill joins overlapping parts, where the default odd-even rule would cut holes where
    // two of them overlap.
    all.setFillRule(Qt::WindingFill);
    if (_graphics)
        all.addPath(_graphics->fillPath());
    else if (!contentRect().isNull() && !hasGraphics())
        all.addRect(contentRect());
    // Visibility is not checked, because the mask itself is hidden by setMask() and that hides its
    // children too.
    for (const DisplayNode *c : _children)
        all.addPath(c->mapToParent(c->subtreeFillPath()));
    return all;
}

void DisplayNode::maskMoved()
{
    prepareGeometryChange();
    update();
    redrawCaches();
}

void DisplayNode::redrawCaches()
{
    // Goes all the way up, since an ancestor's image contains everything below it. Nodes without
    // an effect hold no image and are passed over.
    for (DisplayNode *n = this; n; n = n->_parentNode)
        if (n->_effect) {
            n->prepareGeometryChange(); // its bounds are its subtree's
            n->_effect->invalidate();
        }
}

void DisplayNode::detachMaskTargets()
{
    // The list is emptied first, so the loop runs over a copy that the calls inside cannot alter.
    for (const QPointer<DisplayNode> &t : std::exchange(_maskTargets, {}))
        if (t) {
            t->_maskNode = nullptr;
            t->setFlag(ItemClipsToShape, t->hasClip());
            t->setFlag(ItemClipsChildrenToShape, t->hasClip());
            t->maskMoved();
        }
}

void DisplayNode::maskShapeChanged()
{
    // A node's outline is part of each ancestor's outline, so targets of ancestors are repainted
    // as well.
    for (DisplayNode *n = this; n; n = n->_parentNode)
        for (const QPointer<DisplayNode> &t : n->_maskTargets)
            if (t)
                t->maskMoved();
}

QVariant DisplayNode::itemChange(GraphicsItemChange change, const QVariant &value)
{
    switch (change) {
    case ItemPositionHasChanged:
    case ItemTransformHasChanged:
    case ItemRotationHasChanged:
    case ItemScaleHasChanged:
        if (_maskNode)
            maskMoved(); // the clip is the mask seen from here
        maskShapeChanged();
        // A node's own image does not change when it moves or fades; its ancestors' images do.
        if (_parentNode)
            _parentNode->redrawCaches();
        break;
    case ItemOpacityHasChanged:
    case ItemVisibleHasChanged:
    case ItemZValueHasChanged:
        if (_parentNode)
            _parentNode->redrawCaches();
        break;
    case ItemChildAddedChange:
    case ItemChildRemovedChange:
        maskShapeChanged();
        redrawCaches();
        break;
    default:
        break;
    }
    // removeChild() and addChildAt() clear the parent pointer beforehand, so they don't land here.
    if (change == ItemParentHasChanged && !value.value<QGraphicsItem *>() && _parentNode) {
        // Reparented away by Qt directly: keep the child list true.
        _parentNode->_children.removeOne(this);
        _parentNode = nullptr;
    }
    return QGraphicsObject::itemChange(change, value);
}

// ---------------------------------------------------------------- filters

void DisplayNode::setFilters(const QList<DisplayFilter *> &filters)
{
    // Filters that appear in both lists are kept alive; the others are deleted, as the node owns
    // them.
    for (const QPointer<DisplayFilter> &f : std::exchange(_filters, {}))
        if (f && !filters.contains(f.data()))
            delete f.data();
    for (DisplayFilter *f : filters) {
        if (!f)
            continue;
        f->setParent(this);
        _filters.append(f);
    }
    updateEffect();
}

void DisplayNode::addFilter(DisplayFilter *filter)
{
    if (!filter)
        return;
    filter->setParent(this);
    _filters.append(filter);
    updateEffect();
}

void DisplayNode::removeFilter(DisplayFilter *filter)
{
    // Only a filter that was on this node is deleted; a foreign one is left alone.
    if (_filters.removeAll(QPointer<DisplayFilter>(filter)))
        delete filter;
    updateEffect();
}

QList<DisplayFilter *> DisplayNode::filters() const
{
    QList<DisplayFilter *> out;
    // The list holds guarded pointers, so a filter deleted elsewhere reads as null and is passed
    // over.
    for (const QPointer<DisplayFilter> &f : _filters)
        if (f)
            out.append(f.data());
    return out;
}

void DisplayNode::setCacheAsBitmap(bool on)
{
    _cacheAsBitmap = on;
    updateEffect();
}

void DisplayNode::updateEffect()
{
    const QList<DisplayFilter *> fs = filters();
    // One effect serves both filters and bitmap caching, so it goes only when neither is wanted.
    if (fs.isEmpty() && !_cacheAsBitmap) {
        if (_effect) {
            prepareGeometryChange();
            // Cleared first, because setGraphicsEffect(nullptr) deletes the effect, and
            // boundingRect() would otherwise still ask it for bounds.
            _effect = nullptr;
            setGraphicsEffect(nullptr);
            redrawCaches();
        }
        return;
    }
    if (!_effect) {
        prepareGeometryChange();
        _effect = new FilterEffect(this);
        setGraphicsEffect(_effect);
    }
    _effect->setFilters(fs);
}

// ---------------------------------------------------------------- images

QImage DisplayNode::snapshot(qreal scale, QPointF *origin) const
{
    const QRectF r = contentBounds();
    if (origin)
        *origin = r.topLeft();
    return renderArea(r, scale);
}

QImage DisplayNode::renderArea(const QRectF &localRect, qreal scale) const
{
    // Sizes are rounded to whole pixels, at least 1 by 1: an area of 10.4 by 5 at scale 2 gives 21
    // by 10, and an empty one a single transparent pixel.
    const QSize size = (localRect.size() * scale).toSize().expandedTo(QSize(1, 1));
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    if (localRect.isEmpty())
        return img;
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(scale, scale);
    // Applied to points before the scaling, so the area's top-left corner lands on pixel (0, 0).
    p.translate(-localRect.topLeft());
    renderSubtree(&p, this, true);
    return img;
}

void DisplayNode::renderSubtree(QPainter *painter, const DisplayNode *node, bool withOwnFilters)
{
    // Passing false skips the effect of this node alone; the recursion passes true, so descendants
    // keep theirs.
    if (withOwnFilters && node->_effect) {
        // The same image the live window shows, made once and reused.
        node->_effect->drawCached(painter);
        return;
    }
    painter->save();
    if (node->hasClip())
        painter->setClipPath(node->clipPath(), Qt::IntersectClip);
    if (node->_pixelSnapping) {
        painter->save();
        node->snapPainter(painter);
        node->paintContent(painter);
        painter->restore();
    } else {
        node->paintContent(painter);
    }
    // childItems() comes in stacking order, so later items cover earlier ones just as in the live
    // scene.
    for (QGraphicsItem *item : node->childItems()) {
        // Its own visibility: a subtree drawn while an ancestor hides it (behind a still image) draws whole.
        if (!item->isVisibleTo(node) || item->opacity() <= 0)
            continue;
        painter->save();
        // Opacities multiply down the tree: 0.5 inside 0.5 draws at 0.25. The save and restore
        // keep them from leaking to the next sibling.
        painter->setOpacity(painter->opacity() * item->opacity());
        // Maps a point from the item to this node first and then on to the device, so the order of
        // the factors matters.
        painter->setWorldTransform(item->itemTransform(node) * painter->worldTransform());
        if (auto *child = dynamic_cast<DisplayNode *>(item)) {
            renderSubtree(painter, child, true);
        } else {
            QStyleOptionGraphicsItem opt;
            opt.exposedRect = item->boundingRect();
            item->paint(painter, &opt, nullptr);
        }
        painter->restore();
    }
    painter->restore();
}

// ---------------------------------------------------------------- drawing

Graphics &DisplayNode::graphics()
{
    // Created on first use with contentChanged() as its callback, so nodes that draw nothing carry
    // no drawing object.
    if (!_graphics)
        _graphics = std::make_unique<Graphics>([this] { contentChanged(); });
    return *_graphics;
}

void DisplayNode::contentChanged()
{
    prepareGeometryChange();
    update();
    redrawCaches();
    maskShapeChanged();
}

void DisplayNode::setPixelSnapping(bool on)
{
    if (on == _pixelSnapping)
        return;
    _pixelSnapping = on;
    update();
    redrawCaches();
}

void DisplayNode::snapPainter(QPainter *painter) const
{
    const QTransform w = painter->worldTransform();
    if (!_pixelSnapping || w.type() > QTransform::TxScale)
        return; // rotated or sheared: there is no pixel grid to meet
    // Moves the origin to the nearest whole pixel: 10.3 shifts by -0.3, 10.6 by +0.4. The shift is
    // multiplied on the right, so it counts in device pixels and isn't scaled.
    const qreal dx = std::floor(w.dx() + 0.5) - w.dx();
    const qreal dy = std::floor(w.dy() + 0.5) - w.dy();
    painter->setWorldTransform(w * QTransform::fromTranslate(dx, dy));
}

QRectF DisplayNode::contentRect() const
{
    return _graphics ? _graphics->bounds() : QRectF();
}

void DisplayNode::paintContent(QPainter *painter) const
{
    if (_graphics)
        _graphics->paint(painter);
}

QRectF DisplayNode::boundingRect() const
{
    // With an effect the bounds come from the effect and cover the subtree, so they can change
    // when a child does.
    if (_effect)
        return _effect->sourceBounds();
    QRectF r = contentRect();
    if (hasClip()) {
        const QRectF c = clipPath().boundingRect();
        // United with the clip, since shape() returns the clip path and should lie within the
        // bounding rectangle.
        r = r.isNull() ? c : r.united(c);
    }
    return r;
}

QPainterPath DisplayNode::shape() const
{
    if (hasClip())
        return clipPath();
    QPainterPath p;
    p.addRect(contentRect());
    return p;
}

void DisplayNode::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!_pixelSnapping) {
        paintContent(painter);
        return;
    }
    painter->save();
    snapPainter(painter);
    paintContent(painter);
    painter->restore();
}

// ---------------------------------------------------------------- frames

void DisplayNode::setFrames(const QStringList &labels, FrameFn apply)
{
    _frameLabels = labels;
    _frameFn = std::move(apply);
    // Frame 0 means none shown yet. Without this reset, gotoFrame(1) would return early on a node
    // already at frame 1 and never run the new callback.
    _frame = 0;
    if (!labels.isEmpty())
        gotoFrame(1);
}

QString DisplayNode::currentFrameLabel() const
{
    return _frame >= 1 && _frame <= totalFrames() ? _frameLabels.at(_frame - 1) : QString();
}

bool DisplayNode::gotoFrame(int frame)
{
    if (frame < 1 || frame > totalFrames())
        return false;
    if (frame == _frame)
        return true;
    // Stored before the callback runs, so currentFrame() is already right inside it, and asking
    // there for the same frame returns at once.
    _frame = frame;
    if (_frameFn)
        _frameFn(*this, frame);
    return true;
}

bool DisplayNode::gotoFrame(const QString &label)
{
    const int i = int(_frameLabels.indexOf(label));
    // An empty label marks an unlabelled frame and never matches; of equal labels, the first is
    // taken.
    return !label.isEmpty() && i >= 0 && gotoFrame(i + 1);
}

void DisplayNode::play()
{
    // A nonzero id means the node is playing, so a second call adds no second ticker entry. With
    // fewer than two frames there is nothing to step through.
    if (_playId || totalFrames() < 2)
        return;
    _playId =
        Ticker::getInstance().add(this, [this] { gotoFrame(_frame >= totalFrames() ? 1 : _frame + 1); });
}

void DisplayNode::stop()
{
    // The id is set to 0 as it is handed over, so calling this again does nothing.
    if (_playId)
        Ticker::getInstance().remove(std::exchange(_playId, 0));
}
