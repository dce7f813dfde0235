/*
 * Moves a strip, mcInside, in and out of a clipped band and keeps its quota text, gauge and
 * message counts current. populate stores and writes the numbers, then starts a chain: intro
 * raises the strip, dropIn puts it at the right edge, slideTo moves it to _numTarget, and
 * fillGauge opens the gauge and arms the automatic stepping. With MainData::ANIMATE off the same
 * chain runs at once, without tweens. _numCurrent selects the count view on show, and taps and
 * automatic steps both change it through countShow. initialize has to come first, since it finds
 * the parts that the other methods work on.
 */
#include "view/main/header/MainHeaderMessageBarView.h"

#include "assets/style/MessageBarStyle.h"
#include "data/MainData.h"
#include "data/ThemeData.h"
#include "dispatcher/MainDispatcher.h"
#include "event/WindowEvent.h"
#include "view/main/header/MainHeaderMessageCountView.h"
#include "view/widget/ControlBinding.h"
#include "view/widget/SymbolView.h"

#include <climits>
#include <cmath>

namespace {
// A msg_info value as a number: missing, empty or not a number is 0.
double number(const QVariantMap &record, const char *key)
{
    const QString text = record.value(QString::fromLatin1(key)).toString().trimmed();
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

// Drops the fraction and clamps before the cast, because converting a double outside the int range
// is undefined. "3.9" gives 3, "-3.9" gives -3 and "1e12" gives INT_MAX.
int count(const QVariantMap &record, const char *key)
{
    return int(std::clamp(std::trunc(number(record, key)), double(INT_MIN), double(INT_MAX)));
}

// Half up, to two decimals.
double roundCents(double v)
{
    // For 1.237 this is floor(123.7 + 0.5) = 124, so 1.24.
    return std::floor(v * 100 + 0.5) / 100;
}

// 5000000 bytes give 4.768..., so 4.77. Anything below 5243 bytes rounds to 0, and a limit that
// small then counts as no limit.
double toMB(double bytes)
{
    return roundCents(bytes / 1048576);
}

QString shortest(double v)
{
    // The shortest form has no padding zeros: 100 prints as "100" and 4.77 as "4.77".
    return QString::number(v, 'f', QLocale::FloatingPointShortest);
}

// Sets a line of ours in its size, or smaller when it is wider than room, starting at x or centred on it.
void fitLine(TextNode *t, const QString &html, int px, qreal room, qreal x, bool centred)
{
    // The text field keeps a gutter on both sides, so the text itself has less room than the
    // field.
    const qreal inner = room - 2 * TextNode::Gutter;
    t->setFontSize(px);
    t->setHtmlText(html);
    // The width is measured at full size and the size scaled by the same ratio: 12 px text 100
    // wide in 90 of room gives floor(10.8) = 10. The lower bound of 1 keeps the size positive.
    if (t->textWidth() > inner)
        t->setFontSize(std::max(1.0, std::floor(px * inner / t->textWidth())));
    // Position comes last, because width and height depend on the font size just chosen.
    t->setX(centred ? std::round(x - t->width() / 2) : x);
    t->setY(std::round((messageBarStyle().height - t->height()) / 2));
}
} // namespace

// The target starts at the normal stop to match _bolMini being false, so setMini(false) on a new
// bar changes nothing.
MainHeaderMessageBarView::MainHeaderMessageBarView(DisplayNode *parent)
    : DisplayNode(QString(), parent), _numTarget(messageBarStyle().slideNormal)
{
}

void MainHeaderMessageBarView::findParts()
{
    // Parts that already exist are reused; building again would draw a second strip.
    if (!part(QStringLiteral("mcInside")))
        SymbolView::build(this, SYMBOL);
    // The names are paths from this node down. A part the drawing lacks leaves its pointer null,
    // which is why the methods test the parts before using them.
    mcInside = part(QStringLiteral("mcInside"));
    mcDisk = part(QStringLiteral("mcInside.mcDisk"));
    mcMask = part(QStringLiteral("mcInside.mcDisk.mcMask"));
    txtLabel = partAs<TextNode>(QStringLiteral("mcInside.mcDisk.txtLabel"));
    txtMessages = partAs<TextNode>(QStringLiteral("mcInside.txtMessages"));
    mcVM = part(QStringLiteral("mcInside.mcVM"));
    mcRec = part(QStringLiteral("mcInside.mcRec"));
    mcSMS = part(QStringLiteral("mcInside.mcSMS"));
    mcFax = part(QStringLiteral("mcInside.mcFax"));
    mcHit = part(QStringLiteral("mcInside.mcHit"));
    mcNew = SymbolView::adopt<MainHeaderMessageCountView>(part(QStringLiteral("mcInside.mcNew")));
    mcOld = SymbolView::adopt<MainHeaderMessageCountView>(part(QStringLiteral("mcInside.mcOld")));
    mcDel = SymbolView::adopt<MainHeaderMessageCountView>(part(QStringLiteral("mcInside.mcDel")));
}

void MainHeaderMessageBarView::initialize()
{
    const MessageBarStyle &st = messageBarStyle();
    findParts();
    if (!mcInside)
        return;
    // Raised out of sight: only the band from y 0 to the strip's height shows, left of the right edge.
    setClipRect(QRectF(-2 * st.width, 0, 2 * st.width, st.height));
    mcInside->setPos(0, st.hiddenY);
    mcInside->setCacheAsBitmap(true);
    // Scaled to 0 the mask shows nothing of the gauge; fillGauge opens it once the strip has slid
    // in.
    if (mcMask)
        mcMask->setScaleX(0);
    if (txtLabel)
        txtLabel->setText(QString());
    _numTarget = _bolMini ? st.slideMini : st.slideNormal;

    // A second initialize must not bind the hit areas again, or one tap would step twice.
    if (_controls.isEmpty()) {
        bindHit(mcVM, QStringLiteral("Voicemail"));
        bindHit(mcRec, QStringLiteral("Call Recordings"));
        bindHit(mcSMS, QStringLiteral("SMS"));
        bindHit(mcFax, QStringLiteral("Fax"));
        bindHit(mcHit, QString());
    }

    // The count views need their parts and closed bars before stepNext below rolls one of them in.
    if (mcNew)
        mcNew->initialize(st.typeNew, st.hexNew);
    if (mcOld)
        mcOld->initialize(st.typeOld, st.hexOld);
    if (mcDel)
        mcDel->initialize(st.typeDel, st.hexDel);

    // With -1 there is no current view, so countShow has nothing to roll out, and (-1 + 1) % 3
    // makes NEW the first kind.
    _numCurrent = -1;
    stepNext();
}

// Makes a hit area step to the next kind on a tap and, when tip is not empty, show that tip while
// the pointer is over it. The listeners are registered under this, the key by which clear removes
// them.
void MainHeaderMessageBarView::bindHit(DisplayNode *hit, const QString &tip)
{
    if (!hit)
        return;
    auto *control = new ControlBinding(hit);
    control->setLookTarget(nullptr); // a hit area has nothing to brighten
    control->setAction([this] { tapped(); });
    control->enable();
    // Held by QPointer, so clear can skip a control that has been deleted in the meantime.
    _controls << control;
    if (tip.isEmpty())
        return;
    hit->on(PointerType::Over, this, [this, tip](PointerEvent &) {
        MainDispatcher::dispatchEvent(
            WindowEvent(WindowEvent::TOOL_TIP_SHOW, this, {{QStringLiteral("msg"), tip}}));
    });
    hit->on(PointerType::Out, this, [this](PointerEvent &) {
        MainDispatcher::dispatchEvent(WindowEvent(WindowEvent::TOOL_TIP_HIDE, this));
    });
}

// An index outside 0 to 2, including the initial -1, gives null, as does a part that was not
// found. Callers rely on null to mean that there is nothing to show.
MainHeaderMessageCountView *MainHeaderMessageBarView::countView(int index) const
{
    switch (index) {
    case 0:
        return mcNew;
    case 1:
        return mcOld;
    case 2:
        return mcDel;
    default:
        return nullptr;
    }
}

// Writes the new numbers before intro starts, so the strip comes in with them already in place. A
// key missing from msgInfo counts as 0.
void MainHeaderMessageBarView::populate(const QVariantMap &msgInfo)
{
    if (mcNew)
        mcNew->populate(count(msgInfo, "new_voicemails"), count(msgInfo, "new_callrecs"),
                        count(msgInfo, "new_sms"), count(msgInfo, "new_faxes"));
    if (mcOld)
        mcOld->populate(count(msgInfo, "old_voicemails"), count(msgInfo, "old_callrecs"),
                        count(msgInfo, "old_sms"), count(msgInfo, "old_faxes"));
    if (mcDel)
        mcDel->populate(count(msgInfo, "deleted_voicemails"), count(msgInfo, "deleted_callrecs"),
                        count(msgInfo, "deleted_sms"), count(msgInfo, "deleted_faxes"));
    // From here on outro and setMini may move the strip.
    _bolPopulated = true;
    _numUsedMB = toMB(number(msgInfo, "quota_usage"));
    _numTotalMB = toMB(number(msgInfo, "quota_limit"));
    writeQuotaText();
    // A gauge fill still running from an earlier load would go on writing scaleX over this reset.
    if (mcMask) {
        Tween::killOf(mcMask);
        mcMask->setScaleX(0);
    }
    writeTotalLine();
    intro();
}

// The share is rounded to whole hundredths, so text and gauge work from the same figure: 4.77 of
// 100 MB is 0.0477, which becomes 0.05. Above the limit it exceeds 1, for example 1.2 for 120 of
// 100 MB.
qreal MainHeaderMessageBarView::rawShare() const
{
    // A limit that is missing or rounds to 0 MB says nothing about the share.
    if (!(_numTotalMB > 0))
        return 0;
    return roundCents(_numUsedMB / _numTotalMB);
}

qreal MainHeaderMessageBarView::share() const
{
    return std::clamp(rawShare(), 0.0, 1.0);
}

void MainHeaderMessageBarView::writeQuotaText()
{
    if (!txtLabel)
        return;
    const MessageBarStyle &st = messageBarStyle();
    const QString hl = ThemeData::COLOR_TEXT_HIGHLIGHT_HEX;
    QString html;
    // Without a usable limit there is no percentage to give, so the text names just the amount
    // used, such as "4.77MB used".
    if (!(_numTotalMB > 0)) {
        html = shortest(std::max(0.0, _numUsedMB)) + QStringLiteral("MB <font color='") + hl +
               QStringLiteral("'>used</font>");
    } else {
        // Above the limit the text tells the truth; only the gauge stops at full.
        const qint64 percent = qRound64(std::floor(std::max(0.0, rawShare()) * 100 + 0.5));
        // The share is already in whole hundredths, so the rounding of percent merely absorbs
        // floating-point error: 0.29 * 100 falls just short of 29 and still prints as 29.
        html = QString::number(percent) + QStringLiteral("% <font color='") + hl +
               QStringLiteral("'>of</font> ") + shortest(_numTotalMB) + QStringLiteral("MB <font color='") +
               hl + QStringLiteral("'>used</font>");
    }
    fitLine(txtLabel, html, st.labelSize, st.labelWidth, st.labelX, false);
}

// Describes the kind that _numCurrent selects, for example "7 NEW MESSAGES". It has to run again
// after each change of the counts or of the kind, as nothing else refreshes the line.
void MainHeaderMessageBarView::writeTotalLine()
{
    MainHeaderMessageCountView *view = currentCountView();
    if (!txtMessages || !view)
        return;
    const MessageBarStyle &st = messageBarStyle();
    const QString type = view->kindType();
    // Upper case turns "new" and "old" into their words, but "del" would come out as "DEL".
    const QString word = type == QLatin1String("del") ? QStringLiteral("DELETED") : type.toUpper();
    // The x passed is the middle of the messages box, since this line is centred.
    fitLine(txtMessages,
            QString::number(view->countTotal()) + QStringLiteral(" <font color='") + view->hex() +
                QStringLiteral("'>") + word + QStringLiteral("</font> MESSAGES"),
            st.messagesSize, st.messagesWidth, st.messagesX + st.messagesWidth / 2, true);
}

void MainHeaderMessageBarView::countUpdate(const QVariantMap &recountDetails)
{
    const struct {
        MainHeaderMessageCountView *view;
        const char *key;
    } rows[] = {{mcNew, "typeNew"}, {mcOld, "typeOld"}, {mcDel, "typeDel"}};
    for (const auto &row : rows) {
        if (!row.view)
            continue;
        // A kind missing from the recount reads as an empty map, which sets its four counts to 0
        // rather than keeping the old ones.
        const QVariantMap rec = recountDetails.value(QString::fromLatin1(row.key)).toMap();
        row.view->setCountFax(count(rec, "fax"));
        row.view->setCountSMS(count(rec, "sms"));
        row.view->setCountVM(count(rec, "vm"));
        row.view->setCountRecs(count(rec, "rec"));
    }
    writeTotalLine();
}

void MainHeaderMessageBarView::countShow(int index)
{
    // Looked up before anything moves, so an index without a view leaves the shown kind in place.
    MainHeaderMessageCountView *next = countView(index);
    if (!next)
        return;
    const double d = messageBarStyle().countRollSeconds;
    // The roll-out must precede the change of _numCurrent, which currentCountView reads. If index
    // is already the shown kind, intro takes over the bars that outro has just set moving.
    if (MainHeaderMessageCountView *current = currentCountView())
        current->outro(d);
    _numCurrent = index;
    next->intro(d);
    writeTotalLine();
}

void MainHeaderMessageBarView::stepNext()
{
    // Goes round 0, 1, 2 and back to 0.
    countShow((_numCurrent + 1) % 3);
}

void MainHeaderMessageBarView::armAutoStep()
{
    _autoCall.start(this, messageBarStyle().autoStepMs, [this] { autoStep(); });
}

// Takes one automatic step and arms the next until the style's number is reached. With autoSteps
// at 3, starting from NEW, the bar shows OLD, DELETED and NEW again, then stops. _numAutoSteps and
// _bolAutoCycle are not reset, so a later populate does not start another round.
void MainHeaderMessageBarView::autoStep()
{
    ++_numAutoSteps;
    stepNext();
    if (_numAutoSteps < messageBarStyle().autoSteps && _bolAutoCycle)
        armAutoStep();
    else
        _bolAutoCycle = false;
}

// A tap ends the automatic stepping for good. The pending call is cancelled too, or it could step
// again right after the user's choice.
void MainHeaderMessageBarView::tapped()
{
    _bolAutoCycle = false;
    _autoCall.cancel();
    stepNext();
}

void MainHeaderMessageBarView::intro()
{
    if (!mcInside)
        return;
    // A raise or slide still running from an earlier call would compete with this one for the
    // strip's position.
    Tween::killOf(mcInside);
    // The raise takes a strip that is already on show out of sight before it comes in anew; dropIn
    // has to wait until it ends.
    if (MainData::ANIMATE) {
        Tween::to(mcInside, messageBarStyle().raiseMs, {{"y", messageBarStyle().hiddenY}},
                  {.onComplete = [this] { dropIn(); }});
    } else {
        mcInside->setY(messageBarStyle().hiddenY);
        dropIn();
    }
}

void MainHeaderMessageBarView::dropIn()
{
    // x 0 is the right edge of the clip set in initialize, so the slide starts from there at the
    // visible height.
    mcInside->setPos(0, messageBarStyle().shownY);
    mcInside->setAlpha(1);
    slideTo(messageBarStyle().slideInMs, true);
}

// Moves the strip to _numTarget in ms milliseconds; thenFill makes fillGauge follow when it
// arrives. Both the intro and a change of mini mode end here.
void MainHeaderMessageBarView::slideTo(qint64 ms, bool thenFill)
{
    if (!MainData::ANIMATE) {
        // Stops just the x tweens, leaving any movement in y alone.
        Tween::killOf(mcInside, {"x"});
        mcInside->setX(_numTarget);
        if (thenFill)
            fillGauge();
        return;
    }
    TweenOptions options{.ease = Ease::expoOut()};
    if (thenFill)
        options.onComplete = [this] { fillGauge(); };
    // The handle is kept for a slide that ends in the gauge fill, so setMini can tell whether that
    // fill is still to come.
    TweenHandle slide = Tween::to(mcInside, ms, {{"x", _numTarget}}, options);
    if (thenFill)
        _slideIn = slide;
}

// Runs when the strip has arrived. share is clamped to [0, 1], so a mailbox over its limit fills
// the gauge exactly and does not stretch the mask beyond it.
void MainHeaderMessageBarView::fillGauge()
{
    if (mcMask) {
        if (MainData::ANIMATE)
            Tween::fromTo(mcMask, messageBarStyle().gaugeMs, {{"scaleX", 0, share()}},
                          {.ease = Ease::expoInOut()});
        else
            mcMask->setScaleX(share());
    }
    // Armed here rather than in populate, so the first wait starts with the strip in place.
    if (_bolAutoCycle)
        armAutoStep();
}

void MainHeaderMessageBarView::outro()
{
    if (!_bolPopulated || !mcInside)
        return;
    // Cleared at once, so a second outro does nothing until the next populate, and setMini then
    // stores its target without sliding.
    _bolPopulated = false;
    Tween::killOf(mcInside);
    if (MainData::ANIMATE)
        Tween::to(mcInside, messageBarStyle().outroMs, {{"y", messageBarStyle().hiddenY}},
                  {.ease = Ease::expoInOut()});
    else
        mcInside->setY(messageBarStyle().hiddenY);
}

void MainHeaderMessageBarView::setMini(bool on)
{
    const qreal target = on ? messageBarStyle().slideMini : messageBarStyle().slideNormal;
    // Kept even when both stops are equal and nothing moves, so isMini stays right.
    _bolMini = on;
    if (target == _numTarget)
        return;
    // Before the first populate storing the target is enough: dropIn slides to whatever _numTarget
    // holds by then.
    _numTarget = target;
    if (!_bolPopulated || !mcInside)
        return;
    // A switch during the intro's slide redirects it; the gauge still fills when it ends.
    slideTo(messageBarStyle().miniSlideMs, _slideIn.isActive());
}

void MainHeaderMessageBarView::clear()
{
    if (mcInside)
        Tween::killOf(mcInside);
    if (mcMask)
        Tween::killOf(mcMask);
    _autoCall.cancel();
    // The roll tweens belong to the count views, so each view stops its own.
    for (MainHeaderMessageCountView *view : {mcNew.data(), mcOld.data(), mcDel.data()})
        if (view)
            view->clear();
    for (const QPointer<ControlBinding> &control : std::as_const(_controls))
        if (control)
            control->disable();
    // mcHit is not in this list because it was bound without a tip and so has no pointer
    // listeners.
    for (DisplayNode *hit : {mcVM.data(), mcRec.data(), mcSMS.data(), mcFax.data()})
        if (hit)
            hit->offAll(this);
}
