#pragma once
// The application as main() builds it, in the test's own process, against the simulated server on the
// manual clock: a fresh bus and data, a quiet shell whose storage folder is a temporary one holding a
// settings file with one selected account ("1001") that the server lets in. The test makes the
// application (app) when it is ready to; the fixture tears it and the singletons down after.
// A test using it builds src/ZDRVXMobile.cpp into its executable (tests/CMakeLists.txt).

#include "ZDRVXMobile.h"
#include "platform/shell/AppShell.h"
#include "support/CtisimHarness.h"
#include "support/EventLoopWait.h" // waitUntil, for the answers of the simulated server

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class RunningAppFixture : public ::testing::Test {
protected:
    // Neither ends the process nor opens anything.
    class QuietShell : public AppShell {
    public:
        void exit(int) override {}
        bool openUrl(const QUrl &) override { return true; }
    };

    void SetUp() override;
    void TearDown() override;

    QTemporaryDir dir;
    QuietShell shell;
    CtisimHarness sim;
    std::unique_ptr<ZDRVXMobile> app;
};
