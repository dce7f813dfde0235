#include "view/widget/DataGridItemCellScrollView.h"

#include "assets/style/DataGridStyle.h"
#include "platform/display/BitmapNode.h"
#include "platform/display/TextNode.h"

#include <cmath>

DataGridItemCellScrollView::DataGridItemCellScrollView(DisplayNode *parent)
    : DataGridItemCellBasicView(parent)
{
}

void DataGridItemCellScrollView::initialize(const GridRow &row, const GridColumnPtr &column, qreal width,
                                            qreal height)
{
    DataGridItemCellBasicView::initialize(row, column, width, height);
    takeImage();
}

void DataGridItemCellScrollView::refresh(const GridRow &row)
{
    DataGridItemCellBasicView::refresh(row);
    const qreal before = repeatWidth();
    const qreal at = _scrollX; // the new image resets the offset
    takeImage();
    // A running marquee goes on where it was; a new repeat width starts its cycle again so the seam
    // stays hidden.
    if (isRunning() && repeatWidth() != before)
        startMarquee(0);
    else
        setScrollX(at);
}

void DataGridItemCellScrollView::select()
{
    DataGridItemCellBasicView::select();
    startMarquee(dataGridStyle().marqueeDelayMs);
}

void DataGridItemCellScrollView::deselect()
{
    DataGridItemCellBasicView::deselect();
    stopMarquee();
}

void DataGridItemCellScrollView::setCurWidth(qreal width)
{
    if (width == curWidth())
        return;
    stopMarquee();
    DataGridItemCellBasicView::setCurWidth(width);
    takeImage();
    if (isSelected())
        startMarquee(dataGridStyle().marqueeDelayMs);
}

void DataGridItemCellScrollView::clear()
{
    stopMarquee();
    DataGridItemCellBasicView::clear();
}

void DataGridItemCellScrollView::setScrollX(qreal x)
{
    _scrollX = x;
    const qreal d = repeatWidth();
    // Whole pixels: the image is drawn without smoothing and must not shimmer.
    const qreal at = std::round(x);
    if (_copies[0])
        _copies[0]->setX(at);
    if (_copies[1])
        _copies[1]->setX(at + d);
}

void DataGridItemCellScrollView::takeImage()
{
    if (!txtLabel)
        return;
    const DataGridStyle &st = dataGridStyle();
    const qreal inner = std::max<qreal>(0, curWidth() - 2 * hPad());
    txtLabel->setAutoSize(TextNode::AutoSize::Left); // the box takes the text's width
    const qreal textW = txtLabel->width();
    const qreal h = txtLabel->height();
    // A text longer than the cell comes whole, then a gap, so its hidden end shows as it runs.
    const qreal w = textW > inner ? std::ceil(textW + st.marqueeGap) : std::ceil(inner);
    _image = w > 0 && h > 0 ? txtLabel->renderArea(QRectF(0, 0, w, h)) : QImage();
    txtLabel->setVisible(false); // the image shows the text

    if (!_pattern) {
        _pattern = new DisplayNode(QStringLiteral("mcPattern"), this);
        _pattern->setMouseEnabled(false);
        for (auto *&copy : _copies) {
            copy = new BitmapNode({}, {}, _pattern);
            copy->setSmoothing(false);
            copy->setMouseEnabled(false);
        }
    }
    _pattern->setPos(hPad(), txtLabel->y());
    _pattern->setClipRect(QRectF(0, 0, inner, h));
    for (auto *copy : _copies)
        copy->setImage(_image);
    setScrollX(0);
}

void DataGridItemCellScrollView::startMarquee(qint64 delayMs)
{
    stopMarquee();
    const qreal d = repeatWidth();
    if (d <= 0)
        return;
    // One repeat at the marquee's speed, in whole hundredths of a second.
    const qint64 ms = qint64(std::round(d / dataGridStyle().marqueeSpeed * 100)) * 10;
    _marquee = Tween::fromTo(this, ms, {TweenProp("scrollX", 0, -d)},
                             {.ease = Ease::linear(), .delayMs = delayMs, .repeat = -1});
}

void DataGridItemCellScrollView::stopMarquee()
{
    _marquee.kill();
    _marquee = {};
    setScrollX(0);
}
