#pragma once
// A touch grid on the live window, to be given the mailbox's or the call history's columns and rows
// (support/GridRecords.h), and taps on rows and headers as window-system events.

#include "model/AssetModel.h"
#include "support/DisplayFixture.h"
#include "support/GridRecords.h"
#include "view/widget/DataGridColumnView.h"
#include "view/widget/DataGridItemView.h"
#include "view/widget/DataGridView.h"
#include "view/widget/ItemClasses.h"
#include "view/widget/TouchScrollView.h"

class TouchGridFixture : public DisplayFixture {
protected:
    QSize stageSize() const override { return {900, 560}; }

    void SetUp() override
    {
        DisplayFixture::SetUp();
        ItemClasses::registerAll();
        AssetModel::getInstance().initialize();
    }

    DataGridView *makeGrid(const GridColumns &columns, qreal width = 806, qreal height = 400,
                           QPointF at = {40, 40})
    {
        DataGridView *g = DataGridView::create();
        root()->addChild(g);
        g->setPos(at);
        g->initialize(columns, width, height);
        return g;
    }

    // A stage point on shown row i (x from the row's left, by default near its middle), wherever the rows
    // are scrolled to.
    QPointF rowPoint(const DataGridView *g, int i, qreal x = -1)
    {
        if (x < 0)
            x = std::min<qreal>(300, g->curWidth() / 2);
        const qreal contentY = g->scroller()->mcContent->y();
        return g->localToGlobal({x, 35 + contentY + 34 * i + 17});
    }
    QPointF headerPoint(const DataGridView *g, int column)
    {
        const DataGridColumnView *h = g->headers().at(column);
        return h->localToGlobal({h->curWidth() / 2, 17});
    }
    // Press on row i and release there after ms.
    void tapRow(const DataGridView *g, int i, qint64 ms = 50)
    {
        const QPointF at = rowPoint(g, i);
        press(at);
        advance(ms);
        release(at);
    }
    void tapHeader(const DataGridView *g, int column) { click(headerPoint(g, column)); }
};
