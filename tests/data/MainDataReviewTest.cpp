#include "data/MainData.h"
#include "util/QtPrint.h"

#include <gtest/gtest.h>

namespace {

class MainDataReviewTest : public ::testing::Test {
protected:
    void SetUp() override { MainData::reset(); }
    void TearDown() override { MainData::reset(); }
};

// Only the password of a login is masked: the rest of the line is logged as sent, and other messages are
// logged unchanged even when a field of theirs holds the letters of a login tag.
TEST_F(MainDataReviewTest, MaskTouchesOnlyThePasswordOfALogin)
{
    const QString sending = QStringLiteral(">>>>>>>> SENDING: ");
    const QString received = QStringLiteral("<<<<<< RECIEVING: ");
    const QString mask = MainData::LOG_PASSWORD_MASK;
    const QString date = QStringLiteral("Sat Dec 26 00:15:48 GMT+0000 2026");
    struct Case {
        QString line, logged;
    } cases[] = {
        // A repeated first login without the "LOGGEDIN" marker keeps its system text and date.
        {sending + "LOGI1|5551234|s3cret|1.0  Linux|" + date + "|",
         sending + "LOGI1|5551234|" + mask + "|1.0  Linux|" + date + "|"},
        {"LOGI1|5551234|s3cret|1.0  Linux|" + date + "|",
         "LOGI1|5551234|" + mask + "|1.0  Linux|" + date + "|"},
        // The first login still masks exactly its third field.
        {sending + "LOGI1|5551234|s3cret|1.0  Linux|" + date + "|LOGGEDIN|",
         sending + "LOGI1|5551234|" + mask + "|1.0  Linux|" + date + "|LOGGEDIN|"},
        // Not logins: the tag's letters inside a later field.
        {received + "SEND|NAK|LOGI1|5551234|ref 0000000000001-x",
         received + "SEND|NAK|LOGI1|5551234|ref 0000000000001-x"},
        {received + "CALLSTART|555|88|s|p|100|Ann LOGI2|d1|x|y",
         received + "CALLSTART|555|88|s|p|100|Ann LOGI2|d1|x|y"},
        {sending + "send1|1|2|3|CTI|0|MEETME^LOGI1|x|y|", sending + "send1|1|2|3|CTI|0|MEETME^LOGI1|x|y|"},
    };
    for (const auto &c : cases) {
        MainData::addLog(c.line);
        EXPECT_EQ(MainData::LOG.last(), c.logged) << c.line.toStdString();
    }
}

} // namespace
