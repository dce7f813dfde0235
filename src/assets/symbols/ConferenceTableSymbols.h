#pragma once
// The conference table's library bitmaps: the figure pictures, each to stand on its bottom centre.

#include <QImage>
#include <QString>
#include <QStringList>

namespace ConferenceTableSymbols {
// PERSON_MOD_FRONT_MID, PERSON_MOD_FRONT_RIGHT, PERSON_MOD_BACK_MID, PERSON_MOD_BACK_LEFT, and for PAR and
// LIS the FRONT_MID, FRONT_RIGHT and BACK_LEFT pictures. FRONT pictures show a figure on the table's near
// side, seen from behind; BACK ones a figure on the far side, facing the viewer. RIGHT and LEFT ones are
// turned towards the left and the right of the picture.
QStringList personBitmaps();
// The named picture (drawn once, then shared); null for an unknown name.
QImage bitmap(const QString &name);
} // namespace ConferenceTableSymbols
