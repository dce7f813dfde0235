#pragma once
// The platform adapter shared by the desktop and the mobile presentation: system detection,
// reachability, the bus handlers, the settings file and store, the sound cache and the exit.

#include "controller/stage/IStageController.h"
#include "controller/stage/StageController.h"
#include "platform/net/ReachabilityMonitor.h"

#include <QString>

class BasicEvent;
class SettingsFile;

class AIRController : public StageController, public IStageController {
    Q_OBJECT
public:
    static inline const QString SETTINGS_FILE = QStringLiteral("settings.xml");
    static inline const QString AUDIO_WC = QStringLiteral("audio/wc/");
    static inline const QString AUDIO_RINGTONES = QStringLiteral("audio/ringtones/");
    static constexpr int CACHE_NAME_LENGTH = 40;
    static inline const QString WINDOWS_7 = QStringLiteral("Windows 7");

    // prober: replaces the HTTP reachability probe (tests).
    AIRController(Stage *stage, const QByteArray &loaderInfo, AppShell &shell,
                  ReachabilityMonitor::Prober prober = {}, QObject *parent = nullptr);
    ~AIRController() override;

    // IStageController
    void initialize() override { StageController::initialize(); }
    void addTryClose(std::function<void()> hook) override { StageController::addTryClose(std::move(hook)); }
    void exit() override;
    void saveClose() override {}
    std::optional<CameraInfo> getCamera() const override;
    std::shared_ptr<IMsgWindow> generateMsgWindow(const std::shared_ptr<MessageData> &message) override;
    const QByteArray &loaderInfo() const override { return StageController::loaderInfo(); }
    Stage *stage() const override { return StageController::stage(); }
    SaveData *saveData() const override;

    bool isAppActive() const { return _bolAppActive; }
    SettingsFile &settingsFile() const { return *_settingsFile; }
    ReachabilityMonitor &reachability() const { return *_reachability; }

    // Writes bytes as the whole file at a path relative to the private storage folder, creating
    // folders; a path that leaves the folder is refused.
    bool saveFile(const QString &path, const QByteArray &bytes);
    // Every SAVE: the settings file is written once the event loop turns, with all changes made until then.
    void save();
    // Writes a save that still waits for its turn and waits until the file is on disk.
    bool flush();
    void exportSettings();

    // The cache file of a sound request, relative to the storage folder; empty when the sound is
    // not to be cached (an id that could name another place, an address with no usable name).
    static QString cachePath(const QString &url, const QString &wcID);
    // The address without "/", ":" and "%", cut to its last 40 characters.
    static QString cacheName(const QString &url);
    static bool isSafeID(const QString &wcID);

    // MOBILE and OS_DESKTOP of MainData from the maker text and the system name.
    static void detectSystem(const QString &maker, const QString &osName);

private:
    void _onSave(const BasicEvent &event);
    void _onSaveFile(const BasicEvent &event);
    void _onGetSoundRequest(const BasicEvent &event);
    void _onExportAllSettings(const BasicEvent &event);
    void _onAppActive(const BasicEvent &event);
    void _onAppDeactive(const BasicEvent &event);
    void _onReachability(bool available);

    ReachabilityMonitor *_reachability = nullptr;
    SettingsFile *_settingsFile = nullptr;
    bool _bolAppActive = true;
};
