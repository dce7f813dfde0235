#pragma once
// Pointer and key events of the display tree.

#include <QPointF>
#include <QPointer>
#include <QString>

class DisplayNode;

enum class PointerType { Press, Release, Click, DoubleClick, RightPress, Move, Over, Out };

struct PointerEvent {
    PointerType type = PointerType::Press;
    QPointF stagePos;
    QPointer<DisplayNode> target;         // deepest node under the pointer that takes it (may be empty)
    DisplayNode *currentTarget = nullptr; // the node whose listeners run now
    Qt::MouseButton button = Qt::NoButton;
    Qt::KeyboardModifiers modifiers;
    bool bubbles = true;

    // Stops the event from reaching further ancestors (listeners of the current node still run).
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }
    // The pointer in the current node's coordinates.
    QPointF localPos() const;

private:
    bool _stopped = false;
};

struct KeyEvent {
    int key = 0;
    QString text;
    Qt::KeyboardModifiers modifiers;
    bool autoRepeat = false; // a held key's repeated press or release
};
