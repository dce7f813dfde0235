/*
 * Runs one grid header built from the named parts of its drawing. initialize finds the parts,
 * measures the full label, adds the grip and binds a control to the background; from then on
 * setCurWidth redoes the layout for each new width. A click on the background ends in the tap
 * handler, a press on the grip in the grip handler. A part may be missing from the drawing, so the
 * code checks for it before use.
 */
#include "view/widget/DataGridColumnView.h"

#include "assets/style/DataGridStyle.h"
#include "platform/anim/Tween.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/TextNode.h"
#include "view/widget/ControlBinding.h"
#include "view/widget/SymbolView.h"

#include <cmath>

DataGridColumnView::DataGridColumnView(DisplayNode *parent) : DisplayNode({}, parent) {}

DataGridColumnView::~DataGridColumnView() = default;

DataGridColumnView *DataGridColumnView::create()
{
    return SymbolView::create<DataGridColumnView>(SYMBOL);
}

qreal DataGridColumnView::minWidth() const
{
    return dataGridStyle().headerMinWidth;
}

void DataGridColumnView::initialize(int id, const GridColumnPtr &data, TapHandler tap, GripHandler grip,
                                    bool last)
{
    const DataGridStyle &st = dataGridStyle();
    _numID = id;
    _data = data;
    _tap = std::move(tap);
    _grip = std::move(grip);
    mcBG = part(QStringLiteral("mcBG"));
    mcLeft = part(QStringLiteral("mcLeft"));
    mcRight = part(QStringLiteral("mcRight"));
    mcArrow = part(QStringLiteral("mcArrow"));
    txtLabel = partAs<TextNode>(QStringLiteral("txtLabel"));
    // These parts share the header with mcBG, which carries the control; left enabled, they could
    // take the pointer in its place.
    for (DisplayNode *n :
         {mcLeft.data(), mcRight.data(), mcArrow.data(), static_cast<DisplayNode *>(txtLabel)})
        if (n)
            n->setMouseEnabled(false);
    if (mcArrow)
        mcArrow->setVisible(false);

    _strLabel = data ? data->label : QString();
    if (txtLabel) {
        txtLabel->setAutoSize(TextNode::AutoSize::Left);
        txtLabel->setText(_strLabel); // plain text
        // Measured while the box still fits the whole text. setCurWidth compares against this
        // figure, because the box's own width no longer tells the full length once the label has
        // been cut.
        _numLabelWidth = _strLabel.isEmpty() ? 0 : txtLabel->width();
    }

    _edge = new DisplayNode(QStringLiteral("mcEdge"), this);
    _edge->graphics().beginFill(0xFFFFFF, 0); // invisible, takes presses
    _edge->graphics().drawRect(0, 0, st.gripWidth, st.gripHeight);
    _edge->graphics().endFill();
    _edge->setY(std::floor((st.headerHeight - st.gripHeight) / 2));
    _edge->setVisible(!last);
    _edge->on(PointerType::Press, this, [this](PointerEvent &ev) {
        // The press ends at the grip and does not travel on to the header or whatever holds it.
        ev.stopPropagation();
        if (_grip)
            _grip(this);
    });

    if (mcBG) {
        _control = new ControlBinding(mcBG);
        _control->setRule(ControlBinding::Rule::Desktop); // a click sorts, the pointer over it brightens
        // The binding would otherwise show its own pressed look on mcBG; hover() supplies this
        // header's look.
        _control->setLookTarget(nullptr);
        _control->onHighlight = [this](bool on) { hover(on); };
        _control->setAction([this] {
            if (_tap) {
                // Runs a copy, since the handler may lead to clear(), which empties _tap while the
                // call is still going on.
                auto tapped = _tap;
                tapped(this);
            }
        });
        _control->enable();
    }
    // Comes last because it places the parts and the grip set up above. A column without a width
    // starts at 0.
    setCurWidth(data && data->width ? *data->width : 0);
}

void DataGridColumnView::columnSelect()
{
    _bolSelected = true;
    if (mcArrow)
        mcArrow->setVisible(true);
}

void DataGridColumnView::columnDeselect()
{
    _bolSelected = false;
    if (mcArrow)
        mcArrow->setVisible(false);
}

void DataGridColumnView::sortDown()
{
    _bolSortDown = true;
    if (mcArrow)
        mcArrow->setScaleY(1);
}

void DataGridColumnView::sortUp()
{
    _bolSortDown = false;
    // One arrow drawing serves both directions: a scaleY of -1 mirrors it about its origin.
    if (mcArrow)
        mcArrow->setScaleY(-1);
}

void DataGridColumnView::clear()
{
    // The control goes first: should switching it off end a highlight, hover(false) starts a fade,
    // and the tween and filter steps below still come after it.
    if (_control)
        _control->disable();
    if (_edge)
        _edge->offAll(this);
    if (mcBG)
        Tween::killTree(mcBG);
    if (mcBG && _hover)
        mcBG->removeFilter(_hover);
    _tap = {};
    _grip = {};
}

void DataGridColumnView::setCurWidth(qreal width)
{
    const DataGridStyle &st = dataGridStyle();
    _numWidth = width;
    if (mcBG)
        mcBG->setWidth(std::max<qreal>(0, width));
    if (mcRight)
        mcRight->setX(width);
    if (txtLabel) {
        if (width < _numLabelWidth) {
            // One character less for every few missing pixels; the box is exactly the header's width.
            const int cut = int(std::ceil((_numLabelWidth - width) / st.labelCutCharWidth));
            // With a label 100 wide, a header of 70 and a labelCutCharWidth of, say, 8, cut is
            // ceil(30 / 8) = 4, so 12 characters become 8 plus the dots. A cut longer than the
            // label keeps 0 characters and shows the dots alone.
            const int keep = std::max(0, int(_strLabel.size()) - cut);
            txtLabel->setAutoSize(TextNode::AutoSize::None);
            txtLabel->setText(_strLabel.left(keep) + QStringLiteral("..."));
            txtLabel->setWidth(std::max<qreal>(0, width));
        } else {
            txtLabel->setAutoSize(TextNode::AutoSize::Left);
            txtLabel->setText(_strLabel);
        }
        // Centred and rounded to a whole pixel: a width of 101 and a label of 60 give 20.5, so x
        // is 21.
        txtLabel->setX(std::floor(width / 2 - txtLabel->width() / 2 + 0.5));
    }
    if (mcArrow)
        mcArrow->setX(width - st.arrowInset);
    if (_edge)
        _edge->setX(width - st.gripWidth);
}

void DataGridColumnView::hover(bool on)
{
    if (!mcBG)
        return;
    const DataGridStyle &st = dataGridStyle();
    const qint64 ms = st.hoverMs; // a header fades whatever ANIMATE says
    if (on) {
        // Coming back during a fade-out finds the old filter still there and brightens it again,
        // so filters don't pile up on mcBG.
        if (!_hover) {
            _hover = new ColorMatrixFilter(1, 1);
            mcBG->addFilter(_hover);
        }
        Tween::to(_hover, ms, {{"brightness", st.hoverBrightness}});
        return;
    }
    if (!_hover)
        return;
    // Gone at rest, so an idle header costs no filter pass.
    QPointer<DataGridColumnView> self(this);
    // The header or the filter may be gone when the fade ends, hence the guarded pointers. The
    // highlight is checked again so that a header the pointer has returned to keeps its filter.
    QPointer<ColorMatrixFilter> look(_hover);
    Tween::to(_hover, ms, {{"brightness", 1}}, {.onComplete = [self, look] {
                  if (self && look && self->mcBG && !(self->_control && self->_control->isHighlighted()))
                      self->mcBG->removeFilter(look);
              }});
}
