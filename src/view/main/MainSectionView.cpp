/*
 * Keeps the size, rounded halves and showing flag that sections build on; intro() and outro()
 * switch flag and visibility together.
 */
#include "view/main/MainSectionView.h"

#include <cmath>

namespace {
qreal half(qreal v)
{
    // A width of 375 gives floor(187.5 + 0.5) = 188.
    return std::floor(v / 2 + 0.5);
}
} // namespace

MainSectionView::MainSectionView(DisplayNode *parent) : DisplayNode(QString(), parent) {}

void MainSectionView::initialize(const SectionInitData &initData)
{
    _initData = initData;
    // The class-qualified calls bypass a section's overrides, which would otherwise run before its
    // own set-up.
    MainSectionView::setCurWidth(initData.width);
    MainSectionView::setCurHeight(initData.height);
    _bolShowing = false;
    setVisible(false);
}

void MainSectionView::intro(const QVariant &)
{
    _bolShowing = true;
    setVisible(true);
}

void MainSectionView::outro()
{
    _bolShowing = false;
    setVisible(false);
}

void MainSectionView::setCurWidth(qreal w)
{
    _numWidth = w;
    _numWidthHalf = half(w);
}

void MainSectionView::setCurHeight(qreal h)
{
    _numHeight = h;
    _numHeightHalf = half(h);
}
