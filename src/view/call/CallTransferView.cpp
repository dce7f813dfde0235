/*
 * Runs the transfer panel. initialize picks the mobile or desktop layout, adopts the placed parts
 * and builds a masked strip; intro must come after it, as it fills the strip using that item
 * class, spacing and visible count. Paging changes _numStep and slides the strip to match. Options
 * report back through callbacks: a click filters the number into the field, while the pointer
 * coming and going shows or hides the one shared bubble. _options holds the buttons until
 * removeOptions deletes them, which both intro and clear call for.
 */
#include "view/call/CallTransferView.h"

#include "assets/style/CallTransferStyle.h"
#include "data/MainData.h"
#include "platform/anim/Tween.h"
#include "platform/display/InputTextNode.h"
#include "util/ForceClass.h"
#include "view/call/CallSectionButView.h"
#include "view/call/CallTransferNameView.h"
#include "view/call/CallTransferOptionView.h"
#include "view/widget/ControlBinding.h"
#include "view/widget/SymbolView.h"

#include <cmath>

CallTransferView::CallTransferView(DisplayNode *parent) : CallSectionView(parent) {}

CallTransferView::~CallTransferView() = default;

CallTransferView *CallTransferView::create()
{
    return SymbolView::create<CallTransferView>(SYMBOL);
}

CallTransferView *CallTransferView::adopt(DisplayNode *placed)
{
    return SymbolView::adopt<CallTransferView>(placed);
}

void CallTransferView::initialize(ActionFn action, std::function<void()> outro)
{
    const CallTransferStyle &st = callTransferStyle();
    const CallTransferStyle::Strip &layout = MainData::MOBILE ? st.mobile : st.desktop;
    _strItemClass = layout.itemClass;
    _numSpacing = layout.spacing;
    _numVisible = layout.visible;

    mcBG = part(QStringLiteral("mcBG"));
    mcContainer = part(QStringLiteral("mcContainer"));
    mcLeft = part(QStringLiteral("mcLeft"));
    mcRight = part(QStringLiteral("mcRight"));
    mcTransfer = CallSectionButView::adopt(part(QStringLiteral("mcTransfer")));
    mcCancel = CallSectionButView::adopt(part(QStringLiteral("mcCancel")));
    mcName = CallTransferNameView::adopt(part(QStringLiteral("mcName")));
    // After the parts: they take over the visibility of their places, which the base then hides.
    CallSectionView::initialize(std::move(action), std::move(outro));

    if (txtInput)
        txtInput->setRestrict(st.allowedChars);

    // Strip and mask are built once; a repeated initialize keeps them and only redraws the mask
    // below.
    if (mcContainer && !_strip) {
        _strip = new DisplayNode(QStringLiteral("mcStrip"), mcContainer);
        _stripMask = new DisplayNode(QStringLiteral("mcStripMask"), mcContainer);
        _strip->setMask(_stripMask);
    }
    if (_stripMask) {
        Graphics &g = _stripMask->graphics();
        g.clear();
        g.beginFill(0);
        // The window is exactly the visible options wide: 8 options at a spacing of 40 give 320.
        // Options beyond it stay in the strip but are clipped.
        g.drawRect(0, 0, _numVisible * _numSpacing, st.windowHeight);
        g.endFill();
    }

    auto bindArrow = [this](DisplayNode *arrow, QPointer<ControlBinding> &control, int delta) {
        if (!arrow)
            return;
        // The binding is made once per arrow, so a repeated initialize does not replace it. delta
        // is captured by value: -1 for the left arrow, 1 for the right.
        if (!control) {
            control = new ControlBinding(arrow);
            control->setRule(ControlBinding::Rule::Desktop);
            control->setLookTarget(nullptr);
            control->setAction([this, delta] { pageBy(delta); });
        }
    };
    bindArrow(mcLeft, _leftControl, -1);
    bindArrow(mcRight, _rightControl, 1);
    // Both arrows start disabled and dimmed; intro turns them on when the list is longer than the
    // window.
    setArrowsEnabled(false);

    if (mcName)
        mcName->initialize();
    bindButtons(mcTransfer, QStringLiteral("TRANSFER"), mcCancel);
}

void CallTransferView::intro(const QVariantList &list)
{
    CallSectionView::intro(list);
    removeOptions();
    if (_strip) {
        // A slide left over from the previous list would otherwise go on moving the strip after it
        // is put back to 0.
        Tween::killOf(_strip, {"x"});
        _strip->setX(0);
    }
    _numStep = 0;
    // The last step shows the final option at the window's right end: 11 locations with 8 visible
    // give 3. A list that fits gives 0, and the arrows stay off.
    _numMaxStep = std::max(0, int(list.size()) - _numVisible);
    setArrowsEnabled(_numMaxStep > 0);
    if (!_strip)
        return;
    for (int i = 0; i < list.size(); ++i) {
        auto *option = ForceClass::createAs<CallTransferOptionView>(_strItemClass);
        if (!option)
            continue;
        _strip->addChild(option);
        option->initialize(
            i, list.at(i).toMap(), [this](CallTransferOptionView *o) { pick(o); },
            [this](CallTransferOptionView *o) { optionOver(o); },
            [this](CallTransferOptionView *o) { optionOut(o); });
        // Placed by list index, not by the count of options made, so an option that could not be
        // created leaves a gap and the others keep their number and place.
        option->setX(i * _numSpacing);
        _options.append(option);
    }
}

void CallTransferView::clear()
{
    CallSectionView::clear();
    removeOptions();
    Tween::killTree(this); // after the buttons went: their going fades the bubble
    if (_leftControl)
        _leftControl->disable();
    if (_rightControl)
        _rightControl->disable();
    if (mcTransfer)
        mcTransfer->clear();
    if (mcCancel)
        mcCancel->clear();
    if (mcName)
        mcName->clear();
}

void CallTransferView::pageBy(int delta)
{
    // Clamped at both ends, so a press on the first or last step gives the same step and returns
    // below without a tween.
    const int next = std::clamp(_numStep + delta, 0, _numMaxStep);
    if (next == _numStep || !_strip)
        return;
    _numStep = next;
    const CallTransferStyle &st = callTransferStyle();
    // The target comes from the step and not from the strip's present x, so quick presses during a
    // slide still end on a whole option: step 3 at a spacing of 40 goes to -120.
    Tween::to(_strip, MainData::ANIMATE ? st.slideMs : 0, {{"x", -(_numStep * _numSpacing)}},
              {.ease = st.slideEase});
}

void CallTransferView::pick(const CallTransferOptionView *option)
{
    if (!option)
        return;
    // A saved number may hold what the field would never take (blanks, dashes, a field separator).
    const QString allowed = txtInput ? txtInput->restrict() : callTransferStyle().allowedChars;
    QString number;
    for (const QChar c : option->optionNumber())
        if (InputTextNode::allows(allowed, c))
            number.append(c);
    setFieldText(number);
}

bool CallTransferView::isArrowEnabled(const DisplayNode *arrow) const
{
    // A node that is neither arrow has no control and reads as disabled.
    const ControlBinding *control = arrow == mcLeft    ? _leftControl.data()
                                    : arrow == mcRight ? _rightControl.data()
                                                       : nullptr;
    return control && control->isEnabled();
}

qreal CallTransferView::bubbleFraction(const CallTransferOptionView *option) const
{
    // Counted from the first option in the window; one scrolled off to the left counts as place 0.
    const int place = std::max(0, option->ID() - _numStep);
    // Option 5 at step 2 with 8 visible is at place 3: 37.5 rounds to 38, giving 0.38.
    return std::round(place * 100.0 / _numVisible) / 100.0;
}

void CallTransferView::removeOptions()
{
    // The list is emptied before the buttons go, so options() never hands out one that is being
    // deleted.
    const QList<CallTransferOptionView *> old = std::exchange(_options, {});
    for (CallTransferOptionView *option : old) {
        // clear() drops the handlers first, so a highlight going off here does not reach
        // optionOut; the bubble is dealt with after the loop.
        option->clear();
        if (DisplayNode *parent = option->parentNode())
            parent->removeChild(option);
        delete option;
    }
    // The bubble named an option that is gone.
    if (!old.isEmpty() && mcName && mcName->isVisible())
        mcName->outro();
}

void CallTransferView::setArrowsEnabled(bool on)
{
    const qreal alpha = on ? 1.0 : callTransferStyle().arrowDisabledAlpha;
    // Both arrows switch together and do not depend on the step: at either end of the strip they
    // stay enabled.
    for (auto [arrow, control] : {std::pair{mcLeft, _leftControl}, std::pair{mcRight, _rightControl}}) {
        if (!arrow || !control)
            continue;
        if (on)
            control->enable();
        else
            control->disable();
        arrow->setAlpha(alpha);
    }
}

void CallTransferView::optionOver(CallTransferOptionView *option)
{
    if (!mcName || !_strip)
        return;
    // The option's x is within the strip, so the strip's own x is added: at 200 in a strip slid to
    // -80 the bubble goes to 120 plus the style's offset.
    mcName->intro(option->x() + _strip->x() + callTransferStyle().bubbleOffset, bubbleFraction(option),
                  option->optionName());
}

void CallTransferView::optionOut(CallTransferOptionView *)
{
    if (mcName)
        mcName->outro();
}
