#pragma once
// A ringtone per caller number as the store keeps it: a record of the texts `number`, `ringtone` and `wcID`.

#include <QString>
#include <QStringList>

class RingtoneLogData {
public:
    RingtoneLogData() = delete;
    static inline const QString NUMBER = QStringLiteral("number");
    static inline const QString RINGTONE = QStringLiteral("ringtone");
    static inline const QString WC_ID = QStringLiteral("wcID");
    static const QStringList FIELDS;
};
