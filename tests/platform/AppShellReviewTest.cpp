// The system name that the shell reports must be one the adapter's detection can decide on.
#include "controller/stage/AIRController.h"
#include "data/MainData.h"
#include "platform/shell/AppShell.h"

#include <gtest/gtest.h>

TEST(AppShellSystemName, MacHostsAreDetectedAsMacintosh)
{
    struct Case {
        const char *type, *version, *pretty, *expectedName, *expectedDesktop;
    };
    const Case cases[] = {
        // Qt's pretty names of macOS say "macOS", which the detection would take for Windows.
        {"macos", "14.4", "macOS Sonoma (14.4)", "Mac OS 14.4", "Macintosh"},
        {"osx", "10.15", "macOS Catalina (10.15)", "Mac OS 10.15", "Macintosh"},
        {"windows", "10", "Windows 10 Version 22H2", "Windows 10 Version 22H2", "Windows"},
        {"debian", "12", "Debian GNU/Linux 12 (bookworm)", "Debian GNU/Linux 12 (bookworm)", "Windows"},
    };
    for (const Case &c : cases) {
        const QString name = AppShell::systemName(QString::fromLatin1(c.type), QString::fromLatin1(c.version),
                                                  QString::fromLatin1(c.pretty));
        EXPECT_EQ(name, QString::fromLatin1(c.expectedName)) << c.type;
        MainData::reset();
        AIRController::detectSystem(QStringLiteral("desktop"), name);
        EXPECT_EQ(MainData::OS_DESKTOP, QString::fromLatin1(c.expectedDesktop)) << c.type;
        EXPECT_FALSE(MainData::MOBILE);
    }
    MainData::reset();
}
