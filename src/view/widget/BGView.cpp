/*
 * Stacks a theme picture, cut by a mask, and a shadow layer that shows only its inner glow, both
 * shaped by the same rounded rectangle. initialize builds the layers, and a changed width or
 * height redraws them once both sizes are non-zero.
 */
#include "view/widget/BGView.h"

#include "assets/style/BGStyle.h"
#include "data/ThemeData.h"
#include "model/AssetModel.h"
#include "platform/display/BitmapNode.h"
#include "platform/display/GlowFilter.h"

BGView::BGView(DisplayNode *parent) : DisplayNode(QString(), parent) {}

void BGView::initialize(qreal ellipse, qreal shadowBlur)
{
    // A repeated initialize starts from nothing, but sizes set earlier are kept.
    dropLayers();
    _numEllipse = ellipse;
    _numShadowBlur = shadowBlur;

    _sprMask = new DisplayNode(QStringLiteral("mask"), this);
    // The picture at its own size: nothing shows beyond it.
    _bm = new BitmapNode(AssetModel::getInstance().getTheme(ThemeData::ASSET_MAIN_BG), QStringLiteral("bm"),
                         this);
    _bm->setMask(_sprMask);
    // The layer's own fill is knocked out: only the glow inside its edges shows.
    const BGStyle &st = bgStyle();
    _sprShadow = new DisplayNode(QStringLiteral("shadow"), this);
    _sprShadow->setMouseEnabled(false);
    _sprShadow->addFilter(new GlowFilter(QColor::fromRgb(st.shadow), st.shadowAlpha, shadowBlur, shadowBlur,
                                         st.shadowStrength, true, true));
    // Sizes given before the layers existed count.
    if (_numWidth != 0 && _numHeight != 0)
        redraw();
}

void BGView::redraw()
{
    auto draw = [this](DisplayNode *layer) {
        if (!layer)
            return;
        Graphics &g = layer->graphics();
        g.clear();
        g.beginFill(0x000000, 1);
        g.drawRoundRectComplex(0, 0, _numWidth, _numHeight, _numEllipse, _numEllipse, _numEllipse,
                               _numEllipse);
        g.endFill();
    };
    draw(_sprMask);
    draw(_sprShadow);
}

void BGView::clear()
{
    dropLayers();
}

void BGView::dropLayers()
{
    // The picture lets go of the mask before the mask is deleted.
    if (_bm)
        _bm->setMask(nullptr);
    delete _sprShadow;
    delete _bm;
    delete _sprMask;
    // Null pointers let a second call pass without effect and make redraw skip the layers.
    _sprShadow = nullptr;
    _bm = nullptr;
    _sprMask = nullptr;
}

void BGView::setCurWidth(qreal w)
{
    if (w == _numWidth)
        return;
    _numWidth = w;
    // A width of 300 with the height still 0 is only stored; the drawing follows when the height
    // arrives.
    if (_numHeight != 0)
        redraw();
}

void BGView::setCurHeight(qreal h)
{
    if (h == _numHeight)
        return;
    _numHeight = h;
    if (_numWidth != 0)
        redraw();
}
