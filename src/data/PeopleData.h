#pragma once
// One seat at the conference table: where it is, which side and direction it faces, whether it is taken,
// and its numbered cup (seat 0 has none).

#include <QPointF>
#include <QPointer>
#include <QString>

class ConferencePersonNumView;

class PeopleData {
public:
    static inline const QString SIDE_FRONT = QStringLiteral("front");
    static inline const QString SIDE_BACK = QStringLiteral("back");
    static inline const QString DIR_LEFT = QStringLiteral("left");
    static inline const QString DIR_MID = QStringLiteral("mid");
    static inline const QString DIR_RIGHT = QStringLiteral("right");

    // Initialises the cup, when there is one, with the side and the direction.
    PeopleData(const QPointF &seatPoint, const QString &side, const QString &direction,
               ConferencePersonNumView *cup);

    // The cup shows the member's number, or goes away.
    void populate(int ID);
    void unpopulate();

    QPointF seatPoint;
    QString side;
    QString direction;
    bool occupied = false;
    QPointer<ConferencePersonNumView> mcPersonLabel;
};
