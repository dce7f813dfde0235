#include "view/widget/SectionPreloaderBasicView.h"

#include "assets/style/SectionPreloaderBasicStyle.h"
#include "platform/anim/Tween.h"
#include "view/widget/SymbolView.h"

SectionPreloaderBasicView::SectionPreloaderBasicView(DisplayNode *parent) : DisplayNode(QString(), parent)
{
    SymbolView::build(this, QStringLiteral("CircDivPreloader"));
}

void SectionPreloaderBasicView::initialize()
{
    setAlpha(0);
}

void SectionPreloaderBasicView::intro()
{
    const SectionPreloaderBasicStyle &st = sectionPreloaderBasicStyle();
    Tween::killOf(this);
    Tween::fromTo(this, st.fadeMs, {{"alpha", 0, 1}});
    setRotation(0);
    Tween::fromTo(this, st.turnMs, {{"rotation", 0, st.turn}}, {.ease = Ease::linear(), .repeat = -1});
}

void SectionPreloaderBasicView::outro(std::function<void()> onDone)
{
    // The fade replaces a running fade-in; the turn goes on until the end. The completion lives in
    // the tween, so clear() (which kills it) drops it too.
    Tween::to(this, sectionPreloaderBasicStyle().fadeMs, {{"alpha", 0}},
              {.onComplete = [this, onDone = std::move(onDone)] {
                  Tween::killOf(this);
                  if (onDone)
                      onDone();
              }});
}

void SectionPreloaderBasicView::clear()
{
    Tween::killOf(this);
}
