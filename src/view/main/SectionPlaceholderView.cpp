/*
 * Shows one text in the middle of the section panel. The constructor builds it once; initialize
 * and both size setters let MainSectionView act first and then run layout, which reads the
 * resulting half sizes back from the base.
 */
#include "view/main/SectionPlaceholderView.h"

#include "assets/Style.h"
#include "platform/display/TextNode.h"

#include <cmath>

SectionPlaceholderView::SectionPlaceholderView(const QString &sectionName, DisplayNode *parent)
    : MainSectionView(parent), _strName(sectionName)
{
    _txtName = new TextNode(QStringLiteral("txtName"), this);
    _txtName->setFont(Style::font(Style::TextHeadline, true));
    _txtName->setColor(QColor::fromRgb(Style::TextOnPanelMuted));
    _txtName->setAutoSize(TextNode::AutoSize::Left);
    _txtName->setMouseEnabled(false);
    _txtName->setText(sectionName);
}

void SectionPlaceholderView::initialize(const SectionInitData &initData)
{
    MainSectionView::initialize(initData);
    layout();
}

void SectionPlaceholderView::setCurWidth(qreal w)
{
    MainSectionView::setCurWidth(w);
    layout();
}

void SectionPlaceholderView::setCurHeight(qreal h)
{
    MainSectionView::setCurHeight(h);
    layout();
}

void SectionPlaceholderView::layout()
{
    if (!_txtName)
        return;
    // Rounding keeps the text on whole pixels: half a width of 150 and a text 81 wide give 109.5,
    // hence 110.
    _txtName->setPos(std::round(curWidthHalf() - _txtName->width() / 2),
                     std::round(curHeightHalf() - _txtName->height() / 2));
}
