#pragma once
// The touch scroller's motion: the rubber band, how the release speed is sampled and limited, the
// inertial throw and the settle-back animations.

#include "assets/Style.h"

#include <QEasingCurve>

struct TouchScrollStyle {
    qreal rubberBand = 0.5;  // past either end the content follows the finger at this share
    int sampleMs = 50;       // the older pointer sample moves on only after this long
    qreal speedLimit = 3000; // px/s either way
    qreal resistance = 300;  // px/s of throw speed lost per second
    int throwMinMs = 250;
    int throwMaxMs = 10000;
    int throwOvershootMs = 1000; // longest run past an end and back
    int settleMs = 1000;         // back from past an end after a release
    int heightChangeMs = 500;    // back to the top when the viewport grows taller than the content
    QEasingCurve ease = QEasingCurve(QEasingCurve::OutQuint); // the strong ease-out
    // The still image covers the window and this many window heights above and below it, so that a
    // tall list is never drawn whole; it is taken again around the window when the window nears its edge.
    qreal stillBandWindows = 0.5;
};

inline const TouchScrollStyle &touchScrollStyle()
{
    static const TouchScrollStyle s;
    return s;
}
