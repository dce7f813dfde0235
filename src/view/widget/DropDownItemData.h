#pragma once
// One choice of a drop-down selector: the text shown and the owner's key (an account id, a number, a
// filter key). A selector keeps its owner's list itself, so rows added later reach the owner's list too.

#include <QList>
#include <QString>

#include <memory>

struct DropDownItemData {
    QString label;
    QString alias;

    bool operator==(const DropDownItemData &) const = default;
};

using DropDownItemList = std::shared_ptr<QList<DropDownItemData>>;
