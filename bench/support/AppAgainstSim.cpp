/*
 * Prepares the process for running the application against the simulator. The simulator starts
 * first, because its configuration is the one made current later. Process-wide state is set last,
 * so a failed step returns before any of it has changed.
 */
#include "support/AppAgainstSim.h"

#include "data/SettingsFile.h"
#include "platform/shell/AppShell.h"
#include "support/CtisimHarness.h"
#include "util/AppConfig.h"
#include "util/Blender.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace bench {
bool prepareAppAgainstSim(const QTemporaryDir &data, CtisimProcess &sim, const QByteArray &scenario,
                          QString *error)
{
    QString simError;
    if (!data.isValid() || !sim.start(scenario, {}, &simError)) {
        *error = QStringLiteral("ctisim does not start: ") + simError;
        return false;
    }
    QFile settings(QDir(data.path()).filePath(SettingsFile::FILE_NAME));
    if (!settings.open(QIODevice::WriteOnly) ||
        settings.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<data>\n  <accounts>\n"
                       "    <account nickname=\"Office\" username=\"1001\" password=\"bench\" "
                       "ringtone=\"DEFAULT\" isSelected=\"true\"/>\n  </accounts>\n</data>\n") < 0) {
        *error = QStringLiteral("cannot write the settings file");
        return false;
    }
    // Closing flushes the buffered text, so a later reader finds the whole file.
    settings.close();
    AppConfig::setCurrent(sim.config());
    // As main() does, once the configuration is read.
    QApplication::setApplicationName(QStringLiteral("zdrvx"));
    Blender::reloadConfig();
    // Only the path is handed over: DATA must outlive the application's use of it, since
    // QTemporaryDir removes its folder on destruction by default.
    AppShell::instance().setStorageFolder(data.path());
    return true;
}
} // namespace bench
