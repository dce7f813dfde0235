#pragma once
// Call-control commands for the controller to pass to the server link. The origin must be given.

#include "event/BasicEvent.h"

class CTIEvent : public BasicEvent {
public:
    static inline const QString ACTION = QStringLiteral("CTIEvent.onAction");
    static inline const QString BEAT = QStringLiteral("CTIEvent.onBeat");
    static inline const QString CONF_ACTION = QStringLiteral("CTIEvent.onConfAction");
    static inline const QString MAKE_A_CALL = QStringLiteral("CTIEvent.onMakeACall");

    explicit CTIEvent(const QString &type, QObject *origin, const QVariantMap &details = {})
        : BasicEvent(type, origin, details)
    {
    }

    // Every type text of this kind, in declaration order.
    static const QStringList &types();
};
