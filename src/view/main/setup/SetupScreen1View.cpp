/*
 * Shows two option tiles and hands each the callback it got from the wizard, so the screen itself
 * takes no decision. Initialize adopts the tiles and must run before intro, which slides the
 * import tile into place. Each size change centres the pair again.
 */
#include "view/main/setup/SetupScreen1View.h"

#include "assets/style/SetupStyle.h"
#include "platform/anim/Tween.h"
#include "view/main/setup/SetupOptionView.h"
#include "view/widget/SymbolView.h"

#include <cmath>

SetupScreen1View::SetupScreen1View(DisplayNode *parent) : SetupScreenView(parent) {}

SetupScreen1View *SetupScreen1View::create()
{
    return SymbolView::create<SetupScreen1View>(SYMBOL);
}

void SetupScreen1View::initialize(const Init &init)
{
    mcInside = part(QStringLiteral("mcInside"));
    mcLogin = SetupOptionView::adopt(part(QStringLiteral("mcInside.mcLogin")));
    mcImport = SetupOptionView::adopt(part(QStringLiteral("mcInside.mcImport")));
    SetupScreenView::initialize(init);
    if (mcLogin)
        mcLogin->initialize(QStringLiteral("Login to Dravelle"),
                            QStringLiteral("To get started, enter your account information."),
                            QStringLiteral("login"), init.login);
    if (mcImport)
        mcImport->initialize(
            QStringLiteral("Import Settings"),
            QStringLiteral(
                "Used the Version 2.0 of the Dravelle before?<br>Click here to import your settings!"),
            QStringLiteral("import"), init.settings);
    centre();
}

// The tile's slide lasts as long as the screen's but starts later. With 0.6 seconds and a delay
// share of one third, it waits 200 ms and lands at 800 ms.
void SetupScreen1View::intro(qreal seconds)
{
    SetupScreenView::intro(seconds);
    if (mcImport)
        Tween::to(mcImport, std::llround(seconds * 1000), {{"x", 0}},
                  {.ease = Ease::expoOut(),
                   .delayMs = std::llround(seconds * 1000 * setupStyle().importDelayShare)});
}

void SetupScreen1View::clear()
{
    SetupScreenView::clear();
    // Also ends an import slide still waiting or running, so it cannot move the tile after the
    // clear.
    Tween::killTree(this);
    if (mcLogin)
        mcLogin->clear();
    if (mcImport)
        mcImport->clear();
}

void SetupScreen1View::setCurWidth(qreal w)
{
    SetupScreenView::setCurWidth(w);
    centre();
}

void SetupScreen1View::setCurHeight(qreal h)
{
    SetupScreenView::setCurHeight(h);
    centre();
}

void SetupScreen1View::centre()
{
    const SetupStyle &st = setupStyle();
    // Sizes may be set before initialize has found the part.
    if (!mcInside)
        return;
    // The tiles' own height: the import tile's wait to the right must not move the pair.
    const qreal insideHeight = 2 * st.tileHeight + st.tileGap;
    // Adding 0.5 before floor rounds to whole pixels: a width of 801 with an inside width of 400
    // gives 200.5, placed at 201.
    mcInside->setPos(std::floor(curWidth() / 2 - st.screen1InsideWidth / 2 + 0.5),
                     std::floor(curHeight() / 2 - insideHeight / 2 + 0.5));
}
