#pragma once
// The main header's library bitmaps: the tiles of its band in the normal and the mini layout.

#include <QImage>
#include <QString>

namespace HeaderSymbols {
inline const QString HEADER_BG = QStringLiteral("HEADER_BG");
inline const QString HEADER_BG_MINI = QStringLiteral("HEADER_BG_MINI");
// A new copy of the named bitmap; null for an unknown name.
QImage bitmap(const QString &name);
} // namespace HeaderSymbols
