/*
 * Runs a selector whose rows slide out from under a field showing the current choice. initialize
 * comes first, since it makes the panel, its mask and the hit area; populate or addItem then fill
 * the panel and leave it shut. A click on the hit area swaps between open and close, which move
 * the panel background's y between minus its height and 0 while the mask stays put. An open panel
 * also listens for stage releases, and one outside the hit area shuts it. A clicked row goes
 * through select, which updates the field, then tells the owner.
 */
#include "view/widget/DropDownView.h"

#include "assets/style/DropDownStyle.h"
#include "data/MainData.h"
#include "platform/anim/Tween.h"
#include "platform/display/GlowFilter.h"
#include "platform/display/Stage.h"
#include "util/ForceClass.h"
#include "view/widget/ControlBinding.h"
#include "view/widget/DropDownItemView.h"
#include "view/widget/SymbolView.h"

namespace {
// Halves go up for negative values too: -2.5 gives -2, where std::round would give -3.
qreal roundHalfUp(qreal v)
{
    return std::floor(v + 0.5);
}
} // namespace

DropDownView::DropDownView(DisplayNode *parent)
    : DisplayNode({}, parent), _numPadding(dropDownStyle().padding),
      _numSpeed(dropDownStyle().slideMs / 1000.0)
{
}

DropDownView::~DropDownView()
{
    stopWatching();
}

DropDownView *DropDownView::create()
{
    return SymbolView::create<DropDownView>(SYMBOL);
}

DropDownView *DropDownView::adopt(DisplayNode *placed)
{
    return SymbolView::adopt<DropDownView>(placed);
}

void DropDownView::initialize(SelectAction onSelect, qreal width, qreal itemHeight, qreal maskStartY,
                              const QString &itemClass, const QRectF &hitRect, const QString &defaultLabel)
{
    const DropDownStyle &st = dropDownStyle();
    _funcSelectAction = std::move(onSelect);
    _numWidth = width;
    _numItemHeight = itemHeight;
    _numMaskStartY = maskStartY;
    _strItemClass = itemClass;
    _rectHit = hitRect;
    _strDefault = defaultLabel;
    mcSelected = part(QStringLiteral("mcSelected"));
    _txtSelected = mcSelected ? mcSelected->part(QStringLiteral("txtSelected")) : nullptr;
    if (_txtSelected)
        _txtSelected->setMouseEnabled(false);
    _arrItems.clear();

    // The panel lies behind the field and slides out from under it.
    _sprDrop = new DisplayNode(QStringLiteral("sprDrop"));
    addChildAt(_sprDrop, 0);
    _sprDrop->setY(roundHalfUp(maskStartY));
    _sprDropBG = new DisplayNode(QStringLiteral("sprDropBG"), _sprDrop);
    _sprDropBG->setX(_numPadding);
    _sprDropBG->addFilter(new GlowFilter(QColor::fromRgb(st.glowColour), st.glowAlpha, st.glowBlur,
                                         st.glowBlur, st.glowStrength));
    _sprDropMask = new DisplayNode(QStringLiteral("sprDropMask"), _sprDrop);
    Graphics &mask = _sprDropMask->graphics();
    mask.beginFill(0);
    mask.drawRect(0, 0, _numWidth, st.clipHeight);
    mask.endFill();
    _sprDropBG->setMask(_sprDropMask);

    _sprHit = new DisplayNode(QStringLiteral("sprHit"));
    Graphics &hit = _sprHit->graphics();
    hit.beginFill(0, 0);
    // Drawn from 0,0 and placed by setPos, so releasedOnStage can compare local points with the
    // size alone.
    hit.drawRect(0, 0, hitRect.width(), hitRect.height());
    hit.endFill();
    _sprHit->setPos(hitRect.topLeft());
    addChild(_sprHit);
    _hitControl = new ControlBinding(_sprHit);
    // A click toggles on both presentations; the release watching leaves a release here to that click.
    _hitControl->setRule(ControlBinding::Rule::Desktop);
    _hitControl->setLookTarget(nullptr);
    _hitControl->setAction([this] { toggle(); });
    _hitControl->enable();

    showLabel(_strDefault);
}

void DropDownView::populate(DropDownItemList items, int selectedIndex)
{
    removeRows();
    // A null list becomes an empty one, because drawPanel, addRow and placeClosed read _arrData
    // without checking it.
    _arrData = items ? std::move(items) : std::make_shared<QList<DropDownItemData>>();
    drawPanel();
    for (int i = 0; i < _arrData->size(); ++i)
        addRow(i);
    // Shut before select runs: the owner's handler is called for a preset choice too, and whatever
    // it opens or rebuilds must not be undone afterwards.
    placeClosed();
    // An index outside the list picks nothing, as no index does.
    if (selectedIndex >= 0 && selectedIndex < _arrData->size())
        select(_arrData->at(selectedIndex));
    else
        showLabel(_strDefault);
}

void DropDownView::addItem(const DropDownItemData &item)
{
    if (!_arrData)
        _arrData = std::make_shared<QList<DropDownItemData>>();
    // A duplicate leaves here before placeClosed, so an open panel stays open.
    for (const DropDownItemData &listed : std::as_const(*_arrData))
        if (listed.alias == item.alias && listed.label == item.label)
            return;
    _arrData->append(item);
    drawPanel();
    addRow(int(_arrData->size()) - 1);
    placeClosed();
}

void DropDownView::open()
{
    _bolOpen = true;
    slideTo(0);
    startWatching();
}

void DropDownView::close()
{
    _bolOpen = false;
    stopWatching();
    slideTo(-panelHeight(_arrData ? int(_arrData->size()) : 0));
}

void DropDownView::clear()
{
    stopWatching();
    if (_hitControl)
        _hitControl->disable();
    removeRows();
    Tween::killTree(this);
    _bolOpen = false;
}

QString DropDownView::selectedLabel() const
{
    return _txtSelected ? _txtSelected->property("text").toString() : QString();
}

// With 3 rows of 20, a mask start of 5 and a padding of 2 this is 60 + 5 + 4 = 69, so close slides
// to -69.
qreal DropDownView::panelHeight(int rows) const
{
    return rows * _numItemHeight + _numMaskStartY + 2 * _numPadding;
}

void DropDownView::showLabel(const QString &text)
{
    // A text box in the plain drawing, an editable field in some subclasses' drawings: both take "text".
    if (_txtSelected)
        _txtSelected->setProperty("text", text);
}

void DropDownView::drawPanel()
{
    if (!_sprDropBG)
        return;
    const DropDownStyle &st = dropDownStyle();
    const qreal r = st.panelRadius;
    Graphics &g = _sprDropBG->graphics();
    g.clear();
    g.beginFill(st.panelFill);
    g.drawRoundRectComplex(0, 0, _numWidth - 2 * _numPadding, panelHeight(int(_arrData->size())), r, r, r, r);
    g.endFill();
}

DropDownItemView *DropDownView::addRow(int index)
{
    if (!_sprDropBG)
        return nullptr;
    auto *row = ForceClass::createAs<DropDownItemView>(_strItemClass);
    if (!row) {
        qWarning("DropDownView: no row class \"%s\"", qPrintable(_strItemClass));
        return nullptr;
    }
    row->initialize(index, _arrData->at(index), [this](DropDownItemView *r) { rowAction(r); });
    // For rows of 20, a mask start of 5 and a padding of 2, row 2 lies at 47 to 67, one padding
    // short of a three-row panel's 69.
    row->setY(roundHalfUp(index * _numItemHeight + _numMaskStartY + _numPadding));
    _arrItems.append(row);
    _sprDropBG->addChild(row);
    return row;
}

void DropDownView::removeRows()
{
    // The member is emptied first, so code reached from clear or removeChild finds no row about to
    // be deleted.
    for (DropDownItemView *row : std::exchange(_arrItems, {})) {
        row->clear();
        if (DisplayNode *parent = row->parentNode())
            parent->removeChild(row);
        delete row;
    }
}

void DropDownView::placeClosed()
{
    // Whatever was open is shut now: the next tap on the field opens again.
    _bolOpen = false;
    stopWatching();
    if (!_sprDropBG)
        return;
    const qreal h = panelHeight(int(_arrData->size()));
    Graphics &mask = _sprDropMask->graphics();
    mask.clear();
    mask.beginFill(0);
    mask.drawRect(0, 0, _numWidth, h);
    mask.endFill();
    // An unfinished slide would otherwise go on moving y. At -h the panel ends exactly at the
    // mask's top edge, so nothing of it shows.
    Tween::killOf(_sprDropBG, {"y"});
    _sprDropBG->setY(-h);
}

void DropDownView::slideTo(qreal y)
{
    if (!_sprDropBG)
        return;
    if (MainData::ANIMATE) {
        // Turns the seconds back into milliseconds; lround keeps a product such as 299.99999 from
        // being cut to 299.
        Tween::to(_sprDropBG, qint64(std::lround(_numSpeed * 1000)), {{"y", y}},
                  {.ease = dropDownStyle().slideEase, .round = true});
    } else {
        Tween::killOf(_sprDropBG, {"y"});
        _sprDropBG->setY(y);
    }
}

void DropDownView::startWatching()
{
    Stage *s = stage();
    // Opening twice keeps the one listener; after a move to another stage the old one is taken off
    // first.
    if (!s || (_releaseWatch && _watchStage == s))
        return;
    stopWatching();
    _watchStage = s;
    _releaseWatch = s->onRelease(this, [this](PointerEvent &ev) { releasedOnStage(ev); });
}

void DropDownView::stopWatching()
{
    if (_watchStage && _releaseWatch)
        _watchStage->off(_releaseWatch);
    _watchStage = nullptr;
    _releaseWatch = 0;
}

void DropDownView::releasedOnStage(PointerEvent &ev)
{
    // On the hit area the click that may follow decides; a release there alone leaves the panel open
    // and watched.
    const QPointF at = _sprHit ? _sprHit->globalToLocal(ev.stagePos) : QPointF(-1, -1);
    if (QRectF(0, 0, _rectHit.width(), _rectHit.height()).contains(at))
        return;
    close();
}

void DropDownView::toggle()
{
    if (_bolOpen)
        close();
    else
        open();
}

// Does not close the panel: the release behind the click, when outside the hit area, does that in
// releasedOnStage.
void DropDownView::rowAction(DropDownItemView *row)
{
    select(row->data()); // a copy: the owner may rebuild the rows
}

void DropDownView::select(DropDownItemData item)
{
    showLabel(item.label);
    if (_funcSelectAction) {
        // The label is set before the call so the handler reads the new choice, and the copy keeps
        // the running function alive if the handler replaces _funcSelectAction through initialize.
        auto action = _funcSelectAction;
        action(item);
    }
}
