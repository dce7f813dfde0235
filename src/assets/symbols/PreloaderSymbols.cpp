// "CircDivPreloader": the section spinner, twelve bars around its own origin that fade behind the
// leading one; the view turns it against the clock.

#include "assets/Style.h"
#include "assets/symbols/AssetSymbols.h"
#include "platform/display/SymbolLibrary.h"

#include <QTransform>

namespace {
DisplayNode *makeSpinner()
{
    auto *root = new DisplayNode;
    auto *bars = new DisplayNode(QStringLiteral("mcBars"), root);
    Graphics &g = bars->graphics();
    constexpr int n = 12;
    QPainterPath bar;
    bar.addRoundedRect(QRectF(-2, -18, 4, 8), 2, 2);
    for (int k = 0; k < n; ++k) {
        // Turning against the clock, the bars behind the leader lie clockwise of it.
        g.beginFill(Style::GreenLight, 1.0 - k * 0.075);
        g.drawPath(QTransform().rotate(k * 360.0 / n).map(bar));
        g.endFill();
    }
    return root;
}
} // namespace

void AssetSymbols::registerPreloaders()
{
    SymbolLibrary::getInstance().registerSymbol(QStringLiteral("CircDivPreloader"), makeSpinner);
}
