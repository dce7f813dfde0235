/*
 * Fills a placed tile with its texts and icon and, when given an action, switches on the control
 * behaviour inherited from ControlView. A tile without an action stays a plain picture with text.
 * Its parts are looked up by name and each use tolerates a missing one.
 */
#include "view/main/setup/SetupOptionView.h"

#include "assets/style/SetupStyle.h"
#include "data/ThemeData.h"
#include "platform/display/TextNode.h"
#include "view/widget/SymbolView.h"

#include <algorithm>

SetupOptionView::SetupOptionView(DisplayNode *parent) : ControlView({}, parent) {}

SetupOptionView *SetupOptionView::adopt(DisplayNode *placed)
{
    return SymbolView::adopt<SetupOptionView>(placed);
}

void SetupOptionView::initialize(const QString &label, const QString &description, const QString &icon,
                                 std::function<void()> action)
{
    const SetupStyle &st = setupStyle();
    mcBG = part(QStringLiteral("mcBG"));
    mcIcon = part(QStringLiteral("mcIcon"));
    txtLabel = partAs<TextNode>(QStringLiteral("txtLabel"));
    txtSubLabel = partAs<TextNode>(QStringLiteral("txtSubLabel"));
    for (TextNode *t : {txtLabel.data(), txtSubLabel.data()}) {
        if (t) {
            t->setAutoSize(TextNode::AutoSize::Left);
            t->setMouseEnabled(false);
        }
    }
    _funcAction = std::move(action);
    if (_funcAction) {
        setLookTarget(mcIcon);
        setAction([this] {
            // The local copy keeps the callable alive while it runs, even if clear empties the
            // member meanwhile.
            auto act = _funcAction; // the action may clear the tile
            act();
        });
        enableControl();
    }
    if (mcIcon)
        mcIcon->gotoFrame(icon);
    if (txtLabel)
        txtLabel->setHtmlText(label);
    if (txtSubLabel) {
        txtSubLabel->setHtmlText(description);
        txtSubLabel->setColor(QColor::fromRgb(ThemeData::COLOR_TEXT_LIGHT_UINT));
    }
    // A description of more lines lifts both texts, so the pair stays centred on the tile.
    const int extra = txtSubLabel ? std::max(0, txtSubLabel->numLines() - 1) : 0;
    // The line count is valid only after the text is set. Three lines give an extra of 2, so both
    // texts move up by twice lineLift; one line or none moves nothing.
    if (txtLabel)
        txtLabel->setY(st.labelY - st.lineLift * extra);
    if (txtSubLabel)
        txtSubLabel->setY(st.descY - st.lineLift * extra);
}

void SetupOptionView::highlightChanged(bool on)
{
    if (mcBG)
        mcBG->gotoFrame(on ? QStringLiteral("over") : QStringLiteral("up"));
}

// Drops both the control's action and the stored one, releasing whatever they captured; hasAction
// is false from then on.
void SetupOptionView::clear()
{
    ControlView::clear();
    setAction({});
    _funcAction = nullptr;
}
