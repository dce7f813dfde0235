#include "view/main/setup/SetupView.h"

#include "assets/Style.h"
#include "data/MainData.h"
#include "data/WindowData.h"
#include "platform/display/TextNode.h"

SetupView::SetupView(DisplayNode *parent) : DisplayNode(QStringLiteral("Setup"), parent) {}

void SetupView::initialize(std::function<void()> afterSetup, qreal width, qreal height, qreal headerHeight,
                           qreal miniHeaderHeight)
{
    Q_UNUSED(width);
    Q_UNUSED(height);
    _funcAfterSetup = std::move(afterSetup);
    _numHeader = headerHeight;
    _numMiniHeader = miniHeaderHeight;
    _txtTitle = new TextNode(QStringLiteral("txtTitle"), this);
    _txtTitle->setFont(Style::font(Style::TextHeadline, true));
    _txtTitle->setColor(QColor::fromRgb(Style::TextPrimary));
    _txtTitle->setText(QStringLiteral("Welcome"));
    _txtTitle->setMouseEnabled(false);
    setVisible(false);
    resize();
}

void SetupView::intro()
{
    _bolIntroduced = true;
    setVisible(true);
}

void SetupView::resize()
{
    if (!MainData::WINDOW_MAIN || !_txtTitle)
        return;
    const qreal top = _bolMini ? _numMiniHeader : _numHeader;
    const qreal w = MainData::WINDOW_MAIN->appWidth();
    const qreal h = MainData::WINDOW_MAIN->appHeight() - top;
    setPos(0, top);
    _txtTitle->setPos((w - _txtTitle->width()) / 2, (h - _txtTitle->height()) / 2);
}

void SetupView::clear()
{
    _funcAfterSetup = nullptr;
    delete _txtTitle;
    _txtTitle = nullptr;
}

void SetupView::complete()
{
    if (auto done = _funcAfterSetup)
        done();
}
