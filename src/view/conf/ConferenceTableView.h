#pragma once
// The drawn conference room's table with its ten seats: a figure hops in to its seat for each seated
// member and hops out when the member leaves; seats 1 to 9 carry a numbered, steaming cup.

#include "data/ConferenceGroupItemData.h"
#include "platform/display/DisplayNode.h"

#include <QHash>
#include <QImage>
#include <QList>

#include <functional>
#include <memory>

class ConferenceData;
class ConferencePersonView;
class ConferencePersonNumView;
class PeopleData;

class ConferenceTableView : public DisplayNode {
    Q_OBJECT
public:
    static inline const QString SYMBOL = QStringLiteral("ConferenceTable");
    // The room picture of the panel's scene strip, with the table's place in it.
    static inline const QString ROOM_SYMBOL = QStringLiteral("ConferenceRoom");
    using LabelFn = std::function<void(const ConferenceGroupItemDataPtr &)>;
    using RandomFn = std::function<double()>;

    explicit ConferenceTableView(DisplayNode *parent = nullptr);
    ~ConferenceTableView() override;
    static ConferenceTableView *create();
    static ConferenceTableView *adopt(DisplayNode *placed);

    // labelFunction gets the member of a pressed figure.
    void initialize(const std::shared_ptr<ConferenceData> &data, LabelFn labelFunction);
    void addItem(const ConferenceGroupItemDataPtr &member);
    void removeItem(const ConferenceGroupItemDataPtr &member);
    void clear();
    // Ends every hop (figures stand on their seats, leaving ones are gone), cup drop, fade and steam, and
    // schedules nothing; the seated members stay and the table takes joins and leaves as before.
    void stop();

    // Seated figures in arrival order (a leaving figure is no longer listed).
    const QList<ConferencePersonView *> &people() const { return _people; }
    // Seats 0 to 9.
    const QList<PeopleData *> &seats() const { return _seats; }
    // Picture of a key ("PERSON_MOD_FRONT_MID", ...); null for an unknown key.
    QImage picture(const QString &key) const;
    // The steam's random source (0..1); set before initialize to make the pauses predictable.
    void setRandomSource(RandomFn random);

private:
    void buildRegistry();
    void buildSeats();
    void figureLeft(ConferencePersonView *person);

    QList<PeopleData *> _seats;
    QList<ConferencePersonView *> _leavingPeople;
    QList<ConferencePersonView *> _people;
    QHash<QString, QImage> _registry;
    std::shared_ptr<ConferenceData> _data;
    LabelFn _labelFunction;
    RandomFn _random;
};
