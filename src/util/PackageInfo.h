#pragma once
// The build-date reader: finds the build-information record in the application's packaged code and
// turns its compile time stamp into the text shown as the build date.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

class PackageInfo {
public:
    static constexpr const char *NO_BUILD_DATE = "N/A for Web Version";
    static constexpr int RECORD_BUILD_INFO = 41;
    static constexpr int BUILD_INFO_LENGTH = 26;

    // Reads the record at once.
    explicit PackageInfo(const QByteArray &packageBytes);

    void readSerialNumber(const QByteArray &packageBytes);

    // The compile time stamp, when the package carries one.
    const std::optional<QDateTime> &buildTime() const { return _compTime; }
    // The build date as readable local date and time, or NO_BUILD_DATE.
    QString compDate() const;

    // The packaged-code bytes of this build: a minimal package holding one build-information record
    // with this build's compile time.
    static QByteArray thisBuild();
    // The same layout with any time stamp (milliseconds since the Unix epoch); used by tests too.
    static QByteArray makePackage(quint64 timestampMs);

private:
    std::optional<QDateTime> _compTime;
};
