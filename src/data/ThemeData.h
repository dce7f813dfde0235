#pragma once
// The theme's colours, flag, about record and picture keys; filled once by the theme model at start-up.

#include <QString>
#include <QVariantMap>

class ThemeData {
public:
    ThemeData() = delete;

    static QString COLOR_TEXT_HEX;
    static unsigned COLOR_TEXT_UINT;
    static QString COLOR_TEXT_HIGHLIGHT_HEX;
    static unsigned COLOR_TEXT_LIGHT_UINT;
    static QString COLOR_SUCCESS_HEX;
    static QString COLOR_FAIL_HEX;
    static bool ZDRV_THEME;
    // url, support, email, copyright.
    static QVariantMap ABOUT_DATA;

    static inline const QString ASSET_MAIN_BG = QStringLiteral("mainbg");
    static inline const QString ASSET_LOGO = QStringLiteral("logo");
    static inline const QString ASSET_LOGO_MINI = QStringLiteral("logo-mini");
    static inline const QString ASSET_LOGO_OSX = QStringLiteral("logo-mini-osx");
    static inline const QString ASSET_LOGO_BIG = QStringLiteral("logo-big");
    static inline const QString ASSET_LOGO_TINY = QStringLiteral("logo-tiny");
    static inline const QString ASSET_LOGO_SYM = QStringLiteral("logo-sym");
    static inline const QString ASSET_LOGO_ABR = QStringLiteral("logo-abr");
};
