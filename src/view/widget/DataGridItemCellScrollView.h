#pragma once
// The grid's marquee cell: the text as a still image that runs to the left and comes back in from the
// right, without a seam, while its row is selected.

#include "platform/anim/Tween.h"
#include "view/widget/DataGridItemCellBasicView.h"

#include <QImage>

class BitmapNode;

class DataGridItemCellScrollView : public DataGridItemCellBasicView {
    Q_OBJECT
    Q_PROPERTY(qreal scrollX READ scrollX WRITE setScrollX)
public:
    explicit DataGridItemCellScrollView(DisplayNode *parent = nullptr);

    void initialize(const GridRow &row, const GridColumnPtr &column, qreal width, qreal height) override;
    void refresh(const GridRow &row) override;
    void select() override;
    void deselect() override;
    void setCurWidth(qreal width) override;
    void clear() override;

    // The offset of the repeating image: 0 shows the text at its start, -repeatWidth() one repeat on.
    qreal scrollX() const { return _scrollX; }
    void setScrollX(qreal x);
    // One repeat of the image: the inner width, or the whole text and the gap when it is wider.
    qreal repeatWidth() const { return _image.width(); }
    const QImage &image() const { return _image; }
    bool isRunning() const { return _marquee.isActive(); }
    // The pattern view that shows the image (two copies side by side under a clip).
    DisplayNode *pattern() const { return _pattern; }

private:
    void takeImage();
    void startMarquee(qint64 delayMs);
    void stopMarquee();

    QImage _image;
    DisplayNode *_pattern = nullptr;
    BitmapNode *_copies[2] = {nullptr, nullptr};
    qreal _scrollX = 0;
    TweenHandle _marquee;
};
