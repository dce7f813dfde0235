/*
 * Drives a bubble whose arrow and body sit in one node. initialize resets it to empty and hidden,
 * intro moves the whole node to the given x while shifting the body inside it, and outro fades it
 * out where it stands. With MainData::ANIMATE off the same tweens run with a duration of 0, so
 * both cases share one path.
 */
#include "view/call/CallTransferNameView.h"

#include "assets/style/CallTransferStyle.h"
#include "data/MainData.h"
#include "platform/anim/Tween.h"
#include "platform/display/TextNode.h"
#include "view/widget/SymbolView.h"

#include <QFontMetricsF>

#include <cmath>

CallTransferNameView::CallTransferNameView(DisplayNode *parent) : DisplayNode({}, parent) {}

CallTransferNameView *CallTransferNameView::create()
{
    return SymbolView::create<CallTransferNameView>(SYMBOL);
}

CallTransferNameView *CallTransferNameView::adopt(DisplayNode *placed)
{
    return SymbolView::adopt<CallTransferNameView>(placed);
}

void CallTransferNameView::initialize()
{
    mcArrow = part(QStringLiteral("mcArrow"));
    mcInside = part(QStringLiteral("mcInside"));
    txtLabel = partAs<TextNode>(QStringLiteral("mcInside.txtLabel"));
    _strName.clear();
    if (txtLabel)
        txtLabel->setText({});
    setMouseEnabled(false);
    setMouseChildren(false);
    // Stopped before the resting values are written, so that a fade or glide still under way
    // cannot write over them.
    Tween::killTree(this);
    setAlpha(0);
    setVisible(false);
    setX(0);
}

qreal CallTransferNameView::bodyX(qreal fraction)
{
    const CallTransferStyle &st = callTransferStyle();
    // floor after adding 0.5 sends halves upwards for negative offsets too: -12.5 becomes -12,
    // where std::round would give -13.
    return std::floor(st.bodyLeft + fraction * (st.bodyRight - st.bodyLeft) + 0.5);
}

void CallTransferNameView::intro(qreal x, qreal fraction, const QString &name)
{
    const CallTransferStyle &st = callTransferStyle();
    const qint64 ms = MainData::ANIMATE ? st.bubbleMs : 0;
    _strName = name;
    if (mcInside)
        Tween::to(mcInside, ms, {{"x", bodyX(fraction)}}, {.ease = st.bubbleEase});
    if (txtLabel) {
        // A long name ends in an ellipsis inside the body.
        const QFontMetricsF metrics(txtLabel->font());
        // The gutter comes off the width twice, once for each side, so the elided text fits the
        // space left for it.
        txtLabel->setText(metrics.elidedText(name, Qt::ElideRight, txtLabel->width() - 2 * TextNode::Gutter));
    }
    Tween::to(this, ms, {{"x", x}, {"autoAlpha", 1}}, {.ease = st.bubbleEase});
}

void CallTransferNameView::outro()
{
    const CallTransferStyle &st = callTransferStyle();
    Tween::to(this, MainData::ANIMATE ? st.bubbleMs : 0, {{"autoAlpha", 0}}, {.ease = st.bubbleEase});
}
