#pragma once
// One role group of a conference: its label and its members in joining order.

#include "data/ConferenceGroupItemData.h"

#include <QList>
#include <QString>

#include <memory>

class ConferenceGroupData {
public:
    explicit ConferenceGroupData(const QString &label);

    QString label;
    QList<ConferenceGroupItemDataPtr> items;
};

using ConferenceGroupDataPtr = std::shared_ptr<ConferenceGroupData>;
