#pragma once
// The surface's chrome for pictures of the content frame: the stage's dark ground, a plain band in the
// header's place, and the holder below it that the frame goes into.

#include "assets/Style.h"
#include "platform/display/DisplayNode.h"
#include "platform/display/Stage.h"

inline DisplayNode *holderBelowHeaderBand(Stage &stage, qreal width, qreal header)
{
    stage.setBackground(QColor::fromRgb(Style::Slate900));
    auto *band = new DisplayNode(QStringLiteral("header"), stage.root());
    band->graphics().beginFill(Style::Slate800);
    band->graphics().drawRect(0, 0, width, header);
    band->graphics().endFill();
    auto *holder = new DisplayNode(QStringLiteral("holder"), stage.root());
    holder->setY(header);
    return holder;
}
