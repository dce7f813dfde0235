#pragma once
// The surface a bus event came from: the stage of the first display item (or stage) among its origin and
// the origin's owners, or none.

#include "platform/display/Stage.h"

#include <QGraphicsObject>
#include <QGraphicsScene>

inline Stage *stageOfOrigin(const QObject *origin)
{
    for (const QObject *o = origin; o; o = o->parent()) {
        if (auto *stage = qobject_cast<const Stage *>(o))
            return const_cast<Stage *>(stage);
        if (auto *item = qobject_cast<const QGraphicsObject *>(o))
            return item->scene() ? Stage::of(item->scene()) : nullptr;
    }
    return nullptr;
}
