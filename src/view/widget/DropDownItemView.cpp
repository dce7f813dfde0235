#include "view/widget/DropDownItemView.h"

#include "assets/style/DropDownStyle.h"
#include "data/MainData.h"
#include "platform/anim/Tween.h"
#include "platform/display/TextNode.h"
#include "platform/display/TintFilter.h"
#include "view/widget/RowHighlight.h"
#include "view/widget/SymbolView.h"

#include <QFontMetricsF>

DropDownItemView::DropDownItemView(DisplayNode *parent) : ControlView({}, parent)
{
    // Rows act on a click on both presentations: the stage decides the click where the release landed,
    // before the selector's release watching slides the panel (and this row) away.
    setRule(Rule::Desktop);
    // The row lights itself up; no pressed look on top.
    setLookTarget(nullptr);
}

DropDownItemView::~DropDownItemView() = default;

DropDownItemView *DropDownItemView::create(const QString &symbol)
{
    return SymbolView::create<DropDownItemView>(symbol);
}

void DropDownItemView::initialize(int index, const DropDownItemData &data, Action action)
{
    _numID = index;
    _objData = data;
    _funcAction = std::move(action);
    const DropDownStyle &st = dropDownStyle();
    _numOffAlpha = index % 2 == 0 ? st.evenRowAlpha : st.oddRowAlpha;
    mcBG = part(QStringLiteral("mcBG"));
    txtLabel = partAs<TextNode>(QStringLiteral("txtLabel"));
    if (mcBG)
        mcBG->setAlpha(_numOffAlpha);
    if (txtLabel) {
        QString shown = data.label;
        // A name longer than the row's box ends in an ellipsis rather than a cut letter.
        if (txtLabel->autoSize() == TextNode::AutoSize::None)
            shown = QFontMetricsF(txtLabel->font())
                        .elidedText(shown, Qt::ElideRight, txtLabel->width() - 2 * TextNode::Gutter);
        txtLabel->setText(shown);
        txtLabel->setMouseEnabled(false);
    }
    setCacheAsBitmap(true); // the panel slides a still picture of each row
    setAction([this] {
        if (_funcAction) {
            auto action = _funcAction; // the action may drop the row
            action(this);
        }
    });
    enableControl();
}

void DropDownItemView::clear()
{
    ControlView::clear();
    Tween::killTree(this);
    if (mcBG)
        mcBG->setAlpha(_numOffAlpha);
    if (txtLabel && _tint)
        txtLabel->removeFilter(_tint);
}

void DropDownItemView::highlightChanged(bool on)
{
    const DropDownStyle &st = dropDownStyle();
    const qint64 ms = MainData::ANIMATE ? st.hoverMs : 0;
    highlightRow(this, mcBG, txtLabel, _tint, _numOffAlpha, on, {st.hoverTint, ms, ms, st.hoverEase});
}
