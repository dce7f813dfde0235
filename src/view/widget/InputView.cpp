/*
 * Drives a text field whose skin is three placed parts. initialize() looks the parts up, so the
 * setters do nothing and value() is empty until it has run. Text lives only in txtInput, and
 * setCurWidth() lays everything out from one width.
 */
#include "view/widget/InputView.h"

#include "assets/style/InputStyle.h"
#include "platform/display/InputTextNode.h"
#include "view/widget/SymbolView.h"

InputView::InputView(DisplayNode *parent) : DisplayNode({}, parent), _numPadding(inputStyle().padding) {}

InputView *InputView::create()
{
    return SymbolView::create<InputView>(SYMBOL);
}

InputView *InputView::adopt(DisplayNode *placed)
{
    return SymbolView::adopt<InputView>(placed);
}

void InputView::initialize(qreal width, const QString &value, bool password)
{
    txtInput = partAs<InputTextNode>(QStringLiteral("txtInput"));
    mcStretch = part(QStringLiteral("mcStretch"));
    mcRight = part(QStringLiteral("mcRight"));
    mcLeft = part(QStringLiteral("mcLeft"));
    if (txtInput) {
        txtInput->setX(_numPadding);
        txtInput->setDisplayAsPassword(password);
        txtInput->setText(value);
    }
    setCurWidth(width);
}

void InputView::setValue(const QString &text)
{
    if (txtInput)
        txtInput->setText(text);
}

QString InputView::value() const
{
    return txtInput ? txtInput->text() : QString();
}

void InputView::setCurWidth(qreal width)
{
    _numWidth = width;
    if (mcRight)
        mcRight->setX(width);
    // The stretch fills what the caps leave: width 200 with caps of 10 each gives 180. A width of
    // 15 would give -5 and is held at 0.
    if (mcStretch && mcRight && mcLeft)
        mcStretch->setWidth(std::max<qreal>(0, width - mcRight->width() - mcLeft->width()));
    if (txtInput)
        txtInput->setWidth(width - 2 * _numPadding);
}
