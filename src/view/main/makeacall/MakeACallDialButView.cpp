/*
 * Binds the drawn parts of one dial key, reports presses to its owner and draws the pressed and
 * hover looks. initialize comes first, since it finds the parts and stores the two callbacks. A
 * pointer press only runs the owner's callback; the pressed look changes when down() or up() is
 * called from outside. Those two share _bolDown, the tint filters and one delayed call bound to
 * this key, which down() cancels.
 */
#include "view/main/makeacall/MakeACallDialButView.h"

#include "assets/style/MakeACallStyle.h"
#include "data/MainData.h"
#include "platform/anim/Delay.h"
#include "platform/anim/Tween.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/TextNode.h"
#include "platform/display/TintFilter.h"
#include "view/widget/SymbolView.h"

MakeACallDialButView::MakeACallDialButView(DisplayNode *parent) : ControlView({}, parent) {}

MakeACallDialButView *MakeACallDialButView::adopt(DisplayNode *placed)
{
    return SymbolView::adopt<MakeACallDialButView>(placed);
}

void MakeACallDialButView::initialize(const QString &number, const QString &letters, KeyAction onDown,
                                      KeyAction onUp)
{
    _strNumber = number;
    _strLetters = letters;
    _funcDown = std::move(onDown);
    _funcUp = std::move(onUp);
    mcOver = part(QStringLiteral("mcOver"));
    mcBG = part(QStringLiteral("mcBG"));
    mcSym = part(QStringLiteral("mcSym"));
    txtNum = partAs<TextNode>(QStringLiteral("txtNum"));
    txtLetters = partAs<TextNode>(QStringLiteral("txtLetters"));

    static const QMap<QString, QString> frames{{QStringLiteral("<"), QStringLiteral("left")},
                                               {QStringLiteral(">"), QStringLiteral("right")},
                                               {QStringLiteral("+"), QStringLiteral("plus")},
                                               {QStringLiteral("*"), QStringLiteral("star")}};
    // With "<" this is true: mcSym goes to the frame "left" and txtNum is emptied and hidden. With
    // "5" it is false: mcSym is hidden and the text shows.
    _bolSymbol = frames.contains(number);
    if (mcSym) {
        mcSym->stop();
        mcSym->setVisible(_bolSymbol);
        if (_bolSymbol)
            mcSym->gotoFrame(frames.value(number));
    }
    if (txtNum) {
        txtNum->setVisible(!_bolSymbol);
        txtNum->setText(_bolSymbol ? QString() : number);
        txtNum->setMouseEnabled(false);
    }
    if (txtLetters) {
        txtLetters->setText(letters);
        txtLetters->setMouseEnabled(false);
    }
    if (mcOver)
        mcOver->setAlpha(0);
    // The press and the release after it, wherever it lands; the key has no action of its own.
    setRule(Rule::Mobile);
    setLookTarget(nullptr);
    control()->onPressStart = [this] {
        if (_funcDown)
            _funcDown(this, true);
    };
    control()->onPressEnd = [this](bool) {
        if (_funcUp)
            _funcUp(this, true);
    };
    enableControl();
    if (!MainData::MOBILE) {
        on(PointerType::Over, this, [this](PointerEvent &) { hover(true); });
        on(PointerType::Out, this, [this](PointerEvent &) { hover(false); });
    }
}

DisplayNode *MakeACallDialButView::glyph() const
{
    return _bolSymbol ? mcSym.data() : static_cast<DisplayNode *>(txtNum.data());
}

// Cancels an up() that is still waiting and stops running fades, so that the release of a first
// press cannot fade out a quick second one. The look then starts again from zero.
void MakeACallDialButView::down()
{
    const MakeACallStyle &st = makeACallStyle();
    _bolDown = true;
    Delay::cancelOf(this);
    if (mcOver)
        Tween::killOf(mcOver, {"alpha"});
    DisplayNode *g = glyph();
    // A filter is made only when none is held, and goes on with amount 0 so that the glyph does
    // not jump to white before the tween.
    if (g && !_tint) {
        _tint = new TintFilter(Qt::white, 0);
        g->addFilter(_tint);
    }
    if (txtLetters && !_lettersTint) {
        _lettersTint = new TintFilter(Qt::white, 0);
        txtLetters->addFilter(_lettersTint);
    }
    for (TintFilter *t : {_tint.data(), _lettersTint.data()})
        if (t) {
            Tween::killOf(t);
            t->setAmount(0);
        }
    if (mcOver)
        mcOver->setAlpha(0);
    const qint64 ms = MainData::ANIMATE ? st.keyDownMs : 0;
    if (mcOver)
        Tween::to(mcOver, ms, {{"alpha", 1}});
    for (TintFilter *t : {_tint.data(), _lettersTint.data()})
        if (t)
            Tween::to(t, ms, {{"amount", 1}});
}

void MakeACallDialButView::up()
{
    const MakeACallStyle &st = makeACallStyle();
    // Cleared at once, so isDown() is already false while the pressed look lasts for keyUpDelayMs
    // more.
    _bolDown = false;
    // The wait stays with animations off; only the fade takes no time.
    Delay::call(this, st.keyUpDelayMs, [this] {
        const qint64 ms = MainData::ANIMATE ? makeACallStyle().keyUpMs : 0;
        if (mcOver)
            Tween::to(mcOver, ms, {{"alpha", 0}});
        if (_lettersTint)
            Tween::to(_lettersTint, ms, {{"amount", 0}});
        // The letters' filter stays attached at amount 0, while the glyph's is taken off after its
        // fade. Filter and glyph are held through QPointer because either may be gone by then.
        if (_tint) {
            QPointer<TintFilter> tint(_tint);
            QPointer<DisplayNode> g(glyph());
            Tween::to(_tint, ms, {{"amount", 0}}, {.onComplete = [this, tint, g] {
                          // A press during the fade sets _bolDown again, and the filter must then
                          // stay on.
                          if (_bolDown || !tint)
                              return;
                          if (g)
                              g->removeFilter(tint);
                      }});
        }
    });
}

// Over and out tween one shared filter, made on the first call; 1 is the neutral value for both
// contrast and brightness.
void MakeACallDialButView::hover(bool over)
{
    const MakeACallStyle &st = makeACallStyle();
    if (!mcBG)
        return;
    if (!_hover) {
        _hover = new ColorMatrixFilter(1, 1);
        mcBG->addFilter(_hover);
    }
    const qint64 ms = MainData::ANIMATE ? st.hoverMs : 0;
    Tween::to(_hover, ms,
              {{"contrast", over ? st.hoverContrast : 1}, {"brightness", over ? st.hoverBrightness : 1}});
}

// The waiting release is cancelled along with the tweens, since its callback would start new fades
// after the cleanup.
void MakeACallDialButView::clear()
{
    ControlView::clear();
    offAll(this);
    Delay::cancelOf(this);
    Tween::killTree(this);
    for (TintFilter *t : {_tint.data(), _lettersTint.data()})
        if (t)
            Tween::killOf(t);
    if (_hover)
        Tween::killOf(_hover);
}
