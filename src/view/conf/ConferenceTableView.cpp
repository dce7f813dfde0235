/*
 * Seats conference members around the table and owns the ten seat records. initialize fills the
 * picture registry and turns the markers and cups placed in the symbol into seats; addItem then
 * gives a member a seat and a figure, and the figure fetches its pictures back through picture.
 * removeItem frees the seat at once but keeps the figure in _leavingPeople until its walk out ends
 * in figureLeft. stop finishes all movement and leaves the table in use, while clear takes figures
 * and cups away.
 */
#include "view/conf/ConferenceTableView.h"

#include "assets/symbols/ConferenceTableSymbols.h"
#include "data/PeopleData.h"
#include "platform/anim/Delay.h"
#include "platform/anim/Tween.h"
#include "view/conf/ConferencePersonNumView.h"
#include "view/conf/ConferencePersonView.h"
#include "view/widget/SymbolView.h"

#include <array>

namespace {
// Holds references, so the PeopleData strings have to outlive the table.
struct SeatEntry {
    const QString &side;
    const QString &direction;
};

// Seat 0 is the moderators'; 1 to 9 carry the cups of the same number.
const std::array<SeatEntry, 10> &seatTable()
{
    static const std::array<SeatEntry, 10> seats{{
        {PeopleData::SIDE_BACK, PeopleData::DIR_MID},
        {PeopleData::SIDE_BACK, PeopleData::DIR_LEFT},
        {PeopleData::SIDE_FRONT, PeopleData::DIR_RIGHT},
        {PeopleData::SIDE_FRONT, PeopleData::DIR_LEFT},
        {PeopleData::SIDE_BACK, PeopleData::DIR_RIGHT},
        {PeopleData::SIDE_FRONT, PeopleData::DIR_RIGHT},
        {PeopleData::SIDE_BACK, PeopleData::DIR_LEFT},
        {PeopleData::SIDE_FRONT, PeopleData::DIR_LEFT},
        {PeopleData::SIDE_BACK, PeopleData::DIR_RIGHT},
        {PeopleData::SIDE_FRONT, PeopleData::DIR_MID},
    }};
    return seats;
}
} // namespace

ConferenceTableView::ConferenceTableView(DisplayNode *parent) : DisplayNode({}, parent) {}

ConferenceTableView::~ConferenceTableView()
{
    // The seats are plain records owned by this view; figures only borrow a pointer to theirs.
    qDeleteAll(_seats);
}

ConferenceTableView *ConferenceTableView::create()
{
    return SymbolView::create<ConferenceTableView>(SYMBOL);
}

ConferenceTableView *ConferenceTableView::adopt(DisplayNode *placed)
{
    return SymbolView::adopt<ConferenceTableView>(placed);
}

// Before initialize there are no seats yet: the function is kept and buildSeats hands it to the
// cups.
void ConferenceTableView::setRandomSource(RandomFn random)
{
    _random = std::move(random);
    for (PeopleData *seat : std::as_const(_seats))
        if (seat->mcPersonLabel)
            seat->mcPersonLabel->setRandomSource(_random);
}

void ConferenceTableView::initialize(const std::shared_ptr<ConferenceData> &data, LabelFn labelFunction)
{
    _data = data;
    _labelFunction = std::move(labelFunction);
    buildRegistry();
    buildSeats();
}

// There is no BACK_MID key for PAR and LIS, so picture returns a null image for it and the figure
// falls back to its FRONT_MID picture.
void ConferenceTableView::buildRegistry()
{
    // Left front figures mirror the right front picture, right back ones the left back picture.
    static const std::pair<const char *, const char *> keys[] = {
        {"PERSON_MOD_FRONT_MID", "PERSON_MOD_FRONT_MID"},
        {"PERSON_MOD_FRONT_RIGHT", "PERSON_MOD_FRONT_RIGHT"},
        {"PERSON_MOD_FRONT_LEFT", "PERSON_MOD_FRONT_RIGHT"},
        {"PERSON_MOD_BACK_MID", "PERSON_MOD_BACK_MID"},
        {"PERSON_MOD_BACK_LEFT", "PERSON_MOD_BACK_LEFT"},
        {"PERSON_MOD_BACK_RIGHT", "PERSON_MOD_BACK_LEFT"},
        {"PERSON_PAR_FRONT_MID", "PERSON_PAR_FRONT_MID"},
        {"PERSON_PAR_FRONT_RIGHT", "PERSON_PAR_FRONT_RIGHT"},
        {"PERSON_PAR_FRONT_LEFT", "PERSON_PAR_FRONT_RIGHT"},
        {"PERSON_PAR_BACK_LEFT", "PERSON_PAR_BACK_LEFT"},
        {"PERSON_PAR_BACK_RIGHT", "PERSON_PAR_BACK_LEFT"},
        {"PERSON_LIS_FRONT_MID", "PERSON_LIS_FRONT_MID"},
        {"PERSON_LIS_FRONT_RIGHT", "PERSON_LIS_FRONT_RIGHT"},
        {"PERSON_LIS_FRONT_LEFT", "PERSON_LIS_FRONT_RIGHT"},
        {"PERSON_LIS_BACK_LEFT", "PERSON_LIS_BACK_LEFT"},
        {"PERSON_LIS_BACK_RIGHT", "PERSON_LIS_BACK_LEFT"},
    };
    _registry.clear();
    for (const auto &[key, picture] : keys)
        _registry.insert(QString::fromLatin1(key),
                         ConferenceTableSymbols::bitmap(QString::fromLatin1(picture)));
}

void ConferenceTableView::buildSeats()
{
    qDeleteAll(_seats);
    _seats.clear();
    for (int i = 0; i < int(seatTable().size()); ++i) {
        QPointF point;
        // A marker serves only to give its seat's position and is then deleted, so the positions
        // can be read from the symbol just once.
        if (DisplayNode *marker = part(QStringLiteral("mc%1").arg(i))) {
            marker->setVisible(false);
            point = marker->pos();
            removeChild(marker);
            delete marker;
        }
        ConferencePersonNumView *cup = nullptr;
        if (i > 0) {
            cup = ConferencePersonNumView::adopt(part(QStringLiteral("mcCup%1").arg(i)));
            if (cup && _random)
                cup->setRandomSource(_random);
        }
        _seats.append(new PeopleData(point, seatTable()[i].side, seatTable()[i].direction, cup));
    }
}

QImage ConferenceTableView::picture(const QString &key) const
{
    return _registry.value(key);
}

void ConferenceTableView::addItem(const ConferenceGroupItemDataPtr &member)
{
    // Without the full set of seats, as before initialize, the member gets no figure.
    if (!member || _seats.size() < int(seatTable().size()))
        return;
    PeopleData *seat = nullptr;
    if (member->type == ConferenceGroupItemData::TYPE_MODERATOR) {
        // Moderators share the head of the table.
        seat = _seats[0];
    } else {
        // The lowest free seat wins: with 1 and 3 taken, the next member gets 2. With all nine
        // taken the member gets no figure.
        for (int i = 1; i < _seats.size() && !seat; ++i)
            if (!_seats[i]->occupied)
                seat = _seats[i];
    }
    if (!seat)
        return;
    seat->occupied = true;

    ConferencePersonView *person = ConferencePersonView::create();
    if (!person)
        person = new ConferencePersonView;
    // Figures on the back side go beneath everything else on the table, those on the front side on
    // top.
    if (seat->side == PeopleData::SIDE_BACK)
        addChildAt(person, 0);
    else
        addChild(person);
    person->initialize(
        seat, member, [this](const QString &key) { return picture(key); },
        [this](ConferencePersonView *pressed) {
            if (_labelFunction)
                _labelFunction(pressed->data());
        });
    _people.append(person);
}

void ConferenceTableView::removeItem(const ConferenceGroupItemDataPtr &member)
{
    ConferencePersonView *person = nullptr;
    // Members match by pointer, so the caller has to pass the same object it added.
    for (ConferencePersonView *p : std::as_const(_people))
        if (p->data() == member) {
            person = p;
            break;
        }
    if (!person)
        return;
    // The seat can be taken again while the old figure is still walking out. For seat 0 the flag
    // decides nothing, because moderators get that seat whether it is occupied or not.
    if (person->pData())
        person->pData()->occupied = false;
    _people.removeOne(person);
    // The figure must be listed before outro: one already at its start point has no hops, so
    // figureLeft runs inside that call and has to find it here.
    _leavingPeople.append(person);
    person->outro([this](ConferencePersonView *p) { figureLeft(p); });
}

void ConferenceTableView::figureLeft(ConferencePersonView *person)
{
    _leavingPeople.removeOne(person);
    removeChild(person);
    person->clear();
    // The walk's last hop is still finishing on the call stack.
    person->deleteLater();
}

void ConferenceTableView::stop()
{
    // figureLeft removes entries from _leavingPeople, hence the copy. It also drops the figure's
    // pending callback, so the figure is not handed over twice.
    for (ConferencePersonView *person : QList<ConferencePersonView *>(_leavingPeople))
        figureLeft(person);
    for (ConferencePersonView *person : std::as_const(_people))
        person->settle();
    for (PeopleData *seat : std::as_const(_seats))
        if (ConferencePersonNumView *cup = seat->mcPersonLabel)
            cup->stop();
    Delay::cancelOf(this);
}

void ConferenceTableView::clear()
{
    const QList<ConferencePersonView *> figures = _people + _leavingPeople;
    _people.clear();
    _leavingPeople.clear();
    for (ConferencePersonView *person : figures) {
        person->clear();
        removeChild(person);
        person->deleteLater();
    }
    for (PeopleData *seat : std::as_const(_seats)) {
        seat->occupied = false;
        if (ConferencePersonNumView *cup = seat->mcPersonLabel) {
            cup->clear();
            removeChild(cup);
            cup->deleteLater();
        }
        // The seat record lives on until the seats are rebuilt or the table is destroyed, so it
        // must not keep a pointer to a cup about to be deleted.
        seat->mcPersonLabel = nullptr;
    }
    Tween::killTree(this);
    Delay::cancelOf(this);
    _labelFunction = {};
}
