/*
 * Passes a seat's calls on to its cup and skips them when there is none or, since the pointer is a
 * QPointer, when the view has been destroyed.
 */
#include "data/PeopleData.h"

#include "view/conf/ConferencePersonNumView.h"

PeopleData::PeopleData(const QPointF &seatPoint, const QString &side, const QString &direction,
                       ConferencePersonNumView *cup)
    : seatPoint(seatPoint), side(side), direction(direction), mcPersonLabel(cup)
{
    if (mcPersonLabel)
        mcPersonLabel->initialize(side, direction);
}

void PeopleData::populate(int ID)
{
    if (mcPersonLabel)
        mcPersonLabel->populate(ID);
}

void PeopleData::unpopulate()
{
    if (mcPersonLabel)
        mcPersonLabel->unpopulate();
}
