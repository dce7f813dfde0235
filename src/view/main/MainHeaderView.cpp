#include "view/main/MainHeaderView.h"

#include "assets/style/MobileWindowStyle.h"
#include "data/MainData.h"
#include "data/WindowData.h"
#include "dispatcher/MainDispatcher.h"
#include "event/MainEvent.h"
#include "platform/display/TextNode.h"
#include "view/widget/GenButView.h"

MainHeaderView::MainHeaderView(DisplayNode *parent) : DisplayNode(QStringLiteral("MainHeader"), parent) {}

void MainHeaderView::initialize(SaveData *saveData)
{
    Q_UNUSED(saveData);
    _txtTitle = new TextNode(QStringLiteral("txtTitle"), this);
    _txtTitle->setFont(Style::font(Style::TextHeadline, true));
    _txtTitle->setColor(QColor::fromRgb(Style::TextPrimary));
    _txtTitle->setMouseEnabled(false);
    _txtTitle->setAutoSize(TextNode::AutoSize::Left);
    _txtTitle->setText(QStringLiteral("zdrvx"));
    _btnRestore = GenButView::create();
    _btnRestore->setName(QStringLiteral("btnRestore"));
    addChild(_btnRestore);
    _btnRestore->initialize(QStringLiteral("RESTORE CALLS"), [this] {
        _btnRestore->setVisible(false);
        MainDispatcher::dispatchEvent(BasicEvent(MainEvent::REACTIVATE_HIDDEN_CALLS, this));
    });
    _btnRestore->setVisible(false);
    MainDispatcher::addEventListener(MainEvent::RESTORE_CALLS_SHOW, this,
                                     &MainHeaderView::_recieveRestoreShow);
    MainDispatcher::addEventListener(MainEvent::RESTORE_CALLS_HIDE, this,
                                     &MainHeaderView::_recieveRestoreHide);
    resize();
}

void MainHeaderView::resize()
{
    const MobileWindowStyle &st = mobileWindowStyle();
    const qreal w = MainData::WINDOW_MAIN ? MainData::WINDOW_MAIN->appWidth() : st.designWidth;
    const qreal h = _bolMini ? st.miniHeaderHeight : st.headerHeight;
    Graphics &g = graphics();
    g.clear();
    g.beginFill(Style::Slate900);
    g.drawRect(0, 0, w, h);
    g.endFill();
    g.beginFill(Style::Slate600);
    g.drawRect(0, h - 1, w, 1);
    g.endFill();
    if (_txtTitle)
        _txtTitle->setPos(28, (h - _txtTitle->height()) / 2);
    if (_btnRestore)
        _btnRestore->setPos(w - 28 - _btnRestore->curWidth(), (h - Style::ButtonHeight) / 2);
}

void MainHeaderView::clear()
{
    MainDispatcher::removeEventListeners(this);
    if (_btnRestore)
        _btnRestore->clear();
}

void MainHeaderView::_recieveRestoreShow(const BasicEvent &)
{
    if (_btnRestore) {
        _btnRestore->buttonEnable();
        _btnRestore->setVisible(true);
    }
}

void MainHeaderView::_recieveRestoreHide(const BasicEvent &)
{
    if (_btnRestore)
        _btnRestore->setVisible(false);
}
