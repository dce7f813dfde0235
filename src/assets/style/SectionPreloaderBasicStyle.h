#pragma once
// The plain section spinner: fades in, turns against the clock without end, fades out.

#include "assets/Style.h"

struct SectionPreloaderBasicStyle {
    int fadeMs = 500;
    int turnMs = Style::DurationSpin; // one turn of -360 degrees, linear
    qreal turn = -360;
};

inline const SectionPreloaderBasicStyle &sectionPreloaderBasicStyle()
{
    static const SectionPreloaderBasicStyle s;
    return s;
}
