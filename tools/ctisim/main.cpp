// ctisim: the simulated call-control server and web service used by the tests and the demo run.
#include "util/AppConfig.h"

#include <QCoreApplication>
#include <QCommandLineParser>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ctisim"));
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption writeConfig(QStringLiteral("write-config"),
                                         QStringLiteral("Write a configuration with fresh keys and exit."),
                                         QStringLiteral("FILE"));
    parser.addOption(writeConfig);
    parser.process(app);
    if (parser.isSet(writeConfig)) {
        const AppConfig c = AppConfig::generate(QStringLiteral("127.0.0.1"), 7399, QStringLiteral("http://127.0.0.1:8081"));
        return c.save(parser.value(writeConfig)) ? 0 : 1;
    }
    return 0;
}
