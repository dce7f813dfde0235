/*
 * Supplies the list of window event type texts, built on the first call and handed out by
 * reference from then on.
 */
#include "event/WindowEvent.h"

const QStringList &WindowEvent::types()
{
    static const QStringList all = {
        WindowEvent::MOVE,      WindowEvent::RESTORE,       WindowEvent::MAXIMIZE,
        WindowEvent::MINIMIZE,  WindowEvent::ACTIVATE,      WindowEvent::CLOSE,
        WindowEvent::HIDE,      WindowEvent::TOOL_TIP_SHOW, WindowEvent::TOOL_TIP_HIDE,
        WindowEvent::CELL_OVER, WindowEvent::CELL_OUT,      WindowEvent::CALL_WINDOW_TRANSPARENCY,
    };
    return all;
}
