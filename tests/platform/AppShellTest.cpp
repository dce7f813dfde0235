// AppShell: what counts as deactivation on a desktop host, the browser's schemes, storage paths.
#include "platform/shell/AppShell.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QWindow>

TEST(AppShell, HiddenOrMinimisedDeactivatesFocusLossDoesNot)
{
    AppShell shell;
    // Both spies are attached before the window is watched, so a signal sent by watchWindow itself
    // would be counted too.
    QSignalSpy on(&shell, &AppShell::activated);
    QSignalSpy off(&shell, &AppShell::deactivated);
    QWindow w;
    shell.watchWindow(&w);
    EXPECT_TRUE(shell.isActive()) << "a window not shown yet is starting, not hidden";
    EXPECT_EQ(off.size(), 0);

    w.show();
    // The wait runs the event loop, so that window events reach the shell before its state is
    // read.
    QTest::qWait(20);
    EXPECT_TRUE(shell.isActive());

    QWindow other;
    other.show();
    other.requestActivate(); // the focus moves to another window
    QTest::qWait(20);
    EXPECT_TRUE(shell.isActive());
    EXPECT_EQ(off.size(), 0);

    w.hide();
    QTest::qWait(20);
    EXPECT_FALSE(shell.isActive());
    EXPECT_EQ(off.size(), 1);

    w.show();
    QTest::qWait(20);
    EXPECT_TRUE(shell.isActive());
    // One, not two: the first show() found the shell already active, so just the return from
    // hiding is a change.
    EXPECT_EQ(on.size(), 1);

    w.setVisibility(QWindow::Minimized);
    QTest::qWait(20);
    // The second deactivation, after the one from hide().
    if (w.visibility() == QWindow::Minimized) // the offscreen platform may refuse to minimise
        EXPECT_EQ(off.size(), 2);
}

TEST(AppShell, BrowserStorageAndScreens)
{
    for (const char *ok : {"http://a.example/x", "https://a.example/", "mailto:someone@example.com"})
        EXPECT_TRUE(AppShell::isBrowsable(QUrl(QString::fromLatin1(ok)))) << ok;
    // The empty address and the relative path have no scheme at all, and are refused like the
    // schemes outside the accepted ones.
    for (const char *bad :
         {"file:///etc/passwd", "javascript:alert(1)", "smb://host/share", "", "relative/path"})
        EXPECT_FALSE(AppShell::isBrowsable(QUrl(QString::fromLatin1(bad)))) << bad;

    AppShell shell;
    // Paths are built under this folder, with the subfolders of the relative name kept.
    shell.setStorageFolder(QStringLiteral("/tmp/zdrvx-store"));
    EXPECT_EQ(shell.storagePath(QStringLiteral("audio/wc/1.mp3")),
              QStringLiteral("/tmp/zdrvx-store/audio/wc/1.mp3"));
    EXPECT_FALSE(shell.mainScreenArea().isEmpty());
    EXPECT_FALSE(shell.osName().isEmpty());
    EXPECT_EQ(shell.lineEnding(), QStringLiteral("\n"));
}
