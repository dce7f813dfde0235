/*
 * Runs one row of the reply list. initialize() fills the drawn parts and works out the resting
 * opacity, which highlightChanged() passes on as the level to return to and clear() puts back. A
 * click hands the row itself to the stored handler, so the list can read the label and index kept
 * here.
 */
#include "view/call/CallReplyDropItemView.h"

#include "assets/style/CallReplyDropStyle.h"
#include "data/MainData.h"
#include "platform/anim/Tween.h"
#include "platform/display/TextNode.h"
#include "view/widget/RowHighlight.h"
#include "view/widget/SymbolView.h"

CallReplyDropItemView::CallReplyDropItemView(DisplayNode *parent) : ControlView({}, parent)
{
    // A click picks on both presentations, and the row lights itself up: no pressed look on top.
    setRule(Rule::Desktop);
    setLookTarget(nullptr);
}

CallReplyDropItemView::~CallReplyDropItemView() = default;

CallReplyDropItemView *CallReplyDropItemView::create(const QString &symbol)
{
    return SymbolView::create<CallReplyDropItemView>(symbol);
}

void CallReplyDropItemView::initialize(int index, const QString &label, Action action)
{
    const CallReplyDropStyle &st = callReplyDropStyle();
    _numID = index;
    _strLabel = label;
    _funcAction = std::move(action);
    // The bars alternate by index: rows 0, 2 and 4 take evenRowAlpha, rows 1, 3 and 5 take
    // oddRowAlpha.
    _numOffAlpha = index % 2 == 0 ? st.evenRowAlpha : st.oddRowAlpha;
    mcBG = part(QStringLiteral("mcBG"));
    txtLabel = partAs<TextNode>(QStringLiteral("txtLabel"));
    if (mcBG)
        mcBG->setAlpha(_numOffAlpha);
    if (txtLabel) {
        txtLabel->setMouseEnabled(false);
        txtLabel->setText(label);
        // One or two lines, centred in the row.
        const qreal rowHeight = mcBG ? mcBG->height() : txtLabel->height();
        // The text must be set before this, since the field takes its height from it, with a
        // gutter above and below. In a row 40 high, a field 24 high then lands at y = 8.
        txtLabel->setHeight(txtLabel->textHeight() + 2 * TextNode::Gutter);
        txtLabel->setY(std::round((rowHeight - txtLabel->height()) / 2));
    }
    setCacheAsBitmap(true); // the list slides and scrolls a still picture of each row
    setAction([this] {
        if (_funcAction) {
            auto action = _funcAction; // the pick closes the list
            action(this);
        }
    });
    enableControl();
}

void CallReplyDropItemView::clear()
{
    ControlView::clear();
    Tween::killTree(this);
    // The line above may stop a highlight halfway, so the bar is set back to its resting opacity
    // directly.
    if (mcBG)
        mcBG->setAlpha(_numOffAlpha);
    if (txtLabel && _tint)
        txtLabel->removeFilter(_tint);
}

void CallReplyDropItemView::highlightChanged(bool on)
{
    const CallReplyDropStyle &st = callReplyDropStyle();
    const bool animate = MainData::ANIMATE;
    // The tint uses hoverInMs in both directions, while the bar switches to hoverOutMs when the
    // pointer leaves. With ANIMATE off both times are 0.
    const qint64 tintMs = animate ? st.hoverInMs : 0;
    const qint64 barMs = !animate ? 0 : on ? st.hoverInMs : st.hoverOutMs;
    highlightRow(this, mcBG, txtLabel, _tint, _numOffAlpha, on, {st.hoverTint, barMs, tintMs, st.hoverEase});
}
