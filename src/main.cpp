// zdrvx: the call-control companion. Reads its configuration, then starts the mobile presentation.
#include "ZDRVXMobile.h"
#include "controller/stage/IStageController.h"
#include "platform/shell/AppShell.h"
#include "util/AppConfig.h"
#include "util/Blender.h"
#include "util/SmartURLLoader.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Index 1 is the end the signal handler writes to, index 0 the end the event loop watches; -1
// means not opened yet.
int signalPipe[2] = {-1, -1};

// Runs in signal context, where Qt calls and memory allocation are not allowed but write() is. One
// byte is enough to make the other end readable and move the work into the event loop.
void onTerminate(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

// SIGTERM and SIGINT end the run the way leaving the application does: settings saved, then exit.
void watchTerminate(ZDRVXMobile &application)
{
    // The pair has to exist before the handlers are installed, because onTerminate writes to it.
    // Without it both signals keep the handling they had.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &application);
    QObject::connect(notifier, &QSocketNotifier::activated, &application, [&application, notifier] {
        char byte = 0;
        [[maybe_unused]] const auto got = ::read(signalPipe[0], &byte, 1);
        // One signal starts the close; with the notifier off, a second one does not start it
        // again.
        notifier->setEnabled(false);
        // With no stage controller there is nothing to save through, so the event loop is ended
        // directly with code 0.
        if (IStageController *adapter = application.stageControl())
            adapter->saveClose();
        else
            QCoreApplication::exit(0);
    });
    struct sigaction action = {};
    action.sa_handler = onTerminate;
    sigemptyset(&action.sa_mask);
    // System calls that a signal interrupts are resumed where the system allows it, instead of
    // failing with EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}
} // namespace

int main(int argc, char **argv)
{
    // Declared outside the block because it must outlive the temporary application object.
    QString dataDir;
    {
        // The command line and the configuration are checked before any window system is needed.
        QCoreApplication pre(argc, argv);
        // The name must be set before AppDataLocation is asked for below, since that path is built
        // from it.
        QCoreApplication::setApplicationName(QStringLiteral("zdrvx"));
        QCoreApplication::setApplicationVersion(QStringLiteral(ZDRVX_VERSION));

        QCommandLineParser parser;
        parser.setApplicationDescription(
            QStringLiteral("Call-control companion for a hosted telephone service."));
        parser.addHelpOption();
        parser.addVersionOption();
        const QCommandLineOption configOption(
            QStringLiteral("config"),
            QStringLiteral("Configuration file (INI) with server, web and key settings."),
            QStringLiteral("FILE"));
        const QCommandLineOption dataDirOption(
            QStringLiteral("data-dir"),
            QStringLiteral("Private storage folder (settings file, sound cache)."), QStringLiteral("DIR"));
        parser.addOption(configOption);
        parser.addOption(dataDirOption);
        // Ends the program itself for --help, --version or an unknown option.
        parser.process(pre);

        QString error;
        const auto config = AppConfig::load(parser.value(configOption), &error);
        if (!config) {
            std::fprintf(stderr, "zdrvx: %s\n", qPrintable(error));
            return 2;
        }
        AppConfig::setCurrent(*config);
        dataDir = parser.isSet(dataDirOption)
                      ? parser.value(dataDirOption)
                      : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    }
    if (!AppShell::makePrivateFolder(dataDir)) {
        std::fprintf(stderr, "zdrvx: the storage folder %s cannot be made\n", qPrintable(dataDir));
        return 2;
    }
    // Qt allows one application object at a time, so this one is made after the block above has
    // destroyed its own.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zdrvx"));
    QApplication::setApplicationVersion(QStringLiteral(ZDRVX_VERSION));
    Blender::reloadConfig();
    AppShell::instance().setStorageFolder(QDir(dataDir).absolutePath());

    int code = 0;
    {
        // The inner block destroys the application before endNetwork() runs, while app still
        // exists.
        ZDRVXMobile application;
        watchTerminate(application);
        code = QApplication::exec();
    }
    SmartURLLoader::endNetwork();
    return code;
}
