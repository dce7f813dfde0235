/*
 * Builds a button from an icon, a background and a label, and keeps icon and text centred as a
 * pair. initialize finds the parts, picks the frame for icon and background and enables the
 * control; setLabel can be called later and lays the pair out again each time. The stored action
 * runs on a click until clear drops it.
 */
#include "view/conf/ConferenceButView.h"

#include "assets/style/ConferenceStyle.h"
#include "platform/display/TextNode.h"
#include "view/widget/SymbolView.h"

ConferenceButView::ConferenceButView(DisplayNode *parent) : ControlView({}, parent) {}

ConferenceButView *ConferenceButView::create()
{
    return SymbolView::create<ConferenceButView>(SYMBOL);
}

ConferenceButView *ConferenceButView::adopt(DisplayNode *placed)
{
    return SymbolView::adopt<ConferenceButView>(placed);
}

void ConferenceButView::initialize(const QString &label, const QString &iconFrame,
                                   std::function<void()> action)
{
    mcIcon = part(QStringLiteral("mcIcon"));
    mcBG = part(QStringLiteral("mcBG"));
    txtLabel = partAs<TextNode>(QStringLiteral("txtLabel"));
    _action = std::move(action);
    if (mcIcon)
        mcIcon->gotoFrame(iconFrame);
    // The background takes the colour of the button's kind: red to hang up.
    if (mcBG)
        mcBG->gotoFrame(iconFrame);
    if (txtLabel)
        txtLabel->setMouseEnabled(false);
    setLookTarget(mcBG);
    setAction([this] {
        if (_action) {
            auto action = _action; // the action may clear the button
            action();
        }
    });
    // After the parts are found, as the layout measures the label's text.
    setLabel(label);
    enableControl();
}

void ConferenceButView::setLabel(const QString &text)
{
    if (txtLabel)
        txtLabel->setText(text);
    layout();
}

QString ConferenceButView::label() const
{
    return txtLabel ? txtLabel->text() : QString();
}

// Icon and label centred together on the button.
void ConferenceButView::layout()
{
    const ConferenceStyle &st = conferenceStyle();
    const qreal gap = 8;
    // With no label the text counts as 0 wide, but the gap is still reserved beside the icon.
    const qreal textW = txtLabel ? std::round(txtLabel->textWidth()) : 0;
    // A button 120 wide with an icon of 20 and text of 52 has a pair 80 wide, so the icon starts
    // at 20 and the text at 48.
    const qreal left = std::round((st.butWidth - (st.iconSize + gap + textW)) / 2);
    if (mcIcon)
        mcIcon->setX(left);
    // The node starts one gutter earlier, so that its text and not its edge keeps the gap.
    if (txtLabel)
        txtLabel->setX(left + st.iconSize + gap - TextNode::Gutter);
}

void ConferenceButView::clear()
{
    ControlView::clear();
    _action = {};
}
