#pragma once
// The event record of the bus: a type text (the bus routes by it), the sender and a free-form payload.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class BasicEvent {
public:
    static inline const QString DEBUG = QStringLiteral("BasicEvent.onDebug");

    // The two flags are kept for the record's shape; nothing in the bus reads them.
    explicit BasicEvent(const QString &type, QObject *origin = nullptr, const QVariantMap &details = {},
                        bool bubbles = false, bool cancelable = false)
        : _type(type), _origin(origin), _details(details), _bubbles(bubbles), _cancelable(cancelable)
    {
    }
    virtual ~BasicEvent() = default;

    const QString &type() const { return _type; }
    // The sender, or null when none was given (or it has been destroyed since).
    QObject *origin() const { return _origin.data(); }
    const QVariantMap &details() const { return _details; }
    QVariant detail(const QString &name) const { return _details.value(name); }
    bool bubbles() const { return _bubbles; }
    bool cancelable() const { return _cancelable; }

private:
    QString _type;
    QPointer<QObject> _origin;
    QVariantMap _details;
    bool _bubbles;
    bool _cancelable;
};
