#pragma once
// The platform adapter's interface: the one object through which the core touches the device.

#include "platform/media/CameraInfo.h"

#include <QByteArray>

#include <functional>
#include <memory>
#include <optional>

class IMsgWindow;
class MessageData;
class QObject;
class SaveData;
class Stage;

class IStageController {
public:
    virtual ~IStageController() = default;

    // The adapters are complete after construction; this does nothing.
    virtual void initialize() = 0;
    // Keeps the one close hook; a later call replaces it.
    virtual void addTryClose(std::function<void()> hook) = 0;
    // Ends the application.
    virtual void exit() = 0;
    // Mobile: saves the settings and runs the close hook. Desktop: nothing.
    virtual void saveClose() = 0;
    // The front-facing camera, else the default one, else none.
    virtual std::optional<CameraInfo> getCamera() const = 0;
    // A new, not yet initialised window for the message; none on the desktop adapter.
    virtual std::shared_ptr<IMsgWindow> generateMsgWindow(const std::shared_ptr<MessageData> &message) = 0;
    // The bytes of the application's packaged code, for the build-date reader.
    virtual const QByteArray &loaderInfo() const = 0;
    // The root display surface (the core only hands it on).
    virtual Stage *stage() const = 0;
    // The settings store, loaded from the settings file at construction.
    virtual SaveData *saveData() const = 0;
};
