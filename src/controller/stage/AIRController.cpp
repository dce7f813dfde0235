/*
 * Ties the application to its platform: it works out the system, watches reachability and answers
 * bus events for saving, sounds and changes of activity. The constructor does the whole set-up in
 * a fixed order, from the global system flags through the monitor and the listeners to the loading
 * of the settings. Sounds fetched for the cache are stored through the same path check as other
 * saved files. The destructor takes the listeners off the bus, while the monitor and the settings
 * file go with their Qt parent.
 */
#include "controller/stage/AIRController.h"

#include "data/MainData.h"
#include "data/SaveData.h"
#include "data/SettingsFile.h"
#include "dispatcher/MainDispatcher.h"
#include "event/MainEvent.h"
#include "util/AppConfig.h"
#include "view/widget/SmartSound.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QRegularExpression>
#include <QSaveFile>

#ifndef ZDRVX_VERSION
// A build that defines no version leaves this empty; it is used only when the shell reports no
// version.
#define ZDRVX_VERSION ""
#endif

namespace {
Q_LOGGING_CATEGORY(lcStorage, "zdrvx.storage")
} // namespace

AIRController::AIRController(Stage *stage, const QByteArray &loaderInfo, AppShell &shell,
                             ReachabilityMonitor::Prober prober, QObject *parent)
    : StageController(stage, loaderInfo, shell, parent)
{
    // This writes global flags that other objects read while they are made, as MainSocket does
    // with MOBILE, so it comes before everything else.
    detectSystem(shell.maker(), shell.osName());
    const QString version = shell.appVersion();
    MainData::APP_VERSION = version.isEmpty() ? QStringLiteral(ZDRVX_VERSION) : version;
    _bolAppActive = true;
    shell.setFrameRate(MainData::FRAME_RATE_ACTIVE);

    _reachability = new ReachabilityMonitor(QUrl(AppConfig::current().probeUrl), this);
    // Prober and callback are both in place before start, so the first probe already uses them and
    // its result is not lost.
    if (prober)
        _reachability->setProber(std::move(prober));
    _reachability->onStatus = [this](bool available) { _onReachability(available); };
    _reachability->start();

    MainDispatcher::addEventListener(MainEvent::SAVE, this, &AIRController::_onSave);
    MainDispatcher::addEventListener(MainEvent::SAVE_FILE, this, &AIRController::_onSaveFile);
    MainDispatcher::addEventListener(MainEvent::GET_SOUND_REQUEST, this, &AIRController::_onGetSoundRequest);
    MainDispatcher::addEventListener(MainEvent::EXPORT_ALL_SETTINGS, this,
                                     &AIRController::_onExportAllSettings);
    MainDispatcher::addEventListener(MainEvent::APP_ACTIVE, this, &AIRController::_onAppActive);
    MainDispatcher::addEventListener(MainEvent::APP_DEACTIVE, this, &AIRController::_onAppDeactive);

    _settingsFile = new SettingsFile(shell.storageFolder(), this);
    _settingsFile->setVisibleArea(shell.mainScreenArea().size());
    _settingsFile->load();
}

// The dispatcher is reached through static calls and does not depend on this object's life. A
// listener left behind would let a later event call a destroyed controller.
AIRController::~AIRController()
{
    MainDispatcher::removeEventListeners(this);
}

// The match is case-sensitive, hence two spellings of android. On mobile OS_DESKTOP keeps its
// former value; on the desktop every name without "Mac" counts as Windows.
void AIRController::detectSystem(const QString &maker, const QString &osName)
{
    if (maker.contains(QLatin1String("iOS")) || maker.contains(QLatin1String("android")) ||
        maker.contains(QLatin1String("Android"))) {
        MainData::MOBILE = true;
        return;
    }
    MainData::MOBILE = false;
    MainData::OS_DESKTOP =
        osName.contains(QLatin1String("Mac")) ? MainData::OS_DESKTOP_MAC : MainData::OS_DESKTOP_WINDOWS;
}

void AIRController::exit()
{
    // The last state reaches the disk before the process ends, whichever way it ends.
    flush();
    // The result of flush is not looked at, so a failed write does not hold up the exit.
    shell().exit();
}

std::optional<CameraInfo> AIRController::getCamera() const
{
    return CameraInfo::frontOrDefault();
}

// This adapter makes no window, so a caller has to expect null.
std::shared_ptr<IMsgWindow> AIRController::generateMsgWindow(const std::shared_ptr<MessageData> &)
{
    return nullptr;
}

// Null covers a call that comes while the constructor has not yet made the settings file.
SaveData *AIRController::saveData() const
{
    return _settingsFile ? _settingsFile->saveData() : nullptr;
}

bool AIRController::saveFile(const QString &path, const QByteArray &bytes)
{
    // Cleaning folds inner ".." parts, so a way out of the folder shows up at the front:
    // "audio/../../x" becomes "../x" and is refused, while "audio/../x" becomes "x" and passes. An
    // empty path or the folder itself is refused as well.
    const QString clean = QDir::cleanPath(path);
    if (clean.isEmpty() || clean == QLatin1String(".") || QDir::isAbsolutePath(clean) ||
        clean == QLatin1String("..") || clean.startsWith(QLatin1String("../"))) {
        qCWarning(lcStorage, "saveFile refused: %s", qPrintable(path));
        return false;
    }
    const QString full = shell().storagePath(clean);
    QDir().mkpath(QFileInfo(full).absolutePath());
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed or
    // short write leaves the old file as it was. A folder that could not be made shows up here as
    // a failed open.
    QSaveFile f(full);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        qCWarning(lcStorage, "saveFile failed: %s", qPrintable(clean));
        return false;
    }
    return true;
}

void AIRController::save()
{
    _settingsFile->saveSoon();
}

bool AIRController::flush()
{
    return _settingsFile->flush();
}

void AIRController::exportSettings()
{
    // When the settings file gives no bytes, no dialog opens.
    if (const std::optional<QByteArray> bytes = _settingsFile->exportSettings())
        shell().saveFileDialog(SETTINGS_FILE, *bytes);
}

bool AIRController::isSafeID(const QString &wcID)
{
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return safe.match(wcID).hasMatch();
}

// "tones/a%20b.mp3" becomes "tonesa20b.mp3". The cut keeps the right end, where the file name and
// extension stand: a name of 55 characters loses its first 15.
QString AIRController::cacheName(const QString &url)
{
    QString name = url;
    name.remove(QLatin1Char('/')).remove(QLatin1Char(':')).remove(QLatin1Char('%'));
    if (name.size() > CACHE_NAME_LENGTH)
        name = name.right(CACHE_NAME_LENGTH);
    return name;
}

QString AIRController::cachePath(const QString &url, const QString &wcID)
{
    // An id takes precedence over the address: 42 gives "audio/wc/42.mp3" whatever the url. An id
    // that fails the check gives an empty path and does not fall back to the address.
    if (!wcID.isEmpty())
        return isSafeID(wcID) ? AUDIO_WC + wcID + QStringLiteral(".mp3") : QString();
    const QString name = cacheName(url);
    // Names of nothing but dots would be the folder itself or its parent; backslashes are
    // separators on some systems.
    if (name.isEmpty() || name.count(QLatin1Char('.')) == name.size() || name.contains(QLatin1Char('\\')))
        return QString();
    return AUDIO_RINGTONES + name;
}

void AIRController::_onSave(const BasicEvent &)
{
    save();
}

void AIRController::_onSaveFile(const BasicEvent &event)
{
    saveFile(event.detail(QStringLiteral("path")).toString(),
             event.detail(QStringLiteral("data")).toByteArray());
}

// There are three ways to a sound: from the cached file, from the address with its bytes stored
// for next time, or from the address without storing when cachePath gives no name. The answer then
// goes out twice, to the complete function and as a bus event, without waiting for a download.
void AIRController::_onGetSoundRequest(const BasicEvent &event)
{
    const QString url = event.detail(QStringLiteral("url")).toString();
    const bool playOnLoad = event.detail(QStringLiteral("playOnLoad")).toBool();
    const QVariant compFlag = event.detail(QStringLiteral("playOnLoadComp"));
    // A missing flag counts as true here, whereas a missing playOnLoad counts as false.
    const bool playOnLoadComp = compFlag.isValid() ? compFlag.toBool() : true;
    const QString wcID = event.detail(QStringLiteral("wcID")).toString();
    const SoundReady complete = event.detail(QStringLiteral("complete")).value<SoundReady>();

    const QString path = cachePath(url, wcID);
    const QString full = path.isEmpty() ? QString() : shell().storagePath(path);
    SmartSoundPtr sound;
    if (!full.isEmpty() && QFileInfo(full).isFile()) {
        sound = std::make_shared<SmartSound>(full, path, playOnLoad, playOnLoadComp);
        sound->start();
    } else {
        sound = std::make_shared<SmartSound>(url, path, playOnLoad, playOnLoadComp);
        if (path.isEmpty()) {
            sound->start();
        } else {
            // The bytes may arrive after the controller is gone; the guarded pointer is then null
            // and they are dropped.
            QPointer<AIRController> self(this);
            sound->start([self](const QString &p, const QByteArray &bytes) {
                if (self)
                    self->saveFile(p, bytes);
            });
        }
    }
    if (complete)
        complete(sound);
    // The event repeats the requested url, so a listener can tell which request it answers.
    MainDispatcher::dispatchEvent(
        MainEvent(MainEvent::GET_SOUND_RESPONSE, this,
                  {{QStringLiteral("sound"), QVariant::fromValue(sound)}, {QStringLiteral("url"), url}}));
}

void AIRController::_onExportAllSettings(const BasicEvent &)
{
    exportSettings();
}

void AIRController::_onAppActive(const BasicEvent &)
{
    _bolAppActive = true;
    shell().setFrameRate(MainData::FRAME_RATE_ACTIVE);
}

void AIRController::_onAppDeactive(const BasicEvent &)
{
    _bolAppActive = false;
    shell().setFrameRate(MainData::FRAME_RATE_DEACTIVE);
}

void AIRController::_onReachability(bool available)
{
    // The flag is set before the event goes out, so a listener that reads it sees the new state.
    // Nothing is compared with the former value: each status the monitor reports leads to an
    // event.
    MainData::INTERNET_ACCESS = available;
    MainDispatcher::dispatchEvent(
        MainEvent(available ? MainEvent::INTERNET_RESTORED : MainEvent::INTERNET_FAILURE, this));
}
