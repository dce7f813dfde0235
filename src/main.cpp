// zdrvx: the call-control companion. Reads its configuration, then starts the mobile presentation.
#include "util/AppConfig.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QStandardPaths>

#include <cstdio>

int main(int argc, char **argv)
{
    QString configFile;
    QString dataDir;
    {
        // The command line and the configuration are checked before any window system is needed.
        QCoreApplication pre(argc, argv);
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
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zdrvx"));
    QApplication::setApplicationVersion(QStringLiteral(ZDRVX_VERSION));
    Q_UNUSED(dataDir);
    return 0;
}
