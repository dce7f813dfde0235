#include "view/main/mobile/PlaceholderCards.h"

#include "assets/style/MobileWindowStyle.h"
#include "data/ConferenceGroupItemData.h"
#include "data/MessageData.h"
#include "platform/display/DropShadowFilter.h"
#include "platform/display/TextNode.h"
#include "util/ParseUtil.h"
#include "window/IMsgWindow.h"

#include <algorithm>
#include <cmath>

namespace {
QString field(const QVariantMap &record, const char *name)
{
    return record.value(QLatin1String(name)).toString();
}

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
    g.lineStyle(1, st.cardFrame);
    g.beginFill(st.cardFill);
    g.drawRoundRect(0, 0, w, h, st.cardRadius * 2);
    g.endFill();
    g.lineStyle();
    g.beginFill(st.cardHeader);
    g.drawRoundRectComplex(0.5, 0.5, w - 1, st.cardHeaderHeight, st.cardRadius, st.cardRadius, 0, 0);
    g.endFill();
    placeTexts();
}

void PlaceholderCardView::placeTexts()
{
    const MobileWindowStyle &st = mobileWindowStyle();
    _txtTitle->setPos(st.cardPadding, std::round((st.cardHeaderHeight - _txtTitle->height()) / 2));
    _txtBody->setWidth(std::max<qreal>(0, curWidth() - 2 * st.cardPadding));
    _txtBody->setPos(st.cardPadding, st.cardHeaderHeight + st.cardPadding);
}

// --- Meet-Me panel

ConfPanelPlaceholderView::ConfPanelPlaceholderView(DisplayNode *parent)
    : PlaceholderCardView(QStringLiteral("conf"), QStringLiteral("MobileConferenceItem"), parent),
      _strRecordLabel(QStringLiteral("START RECORDING"))
{
    const MobileWindowStyle &st = mobileWindowStyle();
    setCurWidth(st.confPanelWidth);
    setCurHeight(st.confPanelHeight);
}

void ConfPanelPlaceholderView::initialize(const QString &nickname)
{
    _strNickname = nickname;
    showTexts();
}

void ConfPanelPlaceholderView::start(const QString &confID)
{
    _strConfID = confID;
    _bolStarted = true;
    showTexts();
}

std::shared_ptr<ConferenceGroupItemData> ConfPanelPlaceholderView::addStatus(const QVariantMap &status,
                                                                             const QVariantMap &start)
{
    auto member = std::make_shared<ConferenceGroupItemData>(field(status, "extra2"), _strConfID, start);
    member->ID = static_cast<int>(std::count_if(_arrMembers.cbegin(), _arrMembers.cend(),
                                                [&](const auto &m) { return m->type == member->type; }));
    _arrMembers.append(member);
    showTexts();
    return member;
}

void ConfPanelPlaceholderView::removeItem(const std::shared_ptr<ConferenceGroupItemData> &member)
{
    _arrMembers.removeOne(member);
    showTexts();
}

void ConfPanelPlaceholderView::confStatus(const QVariantMap &record)
{
    _arrStatuses.append(record);
    const QString status = field(record, "status");
    if (status == ParseUtil::CALL_STATUS_RECSTART)
        _strRecordLabel = QStringLiteral("STOP RECORDING");
    else if (status == ParseUtil::CALL_STATUS_RECSTOP)
        _strRecordLabel = QStringLiteral("START RECORDING");
    showTexts();
}

void ConfPanelPlaceholderView::clear()
{
    stopDrag();
    _arrMembers.clear();
}

void ConfPanelPlaceholderView::showTexts()
{
    title()->setText(_strConfID.isEmpty() ? QStringLiteral("Meet-Me")
                                          : QStringLiteral("Meet-Me %1").arg(_strConfID));
    QStringList lines{_strNickname};
    for (const auto &m : _arrMembers)
        lines.append(m->type + QStringLiteral("  ") + m->number);
    lines.append(QString());
    lines.append(_strRecordLabel);
    body()->setText(lines.join(QLatin1Char('\n')));
    placeTexts();
}

// --- message card

MessageCardPlaceholderView::MessageCardPlaceholderView(const std::shared_ptr<IMsgWindow> &window,
                                                       DisplayNode *parent)
    : PlaceholderCardView(QStringLiteral("msg"), QStringLiteral("MobileMessageWindow"), parent),
      _window(window)
{
    const auto msg = window ? window->msgData() : nullptr;
    const QString type = msg ? msg->type : QString();
    _bolFax = type == MessageData::TYPE_PDF;
    setDraggable(!_bolFax);
    title()->setText(msg && !msg->from.isEmpty() ? msg->from : QStringLiteral("Message"));
    body()->setText(type);
    placeTexts();
}
