/*
 * Maps a size to one of two Qt resource paths; loading the picture is left to the caller.
 */
#pragma once
// Chooses the splash picture for the surface's orientation.

#include <QSize>
#include <QString>

class SplashScreenImage {
public:
    static inline const QString SPLASH_LANDSCAPE =
        QStringLiteral(":/assets/core/images/Splash_Landscape.png");
    static inline const QString SPLASH_PORTRAIT = QStringLiteral(":/assets/core/images/Splash_Portrait.png");

    static QString imageFor(const QSize &surface)
    {
        // Only a strictly taller surface is portrait; a square, or 1024 by 768, gets landscape.
        return surface.height() > surface.width() ? SPLASH_PORTRAIT : SPLASH_LANDSCAPE;
    }
};
