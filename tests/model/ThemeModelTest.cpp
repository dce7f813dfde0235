// ThemeModel: the built-in theme document and pictures, and documents that leave things out.
#include "model/ThemeModel.h"
#include "data/ThemeData.h"
#include "model/AssetModel.h"
#include "util/AppConfig.h"

#include <gtest/gtest.h>

TEST(ThemeModel, BuiltInThemeFillsEverything)
{
    // Empties the picture store, so that each picture found below was put there by this
    // initialize() and not by an earlier test.
    AssetModel::getInstance().reset();
    ThemeModel::getInstance().initialize();
    for (const QString &key : ThemeModel::PICTURE_KEYS) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_FALSE(AssetModel::getInstance().getTheme(key).isNull());
    }
    EXPECT_EQ(ThemeModel::PICTURE_KEYS.first(), QStringLiteral("logo"));
    EXPECT_EQ(ThemeModel::PICTURE_KEYS.last(), QStringLiteral("mainbg"));
    // One colour is held in two forms, text with a leading # and a plain number, and both must
    // agree: #e8edf2 and 0xe8edf2.
    EXPECT_EQ(ThemeData::COLOR_TEXT_HEX, QStringLiteral("#e8edf2"));
    EXPECT_EQ(ThemeData::COLOR_TEXT_UINT, 0xe8edf2u);
    EXPECT_EQ(ThemeData::COLOR_TEXT_LIGHT_UINT, 0x9aa7b4u);
    EXPECT_EQ(ThemeData::COLOR_SUCCESS_HEX, QStringLiteral("#3dbe6b"));
    EXPECT_EQ(ThemeData::COLOR_FAIL_HEX, QStringLiteral("#e5484d"));
    EXPECT_TRUE(ThemeData::ZDRV_THEME);
    AssetModel::getInstance().reset();
}

// The built-in about record is the configuration's; a theme document's own record wins over it.
TEST(ThemeModel, AboutRecordComesFromTheConfigurationUnlessTheThemeHasOne)
{
    // The configuration is shared by the whole process, so the test works on a copy and puts the
    // saved one back at the end.
    const AppConfig saved = AppConfig::current();
    AppConfig config = saved;
    config.aboutUrl = QStringLiteral("https://maker.example/");
    config.aboutSupport = QStringLiteral("+1 555 0100");
    config.aboutEmail = QStringLiteral("help@maker.example");
    config.aboutCopyright = QStringLiteral("(c) 2026 Maker, Inc.");
    // Must come before initialize(), which takes the about record from the configuration current
    // at that moment.
    AppConfig::setCurrent(config);
    ThemeModel::getInstance().initialize();
    EXPECT_EQ(ThemeData::ABOUT_DATA, (QVariantMap{{"url", "https://maker.example/"},
                                                  {"support", "+1 555 0100"},
                                                  {"email", "help@maker.example"},
                                                  {"copyright", "(c) 2026 Maker, Inc."}}));

    // The configuration still holds the maker's values here, so finding u, s, e and c shows that
    // the document's record won.
    ASSERT_TRUE(ThemeModel::getInstance().initialize(QByteArray(
        "<t><theme color_text='102030'/><about url='u' support='s' email='e' copyright='c'/></t>")));
    EXPECT_EQ(ThemeData::ABOUT_DATA,
              (QVariantMap{{"url", "u"}, {"support", "s"}, {"email", "e"}, {"copyright", "c"}}));

    // Without the configuration's keys every field is there and empty.
    AppConfig::setCurrent(AppConfig{});
    // Loading the built-in theme again also has to drop the record of the previous document, or u,
    // s, e and c would remain.
    ThemeModel::getInstance().initialize();
    EXPECT_EQ(ThemeData::ABOUT_DATA,
              (QVariantMap{{"url", ""}, {"support", ""}, {"email", ""}, {"copyright", ""}}));
    AppConfig::setCurrent(saved);
    // initialize() filled the shared picture store, so it is emptied for the tests that follow.
    AssetModel::getInstance().reset();
}

TEST(ThemeModel, AttributesFlagAndMissingAbout)
{
    // Values may be attributes or child elements. The flag is true just for the exact text "true":
    // "TRUE" and a missing flag both read as false.
    const struct {
        const char *doc;
        bool flag;
    } cases[] = {
        {"<t><theme color_text='102030' color_text_highlight='aabbcc' color_text_light='0000ff' "
         "color_success='00ff00' color_fail='ff0000' zdrv_theme='false'/></t>",
         false},
        {"<t><theme><color_text>102030</color_text><zdrv_theme>TRUE</zdrv_theme></theme></t>", false},
        {"<t><theme><color_text>102030</color_text></theme></t>", false},
        {"<t><theme><color_text>102030</color_text><zdrv_theme>true</zdrv_theme></theme></t>", true},
    };
    // The documents load one after another into the same static ThemeData. The first sets
    // color_fail to ff0000 and the last leaves it out, so the built-in value found after the loop
    // shows that a load starts from the defaults, not from the previous document.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.doc);
        // Plants a stale record with a single key; were it kept, the list of keys below would be
        // just "url".
        ThemeData::ABOUT_DATA = {{"url", "old"}};
        ASSERT_TRUE(ThemeModel::getInstance().initialize(QByteArray(c.doc)));
        EXPECT_EQ(ThemeData::ZDRV_THEME, c.flag);
        EXPECT_EQ(ThemeData::COLOR_TEXT_HEX, QStringLiteral("#102030"));
        EXPECT_EQ(ThemeData::COLOR_TEXT_UINT, 0x102030u);
        const QStringList fields = ThemeData::ABOUT_DATA.keys();
        // A QVariantMap sorts its keys, hence the alphabetical order.
        EXPECT_EQ(fields, (QStringList{"copyright", "email", "support", "url"}))
            << "the built-in about record";
    }
    // A colour the document leaves out keeps the built-in one.
    EXPECT_EQ(ThemeData::COLOR_FAIL_HEX, QStringLiteral("#e5484d"));
    // Text that isn't XML is reported by the return value.
    EXPECT_FALSE(ThemeModel::getInstance().initialize(QByteArray("not xml <")));
    AssetModel::getInstance().reset();
}
