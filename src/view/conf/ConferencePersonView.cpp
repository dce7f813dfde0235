/*
 * Walks a member's figure between the room's edge and its seat as a queue of short hops.
 * initialize picks the pictures, places the figure at its start point and calls jumpTo, which
 * splits the way into points; nextHop takes one point, and its finished tween calls nextHop again
 * until the queue is empty. outro swaps the pictures and sends the figure back to the start point,
 * where the empty queue triggers the caller's callback. settle ends a walk and keeps the figure
 * usable, while clear also strips its pictures, control and callbacks.
 */
#include "view/conf/ConferencePersonView.h"

#include "assets/style/ConferenceTableStyle.h"
#include "data/PeopleData.h"
#include "platform/display/BitmapNode.h"
#include "view/widget/ControlBinding.h"
#include "view/widget/SymbolView.h"

#include <cmath>

ConferencePersonView::ConferencePersonView(DisplayNode *parent) : DisplayNode({}, parent) {}

ConferencePersonView::~ConferencePersonView() = default;

ConferencePersonView *ConferencePersonView::create()
{
    return SymbolView::create<ConferencePersonView>(SYMBOL);
}

QList<QPointF> ConferencePersonView::hopPoints(const QPointF &from, const QPointF &to)
{
    const ConferenceTableStyle &st = conferenceTableStyle();
    const QPointF way = to - from;
    const qreal d = std::hypot(way.x(), way.y());
    // Equal points give an empty list, so a walk to where the figure already stands ends at once
    // in nextHop.
    if (d <= 0)
        return {};
    // The walk has n - 1 hops once n is above 1. With a hopLength of 50, a way of 170 gives n = 4:
    // points at one third and two thirds of the way, then the target.
    const int n = int(std::ceil(d / st.hopLength));
    if (n == 1)
        return {to};
    QList<QPointF> points;
    for (int k = 1; k < n - 1; ++k) {
        const QPointF p = from + way * (qreal(k) / (n - 1));
        points.append(QPointF(std::round(p.x()), std::round(p.y())));
    }
    points.append(to);
    return points;
}

void ConferencePersonView::initialize(PeopleData *seat, const ConferenceGroupItemDataPtr &member,
                                      LookupFn lookup, PersonFn pressAction)
{
    const ConferenceTableStyle &st = conferenceTableStyle();
    _pData = seat;
    _data = member;
    _pressAction = std::move(pressAction);
    mcSkin = part(QStringLiteral("mcSkin"));
    if (!mcSkin)
        mcSkin = new DisplayNode(QStringLiteral("mcSkin"), this);
    if (!seat || !member)
        return;

    QString base = QStringLiteral("PERSON_PAR");
    if (member->type == ConferenceGroupItemData::TYPE_MODERATOR)
        base = QStringLiteral("PERSON_MOD");
    else if (member->type == ConferenceGroupItemData::TYPE_LISTENER)
        base = QStringLiteral("PERSON_LIS");

    QPointF start;
    _arrivalKey = _leavingKey = base;
    if (seat->side == PeopleData::SIDE_BACK) {
        start.setY(-st.startY);
        _arrivalKey += QStringLiteral("_BACK");
        _leavingKey += QStringLiteral("_FRONT");
    } else {
        start.setY(st.startY);
        _arrivalKey += QStringLiteral("_FRONT");
        // Both side directions leave under a _RIGHT key. ConferenceTableView's registry holds one
        // picture for left and right, and _mirrored does the turning.
        _leavingKey += QStringLiteral("_BACK");
    }
    if (seat->direction == PeopleData::DIR_LEFT) {
        start.setX(-st.startX);
        _arrivalKey += QStringLiteral("_LEFT");
        _leavingKey += QStringLiteral("_RIGHT");
    } else if (seat->direction == PeopleData::DIR_RIGHT) {
        start.setX(st.startX);
        _arrivalKey += QStringLiteral("_RIGHT");
        _leavingKey += QStringLiteral("_RIGHT");
    } else {
        _arrivalKey += QStringLiteral("_MID");
        _leavingKey += QStringLiteral("_MID");
    }
    // Has to be known before the first addPicture call, which reads it to place the picture.
    _mirrored = (seat->side == PeopleData::SIDE_FRONT && seat->direction == PeopleData::DIR_LEFT) ||
                (seat->side == PeopleData::SIDE_BACK && seat->direction == PeopleData::DIR_RIGHT);

    QImage leavingImage = lookup ? lookup(_leavingKey) : QImage();
    // Only moderators have a back-middle picture: the others leave the front-middle seat with the one
    // they came with, rather than vanishing.
    if (leavingImage.isNull() && seat->direction == PeopleData::DIR_MID && lookup)
        leavingImage = lookup(base + QStringLiteral("_FRONT_MID"));
    _leaving = addPicture(leavingImage);
    if (_leaving)
        _leaving->setVisible(false);
    _arrival = addPicture(lookup ? lookup(_arrivalKey) : QImage());

    // The start point must be set before jumpTo, which records the current position as the place
    // outro returns to.
    setPos(start);
    jumpTo(seat->seatPoint);

    _control = new ControlBinding(mcSkin);
    _control->setPressArea([this] { return mcSkin ? mcSkin->contentBounds() : QRectF(); });
    _control->setAction([this] {
        if (_pressAction)
            _pressAction(this);
    });
    _control->enable();

    seat->populate(member->ID);
}

BitmapNode *ConferencePersonView::addPicture(const QImage &image)
{
    if (image.isNull() || !mcSkin)
        return nullptr;
    auto *picture = new BitmapNode(image, {}, mcSkin);
    picture->setSmoothing(true);
    const QSizeF size = image.deviceIndependentSize();
    // Standing on the figure's origin, centred on it.
    if (_mirrored) {
        // The flipped picture extends to the left of its position, so it is placed at plus half
        // its width: one 60 wide and 100 high sits at (30, -100) and covers -30 to 30, just as the
        // unflipped one does from -30.
        picture->setScaleX(-1);
        picture->setPos(size.width() / 2, -size.height());
    } else {
        picture->setPos(-size.width() / 2, -size.height());
    }
    return picture;
}

void ConferencePersonView::jumpTo(const QPointF &target)
{
    _startPoint = pos();
    _hops.append(hopPoints(pos(), target));
    stopHop();
    nextHop();
}

void ConferencePersonView::nextHop()
{
    const ConferenceTableStyle &st = conferenceTableStyle();
    if (_hops.isEmpty()) {
        // The flag and callback are taken out before the call because done may clear this figure;
        // the function being run is then a local one that clear cannot destroy.
        if (_leavingFlag) {
            _leavingFlag = false;
            if (PersonFn done = std::exchange(_leavingFn, {}))
                done(this);
        }
        return;
    }
    _hopFrom = pos();
    _hopTo = _hops.takeFirst();
    // A hop cut short in the air lands during the next one.
    const qreal liftFrom = mcSkin ? -mcSkin->y() : 0;
    _hopProgress = 0;
    // The figure moves in a straight line while only mcSkin rises. With a height of 20 and a
    // leftover lift of 8, the lift is 8 at p = 0, 24 at p = 0.5 and 0 at p = 1.
    auto set = [this, liftFrom, height = st.jumpHeight](double p) {
        _hopProgress = p;
        setPos(_hopFrom + (_hopTo - _hopFrom) * p);
        if (mcSkin)
            mcSkin->setY(-(height * 4 * p * (1 - p) + liftFrom * (1 - p)));
    };
    _hop = Tween::to(this, st.hopMs,
                     {TweenProp::custom(
                         "hop", [this] { return _hopProgress; }, set, 1)},
                     {.ease = Ease::linear(), .onComplete = [this] { nextHop(); }});
}

void ConferencePersonView::stopHop()
{
    _hop.kill();
}

void ConferencePersonView::outro(PersonFn done)
{
    _leavingFn = std::move(done);
    _leavingFlag = true;
    if (_pData)
        _pData->unpopulate();
    if (_leaving) {
        _leaving->setVisible(true);
        if (_arrival)
            _arrival->setVisible(false);
    } else if (_arrival) {
        _arrival->setVisible(false);
    }
    // Leaving while still on the way in: the walk out starts where the figure stands, without the
    // rest of the way in.
    _hops.clear();
    // A copy is needed: jumpTo takes its target by reference and overwrites _startPoint first.
    const QPointF back = _startPoint;
    jumpTo(back);
}

void ConferencePersonView::settle()
{
    stopHop();
    _hops.clear();
    if (_pData)
        setPos(_pData->seatPoint);
    // A killed hop leaves the skin in the air, so it is put down separately from the figure's
    // position.
    if (mcSkin)
        mcSkin->setY(0);
}

void ConferencePersonView::clear()
{
    stopHop();
    _hops.clear();
    _leavingFlag = false;
    _leavingFn = {};
    _pressAction = {};
    Tween::killTree(this);
    if (_control) {
        _control->disable();
        delete _control;
        _control = nullptr;
    }
    if (mcSkin) {
        mcSkin->setHandCursor(false);
        mcSkin->setMouseEnabled(false);
        // The loop runs over a copy, since removeChild changes the list of children.
        for (DisplayNode *picture : QList<DisplayNode *>(mcSkin->children())) {
            mcSkin->removeChild(picture);
            delete picture;
        }
    }
    _arrival = nullptr;
    _leaving = nullptr;
}
