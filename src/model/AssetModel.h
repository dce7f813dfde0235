#pragma once
// The single cache of the pictures and sounds that views ask for by name: theme pictures, list icons
// and sounds by address ("DEFAULT": the built-in ringtone).

#include "view/widget/SmartSound.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>

class BasicEvent;

class AssetModel : public QObject {
    Q_OBJECT
    struct Token {};

public:
    static inline const QString DEFAULT = QStringLiteral("DEFAULT");
    static const QStringList ICON_NAMES;
    static inline const QString ICON_RESOURCE_DIR = QStringLiteral(":/assets/core/icons/");

    explicit AssetModel(Token) {}
    static AssetModel &getInstance();

    // The icons and the default ringtone; again after reset().
    void initialize();

    void addThemeAsset(const QString &key, const QImage &picture);
    // A null image when nothing is registered under the name.
    QImage getTheme(const QString &key) const { return _dictTheme.value(key); }
    QImage getBMD(const QString &name) const { return _dictIcons.value(name); }

    // The sound cached under url, or null after asking the platform adapter for a new one; complete
    // receives the sound in both cases before this returns.
    SmartSoundPtr getSound(const QString &url, bool playOnLoad = false, bool playOnLoadComp = true,
                           const QString &wcID = QString(), SoundReady complete = {});
    bool hasSound(const QString &url) const { return _dictSounds.contains(url); }
    int waitingRequests() const { return _numWaiting; }

    // Empties every table (tests).
    void reset();

private:
    void _onSoundResponse(const BasicEvent &event);
    void _forget(const QString &url, SmartSound *sound);

    QHash<QString, QImage> _dictTheme;
    QHash<QString, QImage> _dictIcons;
    QHash<QString, SmartSoundPtr> _dictSounds;
    int _numWaiting = 0;
};
