/*
 * Writes the cell's value into a text part of fixed width. initialize, refresh and setCurWidth run
 * the base version first and then bring the label up to date; a subclass changes the wording by
 * overriding displayText, which showText asks on every update.
 */
#include "view/widget/DataGridItemCellBasicView.h"

#include "assets/style/DataGridStyle.h"
#include "platform/display/TextNode.h"

#include <cmath>

DataGridItemCellBasicView::DataGridItemCellBasicView(DisplayNode *parent) : DataGridItemCellBaseView(parent)
{
}

qreal DataGridItemCellBasicView::hPad() const
{
    return dataGridStyle().cellPad;
}

void DataGridItemCellBasicView::initialize(const GridRow &row, const GridColumnPtr &column, qreal width,
                                           qreal height)
{
    DataGridItemCellBaseView::initialize(row, column, width, height);
    txtLabel = partAs<TextNode>(QStringLiteral("txtLabel"));
    // A drawing without txtLabel leaves the cell without text; the other methods check for it too.
    if (!txtLabel)
        return;
    txtLabel->setAutoSize(TextNode::AutoSize::None);
    txtLabel->setWidth(std::max<qreal>(0, width - 2 * hPad()));
    txtLabel->setX(hPad());
    showText();
    // Centred on a whole pixel: a height of 40 and a label of 17 give 11.5, so y is 12.
    txtLabel->setY(std::floor((height - txtLabel->height()) / 2 + 0.5));
}

void DataGridItemCellBasicView::refresh(const GridRow &row)
{
    DataGridItemCellBaseView::refresh(row);
    showText();
}

void DataGridItemCellBasicView::setCurWidth(qreal width)
{
    DataGridItemCellBaseView::setCurWidth(width);
    if (txtLabel)
        txtLabel->setWidth(std::max<qreal>(0, width - 2 * hPad()));
}

QString DataGridItemCellBasicView::displayText() const
{
    return value().toString();
}

void DataGridItemCellBasicView::showText()
{
    if (txtLabel)
        txtLabel->setText(displayText()); // plain text: callers' names are never markup
}
