/*
 * Fades a row's bar and tint between rest and lit. The filter is created on demand and, once faded
 * out, is taken off the label by the tween's completion.
 */
#include "view/widget/RowHighlight.h"

#include "platform/anim/Tween.h"
#include "platform/display/TextNode.h"
#include "view/widget/ControlView.h"

void highlightRow(ControlView *row, DisplayNode *bar, TextNode *label, QPointer<TintFilter> &tint,
                  qreal offAlpha, bool on, const RowHighlightLook &look)
{
    if (bar)
        Tween::to(bar, look.barMs, {{"alpha", on ? 1.0 : offAlpha}}, {.ease = look.ease});
    if (!label)
        return;
    if (on) {
        if (!tint) {
            tint = new TintFilter(QColor::fromRgb(look.tint), 0);
            label->addFilter(tint);
        }
        Tween::to(tint, look.tintMs, {{"amount", 1}}, {.ease = look.ease});
    } else if (tint) {
        QPointer<ControlView> self(row);
        QPointer<TextNode> text(label);
        QPointer<TintFilter> filter(tint);
        Tween::to(tint, look.tintMs, {{"amount", 0}},
                  {.ease = look.ease, .onComplete = [self, text, filter] {
                       // The row may have been lit again or deleted during the fade, so the filter
                       // goes only if everything still exists and the row is at rest.
                       if (self && text && filter && !self->isHighlighted())
                           text->removeFilter(filter);
                   }});
    }
}
