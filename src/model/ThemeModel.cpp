/*
 * Fills the ThemeData statics and registers the theme pictures. The overload without arguments
 * reads the built-in resource and passes its bytes to the other, which does the work. Colours are
 * checked one by one, so a faulty field falls back alone. Missing about details come from
 * AppConfig at that moment, so the configuration has to be set first.
 */
#include "model/ThemeModel.h"

#include "data/ThemeData.h"
#include "model/AssetModel.h"
#include "util/AppConfig.h"
#include "util/ParseUtil.h"

#include <QFile>
#include <QRegularExpression>

// Each key is also the file name of its picture, without the .png ending.
const QStringList ThemeModel::PICTURE_KEYS = {
    ThemeData::ASSET_LOGO,     ThemeData::ASSET_LOGO_BIG,  ThemeData::ASSET_LOGO_MINI,
    ThemeData::ASSET_LOGO_OSX, ThemeData::ASSET_LOGO_TINY, ThemeData::ASSET_LOGO_ABR,
    ThemeData::ASSET_LOGO_SYM, ThemeData::ASSET_MAIN_BG,
};

namespace {
// The colours of the built-in theme, for a document that leaves one out or spells it wrongly.
const char *const FALLBACK_TEXT = "e8edf2";
const char *const FALLBACK_HIGHLIGHT = "4fb3e8";
const char *const FALLBACK_LIGHT = "9aa7b4";
const char *const FALLBACK_SUCCESS = "3dbe6b";
const char *const FALLBACK_FAIL = "e5484d";

// Accepts exactly six hex digits after trimming. "#4fb3e8", "fff" and a missing field all yield
// the fallback; the result never carries a '#'.
QString colour(const QVariantMap &theme, const char *field, const char *fallback)
{
    static const QRegularExpression sixHex(QStringLiteral("^[0-9A-Fa-f]{6}$"));
    const QString v = theme.value(QString::fromLatin1(field)).toString().trimmed();
    return sixHex.match(v).hasMatch() ? v : QString::fromLatin1(fallback);
}

QVariantMap builtInAbout()
{
    const AppConfig &config = AppConfig::current();
    return {{QStringLiteral("url"), config.aboutUrl},
            {QStringLiteral("support"), config.aboutSupport},
            {QStringLiteral("email"), config.aboutEmail},
            {QStringLiteral("copyright"), config.aboutCopyright}};
}
} // namespace

ThemeModel &ThemeModel::getInstance()
{
    static ThemeModel model{Token{}};
    return model;
}

void ThemeModel::initialize()
{
    QFile f(THEME_RESOURCE);
    // If the resource cannot be opened, empty bytes are passed on, so the pictures are still
    // registered.
    initialize(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
}

bool ThemeModel::initialize(const QByteArray &themeDocument)
{
    AssetModel &assets = AssetModel::getInstance();
    for (const QString &key : PICTURE_KEYS)
        assets.addThemeAsset(key, QImage(PICTURE_RESOURCE_DIR + key + QStringLiteral(".png")));

    const std::optional<QVariantMap> doc = ParseUtil::parseXMLDocument(themeDocument);
    // An unreadable document becomes an empty map, so the lookups below take their fallbacks and
    // ThemeData is filled anyway.
    const QVariantMap root = doc.value_or(QVariantMap());
    const QVariantMap theme = root.value(QStringLiteral("theme")).toMap();

    const QVariant about = root.value(QStringLiteral("about"));
    // The about entry is taken whole or not at all: one that is missing or not a map is replaced
    // by the configured values, while a partial map is not topped up.
    ThemeData::ABOUT_DATA = about.typeId() == QMetaType::QVariantMap ? about.toMap() : builtInAbout();

    const QString text = colour(theme, "color_text", FALLBACK_TEXT);
    ThemeData::COLOR_TEXT_HEX = QLatin1Char('#') + text;
    // colour() lets through nothing but hex digits, so the conversion needs no check: "e8edf2"
    // becomes 15265266.
    ThemeData::COLOR_TEXT_UINT = text.toUInt(nullptr, 16);
    ThemeData::COLOR_TEXT_HIGHLIGHT_HEX =
        QLatin1Char('#') + colour(theme, "color_text_highlight", FALLBACK_HIGHLIGHT);
    ThemeData::COLOR_TEXT_LIGHT_UINT = colour(theme, "color_text_light", FALLBACK_LIGHT).toUInt(nullptr, 16);
    ThemeData::COLOR_SUCCESS_HEX = QLatin1Char('#') + colour(theme, "color_success", FALLBACK_SUCCESS);
    ThemeData::COLOR_FAIL_HEX = QLatin1Char('#') + colour(theme, "color_fail", FALLBACK_FAIL);
    // The comparison is exact: "True", "1" or a missing field gives false.
    ThemeData::ZDRV_THEME = theme.value(QStringLiteral("zdrv_theme")).toString() == QLatin1String("true");
    return doc.has_value();
}
