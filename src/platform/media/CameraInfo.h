#pragma once
// The cameras of the device, as far as the platform reports them (none on many desktops).

#include <QString>

#include <optional>

struct CameraInfo {
    QString id;
    QString description;
    bool facesFront = false;

    // The first front-facing camera, else the default camera, else none.
    static std::optional<CameraInfo> frontOrDefault();
};
