// AppConfig: web addresses that are refused, and the optional about keys.
#include "util/AppConfig.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace {

class AppConfigTest : public ::testing::Test {
protected:
    void SetUp() override { fresh(); }
    // A new file with a fresh, valid configuration (a new name each time, so no cached copy is read).
    void fresh()
    {
        ASSERT_TRUE(dir.isValid());
        ++n;
        ASSERT_TRUE(
            AppConfig::generate(QStringLiteral("127.0.0.1"), 7399, QStringLiteral("http://127.0.0.1:8081"))
                .save(file()));
    }
    QString file() const { return dir.filePath(QStringLiteral("zdrvx-%1.ini").arg(n)); }
    // Replaces one line of the file by hand: a QSettings rewrite would re-encode the generated keys, some of
    // whose random characters it does not read back the same.
    void set(const QString &key, const QString &value)
    {
        const QString section = key.section(QLatin1Char('/'), 0, 0);
        const QString name = key.section(QLatin1Char('/'), 1);
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
        QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        f.close();
        QString current;
        bool done = false;
        for (QString &line : lines) {
            if (line.startsWith(QLatin1Char('[')))
                current = line.mid(1, line.indexOf(QLatin1Char(']')) - 1);
            else if (current == section && line.section(QLatin1Char('='), 0, 0).trimmed() == name) {
                line = name + QStringLiteral("=\"") + value + QLatin1Char('"');
                done = true;
            }
        }
        if (!done) {
            const QString line = name + QStringLiteral("=\"") + value + QLatin1Char('"');
            const qsizetype at = lines.indexOf(QLatin1Char('[') + section + QLatin1Char(']'));
            if (at >= 0)
                lines.insert(at + 1, line);
            else
                lines << QLatin1Char('[') + section + QLatin1Char(']') << line;
        }
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
        f.write(lines.join(QLatin1Char('\n')).toUtf8());
    }
    std::optional<AppConfig> load() { return AppConfig::load(file(), &error); }

    QTemporaryDir dir;
    int n = 0;
    QString error;
};

} // namespace

TEST_F(AppConfigTest, WebAddressesMustBeAbsoluteHttpWithAHost)
{
    const char *const keys[] = {"web/base", "web/logUrl", "web/callerAudioUrl", "web/probeUrl"};
    const char *const bad[] = {
        "ftp://127.0.0.1/php/", "127.0.0.1:8081/php/", "/php/",        "php/",
        "http:///php/",         "file:///etc/passwd",  "http//x/php/", "javascript:alert(1)",
        "http://exa mple/php/", "mailto:a@b.example",  "http:",        "https://",
    };
    for (const char *key : keys) {
        for (const char *value : bad) {
            SCOPED_TRACE(std::string(key) + " = " + value);
            fresh();
            set(QLatin1String(key), QLatin1String(value));
            EXPECT_FALSE(load());
            EXPECT_TRUE(error.startsWith(QStringLiteral("configuration key %1 ").arg(QLatin1String(key))))
                << error.toStdString();
            EXPECT_FALSE(error.contains(QLatin1Char('\n')));
        }
    }
    const char *const good[] = {"HTTPS://cti.example/php/", "http://[::1]:8081/php/",
                                "http://localhost/php/"};
    for (const char *value : good) {
        SCOPED_TRACE(value);
        fresh();
        set(QStringLiteral("web/base"), QLatin1String(value));
        const auto c = load();
        ASSERT_TRUE(c) << error.toStdString();
        EXPECT_EQ(c->webBase, QLatin1String(value));
    }
    // The caller-audio template is an address once its placeholders are filled in.
    fresh();
    set(QStringLiteral("web/callerAudioUrl"),
        QStringLiteral("https://audio.example/rec?f=<domainid>&ip=<systemip>"));
    ASSERT_TRUE(load()) << error.toStdString();
    set(QStringLiteral("web/callerAudioUrl"), QStringLiteral("<systemip>/rec?f=<domainid>"));
    EXPECT_FALSE(load());
    EXPECT_TRUE(error.startsWith(QStringLiteral("configuration key web/callerAudioUrl ")));
}

TEST_F(AppConfigTest, AboutKeysAreOptional)
{
    auto c = load();
    ASSERT_TRUE(c) << error.toStdString();
    EXPECT_TRUE(c->aboutUrl.isEmpty());
    EXPECT_TRUE(c->aboutSupport.isEmpty());
    EXPECT_TRUE(c->aboutEmail.isEmpty());
    EXPECT_TRUE(c->aboutCopyright.isEmpty());

    // Written and read back, with a comma, quotes, a backslash and letters beyond ASCII in the rights line.
    c->aboutUrl = QStringLiteral("https://maker.example/");
    c->aboutSupport = QStringLiteral("+1 555 0100");
    c->aboutEmail = QStringLiteral("help@maker.example");
    c->aboutCopyright = QString::fromUtf8(
        "\u00a9 2026 Mak\u00e9r, Inc. \"Calls\" \\ all rights reserved \u2014 \u6771\u4eac");
    ASSERT_TRUE(c->save(file()));
    const auto back = load();
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_EQ(back->aboutUrl, c->aboutUrl);
    EXPECT_EQ(back->aboutSupport, c->aboutSupport);
    EXPECT_EQ(back->aboutEmail, c->aboutEmail);
    EXPECT_EQ(back->aboutCopyright, c->aboutCopyright);

    // Only some of them: the others are empty.
    fresh();
    set(QStringLiteral("about/email"), QStringLiteral("help@maker.example"));
    const auto some = load();
    ASSERT_TRUE(some) << error.toStdString();
    EXPECT_EQ(some->aboutEmail, QStringLiteral("help@maker.example"));
    EXPECT_TRUE(some->aboutUrl.isEmpty());
}

TEST_F(AppConfigTest, KeysThatStartWithAnAtSignReadBackUnchanged)
{
    // QSettings reads a leading "@" as the mark of a typed value; a generated key can start with one.
    for (const QString &lead : {QStringLiteral("@"), QStringLiteral("@@"), QStringLiteral("@Variant(")}) {
        SCOPED_TRACE(lead.toStdString());
        fresh();
        auto c = AppConfig::generate(QStringLiteral("127.0.0.1"), 7399, QStringLiteral("http://127.0.0.1:8081"));
        c.cipherKey = (lead + c.cipherKey).left(c.cipherKey.size());
        c.xorKey = (lead + c.xorKey).left(c.xorKey.size());
        ASSERT_TRUE(c.save(file()));
        const auto back = load();
        ASSERT_TRUE(back) << error.toStdString();
        EXPECT_EQ(back->cipherKey, c.cipherKey);
        EXPECT_EQ(back->xorKey, c.xorKey);
    }
}
