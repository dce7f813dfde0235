/*
 * Edits, measures and scrolls a phone number inside a drop-down, and runs the button that clears
 * its history. initialize finds the parts and must come before the other calls. On the mobile
 * presentation the hidden txtSelected2 serves as a ruler: its text width gives the caret mark's
 * place and tells how far a long number must shift. setText and setSelection work out that shift,
 * and placeNumber applies it to the input, the ruler and the clip together, so that they stay
 * aligned.
 */
#include "view/main/makeacall/MakeACallDropView.h"

#include "assets/style/MakeACallStyle.h"
#include "data/MainData.h"
#include "platform/anim/Tween.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/InputTextNode.h"
#include "platform/display/TextNode.h"
#include "view/widget/ControlBinding.h"
#include "view/widget/SymbolView.h"

#include <QLineEdit>

// The style's base holds only until initialize finds an input and takes its drawn x instead.
MakeACallDropView::MakeACallDropView(DisplayNode *parent)
    : DropDownView(parent), _numBase(makeACallStyle().numberBase), _numWindow(makeACallStyle().numberWindow)
{
}

MakeACallDropView *MakeACallDropView::adopt(DisplayNode *placed)
{
    return SymbolView::adopt<MakeACallDropView>(placed);
}

void MakeACallDropView::initialize(SelectAction onSelect, qreal width, qreal itemHeight, qreal maskStartY,
                                   const QString &itemClass, const QRectF &hitRect,
                                   const QString &defaultLabel)
{
    const MakeACallStyle &st = makeACallStyle();
    // The base class goes first because the lines below read mcSelected and _txtSelected.
    DropDownView::initialize(std::move(onSelect), width, itemHeight, maskStartY, itemClass, hitRect,
                             defaultLabel);
    mcBG = mcSelected ? mcSelected->part(QStringLiteral("mcBG")) : nullptr;
    mcCarot = mcSelected ? mcSelected->part(QStringLiteral("mcCarot")) : nullptr;
    txtSelected2 = mcSelected ? mcSelected->partAs<TextNode>(QStringLiteral("txtSelected2")) : nullptr;
    mcClear = part(QStringLiteral("mcClear"));
    mcClearInside = mcClear ? mcClear->part(QStringLiteral("mcInside")) : nullptr;
    txtClearLabel = mcClear ? mcClear->partAs<TextNode>(QStringLiteral("txtLabel")) : nullptr;
    // A plain text gives null here, and the typing limit, the scrolling and the cursor steps are
    // then skipped throughout.
    _input = qobject_cast<InputTextNode *>(_txtSelected.data());
    if (_input) {
        _input->setRestrict(st.numberRestrict);
        // The pad is the keyboard here: no on-screen one comes up.
        _input->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly | Qt::ImhNoPredictiveText);
        // A longer text put in whole keeps its room only while it is that long: typing after a
        // deletion stops at the limit again.
        connect(_input, &InputTextNode::changed, this, [this] { fitLimit(value()); });
        _numBase = _input->x();
        if (MainData::MOBILE)
            placeNumber(_numBase);
    }
    if (mcCarot) {
        mcCarot->stop();
        mcCarot->setVisible(false);
    }
    if (mcClear)
        mcClear->setVisible(false);
    if (txtSelected2) {
        txtSelected2->setText(QString());
        txtSelected2->setAutoSize(TextNode::AutoSize::Left);
        txtSelected2->setMouseEnabled(false);
        txtSelected2->setVisible(false);
    }
}

// May be called again: the binding is made once, while the stored action is replaced. The click
// reads _funcClear when it happens, so the latest action runs.
void MakeACallDropView::setupClear(std::function<void()> action)
{
    const MakeACallStyle &st = makeACallStyle();
    _funcClear = std::move(action);
    if (!mcClear)
        return;
    mcClear->setVisible(true);
    mcClear->setX(st.clearX);
    mcClear->setMouseChildren(false);
    if (txtClearLabel)
        txtClearLabel->setText(QStringLiteral("CLEAR HISTORY"));
    if (!_clearControl) {
        _clearControl = new ControlBinding(mcClear);
        _clearControl->setLookTarget(nullptr);
        // The phone shows the look while pressed; the desktop while the pointer is over it.
        _clearControl->onPressStart = [this] {
            if (_clearControl->isMobile())
                clearLook(true);
        };
        _clearControl->onPressEnd = [this](bool) {
            if (_clearControl->isMobile())
                clearLook(false);
        };
        _clearControl->onHighlight = [this](bool on) {
            if (!_clearControl->isMobile())
                clearLook(on);
        };
    }
    _clearControl->setAction([this] {
        if (_funcClear)
            _funcClear();
    });
    _clearControl->enable();
}

// Both looks tween one filter, made on first use; 1 for contrast and brightness is the neutral
// state.
void MakeACallDropView::clearLook(bool on)
{
    const MakeACallStyle &st = makeACallStyle();
    if (!mcClearInside)
        return;
    if (!_clearLook) {
        _clearLook = new ColorMatrixFilter(1, 1);
        mcClearInside->addFilter(_clearLook);
    }
    const qreal v = on ? st.clearLook : 1;
    Tween::to(_clearLook, MainData::ANIMATE ? st.clearLookMs : 0, {{"contrast", v}, {"brightness", v}});
}

void MakeACallDropView::carotShow()
{
    if (!MainData::MOBILE || !mcCarot)
        return;
    const MakeACallStyle &st = makeACallStyle();
    // The blink starts only from the hidden state. Repeated calls while it shows just move the
    // mark and leave the running blink alone.
    if (!isCarotShowing()) {
        mcCarot->setAlpha(1);
        // Its own blink: on, then off, as a text caret does.
        Tween::fromTo(mcCarot, 530, {{"alpha", 1, 0}},
                      {.ease = QEasingCurve(QEasingCurve::InOutQuad), .repeat = -1, .yoyo = true});
    }
    mcCarot->setVisible(true);
    // Adding 0.5 before floor rounds to a whole pixel: 31.4 gives 31 and 31.6 gives 32. The mark
    // stands after whatever text the ruler holds at the moment.
    if (txtSelected2)
        mcCarot->setX(std::floor(txtSelected2->x() + txtSelected2->textWidth() + st.caretGap + 0.5));
}

// Stopping the blink can leave any alpha behind, which is why carotShow sets it back to 1.
void MakeACallDropView::carotHide()
{
    if (!mcCarot)
        return;
    Tween::killOf(mcCarot);
    mcCarot->setVisible(false);
}

void MakeACallDropView::carotReset()
{
    carotHide();
    if (txtSelected2)
        txtSelected2->setText(QString());
}

bool MakeACallDropView::isCarotShowing() const
{
    return mcCarot && mcCarot->isVisible();
}

QString MakeACallDropView::value() const
{
    return selectedLabel();
}

int MakeACallDropView::caretIndex() const
{
    return _input ? _input->lineEdit()->cursorPosition() : int(value().size());
}

qreal MakeACallDropView::textX() const
{
    return _txtSelected ? _txtSelected->x() : _numBase;
}

// Borrows the ruler and puts its text back, because that text also fixes the caret mark's place.
// Without a ruler the width is 0, so setText leaves the number at its base.
qreal MakeACallDropView::widthOf(const QString &text) const
{
    if (!txtSelected2)
        return 0;
    const QString kept = txtSelected2->text();
    txtSelected2->setText(text);
    const qreal w = txtSelected2->textWidth();
    txtSelected2->setText(kept);
    return w;
}

void MakeACallDropView::placeNumber(qreal x)
{
    if (!_input)
        return;
    _input->setX(x);
    if (txtSelected2)
        txtSelected2->setX(x);
    // The number grows with its text; only the window beside the list's end shows of it.
    _input->setWidth(std::max(_numWindow, widthOf(value()) + 2 * TextNode::Gutter + 8));
    // The clip is in the input's own coordinates, so it moves against the shift. With a base of 20
    // and x at -30 it starts at 48, which is 18 outside: the window stays where it was, with 2 to
    // spare on each side.
    _input->setClipRect(QRectF(_numBase - x - 2, -2, _numWindow + 4, _input->height() + 4));
}

void MakeACallDropView::setTypingLimit(int n)
{
    _numLimit = n;
    if (_input)
        _input->setMaxChars(n);
}

// With a limit of 10, a text of 14 raises the maximum to 14; once it is cut to 9, the maximum is
// 10 again. A limit of 0 leaves the input's maximum untouched.
void MakeACallDropView::fitLimit(const QString &text)
{
    if (_input && _numLimit > 0)
        _input->setMaxChars(std::max(_numLimit, int(text.size())));
}

void MakeACallDropView::setText(const QString &text)
{
    // The limit is raised before the text goes in, or the input could cut a long one.
    fitLimit(text);
    showLabel(text);
    if (!_input || !MainData::MOBILE)
        return;
    const qreal w = widthOf(value());
    // A text 150 wide in a window of 100 overflows by 50, so a base of 20 becomes x = -30 and the
    // last digits show.
    placeNumber(w > _numWindow ? _numBase - (w - _numWindow) : _numBase);
}

// p is clamped to the text, so 0 and the length are its ends. The desktop takes only the last
// step, the input's own cursor; the mobile presentation first scrolls and places the caret mark.
void MakeACallDropView::setSelection(int p)
{
    const MakeACallStyle &st = makeACallStyle();
    const QString text = value();
    p = std::clamp(p, 0, int(text.size()));
    if (MainData::MOBILE && _input && txtSelected2) {
        // From here the ruler holds just the part before the caret, and m is its width. carotShow
        // relies on this text too.
        txtSelected2->setText(text.left(p));
        const qreal m = txtSelected2->textWidth();
        const qreal left = _input->x();
        const qreal c = left + m;
        const bool scrolled = left < _numBase;
        if (scrolled && m < _numWindow) {
            // The caret would stand left of the window: back to the start.
            if (m < _numBase - left)
                placeNumber(_numBase);
        } else if (c > _numWindow && widthOf(text) > _numWindow) {
            // Only a number wider than the window scrolls; a shorter one stays at its base.
            placeNumber(_numBase - (widthOf(text) - _numWindow));
        }
        // The ruler's x is read afresh, since placeNumber may just have moved it.
        if (mcCarot)
            mcCarot->setX(std::floor(txtSelected2->x() + m + st.caretGap + 0.5));
    }
    if (_input) {
        _input->lineEdit()->deselect();
        _input->lineEdit()->setCursorPosition(p);
    }
}

// The clear button's binding is disabled but kept, so a later setupClear can enable it again.
// carotHide also ends the blink, which would otherwise repeat without end.
void MakeACallDropView::clear()
{
    DropDownView::clear();
    if (_clearControl)
        _clearControl->disable();
    carotHide();
    if (_clearLook)
        Tween::killOf(_clearLook);
}
