/*
 * Holds pictures and sounds in tables keyed by name or address and obtains missing sounds through
 * the main dispatcher. getSound() answers from the table or dispatches a request;
 * _onSoundResponse() later stores the usable result. The count of open requests decides when the
 * response listener is attached and removed. initialize() must have run before icons or the
 * default ringtone can be found.
 */
#include "model/AssetModel.h"

#include "dispatcher/MainDispatcher.h"
#include "event/MainEvent.h"
#include "view/widget/MP3Sound.h"

#include <QPointer>

const QStringList AssetModel::ICON_NAMES = {
    QStringLiteral("MB_Icon_VM_New"),   QStringLiteral("MB_Icon_VM_Old"),  QStringLiteral("MB_Icon_VM_Del"),
    QStringLiteral("MB_Icon_Rec_New"),  QStringLiteral("MB_Icon_Rec_Old"), QStringLiteral("MB_Icon_Rec_Del"),
    QStringLiteral("MB_Icon_Fax_New"),  QStringLiteral("MB_Icon_Fax_Old"), QStringLiteral("MB_Icon_Fax_Del"),
    QStringLiteral("MB_Icon_SMS_New"),  QStringLiteral("MB_Icon_SMS_Old"), QStringLiteral("MB_Icon_SMS_Del"),
    QStringLiteral("CH_Icon_Outbound"), QStringLiteral("CH_Icon_Inbound"),
};

AssetModel &AssetModel::getInstance()
{
    // Allocated once and not deleted, so it stays valid while other static objects are destroyed
    // at exit.
    static AssetModel *model = new AssetModel(Token{});
    return *model;
}

void AssetModel::initialize()
{
    _dictIcons.clear();
    for (const QString &name : ICON_NAMES)
        _dictIcons.insert(name, QImage(ICON_RESOURCE_DIR + name + QStringLiteral(".png")));
    // Icons are reloaded on each call, but an existing ringtone stays, so holders keep sharing one
    // object.
    if (!_dictSounds.contains(DEFAULT))
        _dictSounds.insert(DEFAULT, std::make_shared<SmartSound>(QString(), QString(), false, false,
                                                                 MP3Sound::defaultRingtone()));
}

void AssetModel::reset()
{
    // The listener is attached only while requests are open, so the count must be tested before it
    // is cleared.
    if (_numWaiting > 0)
        MainDispatcher::removeEventListener(MainEvent::GET_SOUND_RESPONSE, this,
                                            &AssetModel::_onSoundResponse);
    _numWaiting = 0;
    _dictTheme.clear();
    _dictIcons.clear();
    _dictSounds.clear();
}

void AssetModel::addThemeAsset(const QString &key, const QImage &picture)
{
    _dictTheme.insert(key, picture);
}

SmartSoundPtr AssetModel::getSound(const QString &url, bool playOnLoad, bool playOnLoadComp,
                                   const QString &wcID, SoundReady complete)
{
    if (SmartSoundPtr cached = _dictSounds.value(url)) {
        if (complete)
            complete(cached);
        return cached;
    }
    // Listener and count must be in place before the dispatch, or a response sent from inside it
    // would be missed. Two open requests attach one listener: 0 to 1 attaches, 1 to 2 does not,
    // and the response that brings the count back to 0 removes it.
    if (_numWaiting == 0)
        MainDispatcher::addEventListener(MainEvent::GET_SOUND_RESPONSE, this, &AssetModel::_onSoundResponse);
    ++_numWaiting;
    QVariantMap details;
    details.insert(QStringLiteral("url"), url);
    details.insert(QStringLiteral("playOnLoad"), playOnLoad);
    details.insert(QStringLiteral("playOnLoadComp"), playOnLoadComp);
    details.insert(QStringLiteral("wcID"), wcID);
    if (complete)
        details.insert(QStringLiteral("complete"), QVariant::fromValue(complete));
    MainDispatcher::dispatchEvent(MainEvent(MainEvent::GET_SOUND_REQUEST, this, details));
    return nullptr;
}

void AssetModel::_onSoundResponse(const BasicEvent &event)
{
    if (_numWaiting > 0 && --_numWaiting == 0)
        MainDispatcher::removeEventListener(MainEvent::GET_SOUND_RESPONSE, this,
                                            &AssetModel::_onSoundResponse);
    const QString url = event.detail(QStringLiteral("url")).toString();
    const SmartSoundPtr sound = event.detail(QStringLiteral("sound")).value<SmartSoundPtr>();
    // A sound that could not be loaded is not kept: the next request for its address tries again.
    if (!sound || sound->isFailed() || _dictSounds.contains(url))
        return;
    _dictSounds.insert(url, sound);
    SmartSound *raw = sound.get();
    // A sound can still fail after it was stored. The raw pointer is captured because a shared one
    // would let the sound's own connection keep it alive.
    connect(raw, &SmartSound::failed, this, [this, url, raw] { _forget(url, raw); });
}

void AssetModel::_forget(const QString &url, SmartSound *sound)
{
    // The pointer is compared because the address may by now hold a different sound, which must
    // stay.
    const auto it = _dictSounds.constFind(url);
    if (it != _dictSounds.constEnd() && it->get() == sound)
        _dictSounds.erase(it);
}
