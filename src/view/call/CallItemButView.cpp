/*
 * Runs one button of a call card: a press goes to the handler given to initialize(), and the
 * pressed look is a colour filter on the background that stays only while it shows or fades.
 * initialize() has to come first, because it finds the parts the other methods work on. Enabling
 * and disabling change input and opacity together, and disabling also cuts a running fade short.
 */
#include "view/call/CallItemButView.h"

#include "assets/style/CallItemButStyle.h"
#include "data/MainData.h"
#include "platform/anim/Tween.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/TextNode.h"
#include "view/widget/SymbolView.h"

CallItemButView::CallItemButView(DisplayNode *parent) : ControlView({}, parent)
{
    // The button shows its own look (its values differ from the shared one) on its background.
    setLookTarget(nullptr);
}

CallItemButView *CallItemButView::create()
{
    return SymbolView::create<CallItemButView>(SYMBOL);
}

CallItemButView *CallItemButView::adopt(DisplayNode *placed)
{
    return SymbolView::adopt<CallItemButView>(placed);
}

void CallItemButView::initialize(const QString &label, const QString &colour, Action action, bool enabled)
{
    _strLabel = label;
    _funcAction = std::move(action);
    mcBG = part(QStringLiteral("mcBG"));
    txtLabel = partAs<TextNode>(QStringLiteral("txtLabel"));
    if (txtLabel) {
        txtLabel->setMouseEnabled(false);
        txtLabel->setText(label);
    }
    if (mcBG)
        mcBG->setMouseEnabled(false);
    setAction([this] {
        if (_funcAction) {
            // The local copy keeps the running function alive even if the handler replaces
            // _funcAction by another initialize().
            auto action = _funcAction; // the card's handler may clear the card
            action(this);
        }
    });
    if (enabled)
        buttonEnable();
    else
        buttonDisable();
    if (mcBG)
        mcBG->gotoFrame(colour);
}

void CallItemButView::buttonEnable()
{
    _bolEnabled = true;
    enableControl(); // a second call adds no listener
    setAlpha(1);
}

void CallItemButView::buttonDisable()
{
    _bolEnabled = false;
    disableControl();
    dropLook(mcBG, _look);
    setAlpha(callItemButStyle().disabledAlpha);
}

// Leaves the label and _funcAction in place; only the enabled state and the look change.
void CallItemButView::clear()
{
    buttonDisable();
}

void CallItemButView::highlightChanged(bool on)
{
    // With ANIMATE off the duration is 0, but the change still goes through the same tween.
    const CallItemButStyle &st = callItemButStyle();
    fadeLook(mcBG, _look, on, MainData::ANIMATE ? st.pressedMs : 0, st.pressedContrast, st.pressedBrightness,
             st.pressedEase);
}

void CallItemButView::fadeLook(DisplayNode *target, QPointer<ColorMatrixFilter> &look, bool on, qint64 ms,
                               qreal contrast, qreal brightness, const QEasingCurve &ease)
{
    if (!target)
        return;
    if (on) {
        if (!look) {
            // Contrast and brightness of 1 are the neutral values, so the fade starts from the
            // unchanged picture.
            look = new ColorMatrixFilter(1, 1);
            target->addFilter(look);
        }
        Tween::to(look, ms, {{"contrast", contrast}, {"brightness", brightness}}, {.ease = ease});
        return;
    }
    if (!look)
        return;
    // Guarded pointers, because the target or the filter may be destroyed before the fade ends.
    QPointer<DisplayNode> owner(target);
    QPointer<ColorMatrixFilter> filter(look);
    Tween::to(look, ms, {{"contrast", 1}, {"brightness", 1}}, {.ease = ease, .onComplete = [owner, filter] {
                                                                   if (owner && filter)
                                                                       owner->removeFilter(filter);
                                                               }});
}

void CallItemButView::dropLook(DisplayNode *target, QPointer<ColorMatrixFilter> &look)
{
    if (!look)
        return;
    // The tween goes first, so it no longer drives a filter that is being taken off.
    Tween::killOf(look);
    if (target)
        target->removeFilter(look);
    look = nullptr;
}
