/*
 * Draws a push button from a label, an optional named icon and a three-piece skin, and passes its
 * click to one callback. initialize has to come first: it stores the settings, finds the placed
 * parts and runs layout before enabling the button. Being enabled and being visible go together
 * here: buttonEnable and buttonDisable change both, and clear is a plain buttonDisable.
 */
#include "view/widget/GenButView.h"

#include "assets/style/GenButStyle.h"
#include "platform/display/TextNode.h"
#include "view/widget/SymbolView.h"

GenButView::GenButView(DisplayNode *parent)
    : ControlView({}, parent), _strColor(genButStyle().defaultColour),
      _numEdgePadding(genButStyle().edgePadding), _numIconPadding(genButStyle().iconPadding),
      _numIconWidth(genButStyle().iconWidth)
{
}

GenButView *GenButView::create()
{
    return SymbolView::create<GenButView>(SYMBOL);
}

GenButView *GenButView::adopt(DisplayNode *placed)
{
    return SymbolView::adopt<GenButView>(placed);
}

void GenButView::initialize(const QString &label, std::function<void()> action, const QString &icon,
                            const QString &colour, qreal width)
{
    _strLabel = label;
    _funcAction = std::move(action);
    _strIcon = icon;
    _strColor = colour;
    _numWidth = width;
    mcInside = part(QStringLiteral("mcInside"));
    mcIcon = part(QStringLiteral("mcIcon"));
    txtLabel = partAs<TextNode>(QStringLiteral("txtLabel"));
    if (mcInside) {
        _mcLeft = mcInside->part(QStringLiteral("mcLeft"));
        _mcStretch = mcInside->part(QStringLiteral("mcStretch"));
        _mcRight = mcInside->part(QStringLiteral("mcRight"));
    }
    setLookTarget(mcInside);
    setAction([this] {
        if (_funcAction) {
            auto action = _funcAction; // the action may drop the button
            action();
        }
    });
    layout();
    buttonEnable();
}

void GenButView::layout()
{
    if (mcIcon) {
        mcIcon->setVisible(!_strIcon.isEmpty());
        if (!_strIcon.isEmpty())
            mcIcon->gotoFrame(_strIcon);
    }
    for (DisplayNode *piece : {_mcLeft.data(), _mcStretch.data(), _mcRight.data()})
        if (piece)
            piece->gotoFrame(_strColor);

    qreal labelWidth = 0;
    if (txtLabel) {
        // Auto-size comes before the text because the width read below has to follow the text.
        txtLabel->setAutoSize(TextNode::AutoSize::Left);
        txtLabel->setMouseEnabled(false);
        txtLabel->setText(_strLabel);
        txtLabel->setX(_numEdgePadding);
        labelWidth = std::round(txtLabel->width());
    }
    qreal iconPadding = _numIconPadding;
    if (_numWidth == -1) {
        // An icon alone gets no label width and no gap, so it sits right at the left edge padding.
        if (_strLabel.isEmpty()) {
            labelWidth = 0;
            iconPadding = 0;
        }
        // With edges of 10, a label of 50, a gap of 5 and an icon of 16 this gives 91, or 70
        // without an icon. The result replaces -1, so curWidth reports the fitted width.
        _numWidth = _strIcon.isEmpty()
                        ? _numEdgePadding + labelWidth + _numEdgePadding
                        : _numEdgePadding + labelWidth + iconPadding + _numIconWidth + _numEdgePadding;
    }

    if (_mcLeft && _mcStretch && _mcRight) {
        _mcLeft->setX(0);
        _mcStretch->setX(_mcLeft->width());
        // The middle takes what the ends leave: 100 wide with ends of 12 gives 76; a width under
        // 24 gives 0, not a negative one.
        _mcStretch->setWidth(std::max<qreal>(0, _numWidth - _mcRight->width() - _mcLeft->width()));
        _mcRight->setX(_numWidth);
    }
    if (mcIcon)
        mcIcon->setX(_numEdgePadding + labelWidth + iconPadding);
}

void GenButView::buttonEnable()
{
    _bolEnabled = true;
    enableControl();
    setAlpha(1);
    setVisible(true);
}

void GenButView::buttonDisable()
{
    _bolEnabled = false;
    disableControl();
    setAlpha(0);
    setVisible(false);
}

void GenButView::clear()
{
    buttonDisable();
}
