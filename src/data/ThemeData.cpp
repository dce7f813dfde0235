/*
 * Gives ThemeData's static members their storage and their values before the theme is filled in:
 * empty texts, zero colours, a false flag and an about record whose four keys already exist.
 */
#include "data/ThemeData.h"

QString ThemeData::COLOR_TEXT_HEX;
unsigned ThemeData::COLOR_TEXT_UINT = 0;
QString ThemeData::COLOR_TEXT_HIGHLIGHT_HEX;
unsigned ThemeData::COLOR_TEXT_LIGHT_UINT = 0;
QString ThemeData::COLOR_SUCCESS_HEX;
QString ThemeData::COLOR_FAIL_HEX;
bool ThemeData::ZDRV_THEME = false;
QVariantMap ThemeData::ABOUT_DATA = {{QStringLiteral("url"), QString()},
                                     {QStringLiteral("support"), QString()},
                                     {QStringLiteral("email"), QString()},
                                     {QStringLiteral("copyright"), QString()}};
