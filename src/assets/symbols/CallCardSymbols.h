#pragma once
// The call card's body parts that the card logic finds by name, in the card's standard layout.

class DisplayNode;

namespace CallCardSymbols {
// Places into clip (a card of callCardStyle().width by height) the thirteen buttons, the Meet-Me waiting
// overlay mcWait with its mcHangup, and the three panels mcTransferView, mcReplyView and mcMeetMeView,
// which lie over the whole card.
void placeCardParts(DisplayNode *clip);
} // namespace CallCardSymbols
