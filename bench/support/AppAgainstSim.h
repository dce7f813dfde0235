#pragma once
// What a bench of the application as main() builds it needs before it makes the application: the ctisim
// binary running, a data folder with a settings file of one selected account (Office, 1001), and what
// main() sets up once the configuration is read.

#include <QByteArray>
#include <QString>

class CtisimProcess;
class QTemporaryDir;

namespace bench {
// Starts SIM with SCENARIO, writes the settings file into DATA, makes the simulator's configuration the
// current one and sets the application's name, the blend configuration and the storage folder (DATA).
// False with ERROR saying which step failed.
bool prepareAppAgainstSim(const QTemporaryDir &data, CtisimProcess &sim, const QByteArray &scenario,
                          QString *error);
} // namespace bench
