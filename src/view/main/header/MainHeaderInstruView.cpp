/*
 * Plays a short arrow hint and then hides it. messageInstruShow resets the count and starts
 * tripOut; tripOut and tripBack call each other through tween completions until the count is
 * reached, and messageInstruHide fades the hint out.
 */
#include "view/main/header/MainHeaderInstruView.h"

#include "assets/style/MessageInstruStyle.h"
#include "platform/anim/Tween.h"
#include "view/widget/SymbolView.h"

MainHeaderInstruView::MainHeaderInstruView(DisplayNode *parent) : DisplayNode(QString(), parent) {}

void MainHeaderInstruView::initialize()
{
    // Built just when the arrow is absent, so a second call does not draw the symbol twice.
    if (!part(QStringLiteral("mcArrow")))
        SymbolView::build(this, SYMBOL);
    mcArrow = part(QStringLiteral("mcArrow"));
    setMouseEnabled(false);
    setVisible(false);
    setAlpha(0);
}

// The hint's tweens run whether or not animation is on: it is shown once and must be seen.
void MainHeaderInstruView::messageInstruShow()
{
    const MessageInstruStyle &st = messageInstruStyle();
    _numTrips = 0;
    if (mcArrow) {
        // Ends a run still under way, whose callbacks would otherwise add to the fresh count.
        Tween::killOf(mcArrow);
        mcArrow->setX(0);
    }
    // The tween drives the opacity alone, so visibility, which initialize switched off, must be
    // turned on here.
    setVisible(true);
    Tween::to(this, st.fadeMs, {{"alpha", 1}});
    tripOut();
}

void MainHeaderInstruView::tripOut()
{
    const MessageInstruStyle &st = messageInstruStyle();
    if (!mcArrow)
        return;
    Tween::to(mcArrow, st.legMs, {{"x", st.reach}},
              {.delayMs = st.pauseMs, .onComplete = [this] { tripBack(); }});
}

void MainHeaderInstruView::tripBack()
{
    const MessageInstruStyle &st = messageInstruStyle();
    Tween::to(mcArrow, st.legMs, {{"x", 0}}, {.delayMs = st.pauseMs, .onComplete = [this] {
                                                  // A trip counts once the arrow is back: with two
                                                  // trips it goes out, back, out, back, and then the
                                                  // hint hides.
                                                  ++_numTrips;
                                                  if (_numTrips < messageInstruStyle().trips)
                                                      tripOut();
                                                  else
                                                      messageInstruHide();
                                              }});
}

void MainHeaderInstruView::messageInstruHide()
{
    Tween::to(this, messageInstruStyle().fadeMs, {{"autoAlpha", 0}});
}

void MainHeaderInstruView::clear()
{
    Tween::killOf(this);
    if (mcArrow)
        Tween::killOf(mcArrow);
}
