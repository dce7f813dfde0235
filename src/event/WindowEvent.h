/*
 * Gives window and tooltip events their type texts and a constructor that hands type, origin and
 * details straight on to BasicEvent, so the class adds names but no state of its own.
 */
#pragma once
// Window and tooltip events of the desktop presentation. The origin must be given.

#include "event/BasicEvent.h"

class WindowEvent : public BasicEvent {
public:
    // The texts are inline statics, so including this header in several source files still yields
    // one object for each. A text added here also needs an entry in types(), whose list is written
    // out by hand.
    static inline const QString MOVE = QStringLiteral("WindowEvent.onMove");
    static inline const QString RESTORE = QStringLiteral("WindowEvent.onRestore");
    static inline const QString MAXIMIZE = QStringLiteral("WindowEvent.onMaximize");
    static inline const QString MINIMIZE = QStringLiteral("WindowEvent.onMinimize");
    static inline const QString ACTIVATE = QStringLiteral("WindowEvent.onActivate");
    static inline const QString CLOSE = QStringLiteral("WindowEvent.onClose");
    static inline const QString HIDE = QStringLiteral("WindowEvent.onHide");
    static inline const QString TOOL_TIP_SHOW = QStringLiteral("WindowEvent.onToolTipShow");
    static inline const QString TOOL_TIP_HIDE = QStringLiteral("WindowEvent.onToolTipHide");
    static inline const QString CELL_OVER = QStringLiteral("WindowEvent.onCellOver");
    static inline const QString CELL_OUT = QStringLiteral("WindowEvent.onCellOut");
    static inline const QString CALL_WINDOW_TRANSPARENCY =
        QStringLiteral("WindowEvent.onCallWindowTransparency");

    explicit WindowEvent(const QString &type, QObject *origin, const QVariantMap &details = {})
        : BasicEvent(type, origin, details)
    {
    }

    // Every type text of this kind, in declaration order.
    static const QStringList &types();
};
