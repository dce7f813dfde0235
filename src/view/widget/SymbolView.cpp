#include "view/widget/SymbolView.h"

#include "platform/display/SymbolLibrary.h"

namespace {
void takeParts(DisplayNode *from, DisplayNode *to)
{
    if (from->hasGraphics() || from->totalFrames() > 0 || !from->filters().isEmpty()) {
        // Its place now belongs to the view.
        from->setPos(0, 0);
        from->setScaleX(1);
        from->setScaleY(1);
        from->setRotation(0);
        from->setAlpha(1);
        from->setVisible(true);
        to->addChildAt(from, 0);
        return;
    }
    while (from->numChildren() > 0)
        to->addChild(from->childAt(0));
    delete from;
}
} // namespace

bool SymbolView::build(DisplayNode *view, const QString &symbol)
{
    DisplayNode *drawing = SymbolLibrary::getInstance().create(symbol);
    if (!drawing)
        return false;
    takeParts(drawing, view);
    return true;
}

void SymbolView::replace(DisplayNode *placed, DisplayNode *view)
{
    DisplayNode *parent = placed->parentNode();
    const int index = parent ? parent->childIndex(placed) : -1;
    view->setName(placed->name());
    view->setPos(placed->pos());
    view->setScaleX(placed->scaleX());
    view->setScaleY(placed->scaleY());
    view->setRotation(placed->rotation());
    view->setAlpha(placed->alpha());
    // Its own flag: a part inside a hidden drawing is not hidden itself.
    view->setVisible(placed->isVisibleTo(placed->parentItem()));
    // The view goes in first and the parts move across, so nothing leaves the stage on the way.
    if (parent)
        parent->addChildAt(view, index);
    takeParts(placed, view);
}
