#pragma once
// The call card's body parts that the card logic finds by name, in the card's standard layout.

class DisplayNode;

namespace CallCardSymbols {
// Places into clip (a card of callCardStyle().width by height) the thirteen buttons and the Meet-Me waiting
// overlay mcWait with its mcHangup. The three panels, which lie over the whole card, are made by the card
// when first opened.
void placeCardParts(DisplayNode *clip);
} // namespace CallCardSymbols
