/*
 * Pins how SmartURLLoader escapes values in form bodies and URL templates, by exact text and by
 * reading the result back with QUrlQuery, and that a loader keeps the context set on it.
 */
#include "util/SmartURLLoader.h"

#include <gtest/gtest.h>

#include <QUrlQuery>

TEST(SmartURLLoaderTest, FormFieldsKeepPlusAndAmpersand)
{
    // A form reader may take a bare + for a space and ends the field at a bare &, so both are
    // escaped. The space goes as %20 because QUrlQuery does not turn + back into one.
    const QByteArray body = SmartURLLoader::formBody({{"dnis", "5550100"}, {"pw", "a+b&c=d e%"}});
    EXPECT_EQ(body, "dnis=5550100&pw=a%2Bb%26c%3Dd%20e%25");
    // A standard form reader gets the values back unchanged.
    QUrlQuery read(QString::fromLatin1(body));
    EXPECT_EQ(read.queryItemValue("pw", QUrl::FullyDecoded), "a+b&c=d e%");
    const auto request = SmartURLLoader::formPost(QUrl("http://h/php/checkpw2.php"), {{"x", "1"}});
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.contentType, "application/x-www-form-urlencoded");
}

TEST(SmartURLLoaderTest, TemplateValuesArePercentEncoded)
{
    // An unescaped # in the password would start the URL's fragment and cut the query short.
    const QString url =
        SmartURLLoader::fillTemplate("https://h/php/mail_frontend.php?action=LIST&dnis=<dnis>&pw=<pw>",
                                     {{"dnis", "555"}, {"pw", "p&w+1=#"}});
    EXPECT_EQ(url, "https://h/php/mail_frontend.php?action=LIST&dnis=555&pw=p%26w%2B1%3D%23");
    EXPECT_EQ(QUrlQuery(QUrl(url)).queryItemValue("pw", QUrl::FullyDecoded), "p&w+1=#");
    EXPECT_EQ(SmartURLLoader::fillTemplate("x?GetFile=<domainid>&ip=<systemip>",
                                           {{"domainid", "a b"}, {"systemip", "10.0.0.1"}}),
              "x?GetFile=a%20b&ip=10.0.0.1");
}

TEST(SmartURLLoaderTest, KeepsItsContext)
{
    SmartURLLoader loader;
    loader.gridAction = "MARK_AS_READ";
    loader.gridItems = {QVariantMap{{"id", 1}}};
    loader.isHistory = true;
    EXPECT_FALSE(loader.isLoading());
    EXPECT_EQ(loader.gridItems.size(), 1);
}
