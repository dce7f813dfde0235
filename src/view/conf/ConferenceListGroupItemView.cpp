/*
 * Shows one conference member as a row and guards the hang-up with a question inside the row. The
 * close control starts the asking state, the confirm button ends it with a HANGUP event, and a
 * press on the backdrop ends it without one. _asking and _listLayout together decide where the
 * lines stand, so the row can change between list and table layout while the question is open.
 * initialize must run before the other calls, as it finds the parts they work on.
 */
#include "view/conf/ConferenceListGroupItemView.h"

#include "assets/style/ConferenceListStyle.h"
#include "dispatcher/MainDispatcher.h"
#include "event/CTIEvent.h"
#include "platform/anim/Tween.h"
#include "platform/display/TextNode.h"
#include "view/call/CallItemButView.h"
#include "view/widget/ControlBinding.h"
#include "view/widget/SymbolView.h"

ConferenceListGroupItemView::ConferenceListGroupItemView(DisplayNode *parent) : DisplayNode({}, parent) {}

ConferenceListGroupItemView::~ConferenceListGroupItemView()
{
    Tween::killTree(this);
}

ConferenceListGroupItemView *ConferenceListGroupItemView::create()
{
    return SymbolView::create<ConferenceListGroupItemView>(SYMBOL);
}

void ConferenceListGroupItemView::findParts()
{
    mcBG = part(QStringLiteral("mcBG"));
    txtNum = partAs<TextNode>(QStringLiteral("txtNum"));
    txtName = partAs<TextNode>(QStringLiteral("txtName"));
    // Kept from the drawing because placeAsk narrows the name line; showLines and placeAsk go back
    // to this width.
    _nameWidth = txtName ? txtName->width() : 0;
    txtNumber = partAs<TextNode>(QStringLiteral("txtNumber"));
    // The mark is a child of the name line, so it slides along with it and its x counts from the
    // name's left edge.
    txtAsk = partAs<TextNode>(QStringLiteral("txtName.txtAsk"));
    mcClose = part(QStringLiteral("mcClose"));
    mcConfirm = part(QStringLiteral("mcConfirm"));
    mcConfirmBut = part(QStringLiteral("mcConfirm.mcBut"));
    mcConfirmBG = part(QStringLiteral("mcConfirm.mcBG"));
}

void ConferenceListGroupItemView::initialize(int index, const ConferenceGroupItemDataPtr &member,
                                             bool besideTable)
{
    findParts();
    _data = member;
    setID(index);
    showLines();
    for (DisplayNode *line :
         {static_cast<DisplayNode *>(txtName.data()), static_cast<DisplayNode *>(txtNumber.data())})
        if (line)
            line->setMouseEnabled(false);
    // Hidden at the start; only askConfirm fades it in.
    if (mcConfirm)
        mcConfirm->setAutoAlpha(0);

    // Binds a click to a part, or gives nullptr for a part the drawing does not have, which
    // clear() allows for.
    auto bind = [this](DisplayNode *node, std::function<void()> action) -> ControlBinding * {
        if (!node)
            return nullptr;
        auto *control = new ControlBinding(node);
        control->setLookTarget(nullptr); // the hover below is the look
        control->setAction(std::move(action));
        control->enable();
        return control;
    };
    _closeControl = bind(mcClose, [this] { askConfirm(); });
    _butControl = bind(mcConfirmBut, [this] { endAsking(true); });
    _backdropControl = bind(mcConfirmBG, [this] { endAsking(false); });
    // The close part listens while its inner drawing lights up; the confirm button below is both
    // listener and target.
    hover(mcClose, mcClose ? mcClose->part(QStringLiteral("mcInside")) : nullptr, _closeLook);
    hover(mcConfirmBut, mcConfirmBut, _butLook);

    // Drawn once and moved as a bitmap.
    setCacheAsBitmap(true);
    if (besideTable)
        showTable();
    else
        showList();
}

void ConferenceListGroupItemView::hover(DisplayNode *part, DisplayNode *target,
                                        QPointer<ColorMatrixFilter> &look)
{
    if (!part || !target)
        return;
    QPointer<DisplayNode> lit(target);
    // look is captured by reference and used at every later hover, so it has to be a member of
    // this row and not a local. The target is held weakly and checked, as it may go before the
    // listener does.
    auto fade = [this, lit, &look](bool on) {
        const ConferenceListStyle &st = conferenceListStyle();
        if (lit)
            CallItemButView::fadeLook(lit, look, on, st.hoverMs, st.hoverAmount, st.hoverAmount,
                                      st.hoverEase);
    };
    part->on(PointerType::Over, this, [fade](PointerEvent &) { fade(true); });
    part->on(PointerType::Out, this, [fade](PointerEvent &) { fade(false); });
}

void ConferenceListGroupItemView::showList()
{
    const ConferenceListStyle &st = conferenceListStyle();
    // Stored even while the question is open: endAsking reads it through linesX() to find where
    // the lines go back to.
    _listLayout = true;
    if (txtNum)
        txtNum->setX(st.numXList);
    if (mcClose)
        mcClose->setX(st.closeXList);
    if (mcBG)
        mcBG->gotoFrame(FRAME_BIG);
    if (mcConfirmBG)
        mcConfirmBG->gotoFrame(FRAME_BIG);
    // During the question the lines keep their confirm position. Only the mark is placed again,
    // since the new background frame may change the row's width.
    if (_asking)
        placeAsk();
    else
        slideLines(st.linesXList, false);
}

void ConferenceListGroupItemView::showTable()
{
    const ConferenceListStyle &st = conferenceListStyle();
    _listLayout = false;
    if (txtNum)
        txtNum->setX(st.numXTable);
    if (mcClose)
        mcClose->setX(st.closeXTable);
    if (mcBG)
        mcBG->gotoFrame(FRAME_SMALL);
    if (mcConfirmBG)
        mcConfirmBG->gotoFrame(FRAME_SMALL);
    if (_asking)
        placeAsk();
    else
        slideLines(st.linesXTable, false);
}

qreal ConferenceListGroupItemView::linesX() const
{
    const ConferenceListStyle &st = conferenceListStyle();
    return _listLayout ? st.linesXList : st.linesXTable;
}

void ConferenceListGroupItemView::slideLines(qreal x, bool animate)
{
    const ConferenceListStyle &st = conferenceListStyle();
    for (TextNode *line : {txtName.data(), txtNumber.data()}) {
        if (!line)
            continue;
        if (animate)
            Tween::to(line, st.confirmMs, {{"x", x}}, {.ease = st.confirmSlideEase});
        else {
            // A slide still running would go on moving the line away from the x set next. Only x
            // is stopped; other tweens on the line go on.
            Tween::killOf(line, {"x"});
            line->setX(x);
        }
    }
}

void ConferenceListGroupItemView::showLines()
{
    if (!_data)
        return;
    if (txtName) {
        // Undoes the narrowing from placeAsk before the plain name is put back.
        txtName->setWidth(_nameWidth);
        txtName->setText(_data->name);
    }
    if (txtNumber)
        txtNumber->setText(_data->number);
    if (txtAsk)
        txtAsk->setVisible(false);
}

void ConferenceListGroupItemView::placeAsk()
{
    if (!txtName || !txtAsk)
        return;
    // Slid over for the confirm, the name line would run past the row's end (and the column's clip): the
    // mark goes right after the name, or where the row ends with the name cut short before it.
    const qreal rowEnd = (mcBG ? mcBG->width() : width()) - conferenceListStyle().linesXConfirm;
    // The mark's furthest x. With a name width of 150, a row of 200, lines at 70 and a mark 20
    // wide, the row ends at 130 as seen from the name, so the mark may start at 110 at most.
    const qreal askAt = std::min(_nameWidth, rowEnd) - txtAsk->width();
    // Back to full width first, so that a cut made for another layout does not stay on a name that
    // now fits.
    txtName->setWidth(_nameWidth);
    // With that limit of 110, a name 90 wide has the mark right behind it at 90; a name 140 wide
    // is cut and the mark stands at 110.
    if (txtName->textWidth() <= askAt) {
        txtAsk->setX(txtName->textWidth());
        return;
    }
    txtName->setWidth(askAt + TextNode::Gutter);
    txtAsk->setX(askAt);
}

void ConferenceListGroupItemView::askConfirm()
{
    // A second press on close while the question is open changes nothing, and a row without a
    // member has nobody to ask about.
    if (_asking || !_data)
        return;
    _asking = true;
    const ConferenceListStyle &st = conferenceListStyle();
    if (mcConfirm)
        Tween::to(mcConfirm, st.confirmMs, {{"autoAlpha", 1}}, {.ease = st.confirmFadeEase});
    if (txtNumber)
        txtNumber->setText(st.askText);
    if (txtName) {
        // The text is set before placeAsk, which measures it.
        txtName->setText(_data->name);
        placeAsk();
        if (txtAsk)
            txtAsk->setVisible(true);
    }
    // The row is cached as a bitmap, so its changed lines are drawn anew before the slide starts.
    redrawCaches();
    slideLines(st.linesXConfirm, true);
}

void ConferenceListGroupItemView::endAsking(bool hangup)
{
    // A second press while the confirm fades out does nothing: one confirm, one command.
    if (!_asking)
        return;
    _asking = false;
    const ConferenceListStyle &st = conferenceListStyle();
    if (mcConfirm)
        Tween::to(mcConfirm, st.confirmMs, {{"autoAlpha", 0}}, {.ease = st.confirmFadeEase});
    // Brings back the name and number and hides the mark at once, while the confirm is still
    // fading out.
    showLines();
    redrawCaches();
    // The target is looked up now and not remembered from askConfirm, so a layout change during
    // the question is respected.
    slideLines(linesX(), true);
    // Sent last, when the row is already back in its normal state: a listener may react by
    // changing the member list, and nothing here touches the row afterwards.
    if (hangup && _data)
        MainDispatcher::dispatchEvent(CTIEvent(CTIEvent::CONF_ACTION, this,
                                               {{QStringLiteral("action"), QStringLiteral("HANGUP")},
                                                {QStringLiteral("data"), QVariant::fromValue(_data)}}));
}

void ConferenceListGroupItemView::clear()
{
    for (ControlBinding *control : {_closeControl.data(), _butControl.data(), _backdropControl.data()})
        if (control)
            control->disable();
    // Removes the hover listeners that were registered with this row as their owner.
    for (DisplayNode *part : {mcClose.data(), mcConfirmBut.data()})
        if (part)
            part->offAll(this);
    Tween::killTree(this);
    // The looks go after the tweens, so no fade is still working on a filter when it is dropped.
    CallItemButView::dropLook(mcClose ? mcClose->part(QStringLiteral("mcInside")) : nullptr, _closeLook);
    CallItemButView::dropLook(mcConfirmBut, _butLook);
}

void ConferenceListGroupItemView::setID(int id)
{
    _ID = id;
    // Every join renumbers the whole group: a row whose number stays keeps its cached image.
    const QString text = QString::number(id + 1);
    // The id counts from 0 and the shown number from 1: id 4 reads "5".
    if (txtNum && txtNum->text() != text)
        txtNum->setText(text);
}

qreal ConferenceListGroupItemView::curWidth() const
{
    // Measured on the background, whose frame differs between list and table; the node's own width
    // serves only when there is no background.
    return (mcBG ? mcBG->width() : width()) + 2;
}

qreal ConferenceListGroupItemView::curHeight() const
{
    return mcBG ? mcBG->height() : height();
}
