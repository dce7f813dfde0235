/*
 * Builds a simple card from a background shape and two texts, and redraws it whenever the base
 * class reports a new width or height through layout. The background is the drag handle, and the
 * texts ignore the mouse so that presses reach it. The message card fills in the texts once from
 * its window's data and places them itself, since no size need have been set yet.
 */
#include "view/main/mobile/PlaceholderCards.h"

#include "assets/style/MobileWindowStyle.h"
#include "data/MessageData.h"
#include "platform/display/DropShadowFilter.h"
#include "platform/display/TextNode.h"
#include "window/IMsgWindow.h"

#include <algorithm>
#include <cmath>

namespace {
TextNode *makeText(const QString &name, DisplayNode *parent, int size, QRgb colour, bool bold)
{
    auto *t = new TextNode(name, parent);
    t->setFont(Style::font(size, bold));
    t->setColor(QColor::fromRgb(colour));
    t->setMouseEnabled(false);
    t->setAlignment(Qt::AlignLeft);
    return t;
}
} // namespace

PlaceholderCardView::PlaceholderCardView(const QString &kind, const QString &name, DisplayNode *parent)
    : MobileItemView(kind, name, parent)
{
    const MobileWindowStyle &st = mobileWindowStyle();
    _bg = new DisplayNode(QStringLiteral("bg"), this);
    _bg->addFilter(new DropShadowFilter(Style::ShadowDistance, Style::ShadowAngle, Qt::black,
                                        Style::ShadowAlpha, Style::ShadowBlur, Style::ShadowBlur));
    setHandle(_bg);
    _txtTitle = makeText(QStringLiteral("txtTitle"), this, st.cardTitleSize, st.cardTitle, true);
    _txtTitle->setAutoSize(TextNode::AutoSize::Left);
    _txtBody = makeText(QStringLiteral("txtBody"), this, st.cardTextSize, st.cardText, false);
    _txtBody->setWordWrap(true);
}

void PlaceholderCardView::layout()
{
    const MobileWindowStyle &st = mobileWindowStyle();
    const qreal w = curWidth(), h = curHeight();
    Graphics &g = _bg->graphics();
    g.clear();
    // Outlines the body with a one-pixel line; the bare lineStyle call further down switches it
    // off, so the header band is filled without a border.
    g.lineStyle(1, st.cardFrame);
    g.beginFill(st.cardFill);
    // This call takes the corner's full diameter, hence the doubling, while the header's call
    // takes radii.
    g.drawRoundRect(0, 0, w, h, st.cardRadius * 2);
    g.endFill();
    g.lineStyle();
    g.beginFill(st.cardHeader);
    // Starts half a pixel in to leave the frame line visible: at width 200 the band runs from 0.5
    // to 199.5. Only its top corners are round.
    g.drawRoundRectComplex(0.5, 0.5, w - 1, st.cardHeaderHeight, st.cardRadius, st.cardRadius, 0, 0);
    g.endFill();
    placeTexts();
}

void PlaceholderCardView::placeTexts()
{
    const MobileWindowStyle &st = mobileWindowStyle();
    _txtTitle->setPos(st.cardPadding, std::round((st.cardHeaderHeight - _txtTitle->height()) / 2));
    // A card narrower than its two paddings gets a text width of 0, not a negative one.
    _txtBody->setWidth(std::max<qreal>(0, curWidth() - 2 * st.cardPadding));
    _txtBody->setPos(st.cardPadding, st.cardHeaderHeight + st.cardPadding);
}

// --- message card

MessageCardPlaceholderView::MessageCardPlaceholderView(const std::shared_ptr<IMsgWindow> &window,
                                                       DisplayNode *parent)
    : PlaceholderCardView(QStringLiteral("msg"), QStringLiteral("MobileMessageWindow"), parent),
      _window(window)
{
    // A missing window or message leaves the type empty, so the card is draggable and titled
    // "Message".
    const auto msg = window ? window->msgData() : nullptr;
    const QString type = msg ? msg->type : QString();
    _bolFax = type == MessageData::TYPE_PDF;
    setDraggable(!_bolFax);
    title()->setText(msg && !msg->from.isEmpty() ? msg->from : QStringLiteral("Message"));
    body()->setText(type);
    placeTexts();
}
