/*
 * Turns one saved location into a numbered button that reports to its owner through three
 * handlers. initialize stores the record and the handlers, then enables the control; clicks and
 * highlight changes after that pass the option itself back. clear cuts the handlers before it
 * takes the control and its look down.
 */
#include "view/call/CallTransferOptionView.h"

#include "assets/style/CallTransferStyle.h"
#include "data/MainData.h"
#include "platform/anim/Tween.h"
#include "platform/display/TextNode.h"
#include "view/call/CallItemButView.h"
#include "view/widget/SymbolView.h"

CallTransferOptionView::CallTransferOptionView(DisplayNode *parent) : ControlView({}, parent)
{
    // A click picks on both presentations; the option lights itself up, so no pressed look on top.
    setRule(Rule::Desktop);
    setLookTarget(nullptr);
}

CallTransferOptionView *CallTransferOptionView::create(const QString &symbol)
{
    return SymbolView::create<CallTransferOptionView>(symbol);
}

void CallTransferOptionView::initialize(int index, const QVariantMap &location, Handler click, Handler over,
                                        Handler out)
{
    _numID = index;
    _location = location;
    _funcClick = std::move(click);
    _funcOver = std::move(over);
    _funcOut = std::move(out);
    mcBG = part(QStringLiteral("mcBG"));
    txtNum = partAs<TextNode>(QStringLiteral("txtNum"));
    if (txtNum) {
        txtNum->setMouseEnabled(false);
        // The index counts from 0 and the label from 1: index 0 shows "1".
        txtNum->setText(QString::number(index + 1));
    }
    setCacheAsBitmap(true);
    setAction([this] {
        if (_funcClick) {
            // Called through a copy: the handler may lead to clear(), which empties _funcClick
            // while the call is still running.
            auto click = _funcClick;
            click(this);
        }
    });
    enableControl();
}

void CallTransferOptionView::clear()
{
    // Dropped first: the highlight going off below is no pointer leaving.
    _funcClick = nullptr;
    _funcOver = nullptr;
    _funcOut = nullptr;
    ControlView::clear();
    CallItemButView::dropLook(mcBG, _look);
    Tween::killTree(this);
}

QString CallTransferOptionView::optionName() const
{
    return _location.value(QStringLiteral("name")).toString();
}

QString CallTransferOptionView::optionNumber() const
{
    return _location.value(QStringLiteral("number")).toString();
}

void CallTransferOptionView::highlightChanged(bool on)
{
    const CallTransferStyle &st = callTransferStyle();
    // The look changes whether or not a handler is set; over and out share this one path, told
    // apart by on.
    CallItemButView::fadeLook(mcBG, _look, on, MainData::ANIMATE ? st.overMs : 0, st.overContrast,
                              st.overBrightness, st.overEase);
    const Handler &handler = on ? _funcOver : _funcOut;
    if (handler) {
        // Copied for the same reason as the click: clear() may reset the member during the call.
        auto fn = handler;
        fn(this);
    }
}
