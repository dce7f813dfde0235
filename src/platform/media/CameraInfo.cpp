/*
 * Queries Qt Multimedia for video inputs and copies the chosen one into plain values.
 */
#include "platform/media/CameraInfo.h"

#include <QCameraDevice>
#include <QMediaDevices>

#include "platform/media/QtAudioPlayer.h"

namespace {
CameraInfo describe(const QCameraDevice &d)
{
    return CameraInfo{QString::fromUtf8(d.id()), d.description(), d.position() == QCameraDevice::FrontFace};
}
} // namespace

std::optional<CameraInfo> CameraInfo::frontOrDefault()
{
    // Runs before the device query, because Qt Multimedia picks its backend on first use and keeps
    // it for the process.
    QtAudioPlayer::selectBackend();
    for (const QCameraDevice &d : QMediaDevices::videoInputs())
        if (d.position() == QCameraDevice::FrontFace)
            return describe(d);
    const QCameraDevice def = QMediaDevices::defaultVideoInput();
    if (def.isNull())
        return std::nullopt;
    return describe(def);
}
