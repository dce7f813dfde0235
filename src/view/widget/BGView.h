#pragma once
// The themed background of a whole surface: the theme picture clipped to a rounded rectangle, with
// an optional soft inner shadow along the edges.

#include "platform/display/DisplayNode.h"

class BitmapNode;

class BGView : public DisplayNode {
    Q_OBJECT
public:
    explicit BGView(DisplayNode *parent = nullptr);

    // Builds the clip, the picture and the shadow layer; nothing shows until both sizes are set.
    void initialize(qreal ellipse, qreal shadowBlur);
    void redraw();
    // Drops every layer: later size changes draw nothing.
    void clear();

    qreal curWidth() const { return _numWidth; }
    void setCurWidth(qreal w);
    qreal curHeight() const { return _numHeight; }
    void setCurHeight(qreal h);

    BitmapNode *picture() const { return _bm; }
    DisplayNode *shadowLayer() const { return _sprShadow; }
    DisplayNode *clip() const { return _sprMask; }

private:
    void dropLayers();

    BitmapNode *_bm = nullptr;
    DisplayNode *_sprShadow = nullptr;
    DisplayNode *_sprMask = nullptr;
    qreal _numEllipse = 0;
    qreal _numWidth = 0;
    qreal _numHeight = 0;
    qreal _numShadowBlur = 0;
};
