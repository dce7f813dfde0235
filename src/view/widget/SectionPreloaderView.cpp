/*
 * Animates the indicator through a fixed chain. initialize() comes first, since it collects the
 * dots and makes the line layer that the rest uses. intro() starts the ticker and the tweens of
 * numAutoRotXInc and numRadius, which onFrame() reads to place each dot still marked for update.
 * outro() staggers releaseDot(), which takes dots out of the orbit; the last one leads to finish()
 * and then complete(), which calls the owner back. Without MainData::ANIMATE the same chain runs
 * with end positions set directly.
 */
#include "view/widget/SectionPreloaderView.h"

#include "assets/style/SectionPreloaderStyle.h"
#include "data/MainData.h"
#include "data/ThemeData.h"
#include "platform/anim/Tween.h"
#include "platform/display/TextNode.h"
#include "view/widget/SymbolView.h"

#include <cmath>

namespace {
// Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2, where std::round would give
// -3.
qreal roundHalfUp(qreal v)
{
    return std::floor(v + 0.5);
}

// The rest goes into the HTML unescaped, so it must not hold characters that read as markup.
QString caption(const char *rest)
{
    return QStringLiteral("<font color='") + ThemeData::COLOR_TEXT_HEX + QStringLiteral("'>Mailbox</font> ") +
           QString::fromLatin1(rest);
}
} // namespace

SectionPreloaderView::SectionPreloaderView(DisplayNode *parent) : DisplayNode(QString(), parent)
{
    SymbolView::build(this, QStringLiteral("SectionPreloader"));
    mcAni = part(QStringLiteral("mcAni"));
    txtLabel = partAs<TextNode>(QStringLiteral("txtLabel"));
    mcInstructions = part(QStringLiteral("mcInstructions"));
    mcVM = part(QStringLiteral("mcVM"));
    mcRec = part(QStringLiteral("mcRec"));
    mcSMS = part(QStringLiteral("mcSMS"));
    mcFax = part(QStringLiteral("mcFax"));
    // The assertion is gone in release builds, and later methods use these parts without a null
    // check, so the drawing must hold them all.
    Q_ASSERT(mcAni && txtLabel && mcInstructions && mcVM && mcRec && mcSMS && mcFax);
}

SectionPreloaderView::~SectionPreloaderView()
{
    stopUpdate();
}

void SectionPreloaderView::initialize()
{
    // May stay null; instruShow() then returns at once and no hint appears.
    _mcInstruArrow = mcInstructions->part(QStringLiteral("mcArrow"));
    setAutoAlpha(0);
    txtLabel->setAlpha(0);
    mcInstructions->setAutoAlpha(0);

    const struct {
        DisplayNode *badge;
        const char *frame, *text;
    } badges[] = {
        {mcVM, "vm", "VOICEMAIL"}, {mcFax, "fax", "FAX"}, {mcSMS, "sms", "SMS"}, {mcRec, "rec", "RECORDING"}};
    for (const auto &b : badges) {
        b.badge->gotoFrame(QString::fromLatin1(b.frame));
        if (auto *t = b.badge->partAs<TextNode>(QStringLiteral("txtLabel")))
            t->setText(QString::fromLatin1(b.text));
    }

    // The logo places are the dots' placed positions: read them once, before anything moves a dot.
    if (_arrDots.isEmpty()) {
        // Parts are named from mc1 upwards. A missing one is skipped, so later code counts by the
        // size of _arrDots and not by dotCount.
        for (int i = 1; i <= sectionPreloaderStyle().dotCount; ++i)
            if (DisplayNode *clip = mcAni->part(QStringLiteral("mc%1").arg(i)))
                _arrDots.append({clip, clip->x(), clip->y(), false});
    }
    if (!_sprLines) {
        _sprLines = new DisplayNode(QStringLiteral("sprLines"));
        _sprLines->setMouseEnabled(false);
        // Index 0 puts the spokes behind the dots.
        mcAni->addChildAt(_sprLines, 0);
    }
}

void SectionPreloaderView::intro()
{
    const SectionPreloaderStyle &st = sectionPreloaderStyle();
    // A fade or completion left from an earlier run would work against the values set below.
    Tween::killOf(this);
    Tween::killOf(txtLabel);
    // The hint plays once: stopped in its run, it goes, rather than stay half faded with no fade to come.
    if (!_bolShowInstruOnce && !_instruStart.isPending()) {
        Tween::killOf(mcInstructions);
        if (_mcInstruArrow)
            Tween::killOf(_mcInstruArrow);
        mcInstructions->setAutoAlpha(0);
    }
    // A release still waiting from an interrupted outro would pull its dot out of the new orbit.
    cancelReleases();
    // The unfinished outro is over: its completion never comes.
    _funcComplete = nullptr;

    txtLabel->setHtmlText(caption("Loading..."));

    const bool animate = MainData::ANIMATE;
    for (Dot &dot : _arrDots) {
        Tween::killOf(dot.clip);
        dot.update = animate;
        if (animate) {
            dot.clip->setPos(0, 0);
        } else {
            dot.clip->setPos(dot.startX, dot.startY);
            dot.clip->setAlpha(1);
        }
    }

    txtLabel->setAlpha(1);
    numAutoRotXInc = st.spinStepStart;
    numRadius = st.radiusStart;
    setAutoAlpha(0);

    if (animate) {
        startUpdate();
        Tween::to(this, st.fadeMs, {{"autoAlpha", 1}});
        Tween::fromTo(this, st.spinStepMs, {{"numAutoRotXInc", st.spinStepStart, st.spinStepEnd}},
                      {.ease = Ease::expoOut()});
        // numRadius is an int property, so the tween is told to round to whole pixels.
        Tween::fromTo(this, st.radiusMs, {{"numRadius", double(st.radiusStart), double(st.radiusEnd)}},
                      {.ease = Ease::expoOut(), .round = true});
    } else {
        // Nothing moves: a frame update left from an animated run would still draw spokes.
        stopUpdate();
        if (_sprLines)
            _sprLines->graphics().clear();
        setAutoAlpha(1);
    }

    if (_bolShowInstruOnce) {
        // Cleared when the hint is scheduled, so no later intro() schedules a second one, even if
        // clear() cancelled the first before it showed.
        _bolShowInstruOnce = false;
        _instruStart.start(this, st.hintDelayMs, [this] { instruShow(); });
    }
}

void SectionPreloaderView::startUpdate()
{
    // Keeps a repeated intro() from adding a second frame callback, which would double the spin
    // and leave one callback whose id is lost.
    if (_bolEnter)
        return;
    _bolEnter = true;
    _frameId = Ticker::getInstance().add(this, [this] { onFrame(); });
}

void SectionPreloaderView::stopUpdate()
{
    if (!_bolEnter)
        return;
    _bolEnter = false;
    Ticker::getInstance().remove(_frameId);
    _frameId = 0;
}

void SectionPreloaderView::onFrame()
{
    const SectionPreloaderStyle &st = sectionPreloaderStyle();
    // Kept in 0..360 so that a globe left spinning for hours keeps its precision.
    _numAutoRotX = std::fmod(_numAutoRotX + numAutoRotXInc, 360.0);

    const int n = int(_arrDots.size());
    const qreal r = numRadius;
    QList<QPointF> ends(n);
    for (int i = 0; i < n; ++i) {
        Dot &dot = _arrDots[i];
        if (!dot.update)
            continue;
        // Spreads the dots at even heights from bottom to top, as y grows downwards. With 16 dots,
        // dot 0 has y = r, dot 8 has y = 0 and dot 15 has y = -0.875 r.
        const qreal phi = std::acos(-1.0 + 2.0 * i / n);
        // The first term winds the dots into a spiral around the vertical axis; the second turns
        // them all by the same spin angle, which leaves their heights unchanged.
        const qreal theta = std::sqrt(n * M_PI) * phi + _numAutoRotX * _numDeg2Rad;
        const qreal x = r * std::sin(phi) * std::sin(theta);
        const qreal y = -r * std::cos(phi);
        // Positive z points away from the viewer. A z of 30 at radius 100 gives alpha 0.7 below,
        // and the farthest point gives 0.
        const qreal z = -r * std::sin(phi) * std::cos(theta);
        dot.clip->setPos(roundHalfUp(x), roundHalfUp(y));
        // The far side fades with depth (a radius of 0 has no depth).
        dot.clip->setAlpha(z > 0 && r > 0 ? 1 - roundHalfUp(z / r * 100) / 100 : 1);
        // The spokes use the exact position, while the clip sits on whole pixels.
        ends[i] = QPointF(x, y);
    }

    Graphics &g = _sprLines->graphics();
    g.clear();
    auto spokes = [&](int from, int to, QRgb rgb, qreal alpha) {
        g.lineStyle(st.spokeWidth, rgb, alpha);
        for (int i = from; i < to; ++i) {
            if (!_arrDots[i].update)
                continue;
            g.moveTo(0, 0);
            g.lineTo(ends[i].x(), ends[i].y());
        }
    };
    // Low indices are the lower dots, so one index splits the two spoke styles. The cap keeps the
    // loops inside the list when there are fewer dots than that.
    const int split = std::min(st.upperFirstDot, n);
    spokes(0, split, st.lowerSpoke, st.lowerSpokeAlpha);
    spokes(split, n, st.upperSpoke, st.upperSpokeAlpha);
    g.lineStyle(-1);
}

void SectionPreloaderView::outro(std::function<void()> onDone)
{
    const SectionPreloaderStyle &st = sectionPreloaderStyle();
    cancelReleases();
    _funcComplete = std::move(onDone);
    txtLabel->setHtmlText(caption("Loaded!"));
    // Dot i leaves after i steps, so with 16 dots the last goes after 15 steps. The highest index
    // is therefore the last to leave, which releaseDot() relies on.
    for (int i = 1; i < _arrDots.size(); ++i)
        _releases.emplace_back().start(this, qint64(st.releaseStepMs) * i, [this, i] { releaseDot(i); });
    // Comes after the scheduling: with a single dot and no animation this call runs through to
    // onDone, which may delete the indicator.
    if (!_arrDots.isEmpty())
        releaseDot(0);
    else
        finish();
}

void SectionPreloaderView::releaseDot(int index)
{
    const SectionPreloaderStyle &st = sectionPreloaderStyle();
    Dot &dot = _arrDots[index];
    // Must be off before the flight starts, or the next frame would put the dot back on the globe.
    dot.update = false;
    Tween::killOf(dot.clip);
    const bool last = index == _arrDots.size() - 1;
    // No dot is left in orbit, so the ticker stops and the remaining spokes are wiped.
    if (last) {
        stopUpdate();
        _sprLines->graphics().clear();
    }
    if (MainData::ANIMATE) {
        TweenOptions flight{.ease = Ease::expoOut(), .round = true};
        if (last)
            flight.onComplete = [this] { finish(); };
        // The flight starts at the globe's centre, not at the dot's place in the orbit.
        Tween::along(dot.clip, st.flightMs, {QPointF(0, 0), QPointF(dot.startX, dot.startY)}, flight);
        // A dot released on the far side is partly faded and has to regain full opacity.
        Tween::to(dot.clip, st.flightMs, {{"alpha", 1}}, {.ease = Ease::expoOut()});
    } else {
        dot.clip->setPos(dot.startX, dot.startY);
        dot.clip->setAlpha(1);
        if (last)
            finish();
    }
}

void SectionPreloaderView::finish()
{
    // The callback waits for the fade to end. If clear() or intro() kills that tween, it is not
    // called.
    if (MainData::ANIMATE) {
        Tween::to(this, sectionPreloaderStyle().fadeMs, {{"autoAlpha", 0}},
                  {.onComplete = [this] { complete(); }});
    } else {
        setAutoAlpha(0);
        complete();
    }
}

void SectionPreloaderView::complete()
{
    // Taken out first: onDone may clear and delete this indicator.
    std::function<void()> done = std::move(_funcComplete);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    _funcComplete = nullptr;
    if (done)
        done();
}

void SectionPreloaderView::cancelReleases()
{
    for (DelayedCall &call : _releases)
        call.cancel();
    _releases.clear();
}

// Stops whatever is running and drops a waiting outro callback without calling it. The dots and
// the line layer stay, so intro() can run again without initialize().
void SectionPreloaderView::clear()
{
    Tween::killOf(this);
    Tween::killOf(txtLabel);
    Tween::killOf(mcInstructions);
    if (_mcInstruArrow)
        Tween::killOf(_mcInstruArrow);
    for (const Dot &dot : _arrDots)
        Tween::killOf(dot.clip);
    cancelReleases();
    _instruStart.cancel();
    Delay::cancelOf(this);
    stopUpdate();
    _funcComplete = nullptr;
}

void SectionPreloaderView::setLabel(const QString &html)
{
    txtLabel->setHtmlText(html);
}

void SectionPreloaderView::resizeWidth(qreal sectionWidth)
{
    const SectionPreloaderStyle &st = sectionPreloaderStyle();
    // Badges are placed in section coordinates but are children of this node, so its own offset is
    // taken off. With the node at x = 100, a badge due at 200 in the section gets x = 100. After
    // the node moves, this must be called again.
    const qreal ox = roundHalfUp(-x());
    mcVM->setX(roundHalfUp(st.badgeVM * sectionWidth) + ox);
    mcFax->setX(roundHalfUp(st.badgeFax * sectionWidth) + ox);
    mcRec->setX(roundHalfUp(st.badgeRec * sectionWidth) + ox);
    mcSMS->setX(roundHalfUp(st.badgeSMS * sectionWidth) + ox);
    mcInstructions->setX(st.hintX + ox);
}

void SectionPreloaderView::resizeHeight(qreal sectionHeight)
{
    const SectionPreloaderStyle &st = sectionPreloaderStyle();
    const qreal oy = roundHalfUp(-y());
    // One height serves all four badges, with the node's own y taken off in the same way.
    const qreal by = roundHalfUp(st.badgeY * sectionHeight) + oy;
    for (DisplayNode *badge : {mcVM, mcFax, mcRec, mcSMS})
        badge->setY(by);
    mcInstructions->setY(st.hintY + oy);
}

qreal SectionPreloaderView::curWidth() const
{
    return sectionPreloaderStyle().width;
}

qreal SectionPreloaderView::curHeight() const
{
    return sectionPreloaderStyle().height;
}

void SectionPreloaderView::instruShow()
{
    if (!_mcInstruArrow) // not initialised
        return;
    const SectionPreloaderStyle &st = sectionPreloaderStyle();
    _numInstruCount = 0;
    // A second call restarts the hint from the top; otherwise two chains would both raise the trip
    // count.
    Tween::killOf(_mcInstruArrow);
    _mcInstruArrow->setY(st.arrowTop);
    Tween::to(mcInstructions, st.fadeMs, {{"autoAlpha", 1}});
    instruTrip();
}

void SectionPreloaderView::instruTrip()
{
    const SectionPreloaderStyle &st = sectionPreloaderStyle();
    // The count rises only after a full way down and up. It is tested before each trip, so a
    // tripCount of 0 hides the hint without moving the arrow.
    if (_numInstruCount == st.tripCount) {
        instruHide();
        return;
    }
    // Down after a pause, back up after another; the arrow owns the tweens, so they die with it.
    Tween::to(_mcInstruArrow, st.arrowMoveMs, {{"y", st.arrowBottom}},
              {.delayMs = st.arrowPauseMs, .onComplete = [this] {
                   const SectionPreloaderStyle &s = sectionPreloaderStyle();
                   Tween::to(_mcInstruArrow, s.arrowMoveMs, {{"y", s.arrowTop}},
                             {.delayMs = s.arrowPauseMs, .onComplete = [this] {
                                  ++_numInstruCount;
                                  instruTrip();
                              }});
               }});
}

void SectionPreloaderView::instruHide()
{
    Tween::to(mcInstructions, sectionPreloaderStyle().fadeMs, {{"autoAlpha", 0}});
}
