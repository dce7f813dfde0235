#pragma once
// Pieces that several drawings share: their text parts, the hang-up receiver and the floating cards' frame.

#include "platform/display/TextNode.h"

#include <QRgb>

class DisplayNode;
class Graphics;
class QFont;
class QString;

namespace SymbolParts {
// A text part named name under parent that lets presses through to what lies below it.
TextNode *label(const QString &name, DisplayNode *parent, const QFont &font, QRgb colour,
                TextNode::AutoSize autoSize = TextNode::AutoSize::None);
// A receiver lying on its side (the hang-up sign), centred at (cx, cy), w wide, filled in the colour.
void hangupHandset(Graphics &g, qreal cx, qreal cy, qreal w, QRgb colour);
// "mcBG" of a floating card: the body of width by height with its one-pixel frame and the cards' shadow.
DisplayNode *cardFrame(qreal width, qreal height, qreal radius, QRgb frame, QRgb fill);
} // namespace SymbolParts
