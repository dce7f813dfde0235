/*
 * Runs one number entry: lays out a caption over a drop-down with an editable text, and turns
 * presses, typing and row picks into two callbacks that receive the field itself. The owner calls
 * initialize once the placed parts exist, then populate to fill the list, and clear to detach the
 * handlers. Text, value and caret live in the drop, so the accessors forward to it and give an
 * empty string or 0 while there is none. Each size change stores the number and runs layout again.
 */
#include "view/main/makeacall/MakeACallNumberView.h"

#include "assets/style/MakeACallStyle.h"
#include "platform/display/InputTextNode.h"
#include "platform/display/TextNode.h"
#include "view/main/makeacall/MakeACallDropView.h"
#include "view/widget/SymbolView.h"

#include <QLineEdit>

#include <cmath>

namespace {
// Halves go up towards positive infinity: 2.5 gives 3 and -2.5 gives -2, whereas std::round would
// give -3.
qreal roundHalfUp(qreal v)
{
    return std::floor(v + 0.5);
}
} // namespace

MakeACallNumberView::MakeACallNumberView(DisplayNode *parent) : DisplayNode({}, parent) {}

MakeACallNumberView *MakeACallNumberView::adopt(DisplayNode *placed)
{
    return SymbolView::adopt<MakeACallNumberView>(placed);
}

// Width and height may be 0 when the owner sizes the field later; layout then leaves the
// background's size alone. Each part is checked before use, so a missing one costs only its own
// behaviour.
void MakeACallNumberView::initialize(const QString &caption, const QString &label2, qreal width, qreal height,
                                     FieldAction onSelected, FieldAction onChanged,
                                     std::function<void()> onClearHistory)
{
    const MakeACallStyle &st = makeACallStyle();
    _strLabel2 = label2;
    _numWidth = width;
    _numHeight = height;
    _funcSelected = std::move(onSelected);
    _funcChanged = std::move(onChanged);
    _funcClearHistory = std::move(onClearHistory);
    mcBG = part(QStringLiteral("mcBG"));
    txtLabel = partAs<TextNode>(QStringLiteral("txtLabel"));
    mcDrop = MakeACallDropView::adopt(part(QStringLiteral("mcDrop")));

    if (mcDrop) {
        mcDrop->initialize(
            [this](const DropDownItemData &row) {
                // The row's text goes in first, because select and the changed callback both lead
                // the owner to read value(). focus comes last and puts the caret at the end.
                mcDrop->setText(row.label); // the drop's own showing of the row did not scroll
                select();
                if (_funcChanged)
                    _funcChanged(this);
                focus();
            },
            st.dropWidth, st.dropRowSpacing, st.dropListStart, QStringLiteral("MakeACallDropItem"),
            st.numberHit, QString());
        if (InputTextNode *input = mcDrop->input()) {
            input->setMouseEnabled(true);
            input->on(PointerType::Press, this, [this, input](PointerEvent &ev) {
                // The caret lands where the press is; the field reads it from there.
                const QPointF local = input->globalToLocal(ev.stagePos);
                // The caret position is worked out before the selected callback and applied after
                // it, so caret changes made by the callback do not win over the press.
                const int at = input->lineEdit()->cursorPositionAt(local.toPoint());
                if (_funcSelected)
                    _funcSelected(this);
                mcDrop->setSelection(at);
            });
            // Typing arrives through this Qt signal and not through the pointer handlers, which is
            // why clear has to undo both kinds of link.
            connect(input, &InputTextNode::changed, this, [this] {
                if (_funcChanged)
                    _funcChanged(this);
            });
        }
        if (DisplayNode *bg = mcDrop->selectedBG())
            bg->on(PointerType::Press, this, [this](PointerEvent &) { select(); });
        mcDrop->setupClear([this] {
            if (_funcClearHistory)
                _funcClearHistory();
        });
    }
    if (mcBG)
        mcBG->on(PointerType::Press, this, [this](PointerEvent &) { select(); });
    if (txtLabel)
        txtLabel->setHtmlText(caption);
    layout();
}

// Tells the owner first, then sets the caret again at its present index, so selecting by the
// background does not move it.
void MakeACallNumberView::select()
{
    if (_funcSelected)
        _funcSelected(this);
    if (mcDrop)
        mcDrop->setSelection(mcDrop->caretIndex());
}

void MakeACallNumberView::populate(const QList<DropDownItemData> &rows, int selectedIndex)
{
    if (!mcDrop)
        return;
    // Each text is passed to fitLimit before any of them is put in the field; setSelected keeps
    // the same order.
    for (const DropDownItemData &row : rows)
        mcDrop->fitLimit(row.label);
    mcDrop->fitLimit(mcDrop->defaultLabel());
    mcDrop->populate(std::make_shared<QList<DropDownItemData>>(rows), selectedIndex);
    mcDrop->setText(mcDrop->value());
}

void MakeACallNumberView::unPopulate()
{
    if (!mcDrop)
        return;
    // The number is saved as the default label and in a local copy before the empty list goes in,
    // then written back, so emptying the history does not lose what was entered.
    mcDrop->setDefaultLabel(value());
    const QString kept = value();
    mcDrop->populate(std::make_shared<QList<DropDownItemData>>());
    mcDrop->setText(kept);
}

void MakeACallNumberView::addItem(const DropDownItemData &row)
{
    if (mcDrop)
        mcDrop->addItem(row);
}

void MakeACallNumberView::setSelected(const QString &text)
{
    if (!mcDrop || !mcDrop->selectedText())
        return;
    mcDrop->fitLimit(text);
    mcDrop->selectedText()->setProperty("text", text);
}

void MakeACallNumberView::setText(const QString &text)
{
    if (mcDrop)
        mcDrop->setText(text);
}

void MakeACallNumberView::setSelection(int p)
{
    if (mcDrop)
        mcDrop->setSelection(p);
}

void MakeACallNumberView::carotShow()
{
    if (mcDrop)
        mcDrop->carotShow();
}

void MakeACallNumberView::carotHide()
{
    if (mcDrop)
        mcDrop->carotHide();
}

void MakeACallNumberView::carotReset()
{
    if (mcDrop)
        mcDrop->carotReset();
}

void MakeACallNumberView::focus()
{
    if (!mcDrop)
        return;
    if (InputTextNode *input = mcDrop->input())
        input->setFocus();
    // The index after the last character equals the length: for "555" the caret goes to 3.
    mcDrop->setSelection(int(value().size()));
}

void MakeACallNumberView::clearFocus()
{
    if (mcDrop && mcDrop->input())
        mcDrop->input()->clearFocus();
}

// Takes off the pointer handlers and the changed connection, both of which capture this field. The
// drop is cleared last, after its input and background have been fetched from it.
void MakeACallNumberView::clear()
{
    if (mcDrop) {
        if (mcDrop->input()) {
            mcDrop->input()->offAll(this);
            mcDrop->input()->setMouseEnabled(false);
            disconnect(mcDrop->input(), nullptr, this, nullptr);
        }
        if (DisplayNode *bg = mcDrop->selectedBG()) {
            bg->offAll(this);
            bg->setMouseEnabled(false);
        }
        mcDrop->clear();
    }
    if (mcBG) {
        mcBG->offAll(this);
        mcBG->setMouseEnabled(false);
    }
}

void MakeACallNumberView::setCurWidth(qreal w)
{
    _numWidth = w;
    layout();
}

void MakeACallNumberView::setCurHeight(qreal h)
{
    _numHeight = h;
    layout();
}

QString MakeACallNumberView::value() const
{
    return mcDrop ? mcDrop->value() : QString();
}

int MakeACallNumberView::caretIndex() const
{
    return mcDrop ? mcDrop->caretIndex() : 0;
}

void MakeACallNumberView::layout()
{
    const MakeACallStyle &st = makeACallStyle();
    const qreal w = _numWidth, h = _numHeight;
    // A zero or negative size, as before the owner's first layout, leaves the background as it is.
    if (mcBG && w > 0 && h > 0) {
        mcBG->setWidth(w);
        mcBG->setHeight(h);
    }
    // Caption and number share this top, so they move together when the height changes. Across, a
    // caption 101 wide in a field of 400 starts at 200 - 50.5 = 149.5, rounded to 150.
    const qreal top = roundHalfUp(h / 2 - st.captionAbove);
    if (txtLabel)
        txtLabel->setPos(roundHalfUp(w / 2 - txtLabel->width() / 2), top);
    if (mcDrop)
        mcDrop->setPos(roundHalfUp(w / 2 - st.dropWidth / 2), top + st.numberBelowCaption);
}
