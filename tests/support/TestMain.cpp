// Test main: every test runs headless with a QApplication (offscreen unless told otherwise).
#include "util/SmartURLLoader.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace {
QtMessageHandler g_previousHandler = nullptr;

// A critical message (a tween of a property that does not exist ...) is a fault of the test that made it.
void failOnCritical(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtCriticalMsg && ::testing::UnitTest::GetInstance()->current_test_info())
        ADD_FAILURE() << "critical message: " << message.toStdString();
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", "/tmp");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    g_previousHandler = qInstallMessageHandler(failOnCritical);
    const int result = RUN_ALL_TESTS();
    SmartURLLoader::endNetwork();
    return result;
}
