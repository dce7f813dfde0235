/*
 * Slides a wizard screen between three x positions: its width while it waits, 0 while it is shown
 * and minus its width once it has left.
 */
#include "view/main/setup/SetupScreenView.h"

#include "platform/anim/Tween.h"

#include <cmath>

SetupScreenView::SetupScreenView(DisplayNode *parent) : DisplayNode({}, parent) {}

void SetupScreenView::initialize(const Init &init)
{
    _numWidth = init.width;
    _numHeight = init.height;
    setX(_numWidth);
    setVisible(false);
}

void SetupScreenView::intro(qreal seconds)
{
    setVisible(true);
    setX(_numWidth);
    Tween::to(this, std::llround(seconds * 1000), {{"x", 0}}, {.ease = Ease::expoInOut()});
}

void SetupScreenView::outro(qreal seconds)
{
    Tween::to(this, std::llround(seconds * 1000), {{"x", -_numWidth}},
              {.ease = Ease::expoInOut(), .onComplete = [this] { setVisible(false); }});
}

void SetupScreenView::setCurWidth(qreal w)
{
    _numWidth = w;
    // A visible screen keeps its x, since a slide may be moving it.
    if (!isVisible())
        setX(w);
}
