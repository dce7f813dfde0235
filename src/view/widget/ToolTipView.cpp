#include "view/widget/ToolTipView.h"

#include "assets/style/ToolTipStyle.h"
#include "data/MainData.h"
#include "dispatcher/MainDispatcher.h"
#include "event/WindowEvent.h"
#include "platform/anim/Tween.h"
#include "platform/display/DropShadowFilter.h"
#include "platform/display/OriginStage.h"
#include "platform/display/Stage.h"
#include "platform/display/TextNode.h"
#include "view/widget/SymbolView.h"

#include <QFontMetricsF>

#include <cmath>

namespace {
qreal roundPx(qreal v)
{
    return std::floor(v + 0.5);
}
} // namespace

ToolTipView::ToolTipView(DisplayNode *parent)
    : DisplayNode(QString(), parent), _numPadding(toolTipStyle().padding), _numHeight(toolTipStyle().height)
{
    SymbolView::build(this, QStringLiteral("ToolTipX"));
    txtLabel = partAs<TextNode>(QStringLiteral("txtLabel"));
    if (!txtLabel) {
        txtLabel = new TextNode(QStringLiteral("txtLabel"), this);
        txtLabel->setFont(toolTipStyle().font());
        txtLabel->setColor(QColor::fromRgb(toolTipStyle().text));
    }
}

ToolTipView::~ToolTipView()
{
    MainDispatcher::removeEventListeners(this);
    _showCall.cancel();
}

void ToolTipView::initialize()
{
    Tween::killOf(this);
    setAutoAlpha(0);
    setMouseEnabled(false);
    setMouseChildren(false);
    txtLabel->setMouseEnabled(false);
    txtLabel->setAutoSize(TextNode::AutoSize::Left);
    setCacheAsBitmap(true);
    MainDispatcher::addEventListener(WindowEvent::TOOL_TIP_SHOW, this, &ToolTipView::_onToolTipShow);
    MainDispatcher::addEventListener(WindowEvent::TOOL_TIP_HIDE, this, &ToolTipView::_onToolTipHide);
}

// Every desktop window has its own tooltip on the one bus: each shows only what its own window asks
// for. A hide from no window (a sender already taken off) still hides.
void ToolTipView::_onToolTipShow(const BasicEvent &event)
{
    const Stage *from = stageOfOrigin(event.origin());
    if (!from || from != stage())
        return;
    _strMsg = event.detail(QStringLiteral("msg")).toString();
    _showCall.start(this, toolTipStyle().showDelayMs, [this] { show(); });
}

void ToolTipView::_onToolTipHide(const BasicEvent &event)
{
    const Stage *from = stageOfOrigin(event.origin());
    if (from && from != stage())
        return;
    _showCall.cancel();
    hide();
}

void ToolTipView::show()
{
    const ToolTipStyle &st = toolTipStyle();
    Tween::killOf(this);
    // Requests carry callers' names from the server: plain text, never markup.
    txtLabel->setText(_strMsg);
    if (const Stage *s = stage())
        fitLabel(s->stageWidth());
    txtLabel->setX(_numPadding);
    txtLabel->setY(roundPx(_numHeight / 2 - txtLabel->height() / 2) + st.labelDropY);
    const qreal w = roundPx(txtLabel->width()) + 2 * _numPadding;
    if (w != _numWidth)
        rebuildBack(w);

    setVisible(true);
    if (MainData::ANIMATE)
        Tween::to(this, st.fadeInMs, {{"alpha", 1}}, {.ease = Ease::standard()});
    else
        setAlpha(1);
    place();
}

void ToolTipView::hide()
{
    Tween::killOf(this);
    if (MainData::ANIMATE && isVisible())
        Tween::to(this, toolTipStyle().fadeOutMs, {{"autoAlpha", 0}}, {.ease = Ease::linear()});
    else
        setAutoAlpha(0);
}

// A text wider than the surface is cut with an ellipsis so that the whole tip stays on it.
void ToolTipView::fitLabel(qreal maxWidth)
{
    auto tipW = [this] { return roundPx(txtLabel->width()) + 2 * _numPadding; };
    if (tipW() <= maxWidth)
        return;
    const QFontMetricsF fm(txtLabel->font());
    qreal room = maxWidth - 2 * _numPadding - 2 * TextNode::Gutter - 1;
    for (int i = 0; i < 4 && tipW() > maxWidth && room > 0; ++i) {
        txtLabel->setText(fm.elidedText(_strMsg, Qt::ElideRight, room));
        room -= tipW() - maxWidth + 1;
    }
}

void ToolTipView::rebuildBack(qreal w)
{
    const ToolTipStyle &st = toolTipStyle();
    delete _back;
    _back = new DisplayNode(QStringLiteral("back"));
    addChildAt(_back, 0);
    Graphics &g = _back->graphics();
    g.lineStyle(st.outlineWidth, st.outline, 1, true);
    g.beginVerticalGradientFill({st.fillTop, st.fillBottom}, {1, 1}, {0, 255}, 0, _numHeight);
    g.drawRoundRect(0, 0, w, _numHeight, st.cornerEllipse);
    g.endFill();
    _back->addFilter(new DropShadowFilter(st.shadowDistance, st.shadowAngle, Qt::black, st.shadowAlpha,
                                          st.shadowBlur, st.shadowBlur));
    _numWidth = w;
}

// The tip slides along the pointer in proportion to where the pointer is across the surface, and
// sits below the pointer in the upper half, above it in the lower half. It stays where it is put.
void ToolTipView::place()
{
    const Stage *s = stage();
    if (!s)
        return;
    const ToolTipStyle &st = toolTipStyle();
    const QPointF p = s->pointerPos();
    const qreal W = s->stageWidth(), H = s->stageHeight();
    const qreal w = _numWidth;
    qreal x = p.x() - (p.x() / W) * (w + 2 * st.pointerGapX) + st.pointerGapX;
    const qreal y = p.y() / H > 0.5 ? p.y() - _numHeight - st.pointerGapY : p.y() + st.pointerGapY;
    // Near the size of the surface the slide would push the tip past an edge.
    x = std::clamp(x, 0.0, std::max(0.0, W - w));
    QPointF at(roundPx(x), roundPx(y));
    if (DisplayNode *up = parentNode())
        at = up->globalToLocal(at);
    setPos(roundPx(at.x()), roundPx(at.y()));
}
