/*
 * Shows a numbered cup that drops into place and then steams at irregular intervals. populate
 * starts the drop, whose end leads to waitForSteam; from there waitForSteam and steam call each
 * other in turn until stopSteam breaks the cycle. initialize has to run first, since it finds the
 * parts and hides the view. The number's text doubles as the state: while it is empty, stop treats
 * the place as unoccupied.
 */
#include "view/conf/ConferencePersonNumView.h"

#include "assets/style/ConferenceTableStyle.h"
#include "data/PeopleData.h"
#include "platform/anim/Delay.h"
#include "platform/anim/Tween.h"
#include "platform/display/TextNode.h"
#include "view/widget/SymbolView.h"

#include <QRandomGenerator>

#include <cmath>

ConferencePersonNumView::ConferencePersonNumView(DisplayNode *parent)
    : DisplayNode({}, parent), _random([] { return QRandomGenerator::global()->generateDouble(); })
{
}

ConferencePersonNumView::~ConferencePersonNumView() = default;

ConferencePersonNumView *ConferencePersonNumView::create()
{
    return SymbolView::create<ConferencePersonNumView>(SYMBOL);
}

ConferencePersonNumView *ConferencePersonNumView::adopt(DisplayNode *placed)
{
    return SymbolView::adopt<ConferencePersonNumView>(placed);
}

// An empty function is ignored, so _random can be called at any time.
void ConferencePersonNumView::setRandomSource(RandomFn random)
{
    if (random)
        _random = std::move(random);
}

void ConferencePersonNumView::findParts()
{
    mcInside = part(QStringLiteral("mcInside"));
    mcCup = part(QStringLiteral("mcInside.mcCup"));
    mcSmoke = part(QStringLiteral("mcInside.mcSmoke"));
    txtNum = partAs<TextNode>(QStringLiteral("mcInside.txtNum"));
}

void ConferencePersonNumView::initialize(const QString &side, const QString &direction)
{
    const ConferenceTableStyle &st = conferenceTableStyle();
    findParts();
    if (mcCup) {
        mcCup->gotoFrame(side);
        // Scaling by -1 flips the cup around its own origin and so to the other side of it;
        // cupMirrorX shifts it back.
        const bool mirrored = direction == PeopleData::DIR_LEFT;
        mcCup->setScaleX(mirrored ? -1 : 1);
        mcCup->setX(mirrored ? st.cupMirrorX : 0);
    }
    if (mcSmoke) {
        mcSmoke->setY(0);
        mcSmoke->setAlpha(0);
    }
    if (txtNum) {
        txtNum->setMouseEnabled(false);
        txtNum->setText({});
    }
    setAutoAlpha(0);
    setMouseEnabled(false);
    setMouseChildren(false);
}

// Stops a fade left over from unpopulate, which would otherwise hide the new cup again. IDs count
// from 0, so ID 0 shows "1".
void ConferencePersonNumView::populate(int ID)
{
    const ConferenceTableStyle &st = conferenceTableStyle();
    Tween::killOf(this);
    stopSteam();
    if (txtNum)
        txtNum->setText(QString::number(ID + 1));
    setAutoAlpha(1);
    if (!mcInside)
        return;
    Tween::killOf(mcInside);
    // Raised and transparent before the tween is created, so the cup does not show at its resting
    // place during the delay.
    mcInside->setY(-st.cupDropHeight);
    mcInside->setAlpha(0);
    Tween::to(
        mcInside, st.cupDropMs, {{"y", 0}, {"alpha", 1}},
        {.ease = st.cupDropEase, .delayMs = st.cupDropDelayMs, .onComplete = [this] { waitForSteam(); }});
}

// Stopping the drop as well keeps its completion from starting steam over an emptied place.
void ConferencePersonNumView::unpopulate()
{
    const ConferenceTableStyle &st = conferenceTableStyle();
    if (txtNum)
        txtNum->setText({});
    stopSteam();
    if (mcInside)
        Tween::killOf(mcInside);
    Tween::to(this, st.cupAwayMs, {{"autoAlpha", 0}}, {.ease = Ease::quadOut()});
}

void ConferencePersonNumView::clear()
{
    stopSteam();
    Tween::killTree(this);
    Delay::cancelOf(this);
}

// Jumps to the state the animations were heading for: a numbered cup fully visible at rest, an
// empty one hidden. clear comes first so that no tween overwrites these values.
void ConferencePersonNumView::stop()
{
    clear();
    const bool shown = txtNum && !txtNum->text().isEmpty();
    setAutoAlpha(shown ? 1 : 0);
    if (mcInside) {
        mcInside->setY(0);
        mcInside->setAlpha(1);
    }
}

// The random value is clamped before it is scaled, so a replaced source cannot produce a negative
// or overlong pause. With a maximum of 30 tenths, 0.47 gives 14.1, rounded to 14, or 1400 ms.
void ConferencePersonNumView::waitForSteam()
{
    const ConferenceTableStyle &st = conferenceTableStyle();
    // A pause of 0 to 3 s, in tenths.
    const qint64 tenths = std::lround(std::clamp(_random(), 0.0, 1.0) * st.steamPauseMaxTenths);
    _steamPause.start(this, tenths * 100, [this] { steam(); });
}

// One puff rises by steamRise while it fades from steamAlpha to nothing, and its end starts the
// next pause. Without mcSmoke the cycle ends here.
void ConferencePersonNumView::steam()
{
    const ConferenceTableStyle &st = conferenceTableStyle();
    if (!mcSmoke)
        return;
    Tween::fromTo(mcSmoke, st.steamMs, {{"y", 0, -st.steamRise}, {"alpha", st.steamAlpha, 0}},
                  {.ease = Ease::linear(), .onComplete = [this] { waitForSteam(); }});
}

// Both halves of the cycle have to stop, the waiting pause and the running puff, because either
// one alone would start the other again.
void ConferencePersonNumView::stopSteam()
{
    _steamPause.stop();
    if (!mcSmoke)
        return;
    Tween::killOf(mcSmoke);
    mcSmoke->setY(0);
    mcSmoke->setAlpha(0);
}
