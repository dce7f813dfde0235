#pragma once
// What every fuzz target shares: an application object and a fixed configuration, so that a saved input
// replays the same way on every machine and in every build.

#include "util/AppConfig.h"
#include "util/Blender.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace fuzz {

// Fixed test keys: they guard nothing, they only make corpus packets and documents reproducible.
inline AppConfig config()
{
    AppConfig c;
    c.host = QStringLiteral("127.0.0.1");
    c.port = 1;
    c.cipherKey = QStringLiteral("fuzzCipherKey0123456789abcdefghijklmnopqrstuvwxyzABCDEFG"); // 56
    c.xorKey =
        QStringLiteral("fuzzXorKey0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ!"); // 73
    c.keyOffsets = {0, 1, 2, 3, 1, 2};
    c.fillerOffsets = {2, 3, 0, 1, 3, 0};
    c.webBase = QStringLiteral("http://127.0.0.1:1/php/");
    c.logUrl = QStringLiteral("http://127.0.0.1:1/log");
    c.callerAudioUrl = QStringLiteral("http://127.0.0.1:1/audio");
    c.probeUrl = QStringLiteral("http://127.0.0.1:1/probe");
    c.lockKey = QStringLiteral("ZnV6ek"); // 6 Base64 characters
    return c;
}

// Qt's messages (the application's notes under its logging categories, Qt's own warnings), kept here rather
// than written to stderr, so that a target can check them and a run's log stays readable. With
// ZDRVX_FUZZ_TRACE set they go to stderr as well.
inline QStringList &messages()
{
    static QStringList kept;
    return kept;
}

inline void initialize()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    AppConfig::setCurrent(config());
    Blender::reloadConfig();
    static const bool trace = qEnvironmentVariableIsSet("ZDRVX_FUZZ_TRACE");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
        if (trace)
            std::fprintf(stderr, "%s\n", qPrintable(text));
        if (messages().size() < 1000)
            messages().append(text);
    });
}

// Runs what an event loop would between two inputs: queued signals, replies that failed at once and the
// objects handed to deleteLater(), which would otherwise pile up across inputs.
inline void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace fuzz
